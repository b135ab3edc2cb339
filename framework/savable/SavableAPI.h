#pragma once
// A small key/value store in memory, mirrored to one binary file (SavableFormat.h). Values live
// in eight typed tables under 16-bit ids unique within a table. The file is loaded once, when the
// store is made; afterwards a change only touches memory and adds 1 to SavedTimes, and the
// store's worker (SavableThread) rewrites the whole file within 100 ms.
//
// All operations belong to one thread (the main thread); the worker reads from its own. Get
// enters a missing id with its default, but only a Save or Delete counts as a change.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "framework/savable/DataSource.h"
#include "framework/savable/ISavableContainer.h"
#include "framework/savable/SavableContext.h"

namespace Template {

class IFileInterface;
class SavableThread;

class SavableAPI final : public ISavableContainer {
 public:
  // Loads the file (a missing one gives an empty store) and starts the worker. Throws
  // SavableLoadError for a file that does not load and std::runtime_error for one that cannot be
  // read: then no store is made and nothing is written.
  SavableAPI(SavableContext context, std::shared_ptr<IFileInterface> file);
  ~SavableAPI() override;  // disposes
  SavableAPI(const SavableAPI&) = delete;
  SavableAPI& operator=(const SavableAPI&) = delete;

  // An existing id is written in place (it keeps its position); a new one goes last. Inserting
  // into a full table (65535 entries) is refused with a logged error.
  void SaveInt(std::uint16_t id, std::int32_t value);
  void SaveUInt(std::uint16_t id, std::uint32_t value);
  void SaveLong(std::uint16_t id, std::int64_t value);
  void SaveULong(std::uint16_t id, std::uint64_t value);
  void SaveFloat(std::uint16_t id, float value);
  void SaveDouble(std::uint16_t id, double value);
  // Ill-formed UTF-8 is stored as U+FFFD, as the file would give it back.
  void SaveString(std::uint16_t id, std::string_view value);
  void SaveVector3(std::uint16_t id, engine::Vector3 value);

  // Deleting an absent id changes nothing but still counts as a change.
  void DeleteInt(std::uint16_t id);
  void DeleteUInt(std::uint16_t id);
  void DeleteLong(std::uint16_t id);
  void DeleteULong(std::uint16_t id);
  void DeleteFloat(std::uint16_t id);
  void DeleteDouble(std::uint16_t id);
  void DeleteString(std::uint16_t id);
  void DeleteVector(std::uint16_t id);

  std::int32_t GetInt(std::uint16_t id, std::int32_t defaultValue);
  std::uint32_t GetUInt(std::uint16_t id, std::uint32_t defaultValue);
  std::int64_t GetLong(std::uint16_t id, std::int64_t defaultValue);
  std::uint64_t GetULong(std::uint16_t id, std::uint64_t defaultValue);
  // The stored single-precision value, widened: a stored 0.1f gives 0.100000001490116...
  double GetFloat(std::uint16_t id, float defaultValue);
  double GetDouble(std::uint16_t id, double defaultValue);
  std::string GetString(std::uint16_t id, std::string_view defaultValue);
  engine::Vector3 GetVector(std::uint16_t id);

  // The text table's id array itself: it stays as it is, later changes build new ones.
  IdArray GetAllIdsOfString() const;

  std::uint64_t SavedTimes() const override { return _savedTimes.load(); }
  Template::DataSource DataSource() override;
  void ReleaseDataSource(const Template::DataSource& copy) override;

  // Stops the worker (joined before this returns); writes nothing. Changes made after the
  // worker's last write stay in memory only.
  void Dispose();
  // Blocks until the worker has written every change made so far (true), or the timeout passes
  // or the worker stops (false). For tools that must know their change is on disk.
  bool WaitUntilSaved(std::chrono::milliseconds timeout) const;
  const SavableThread& Worker() const { return *_savable; }

 private:
  template <class T>
  void Save(std::uint16_t id, const T& value);
  template <class T>
  void Delete(std::uint16_t id);
  template <class T>
  T Get(std::uint16_t id, const T& defaultValue);
  template <class T>
  void WriteInPlace(ValueArray<T>& values, std::size_t at, const T& value);
  template <class T>
  void Insert(std::uint16_t id, const T& value);
  template <class T>
  bool IsPinned(const ValueArray<T>& values) const;

  // Guards what the worker reads (_data's members, _pins) against changes; held briefly.
  mutable std::mutex _mutex;
  Template::DataSource _data;
  // Copies the worker is encoding from: their value arrays must not be written in place.
  std::vector<Template::DataSource> _pins;
  std::atomic<std::uint64_t> _savedTimes{0};
  std::unique_ptr<SavableThread> _savable;
};

}  // namespace Template
