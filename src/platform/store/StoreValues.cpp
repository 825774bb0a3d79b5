/*
 * Keeps a table of typed values and, beside it, the set of keys that a flush has yet to write or
 * delete. The getters build on Find and convert nothing: a missing key, or one that holds another
 * type, gives the fallback. Set and Erase change the table and the set together, while Load
 * changes the table alone.
 */
#include "platform/store/StoreValues.h"

#include <bit>
#include <cstdint>

namespace engine::detail {
namespace {

bool SameValue(const StoreValues::Value& a, const StoreValues::Value& b) {
  if (a.index() != b.index()) return false;
  // Floats compare by their bits, so that -0 and 0 differ and a NaN equals itself.
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  // Both sides hold an int or both a string here, so the variant's own comparison will do.
  return a == b;
}

}  // namespace

const StoreValues::Value* StoreValues::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

KeyValueStore::Type StoreValues::TypeOf(std::string_view key) const {
  const Value* v = Find(key);
  if (!v) return KeyValueStore::Type::None;
  // The cases follow the order of the types in Value, so reordering that variant means changing
  // them too.
  switch (v->index()) {
    case 0:
      return KeyValueStore::Type::Int;
    case 1:
      return KeyValueStore::Type::Float;
    default:
      return KeyValueStore::Type::String;
  }
}

int StoreValues::GetInt(std::string_view key, int fallback) const {
  const Value* v = Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

float StoreValues::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string StoreValues::GetString(std::string_view key, std::string_view fallback) const {
  const Value* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

std::vector<std::string> StoreValues::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_)
    keys.push_back(key);
  return keys;
}

void StoreValues::Set(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
    pending_.emplace(key);
    return;
  }
  values_.emplace(std::string(key), std::move(value));
  pending_.emplace(key);
}

void StoreValues::Erase(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  // An unknown key has returned by now, so erasing nothing leaves nothing to flush.
  pending_.emplace(key);
}

void StoreValues::Load(std::string key, Value value) {
  // A key that was pending before stays pending, since pending_ is not touched.
  values_.insert_or_assign(std::move(key), std::move(value));
}

void StoreValues::MarkAllPending() {
  // Adds to the set without clearing it, so deletions that are already pending stay in it.
  for (const auto& [key, value] : values_)
    pending_.insert(key);
}

}  // namespace engine::detail
