#pragma once
// The save worker of a savable store: a thread that polls the store's change counter every
// 100 ms and, when it has grown since the last successful write, copies the table set and writes
// the whole file. A failed write is retried at the next poll. Dispose stops and joins it. Without
// threads (engine::Threads) the frame loop polls at the same cadence instead.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/savable/DataSource.h"
#include "framework/savable/SavableContext.h"

namespace Template {

class IFileInterface;
class ISavableContainer;

class SavableThread {
 public:
  static constexpr std::chrono::milliseconds kPollInterval{100};

  // `container` owns this worker and outlives it.
  SavableThread(SavableContext context, std::shared_ptr<IFileInterface> file, ISavableContainer& container);
  ~SavableThread();  // disposes
  SavableThread(const SavableThread&) = delete;
  SavableThread& operator=(const SavableThread&) = delete;

  // Loads the store's file into `dataSource` and returns it; a missing file gives empty tables.
  // Throws SavableLoadError for a file that does not load, std::runtime_error for one that cannot
  // be read; `dataSource` is then unchanged.
  Template::DataSource& ReadFile(Template::DataSource& dataSource);

  // Starts the worker; a second start logs "Thread is already started" and changes nothing.
  void StartAutoSave();
  // Stops the worker and waits for it (a write under way finishes first). Writes nothing itself.
  void Dispose();

  bool IsAutoSave() const { return _isAutoSave.load(); }
  // The change count that the last successful write covered; 0 after a failed one.
  std::uint64_t CurrentSaveTime() const { return _currentSaveTime.load(); }
  // Polls begun so far.
  std::uint64_t Polls() const { return _polls.load(); }
  // What the last write failed of; empty after a success.
  std::string LastError() const;
  // Blocks until a write has covered change count `savedTimes` (true), or the timeout passes or
  // the worker stops (false).
  bool WaitForSave(std::uint64_t savedTimes, std::chrono::milliseconds timeout) const;

 private:
  void AutoSave();
  // One poll of the counter, and a write when it grew.
  void PollOnce();
  void WriteFile();

  std::shared_ptr<IFileInterface> _file;
  SavableContext _context;
  ISavableContainer& _container;
  std::atomic<std::uint64_t> _currentSaveTime{0};
  std::atomic<bool> _isAutoSave{false};
  std::atomic<std::uint64_t> _polls{0};

  mutable std::mutex _mutex;
  mutable std::condition_variable _wake;   // ends the worker's sleep early on Dispose
  mutable std::condition_variable _saved;  // a write finished
  std::string _lastError;
  bool _failing = false;  // worker only: logs the first failure of a run, and the recovery
  std::thread _worker;
  // Without threads: the frame loop's poll (engine::FrameWork), and when it last ran.
  int _frameWork = 0;
  std::chrono::steady_clock::time_point _lastPoll{};
};

}  // namespace Template
