#include "engine/platform/Preferences.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/platform/FileLayer.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Threads.h"

namespace engine {
namespace {

using Values = std::map<std::string, int32_t, std::less<>>;
using Clock = std::chrono::steady_clock;

// What one write puts on disk: the values as they were handed over, and the file they belong
// to (a later change of profile folder does not redirect it).
struct Snapshot {
  std::filesystem::path path;
  Values values;
};

std::string Encode(const Values& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values) doc[k] = v;
  return doc.dump(2) + "\n";
}

// The worker that writes the file. The main thread hands snapshots over; a newer one replaces
// one not yet written. It writes at once when its last write is older than the interval (or
// when told to be prompt), else when the interval is over. Without threads (Threads.h) the
// frame loop polls it instead, with the same rule, and a wait writes at once.
class Writer {
 public:
  ~Writer() {
    std::unique_lock lock(_mutex);
    _stop = true;
    if (!_thread.joinable()) {
      if (_pending && !_pendingIsRetry) WriteOne(lock);
      return;
    }
    lock.unlock();
    _wake.notify_all();
    _thread.join();
  }

  void HandOver(std::optional<Snapshot> snapshot, bool prompt) {
    std::unique_lock lock(_mutex);
    bool wasIdle = !_pending;
    if (snapshot) {
      _pending = std::move(snapshot);
      _pendingIsRetry = false;
    }
    if (!_pending) return;
    if (!Threads::available()) {
      _prompt = _prompt || prompt;
      if (!_polled) {
        _polled = true;
        FrameWork::Add([this] { Poll(); });
      }
      PollLocked(lock);
      return;
    }
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    bool wake = wasIdle || (prompt && !_prompt);
    _prompt = _prompt || prompt;
    lock.unlock();
    // A worker that is already waiting out the interval will find the newer snapshot.
    if (wake) _wake.notify_all();
  }

  // Waits until what was pending or being written when called has been tried once. True when
  // the last write succeeded.
  bool WaitForWrites(bool dropRetry) {
    std::unique_lock lock(_mutex);
    if (dropRetry && _pending && _pendingIsRetry) _pending.reset();
    if (!Threads::available() && !_thread.joinable()) {
      if (_pending) WriteOne(lock);
      if (dropRetry && _pending && _pendingIsRetry) _pending.reset();
      return _lastOk;
    }
    uint64_t want = _attempts + (_busy ? 1 : 0) + (_pending ? 1 : 0);
    if (_pending && !_prompt) {
      _prompt = true;
      _wake.notify_all();
    }
    _done.wait(lock, [&] { return _attempts >= want; });
    if (dropRetry && _pending && _pendingIsRetry) _pending.reset();
    return _lastOk;
  }

  void SetInterval(std::chrono::milliseconds interval) {
    {
      std::lock_guard lock(_mutex);
      _interval = interval;
    }
    _wake.notify_all();
  }

 private:
  // The frame loop's turn without threads: writes what is pending once it is due.
  void Poll() {
    std::unique_lock lock(_mutex);
    PollLocked(lock);
  }

  void PollLocked(std::unique_lock<std::mutex>& lock) {
    if (!_pending || (_stop && _pendingIsRetry)) return;
    if (!_prompt && !_stop && _hasWritten && Clock::now() < _lastWrite + _interval) return;
    WriteOne(lock);
  }

