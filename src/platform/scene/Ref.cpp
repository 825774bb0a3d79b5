#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  SceneEntity* entity = nullptr;
  std::uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// Low 32 bits: slot index + 1 (so that no live handle is zero); high 32 bits: generation.
std::uint64_t Pack(std::uint32_t index, std::uint32_t generation) {
  return (static_cast<std::uint64_t>(generation) << 32) | (static_cast<std::uint64_t>(index) + 1);
}

}  // namespace

namespace detail {

SceneEntity* ResolveHandle(std::uint64_t handle) {
  if (handle == 0) return nullptr;
  HandleTable& t = Table();
  const std::uint64_t low = handle & 0xffffffffull;
  const std::uint32_t index = static_cast<std::uint32_t>(low - 1);
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  if (s.generation != static_cast<std::uint32_t>(handle >> 32)) return nullptr;
  return s.entity;
}

std::uint64_t AllocateHandle(SceneEntity* entity) {
  HandleTable& t = Table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].entity = entity;
  ++t.live;
  return Pack(index, t.slots[index].generation);
}

void ReleaseHandle(std::uint64_t handle) {
  if (handle == 0) return;
  HandleTable& t = Table();
  const std::uint32_t index = static_cast<std::uint32_t>((handle & 0xffffffffull) - 1);
  if (index >= t.slots.size()) return;
  Slot& s = t.slots[index];
  if (s.generation != static_cast<std::uint32_t>(handle >> 32)) return;
  s.entity = nullptr;
  // A new generation makes every old handle to this slot stale; generation 0 is skipped
  // so that a wrapped counter can never rebuild the null handle.
  if (++s.generation == 0) s.generation = 1;
  t.freeList.push_back(index);
  --t.live;
}

std::size_t LiveHandleCount() {
  return Table().live;
}

}  // namespace detail

SceneEntity::SceneEntity() : handle_(detail::AllocateHandle(this)) {}

SceneEntity::~SceneEntity() {
  if (!destroyed_) detail::ReleaseHandle(handle_);
}

void SceneEntity::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  detail::ReleaseHandle(handle_);
}

}  // namespace engine
