#pragma once
// How the container tells an interface from a class.
//
// C++ has no interface keyword. Here an interface is a polymorphic type that is not an engine
// object: `IInitSystem`, `IUpdater`, `IPoolObject`, `IHaelthPointable`... are plain abstract
// classes (pure virtual operations and a virtual destructor, no fields) that components
// implement beside their engine base. Every injection candidate is an engine object, so a type
// that is not one can only ever be matched as an implemented interface.
//
// The `In` rule follows: an engine-object target type matches a candidate of exactly that class
// (never a subclass); an interface target matches any candidate that implements it. Do not
// derive an interface from an engine type: it would be taken for a class and matched exactly.

#include <type_traits>

#include "engine/core/Object.h"

namespace Template {

template <class T>
inline constexpr bool IsInterface = std::is_polymorphic_v<T> && !std::is_base_of_v<engine::Object, T>;

}  // namespace Template
