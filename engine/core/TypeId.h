#pragma once
// Component lookup by type without walking type names. Every type gets a small number on first
// use (TypeIdOf<T>); every component records the number of its own class when it is added. A
// search for T on a component asks a table indexed by (component class, T) for the offset of
// the T inside that class, or that there is none: the first time a pair is met, one
// dynamic_cast answers it, and the answer holds for every object of that class (its layout is
// fixed). A match is therefore what dynamic_cast would give: the class itself, a subclass, or
// an interface the component implements. Main thread only, like the scene.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

using TypeId = uint32_t;
// A component made outside AddComponent has no class number; it is searched by dynamic_cast.
inline constexpr TypeId kNoTypeId = UINT32_MAX;

namespace detail {

TypeId NextTypeId();

// Rows by component class; entries by searched type.
inline constexpr int32_t kCastUnknown = INT32_MIN;
inline constexpr int32_t kCastNone = INT32_MIN + 1;
// Constant-initialised (an empty vector), so it is there before any static constructor runs.
inline std::vector<std::vector<int32_t>> castRows;
int32_t LearnCast(TypeId exact, TypeId target, const Component* from, const void* to);

}  // namespace detail

template <class T>
TypeId TypeIdOf() {
  static const TypeId id = detail::NextTypeId();
  return id;
}

}  // namespace engine
