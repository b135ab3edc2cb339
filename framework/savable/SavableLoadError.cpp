/*
 * Composes the text of a load error anew whenever the table or entry becomes known, leaving out
 * the parts still missing.
 */
#include "framework/savable/SavableLoadError.h"

#include <utility>

namespace Template {

SavableLoadError::SavableLoadError(std::string detail, std::size_t offset) : _detail(std::move(detail)), _offset(offset) {
  Compose();
}

void SavableLoadError::SetEntry(std::size_t entry, std::size_t count) {
  _entry = entry;
  _count = count;
  Compose();
}

void SavableLoadError::SetTable(SavableTable table) {
  _table = table;
  Compose();
}

void SavableLoadError::Compose() {
  _message.clear();
  if (_table) _message += std::string(TableName(*_table)) + " table, ";
  // The index is 0-based but the text counts from 1: index 0 of 3 reads "entry 1 of 3".
  if (_entry) _message += "entry " + std::to_string(*_entry + 1) + " of " + std::to_string(_count) + ", ";
  _message += "byte " + std::to_string(_offset) + ": " + _detail;
}

}  // namespace Template
