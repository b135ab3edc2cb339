#pragma once
// A random value of an enumeration. C++ cannot list an enumeration's values by itself, so an
// enumeration opts in by declaring them, next to its definition:
//
//   template <> struct Template::EnumValues<ItemType> {
//     static constexpr std::array values{ItemType::Armor, ItemType::Kit, ItemType::Weapon, ItemType::Helmet};
//   };

#include <array>
#include <concepts>
#include <cstddef>
#include <type_traits>

#include "engine/core/Random.h"

namespace Template {

template <class E>
struct EnumValues;

template <class E>
concept EnumWithValues = std::is_enum_v<E> && requires {
  { EnumValues<E>::values.size() } -> std::convertible_to<std::size_t>;
  { EnumValues<E>::values[0] } -> std::convertible_to<E>;
};

namespace EnumExtensionMethods {

// One of the declared values, each equally likely (the shared random source).
template <EnumWithValues E>
E GetRandomEnum() {
  constexpr auto& values = EnumValues<E>::values;
  static_assert(values.size() > 0, "an enumeration needs at least one declared value");
  return values[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
}

}  // namespace EnumExtensionMethods
}  // namespace Template
