#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

// Component lookup by type without a dynamic_cast per question. Every component type (and
// every type a lookup asks for) gets a small number once per process; whether a component
// of one exact type is also a T is worked out once by dynamic_cast and remembered in a
// table, so GetComponent<T> costs a table read per component it looks at. A type that does
// not fit the table is answered by dynamic_cast every time, as before.
namespace component_type {

using Id = std::uint16_t;
inline constexpr Id kUntracked = 0;
inline constexpr int kMaxTypes = 512;

// The number of a type (its most derived type when asked of an object); kUntracked once
// the table is full. Thread-safe.
Id IdOf(const std::type_info& type);

template <class T>
Id QueryId() {
  static const Id id = IdOf(typeid(T));
  return id;
}

enum Answer : std::uint8_t { kUnknown = 0, kYes = 1, kNo = 2 };
// What is known about "a component of exact type `exact` is a `query`".
std::atomic<std::uint8_t>& Cell(Id exact, Id query);

}  // namespace component_type

// The component as a T (a component class or an interface), or null; like dynamic_cast.
template <class T>
T* ComponentAs(Component* c);
template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<const T>(const_cast<Component*>(c));
}

}  // namespace engine
