#pragma once
// The table operations of the savable store, on one table's count, id array and value array
// (references to the DataSource's members; the calls may replace all three). Lookups are linear
// scans; an insertion or removal copies the table. Tables are small: at most 65535 entries.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/savable/DataSource.h"
#include "framework/savable/SavableLoadError.h"

namespace Template {

class SavableAPIUtils {
 public:
  // Reads `count` values with the reader. A reader that throws gets the entry's place added.
  template <class Reader>
  static ValueArray<typename Reader::Value> Create(std::uint16_t count, Reader& reader) {
    using V = typename Reader::Value;
    auto values = std::make_shared<std::vector<V>>();
    values->reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      try {
        values->push_back(reader.IsAbleToRead() ? reader.Read() : V{});
      } catch (SavableLoadError& e) {
        e.SetEntry(i, count);
        throw;
      }
    }
    return values;
  }

  // Writes `value` under `id`: in place where the id is among the first `count` ids (copying the
  // value array first when `valuesShared`, because a reader still holds it), else appended last.
  // Refuses an insertion into a full table with a logged error and returns false; nothing changes.
  template <class T>
  static bool Update(std::uint16_t& count, IdArray& ids, ValueArray<T>& values, std::uint16_t id, const T& value,
                     bool valuesShared = false) {
    MF_ASSERT(ids->size() >= count && values->size() >= count, "a table's arrays are shorter than its count");
    const std::ptrdiff_t at = FindFirst(ids->data(), count, id);
    if (at >= 0) {
      if (valuesShared) values = std::make_shared<std::vector<T>>(*values);
      (*values)[static_cast<std::size_t>(at)] = value;
      return true;
    }
    if (count >= kMaxTableEntries) {
      engine::Log::Error(std::string("Savable: the ") + TableName(SavableTableOf<T>::kind) + " table is full (" +
                         std::to_string(kMaxTableEntries) + " entries); id " + std::to_string(id) + " was not added");
      return false;
    }
    auto newIds = std::make_shared<std::vector<std::uint16_t>>();
    newIds->reserve(count + 1u);
    newIds->assign(ids->begin(), ids->begin() + count);
    newIds->push_back(id);
    auto newValues = std::make_shared<std::vector<T>>();
    newValues->reserve(count + 1u);
    newValues->assign(values->begin(), values->begin() + count);
    newValues->push_back(value);
    ids = std::move(newIds);
    values = std::move(newValues);
    ++count;
    return true;
  }

  // Removes the last entry with `id`, if there is one.
  template <class T>
  static void Delete(IdArray& ids, ValueArray<T>& values, std::uint16_t& count, std::uint16_t id) {
    const std::ptrdiff_t at = FindLast(ids->data(), ids->size(), id);
    if (at < 0) return;
    MF_ASSERT(values->size() == ids->size(), "a table's id and value arrays differ in length");
    auto newIds = std::make_shared<std::vector<std::uint16_t>>();
    newIds->reserve(ids->size() - 1);
    newIds->insert(newIds->end(), ids->begin(), ids->begin() + at);
    newIds->insert(newIds->end(), ids->begin() + at + 1, ids->end());
    auto newValues = std::make_shared<std::vector<T>>();
    newValues->reserve(values->size() - 1);
    newValues->insert(newValues->end(), values->begin(), values->begin() + at);
    newValues->insert(newValues->end(), values->begin() + at + 1, values->end());
    count = static_cast<std::uint16_t>(ids->size() - 1);
    ids = std::move(newIds);
    values = std::move(newValues);
  }

  // The value under `id`; a missing id gets `defaultValue` entered (Update) and returned.
  template <class T>
  static T GetValue(std::uint16_t& count, IdArray& ids, ValueArray<T>& values, std::uint16_t id, const T& defaultValue) {
    const std::ptrdiff_t at = FindFirst(ids->data(), ids->size(), id);
    if (at >= 0) return (*values)[static_cast<std::size_t>(at)];
    Update(count, ids, values, id, defaultValue);
    return defaultValue;
  }

  // Position of the first (last) `id` among ids[0, n), or -1. Blocks of 64 ids are compared
  // without an early exit so the compiler vectorises them: a miss in a full table is ~4 µs.
  static std::ptrdiff_t FindFirst(const std::uint16_t* ids, std::size_t n, std::uint16_t id);
  static std::ptrdiff_t FindLast(const std::uint16_t* ids, std::size_t n, std::uint16_t id);
};

}  // namespace Template