  void Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
      if (!_pending || (_stop && _pendingIsRetry)) {
        if (_stop) return;
        _wake.wait(lock);
        continue;
      }
      if (!_prompt && !_stop && _hasWritten) {
        Clock::time_point due = _lastWrite + _interval;
        if (Clock::now() < due) {
          _wake.wait_until(lock, due);
          continue;
        }
      }
      WriteOne(lock);
    }
  }

  // Writes the pending snapshot, with `lock` (held) let go for the disk.
  void WriteOne(std::unique_lock<std::mutex>& lock) {
    Snapshot s = std::move(*_pending);
    _pending.reset();
    _prompt = false;
    _busy = true;
    lock.unlock();

    std::string error;
    bool ok = WriteFileAtomically(s.path, Encode(s.values), &error);
    if (!ok && !_failing) Log::Error("Preferences could not be saved: " + error + " (tried again later)");
    if (ok && _failing) Log::Info("Preferences saved again to " + s.path.string());

    lock.lock();
    _failing = !ok;
    _busy = false;
    _hasWritten = true;
    _lastWrite = Clock::now();
    _lastOk = ok;
    ++_attempts;
    // A failed write is tried again after the interval, unless something newer came meanwhile.
    if (!ok && !_pending) {
      _pending = std::move(s);
      _pendingIsRetry = true;
    }
    _done.notify_all();
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::thread _thread;
  std::optional<Snapshot> _pending;
  bool _pendingIsRetry = false;
  bool _prompt = false;
  bool _busy = false;
  bool _stop = false;
  bool _hasWritten = false;
  bool _lastOk = true;
  bool _failing = false;  // worker only
  bool _polled = false;   // the frame loop polls this writer (no threads)
  uint64_t _attempts = 0;
  Clock::time_point _lastWrite{};
  std::chrono::milliseconds _interval = Preferences::kDefaultWriteInterval;
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

// The store itself lives on the main thread.
struct Store {
  bool loaded = false;
  bool dirty = false;
  bool readOnly = false;
  std::filesystem::path path;
  Values values;
};

Store g_store;

// prefs.json.unreadable, or the first of -2, -3... that does not exist yet: an earlier copy set
// aside is never overwritten.
std::filesystem::path AsideName(const std::filesystem::path& path) {
  for (int i = 1; i < 1000; ++i) {
    std::filesystem::path aside = path;
    aside += i == 1 ? ".unreadable" : ".unreadable-" + std::to_string(i);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
  }
  return {};
}

void ReadOnlyBecause(const std::string& why) {
  g_store.readOnly = true;
  g_store.values.clear();
  Log::Error("Preferences " + g_store.path.string() + " cannot be read (" + why +
             "); the file is left as it is, the game starts from defaults, and changes made in this run are not saved");
}

void Load() {
  if (g_store.loaded) return;
  g_store.loaded = true;
  g_store.values.clear();
  g_store.path = Preferences::FilePath();
  const std::filesystem::path& path = g_store.path;
  // The file the path names (through its symbolic links): writers' leftovers and a copy set
  // aside go beside it. A path whose links cannot be followed fails to read just below.
  std::filesystem::path target = path;
  if (std::filesystem::path resolved; ResolveLinks(path, resolved)) target = resolved;
  // Writes killed mid-way leave their temporary files; this start is the one to clear them
  // (beside the link too, where writers that replaced the link put theirs).
  int removed = RemoveStaleTemporaries(target);
  if (target != path) removed += RemoveStaleTemporaries(path);
  if (removed > 0)
    Log::Info("Preferences: removed " + std::to_string(removed) + " temporary file(s) of " + target.string() +
              " left by writers that were stopped mid-write");
  std::string text, error;
  switch (ReadFile(path, text, &error)) {
    case FileRead::Missing: return;  // no file yet: every key reads as its default
    case FileRead::Failed: ReadOnlyBecause(error); return;
    case FileRead::Ok: break;
  }
  try {
    auto doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    for (auto& [key, value] : doc.items()) {
      if (!value.is_number_integer()) {
        Log::Warning("Preferences " + path.string() + ": key \"" + key + "\" is not an integer; ignored");
        continue;
      }
      // A number above the 64-bit signed range is held unsigned: read as signed it would wrap
      // (18446744073709551615 would be -1).
      const bool huge = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX);
      const int64_t v = huge ? int64_t{INT32_MAX} + 1 : value.get<int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) {
        Log::Warning("Preferences " + path.string() + ": key \"" + key + "\" is out of range; ignored");
        continue;
      }
      g_store.values[key] = static_cast<int32_t>(v);
    }
  } catch (const std::exception& e) {
    g_store.values.clear();
    // Keep the broken file for whoever wants to look at it, and start from defaults. If it cannot
    // be moved, writing would destroy it: then the store stays read-only.
    std::filesystem::path aside = AsideName(target);
    if (aside.empty() || FileLayer::Current().Rename(target.c_str(), aside.c_str()) != 0) {
      ReadOnlyBecause(std::string("it does not parse: ") + e.what() + ", and it could not be moved aside: " +
                      (aside.empty() ? std::string("no free name") : std::string(std::strerror(errno))));
      return;
    }
    Log::Warning("Preferences " + path.string() + " could not be read (" + e.what() + "); moved to " +
                 aside.string() + " and starting from defaults");
  }
}

void Changed() { g_store.dirty = true; }

}  // namespace

std::filesystem::path Preferences::FilePath() { return Paths::ProfileDir() / "prefs.json"; }

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
  Load();
  auto it = g_store.values.find(key);
  return it == g_store.values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  Load();
  auto it = g_store.values.find(key);
  if (it != g_store.values.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    g_store.values.emplace(std::string(key), value);
  }
  Changed();
}

bool Preferences::HasKey(std::string_view key) {
  Load();
  return g_store.values.find(key) != g_store.values.end();
}

void Preferences::DeleteKey(std::string_view key) {
  Load();
  auto it = g_store.values.find(key);
  if (it == g_store.values.end()) return;
  g_store.values.erase(it);
  Changed();
}

void Preferences::DeleteAll() {
  Load();
  if (g_store.values.empty()) return;
  g_store.values.clear();
  Changed();
}

bool Preferences::IsReadOnly() {
  Load();
  return g_store.readOnly;
}

void Preferences::SaveInBackground(SaveTiming timing) {
  bool prompt = timing == SaveTiming::Prompt;
  if (!g_store.loaded || g_store.readOnly || !g_store.dirty) {
    // Nothing new; a prompt request still hurries what is waiting out the interval.
    if (prompt) TheWriter().HandOver(std::nullopt, true);
    return;
  }
  g_store.dirty = false;
  TheWriter().HandOver(Snapshot{g_store.path, g_store.values}, prompt);
}

bool Preferences::Save() {
  if (g_store.readOnly) return !g_store.dirty;
  SaveInBackground(SaveTiming::Prompt);
  return TheWriter().WaitForWrites(false);
}

void Preferences::Reload() {
  // What was handed over is written to the file it belongs to; a write that keeps failing is
  // given up here, since its store is being forgotten.
  TheWriter().WaitForWrites(true);
  g_store = Store{};
}

void Preferences::SetWriteInterval(std::chrono::milliseconds interval) { TheWriter().SetInterval(interval); }

}  // namespace engine
