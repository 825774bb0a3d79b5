/*
 * Numbers types under a lock and keeps the table of remembered answers, indexed by pairs of those
 * numbers.
 */
#include "platform/scene/ComponentType.h"

#include <array>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine::component_type {

namespace {

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}

std::unordered_map<std::type_index, Id>& Registry() {
  static std::unordered_map<std::type_index, Id> ids;
  return ids;
}

std::array<std::atomic<std::uint8_t>, kMaxTypes * kMaxTypes>& Table() {
  static std::array<std::atomic<std::uint8_t>, kMaxTypes * kMaxTypes> table{};
  return table;
}

}  // namespace

Id IdOf(const std::type_info& type) {
  const std::lock_guard lock(RegistryMutex());
  auto& ids = Registry();
  const auto found = ids.find(std::type_index(type));
  if (found != ids.end()) return found->second;
  // Id 0 is kUntracked, so real ids run from 1 to 511: with 511 types registered, 511 + 1 reaches
  // 512 and the next type stays untracked.
  if (ids.size() + 1 >= static_cast<std::size_t>(kMaxTypes)) return kUntracked;
  const Id id = static_cast<Id>(ids.size() + 1);
  ids.emplace(std::type_index(type), id);
  return id;
}

std::atomic<std::uint8_t>& Cell(Id exact, Id query) {
  // One row per exact type: exact 3 with query 5 is cell 3 * 512 + 5 = 1541.
  return Table()[static_cast<std::size_t>(exact) * kMaxTypes + query];
}

}  // namespace engine::component_type
