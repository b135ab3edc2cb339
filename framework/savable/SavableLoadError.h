#pragma once
// A savable file that cannot be loaded: what is wrong and where (byte offset, table, entry).

#include <cstddef>
#include <exception>
#include <optional>
#include <string>

#include "framework/savable/DataSource.h"

namespace Template {

class SavableLoadError : public std::exception {
 public:
  SavableLoadError(std::string detail, std::size_t offset);

  const char* what() const noexcept override { return _message.c_str(); }
  const std::string& Detail() const { return _detail; }
  // Byte offset in the file of the value that could not be read.
  std::size_t Offset() const { return _offset; }
  std::optional<SavableTable> Table() const { return _table; }
  // 0-based index of the entry in its table, and the table's count.
  std::optional<std::size_t> Entry() const { return _entry; }

  // Added by the loader as the error travels up.
  void SetEntry(std::size_t entry, std::size_t count);
  void SetTable(SavableTable table);

 private:
  void Compose();

  std::string _detail;
  std::size_t _offset;
  std::optional<SavableTable> _table;
  std::optional<std::size_t> _entry;
  std::size_t _count = 0;
  std::string _message;
};

}  // namespace Template
