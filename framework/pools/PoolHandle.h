#pragma once
// How the pools hold what they park, and their keys. An engine object is held weakly (the scene
// owns it): one destroyed while parked, with its scene say, reads as empty and is dropped, never
// handed out; a destroyed key matches nothing new. Anything else is held by shared ownership
// while parked (objects) or for the life of its record (keys), so its identity cannot be reused.

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace Template {

template <class T, bool IsEngineObject = std::is_base_of_v<engine::Object, T>>
struct PoolHandle;

template <class T>
struct PoolHandle<T, true> {
  using Arg = T*;       // what callers pass and get back
  using Stored = engine::Ref<T>;
  static Stored Store(Arg a) { return Stored(a); }
  static T* Get(const Stored& s) { return s.get(); }
  static Arg Out(const Stored& s) { return s.get(); }
  static T* Raw(const Arg& a) { return a; }
  static bool Same(const Stored& s, const T* a) { return s.get() == a && a != nullptr; }
};

template <class T>
struct PoolHandle<T, false> {
  using Arg = std::shared_ptr<T>;
  using Stored = std::shared_ptr<T>;
  static Stored Store(Arg a) { return a; }
  static T* Get(const Stored& s) { return s.get(); }
  static Arg Out(const Stored& s) { return s; }
  static T* Raw(const Arg& a) { return a.get(); }
  static bool Same(const Stored& s, const T* a) { return s.get() == a && a != nullptr; }
};

}  // namespace Template
