#pragma once
// The element type of a collection type, at compile time (there is no run-time reflection):
//   T[N], std::array<T, N>               -> T
//   std::vector<engine::Ref<T>>, List<T> -> T (the handles' target, as an array point needs)
//   any other Template<A, ...>           -> A, its first type argument
//   anything else                        -> void ("nothing")

#include <array>
#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "framework/di/List.h"

namespace Template {

namespace detail {
template <class F>
struct Enumerated {
  using type = void;
};
template <class T, size_t N>
struct Enumerated<T[N]> {
  using type = T;
};
template <class T, size_t N>
struct Enumerated<std::array<T, N>> {
  using type = T;
};
template <template <class...> class Generic, class A, class... Rest>
struct Enumerated<Generic<A, Rest...>> {
  using type = A;
};
template <class T, class Alloc>
struct Enumerated<std::vector<engine::Ref<T>, Alloc>> {
  using type = T;
};
template <class T>
struct Enumerated<List<T>> {
  using type = T;
};
}  // namespace detail

struct TypeHelperExtensions {
  template <class F>
  using EnumeratedType = typename detail::Enumerated<F>::type;

  // The element type's identity, or null for "nothing".
  template <class F>
  static const std::type_info* GetEnumeratedType() {
    using E = EnumeratedType<F>;
    if constexpr (std::is_void_v<E>) {
      return nullptr;
    } else {
      return &typeid(E);
    }
  }
};

}  // namespace Template
