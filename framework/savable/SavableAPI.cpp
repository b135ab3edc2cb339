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
  _savable->StartAutoSave();
}

SavableAPI::~SavableAPI() { Dispose(); }

void SavableAPI::Dispose() { _savable->Dispose(); }

bool SavableAPI::WaitUntilSaved(std::chrono::milliseconds timeout) const {
  return _savable->WaitForSave(SavedTimes(), timeout);
}

template <class T>
bool SavableAPI::IsPinned(const ValueArray<T>& values) const {
  constexpr auto member = SavableTableOf<T>::values;
  return std::any_of(_pins.begin(), _pins.end(), [&](const Template::DataSource& pin) { return pin.*member == values; });
}

template <class T>
void SavableAPI::Save(std::uint16_t id, const T& value) {
  using Table = SavableTableOf<T>;
  std::lock_guard lock(_mutex);
  auto& values = _data.*Table::values;
  SavableAPIUtils::Update(_data.*Table::count, _data.*Table::ids, values, id, value, IsPinned(values));
  _savedTimes.fetch_add(1);
}

template <class T>
void SavableAPI::Delete(std::uint16_t id) {
  using Table = SavableTableOf<T>;
  std::lock_guard lock(_mutex);
  SavableAPIUtils::Delete(_data.*Table::ids, _data.*Table::values, _data.*Table::count, id);
  _savedTimes.fetch_add(1);
}

template <class T>
T SavableAPI::Get(std::uint16_t id, const T& defaultValue) {
  using Table = SavableTableOf<T>;
  std::lock_guard lock(_mutex);
  return SavableAPIUtils::GetValue(_data.*Table::count, _data.*Table::ids, _data.*Table::values, id, defaultValue);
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
double SavableAPI::GetFloat(std::uint16_t id, float defaultValue) { return static_cast<double>(Get(id, defaultValue)); }
double SavableAPI::GetDouble(std::uint16_t id, double defaultValue) { return Get(id, defaultValue); }
std::string SavableAPI::GetString(std::uint16_t id, std::string_view defaultValue) {
  return Get(id, Utf8Text::Sanitize(defaultValue));
}
engine::Vector3 SavableAPI::GetVector(std::uint16_t id) { return Get(id, engine::Vector3::zero()); }

IdArray SavableAPI::GetAllIdsOfString() const {
  std::lock_guard lock(_mutex);
  return _data.StringIds;
}

Template::DataSource SavableAPI::DataSource() {
  std::lock_guard lock(_mutex);
  _pins.push_back(_data);
  return _data;
}

void SavableAPI::ReleaseDataSource(const Template::DataSource& copy) {
  std::lock_guard lock(_mutex);
  auto same = [&](const Template::DataSource& pin) { return pin.SharesArraysWith(copy); };
  auto it = std::find_if(_pins.begin(), _pins.end(), same);
  if (it != _pins.end()) _pins.erase(it);
}

}  // namespace Template
