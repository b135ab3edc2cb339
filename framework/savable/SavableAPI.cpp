/*
 * Holds the eight tables in memory and serves typed reads and writes from them, while a
 * SavableThread loads them at construction and saves them afterwards. The typed calls go through
 * the Save, Get and Delete templates, which look up the id's position and then overwrite one value
 * or swap in new arrays. The worker takes a pinned copy through DataSource() and returns it
 * through ReleaseDataSource(); while a pin shares a value array, a write goes to a fresh copy
 * instead.
 */
#include "framework/savable/SavableAPI.h"

#include <algorithm>

#include "framework/savable/SavableAPIUtils.h"
#include "framework/savable/SavableThread.h"
#include "framework/savable/Utf8Text.h"

namespace Template {

SavableAPI::SavableAPI(SavableContext context, std::shared_ptr<IFileInterface> file)
    : _savable(std::make_unique<SavableThread>(std::move(context), std::move(file), *this)) {
  // Loading gives every table its arrays, so they exist before the worker can look at them.
  _savable->ReadFile(_data);
  // Comes last: from here on the worker may call DataSource() from its own thread, so the tables
  // must already be loaded.
  _savable->StartAutoSave();
}

SavableAPI::~SavableAPI() { Dispose(); }

// Also called by the destructor, so after an explicit call it runs a second time.
void SavableAPI::Dispose() { _savable->Dispose(); }

bool SavableAPI::WaitUntilSaved(std::chrono::milliseconds timeout) const {
  // The counter is read once, at the call, so changes made while waiting are not part of the
  // target.
  return _savable->WaitForSave(SavedTimes(), timeout);
}

template <class T>
bool SavableAPI::IsPinned(const ValueArray<T>& values) const {
  constexpr auto member = SavableTableOf<T>::values;
  // Identity of the array decides, not its contents. The caller must hold _mutex, since the worker
  // adds and removes pins.
  return std::any_of(_pins.begin(), _pins.end(), [&](const Template::DataSource& pin) { return pin.*member == values; });
}

// Only this thread changes _data, so it reads _data without the lock. The lock covers what the
// worker's copy can see: the pin check, a write in place, and the swap of a table's arrays. The
// searches and the copying of tables happen outside it, so the worker never waits on them.

template <class T>
void SavableAPI::Save(std::uint16_t id, const T& value) {
  using Table = SavableTableOf<T>;
  const auto& ids = *(_data.*Table::ids);
  const std::ptrdiff_t at = SavableAPIUtils::FindFirst(ids.data(), _data.*Table::count, id);
  if (at >= 0) WriteInPlace(_data.*Table::values, static_cast<std::size_t>(at), value);
  else Insert(id, value);
  // Raised after the change is in the tables, so a copy taken by someone who has seen the new
  // number includes that change.
  _savedTimes.fetch_add(1);
}

template <class T>
void SavableAPI::WriteInPlace(ValueArray<T>& values, std::size_t at, const T& value) {
  {
    std::lock_guard lock(_mutex);
    if (!IsPinned<T>(values)) {
      SavableAPIUtils::SetAt(*values, at, value);
      return;
    }
  }
  // The worker is encoding from this array, which nobody writes while it is pinned: copy it
  // beside the worker's reads and write the copy.
  auto copy = std::make_shared<typename ValueStorage<T>::type>(*values);
  SavableAPIUtils::SetAt(*copy, at, value);
  std::lock_guard lock(_mutex);
  // If the worker took another copy since the pin check, its pin keeps the old array alive and
  // unchanged; only the reference in _data moves on.
  values = std::move(copy);
}

template <class T>
void SavableAPI::Insert(std::uint16_t id, const T& value) {
  using Table = SavableTableOf<T>;
  std::uint16_t count = _data.*Table::count;
  IdArray ids = _data.*Table::ids;
  ValueArray<T> values = _data.*Table::values;
  // Append works on local references, so when it refuses, the tables are still as they were.
  if (!SavableAPIUtils::Append(count, ids, values, id, value)) return;
  std::lock_guard lock(_mutex);
  // Count, ids and values change under one lock; otherwise a copy could pair a new count with old
  // arrays.
  _data.*Table::count = count;
  _data.*Table::ids = std::move(ids);
  _data.*Table::values = std::move(values);
}

template <class T>
void SavableAPI::Delete(std::uint16_t id) {
  using Table = SavableTableOf<T>;
  std::uint16_t count = _data.*Table::count;
  IdArray ids = _data.*Table::ids;
  ValueArray<T> values = _data.*Table::values;
  const std::ptrdiff_t at = SavableAPIUtils::FindLast(ids->data(), ids->size(), id);
  if (at >= 0) {
    SavableAPIUtils::RemoveAt(ids, values, count, static_cast<std::size_t>(at));
    std::lock_guard lock(_mutex);
    _data.*Table::count = count;
    _data.*Table::ids = std::move(ids);
    _data.*Table::values = std::move(values);
  }
  // Counts even when the id was not found and nothing was removed.
  _savedTimes.fetch_add(1);
}

template <class T>
T SavableAPI::Get(std::uint16_t id, const T& defaultValue) {
  using Table = SavableTableOf<T>;
  const auto& ids = *(_data.*Table::ids);
  const std::ptrdiff_t at = SavableAPIUtils::FindFirst(ids.data(), ids.size(), id);
  if (at >= 0) return T((*(_data.*Table::values))[static_cast<std::size_t>(at)]);
  // A read of an unknown id enters the default: after GetInt(7, 3) on a new id, GetInt(7, 5) gives
  // 3. Unlike Save, this leaves _savedTimes as it was.
  Insert(id, defaultValue);
  return defaultValue;
}

void SavableAPI::SaveInt(std::uint16_t id, std::int32_t value) { Save(id, value); }
void SavableAPI::SaveUInt(std::uint16_t id, std::uint32_t value) { Save(id, value); }
void SavableAPI::SaveLong(std::uint16_t id, std::int64_t value) { Save(id, value); }
void SavableAPI::SaveULong(std::uint16_t id, std::uint64_t value) { Save(id, value); }
void SavableAPI::SaveFloat(std::uint16_t id, float value) { Save(id, value); }
void SavableAPI::SaveDouble(std::uint16_t id, double value) { Save(id, value); }
void SavableAPI::SaveString(std::uint16_t id, std::string_view value) { Save(id, Utf8Text::Sanitize(value)); }
void SavableAPI::SaveVector3(std::uint16_t id, engine::Vector3 value) { Save(id, value); }

void SavableAPI::DeleteInt(std::uint16_t id) { Delete<std::int32_t>(id); }
void SavableAPI::DeleteUInt(std::uint16_t id) { Delete<std::uint32_t>(id); }
void SavableAPI::DeleteLong(std::uint16_t id) { Delete<std::int64_t>(id); }
void SavableAPI::DeleteULong(std::uint16_t id) { Delete<std::uint64_t>(id); }
void SavableAPI::DeleteFloat(std::uint16_t id) { Delete<float>(id); }
void SavableAPI::DeleteDouble(std::uint16_t id) { Delete<double>(id); }
void SavableAPI::DeleteString(std::uint16_t id) { Delete<std::string>(id); }
void SavableAPI::DeleteVector(std::uint16_t id) { Delete<engine::Vector3>(id); }

std::int32_t SavableAPI::GetInt(std::uint16_t id, std::int32_t defaultValue) { return Get(id, defaultValue); }
std::uint32_t SavableAPI::GetUInt(std::uint16_t id, std::uint32_t defaultValue) { return Get(id, defaultValue); }
std::int64_t SavableAPI::GetLong(std::uint16_t id, std::int64_t defaultValue) { return Get(id, defaultValue); }
std::uint64_t SavableAPI::GetULong(std::uint16_t id, std::uint64_t defaultValue) { return Get(id, defaultValue); }
// Stored in single precision and widened on return, so 0.1f comes back as about 0.100000001, not
// as the double 0.1.
double SavableAPI::GetFloat(std::uint16_t id, float defaultValue) { return static_cast<double>(Get(id, defaultValue)); }
double SavableAPI::GetDouble(std::uint16_t id, double defaultValue) { return Get(id, defaultValue); }
std::string SavableAPI::GetString(std::uint16_t id, std::string_view defaultValue) {
  // The default is sanitized as in SaveString, so the first call returns the same text that it
  // enters for later ones.
  return Get(id, Utf8Text::Sanitize(defaultValue));
}
engine::Vector3 SavableAPI::GetVector(std::uint16_t id) { return Get(id, engine::Vector3::zero()); }

// Shares the current array; a later insertion or removal swaps in a new one, so the caller's list
// does not change.
IdArray SavableAPI::GetAllIdsOfString() const { return _data.StringIds; }

Template::DataSource SavableAPI::DataSource() {
  std::lock_guard lock(_mutex);
  // Each call adds its own pin, even when the arrays are already pinned by an earlier copy.
  _pins.push_back(_data);
  return _data;
}

void SavableAPI::ReleaseDataSource(const Template::DataSource& copy) {
  std::lock_guard lock(_mutex);
  auto same = [&](const Template::DataSource& pin) { return pin.SharesArraysWith(copy); };
  auto it = std::find_if(_pins.begin(), _pins.end(), same);
  // Drops one matching pin, so two copies of the same arrays need two releases. Pins sharing all
  // their arrays are interchangeable, and it does not matter which one goes.
  if (it != _pins.end()) _pins.erase(it);
}

}  // namespace Template
