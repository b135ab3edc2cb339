#pragma once

namespace Template {

// A typed reader over the bytes of a loaded file. Read() yields the next value (or the reader's
// rule for a file cut short); IsAbleToRead() tells whether a value starts before the end.
template <class T>
class IByteReader {
 public:
  using Value = T;
  virtual ~IByteReader() = default;
  virtual T Read() = 0;
  virtual bool IsAbleToRead() const = 0;
};

}  // namespace Template
