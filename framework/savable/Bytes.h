#pragma once
// Buffers that growing leaves unwritten (no zero-fill): the savable store's file bytes, which a
// file is read straight into or an encoder writes in full, and its tables' value arrays, which
// loading copies into. Filling them first would only touch the memory twice. Bytes(n, 0) still
// gives n zeros; only an element that is default-inserted is left as it is.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Template {

template <class T>
class UninitializedAllocator : public std::allocator<T> {
 public:
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };

  UninitializedAllocator() noexcept = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  // A plain value (trivially copyable and destructible: bytes, numbers, vectors) is left unwritten,
  // even one whose type sets a default: whoever sized the buffer writes it. Others are made.
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    if constexpr (!(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>)) ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  friend bool operator==(const UninitializedAllocator&, const UninitializedAllocator<U>&) noexcept {
    return true;
  }
};

template <class T>
using PlainVector = std::vector<T, UninitializedAllocator<T>>;
using Bytes = PlainVector<std::uint8_t>;

}  // namespace Template
