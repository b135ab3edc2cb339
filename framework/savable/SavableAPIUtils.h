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
  // Readers of fixed-size values take the whole run at once (ReadMany), then the rest one by one.
  template <class Reader>
  static ValueArray<typename Reader::Value> Create(std::uint16_t count, Reader& reader) {
    using V = typename Reader::Value;
    auto values = std::make_shared<std::vector<V>>();
    std::size_t i = 0;
    if constexpr (requires(V* out) { reader.ReadMany(out, std::size_t{}); }) {
      values->resize(count);
      i = reader.ReadMany(values->data(), count);
    } else {
      values->reserve(count);
    }
    for (; i < count; ++i) {
      try {
        V value = reader.IsAbleToRead() ? reader.Read() : V{};
        if (values->size() > i) (*values)[i] = std::move(value);
        else values->push_back(std::move(value));
      } catch (SavableLoadError& e) {
        e.SetEntry(i, count);
        throw;
      }
    }
    return values;
  }

  // Writes `value` under `id`: in place where the id is among the first `count` ids, else
  // appended last. Refuses an insertion into a full table with a logged error and returns false;
  // nothing changes then.
  template <class T>
  static bool Update(std::uint16_t& count, IdArray& ids, ValueArray<T>& values, std::uint16_t id, const T& value) {
    MF_ASSERT(ids->size() >= count && values->size() >= count, "a table's arrays are shorter than its count");
    const std::ptrdiff_t at = FindFirst(ids->data(), count, id);
    if (at < 0) return Append(count, ids, values, id, value);
    (*values)[static_cast<std::size_t>(at)] = value;
    return true;
  }

  // Removes the last entry with `id`, if there is one.
  template <class T>
  static void Delete(IdArray& ids, ValueArray<T>& values, std::uint16_t& count, std::uint16_t id) {
    const std::ptrdiff_t at = FindLast(ids->data(), ids->size(), id);
    if (at >= 0) RemoveAt(ids, values, count, static_cast<std::size_t>(at));
  }

  // The steps of Update and Delete, for callers that search and replace under different locks.
  // Append builds arrays one longer with the entry last (false, logged, if the table is full);
  // RemoveAt builds them without position `at`; count becomes the former number of ids less one.
  template <class T>
  static bool Append(std::uint16_t& count, IdArray& ids, ValueArray<T>& values, std::uint16_t id, const T& value) {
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

  template <class T>
  static void RemoveAt(IdArray& ids, ValueArray<T>& values, std::uint16_t& count, std::size_t at) {
    MF_ASSERT(values->size() == ids->size() && at < ids->size(), "a table's id and value arrays differ in length");
    const auto cut = static_cast<std::ptrdiff_t>(at);
    auto newIds = std::make_shared<std::vector<std::uint16_t>>();
    newIds->reserve(ids->size() - 1);
    newIds->insert(newIds->end(), ids->begin(), ids->begin() + cut);
    newIds->insert(newIds->end(), ids->begin() + cut + 1, ids->end());
    auto newValues = std::make_shared<std::vector<T>>();
    newValues->reserve(values->size() - 1);
    newValues->insert(newValues->end(), values->begin(), values->begin() + cut);
    newValues->insert(newValues->end(), values->begin() + cut + 1, values->end());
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
  // without an early exit so the compiler vectorises them: a miss in a full table is ~6 µs.
  static std::ptrdiff_t FindFirst(const std::uint16_t* ids, std::size_t n, std::uint16_t id);
  static std::ptrdiff_t FindLast(const std::uint16_t* ids, std::size_t n, std::uint16_t id);
};

}  // namespace Template
