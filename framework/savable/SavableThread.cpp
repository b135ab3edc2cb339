#include "framework/savable/SavableThread.h"

#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "framework/savable/IFileInterface.h"
#include "framework/savable/ISavableContainer.h"
#include "framework/savable/SavableFormat.h"

namespace Template {

SavableThread::SavableThread(SavableContext context, std::shared_ptr<IFileInterface> file, ISavableContainer& container)
    : _file(std::move(file)), _context(std::move(context)), _container(container) {
  MF_ASSERT(_file != nullptr, "a savable store needs a file interface");
}

SavableThread::~SavableThread() { Dispose(); }

Template::DataSource& SavableThread::ReadFile(Template::DataSource& dataSource) {
  // Decoded from the file interface's own bytes (a large file's mapped pages) into a store of its
  // own, which replaces `dataSource` only once the whole file is read.
  DataSource loaded;
  _file->UseBytes(_context.SourceFilePath, [&](std::span<const std::uint8_t> bytes) { SavableFormat::Decode(bytes, loaded); });
  dataSource = std::move(loaded);
  return dataSource;
}

void SavableThread::StartAutoSave() {
  if (_isAutoSave.load()) {
    engine::Log::Warning("Thread is already started");
    return;
  }
  if (_worker.joinable()) _worker.join();
  _isAutoSave.store(true);
  if (!engine::Threads::available()) {
    // The frame loop polls at the worker's cadence instead (engine::FrameWork).
    _lastPoll = std::chrono::steady_clock::time_point{};
    _frameWork = engine::FrameWork::Add([this] {
      const auto now = std::chrono::steady_clock::now();
      if (now - _lastPoll < kPollInterval) return;
      _lastPoll = now;
      PollOnce();
    });
    return;
  }
  try {
    _worker = std::thread(&SavableThread::AutoSave, this);
  } catch (...) {
    _isAutoSave.store(false);
    throw;
  }
}

void SavableThread::Dispose() {
  {
    std::lock_guard lock(_mutex);
    _isAutoSave.store(false);
  }
  _wake.notify_all();
  _saved.notify_all();
  if (_frameWork != 0) {
    engine::FrameWork::Remove(_frameWork);
    _frameWork = 0;
  }
  if (_worker.joinable()) {
    MF_ASSERT(_worker.get_id() != std::this_thread::get_id(), "the save worker cannot dispose itself");
    _worker.join();
  }
}

std::string SavableThread::LastError() const {
  std::lock_guard lock(_mutex);
  return _lastError;
}

bool SavableThread::WaitForSave(std::uint64_t savedTimes, std::chrono::milliseconds timeout) const {
  if (_frameWork != 0) {
    // Nothing else would write while this waits: the poll runs here, once.
    if (_currentSaveTime.load() < savedTimes) const_cast<SavableThread*>(this)->PollOnce();
    return _currentSaveTime.load() >= savedTimes;
  }
  std::unique_lock lock(_mutex);
  _saved.wait_for(lock, timeout, [&] { return _currentSaveTime.load() >= savedTimes || !_isAutoSave.load(); });
  return _currentSaveTime.load() >= savedTimes;
}

void SavableThread::AutoSave() {
  engine::NameThisThread("savable");
  while (_isAutoSave.load()) {
    PollOnce();
    std::unique_lock lock(_mutex);
    _wake.wait_for(lock, kPollInterval, [this] { return !_isAutoSave.load(); });
  }
}

void SavableThread::PollOnce() {
  _polls.fetch_add(1);
  const std::uint64_t seen = _container.SavedTimes();
  if (seen > _currentSaveTime.load()) {
    std::string error;
    try {
      WriteFile();
    } catch (const std::exception& e) {
      error = e.what();
      if (error.empty()) error = "unknown error";
    } catch (...) {
      error = "unknown error";
    }
    {
      std::lock_guard lock(_mutex);
      // After a failure the next poll tries again, whatever the counter says.
      _currentSaveTime.store(error.empty() ? seen : 0);
      _lastError = error;
    }
    _saved.notify_all();
    if (!error.empty() && !_failing) {
      engine::Log::Warning("Savable: cannot write " + _context.SourceFilePath + " (" + error +
                           "); trying again every 100 ms");
    } else if (error.empty() && _failing) {
      engine::Log::Info("Savable: " + _context.SourceFilePath + " written again");
    }
    _failing = !error.empty();
  }
}

void SavableThread::WriteFile() {
  Bytes bytes;
  {
    // The store keeps the copied arrays still only until the encoding is done; the disk write
    // that follows holds nothing of it.
    PinnedDataSource data(_container);
    bytes = SavableFormat::Encode(*data);
  }
  _file->WriteBytes(_context.SourceFilePath, bytes);
}

}  // namespace Template
