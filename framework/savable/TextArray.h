#pragma once
// The values of a text table. Each text is kept in its file encoding (its length in 7-bit groups,
// then its UTF-8 bytes) in one block, with the offset where it begins. So a table loaded from a
// file takes the file's text bytes in one copy, writing it back is one copy when its texts lie in
// order, and freeing it frees two buffers, however many texts it holds.
//
// Entries read as std::string_view into the block: valid until the array is next changed.
// Texts in the block are always valid UTF-8 with the shortest length prefix.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/savable/Bytes.h"

namespace Template {

class TextArray {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    std::string_view operator*() const { return (*_array)[_index]; }
    std::string_view operator[](difference_type n) const { return (*_array)[_index + static_cast<std::size_t>(n)]; }
    const_iterator& operator++() { return ++_index, *this; }
    const_iterator operator++(int) { auto old = *this; ++_index; return old; }
    const_iterator& operator--() { return --_index, *this; }
    const_iterator operator--(int) { auto old = *this; --_index; return old; }
    const_iterator& operator+=(difference_type n) { return _index += static_cast<std::size_t>(n), *this; }
    const_iterator& operator-=(difference_type n) { return _index -= static_cast<std::size_t>(n), *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a._index) - static_cast<difference_type>(b._index);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a._index == b._index; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a._index <=> b._index; }

   private:
    friend class TextArray;
    const_iterator(const TextArray* array, std::size_t index) : _array(array), _index(index) {}
    const TextArray* _array = nullptr;
    std::size_t _index = 0;
  };
  using value_type = std::string_view;
  using iterator = const_iterator;

  TextArray() = default;
  // The texts as given: they must be valid UTF-8 (the store sanitises before it saves).
  TextArray(std::initializer_list<std::string_view> texts);
  // A copy holds only the bytes its entries use.
  TextArray(const TextArray& other);
  TextArray& operator=(const TextArray& other);
  TextArray(TextArray&& other) noexcept;
  TextArray& operator=(TextArray&& other) noexcept;
  ~TextArray() = default;

  std::size_t size() const { return _starts.size(); }
  bool empty() const { return _starts.empty(); }
  std::string_view operator[](std::size_t i) const { return TextAt(_starts[i]); }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void reserve(std::size_t count, std::size_t textBytes);
  void push_back(std::string_view text);
  // Replaces entry i. A text of another size goes to the end of the block; the block is compacted
  // once the bytes no entry uses outweigh the rest.
  void Set(std::size_t i, std::string_view text);

  // A new array of the first n entries followed by `text`; of every entry but the one at `at`.
  TextArray FirstThen(std::size_t n, std::string_view text) const;
  TextArray Without(std::size_t at) const;

  // The file encoding of the first n entries: its size in bytes, and writing it to `out`
  // (returns the end of what was written).
  std::size_t EncodedSize(std::size_t n) const;
  std::uint8_t* Encode(std::uint8_t* out, std::size_t n) const;

  // Reads `count` texts from the start of `data` under the file's rules: a text is read if a byte
  // remains (else it is empty, and so is every text after it); a length or text that runs past the
  // end throws SavableLoadError (offsets counted from `offset`, the position of `data` in the file,
  // with the entry's place). Ill-formed UTF-8 becomes U+FFFD. `consumed` gets the bytes read.
  static TextArray Decode(std::span<const std::uint8_t> data, std::size_t count, std::size_t offset, std::size_t& consumed);
  // The length prefix at `p`, of at most `left` bytes; n gets its size. Throws SavableLoadError
  // (at `offset`) for one that runs past `left` or on for more than ten bytes.
  static std::uint64_t ReadLength(const std::uint8_t* p, std::size_t left, std::size_t offset, std::size_t& n);

  // Bytes of the block in use, entries' and dead ones': what the array holds beyond its offsets.
  std::size_t BlockBytes() const { return _used; }

  friend bool operator==(const TextArray& a, const TextArray& b);

 private:
  std::string_view TextAt(std::size_t start) const;
  std::size_t EntrySizeAt(std::size_t start) const;
  void Grow(std::size_t extra);
  static std::size_t Walk(const std::uint8_t* base, std::size_t avail, std::size_t count, std::size_t offset,
                          std::size_t* starts, std::size_t& p, bool& longPrefix);
  static std::size_t DecodeLongStep(const std::uint8_t* base, std::size_t avail, std::size_t p, std::size_t offset,
                                    bool& longPrefix);
  void Append(std::string_view text);
  // Copies the entries [0, n) except `skip` into a fresh array, in order and with no dead bytes.
  TextArray Compacted(std::size_t n, std::size_t skip, std::size_t spareBytes) const;

  std::unique_ptr<std::uint8_t[]> _block;
  std::size_t _used = 0;
  std::size_t _capacity = 0;
  PlainVector<std::size_t> _starts;
  std::size_t _dead = 0;   // bytes of [0, _used) that no entry uses
  bool _inOrder = true;    // entry i+1 begins where entry i ends, the first at 0, the last ends at _used
};

}  // namespace Template
