#pragma once
// The table operations of the savable store, on one table's count, id array and value array
// (references to the DataSource's members; the calls may replace all three). Lookups are linear
// scans; an insertion or removal copies the table. Tables are small: at most 65535 entries.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/savable/DataSource.h"
#include "framework/savable/SavableLoadError.h"

namespace Template {

class SavableAPIUtils {
 public:
  // Reads `count` values with the reader. A reader that throws gets the entry's place added.
  // Readers take the values that lie in the data at once where they can (ReadMany), then one by
  // one while a value can be read; what follows is 0 or empty, as reading it would give.
  // `Storage` is the array built: a table's value storage, or the std::vector of an id array.
  template <class Reader, class Storage = typename ValueStorage<typename Reader::Value>::type>
  static std::shared_ptr<Storage> Create(std::uint16_t count, Reader& reader) {
    using V = typename Reader::Value;
    auto values = std::make_shared<Storage>();
    if constexpr (std::is_same_v<V, std::string> && requires(TextArray & out) { reader.ReadMany(out, std::size_t{}); }) {
      reader.ReadMany(*values, count);  // texts: one copy of their bytes; sets the entry on errors
      return values;
    } else {
      std::size_t i = 0;
      if constexpr (requires(V* out) { reader.ReadMany(out, std::size_t{}); }) {
        values->resize(count);
        i = reader.ReadMany(values->data(), count);
      } else {
        values->reserve(count);
      }
      for (; i < count && reader.IsAbleToRead(); ++i) {
        try {
          V value = reader.Read();
          if (values->size() > i) (*values)[i] = std::move(value);
          else values->push_back(std::move(value));
        } catch (SavableLoadError& e) {
          e.SetEntry(i, count);
          throw;
        }
      }
      // Sizing leaves values unwritten (PlainVector): the rest is written as the 0 it reads as.
      values->resize(count);
      std::fill(values->begin() + static_cast<std::ptrdiff_t>(i), values->end(), V{});
      return values;
    }
  }

  // Writes `value` under `id`: in place where the id is among the first `count` ids, else
  // appended last. Refuses an insertion into a full table with a logged error and returns false;
  // nothing changes then.
  template <class T>
  static bool Update(std::uint16_t& count, IdArray& ids, ValueArray<T>& values, std::uint16_t id, const T& value) {
    MF_ASSERT(ids->size() >= count && values->size() >= count, "a table's arrays are shorter than its count");
    const std::ptrdiff_t at = FindFirst(ids->data(), count, id);
    if (at < 0) return Append(count, ids, values, id, value);
    SetAt(*values, static_cast<std::size_t>(at), value);
    return true;
  }

  // Removes the last entry with `id`, if there is one.
  template <class Array>
  static void Delete(IdArray& ids, std::shared_ptr<Array>& values, std::uint16_t& count, std::uint16_t id) {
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
    auto newValues = std::make_shared<typename ValueStorage<T>::type>(FirstThen(*values, count, value));
    ids = std::move(newIds);
    values = std::move(newValues);
    ++count;
    return true;
  }

  template <class Array>
  static void RemoveAt(IdArray& ids, std::shared_ptr<Array>& values, std::uint16_t& count, std::size_t at) {
    MF_ASSERT(values->size() == ids->size() && at < ids->size(), "a table's id and value arrays differ in length");
    const auto cut = static_cast<std::ptrdiff_t>(at);
    auto newIds = std::make_shared<std::vector<std::uint16_t>>();
    newIds->reserve(ids->size() - 1);
    newIds->insert(newIds->end(), ids->begin(), ids->begin() + cut);
    newIds->insert(newIds->end(), ids->begin() + cut + 1, ids->end());
    auto newValues = std::make_shared<Array>(Without(*values, at));
    count = static_cast<std::uint16_t>(ids->size() - 1);
    ids = std::move(newIds);
    values = std::move(newValues);
  }

  // The value under `id`; a missing id gets `defaultValue` entered (Update) and returned.
  template <class T>
  static T GetValue(std::uint16_t& count, IdArray& ids, ValueArray<T>& values, std::uint16_t id, const T& defaultValue) {
    const std::ptrdiff_t at = FindFirst(ids->data(), ids->size(), id);
    if (at >= 0) return T((*values)[static_cast<std::size_t>(at)]);
    Update(count, ids, values, id, defaultValue);
    return defaultValue;
  }

  // The value arrays' own operations: a write in place, a copy of the first n then one more, a
  // copy without one entry.
  template <class T>
  static void SetAt(PlainVector<T>& values, std::size_t at, const T& value) {
    values[at] = value;
  }
  static void SetAt(TextArray& values, std::size_t at, std::string_view value) { values.Set(at, value); }
  template <class T>
  static PlainVector<T> FirstThen(const PlainVector<T>& values, std::size_t n, const T& value) {
    PlainVector<T> out;
    out.reserve(n + 1);
    out.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    out.push_back(value);
    return out;
  }
  static TextArray FirstThen(const TextArray& values, std::size_t n, std::string_view value) {
    return values.FirstThen(n, value);
  }
  template <class T>
  static PlainVector<T> Without(const PlainVector<T>& values, std::size_t at) {
    const auto cut = static_cast<std::ptrdiff_t>(at);
    PlainVector<T> out;
    out.reserve(values.size() - 1);
    out.insert(out.end(), values.begin(), values.begin() + cut);
    out.insert(out.end(), values.begin() + cut + 1, values.end());
    return out;
  }
  static TextArray Without(const TextArray& values, std::size_t at) { return values.Without(at); }

  // Position of the first (last) `id` among ids[0, n), or -1. Blocks of 64 ids are compared
  // without an early exit so the compiler vectorises them: a miss in a full table is ~6 µs.
  static std::ptrdiff_t FindFirst(const std::uint16_t* ids, std::size_t n, std::uint16_t id);
  static std::ptrdiff_t FindLast(const std::uint16_t* ids, std::size_t n, std::uint16_t id);
};

}  // namespace Template
