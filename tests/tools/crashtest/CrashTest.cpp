/*
 * Kills a running child process with SIGKILL again and again, and checks after each kill that what
 * the child had recorded as saved can still be loaded. KillTest starts the program in its "game"
 * mode and picks the moment of the kill, either after a random wait or by counting the 'w' bytes
 * that arrive through a pipe on the child's stdout. RunGame is the child's side: it saves a
 * growing frame number to the store and the preferences, and logs it in completed.log only once
 * the save is known to be done. Check then compares both files with that log.
 */
#include "tests/tools/crashtest/CrashTest.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/platform/FileLayer.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "framework/savable/DiskFileInterface.h"
#include "framework/savable/SavableAPI.h"
#include "framework/savable/SavableThread.h"

namespace crashtest {
namespace {

namespace fs = std::filesystem;
using engine::Preferences;

constexpr std::uint16_t kFrameId = 1;
const char* const kStoreFile = "save.bin";
const char* const kLogFile = "completed.log";

// "w" on stdout, unbuffered, as a write begins: what the killer waits for.
void AnnounceWrite() {
  // A direct write leaves nothing in a stdio buffer that the kill could discard. The length 2
  // leaves out the terminating zero.
  const char line[] = "w\n";
  [[maybe_unused]] ssize_t n = ::write(STDOUT_FILENO, line, 2);
}

// The store's disk, announcing each write before it begins.
class AnnouncingDisk final : public Template::IFileInterface {
 public:
  explicit AnnouncingDisk(bool announce) : _announce(announce) {}
  void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) override {
    // The announcement has to come before the write: sent afterwards, it would make the kill land
    // when the file is already finished.
    if (_announce) AnnounceWrite();
    _disk.WriteBytes(path, bytes);
  }
  Template::Bytes ReadBytes(const std::string& path) override { return _disk.ReadBytes(path); }

 private:
  bool _announce;
  Template::DiskFileInterface _disk;
};

// The control's disk: the file itself emptied and rewritten, no temporary file, no flush.
class InPlaceDisk final : public Template::IFileInterface {
 public:
  void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    // O_TRUNC has already emptied the file at this point, and the pause below keeps it empty for
    // 20 ms. A kill on this announcement therefore tends to find the old value gone and the new
    // one not yet written.
    AnnounceWrite();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    [[maybe_unused]] ssize_t n = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
  }
  Template::Bytes ReadBytes(const std::string& path) override { return _disk.ReadBytes(path); }

 private:
  Template::DiskFileInterface _disk;
};

// The preferences' file layer, announcing each temporary file as it is made.
class AnnouncingLayer final : public engine::FileLayer {
 public:
  int Open(const char* path, int flags, mode_t mode) override {
    // O_CREAT tells the making of a file from other opens, which pass through unannounced.
    if (flags & O_CREAT) AnnounceWrite();
    return FileLayer::Open(path, flags, mode);
  }
};

// completed.log: appended and flushed to disk line by line.
class CompletedLog {
 public:
  // O_APPEND keeps the lines of earlier runs, so the log covers all kills since the folder was
  // emptied.
  explicit CompletedLog(const fs::path& path)
      : _fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {}
  ~CompletedLog() {
    if (_fd >= 0) ::close(_fd);
  }
  bool ok() const { return _fd >= 0; }
  // Call this only after the save itself is done. A kill between the save and this line merely
  // leaves the log behind the file, which Check accepts; the other order would report losses that
  // never happened.
  void Completed(const char* what, int64_t value) {
    const std::string line = std::string(what) + " " + std::to_string(value) + "\n";
    [[maybe_unused]] ssize_t n = ::write(_fd, line.data(), line.size());
    ::fdatasync(_fd);
  }

 private:
  int _fd;
};

// The last logged frame for each file. 0 means none was logged, and since frames count from 1, no
// loaded value can then be reported as lost.
struct Completed {
  int64_t store = 0;
  int64_t prefs = 0;
};

// The last whole line of each kind; a line the kill cut short is not whole and not counted.
Completed ReadCompleted(const fs::path& path) {
  Completed c;
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cuts the text after its last newline. From "store 12\nprefs 1" only store 12 is taken; without
  // the cut, the start of a broken "prefs 15" would be read as 1. A missing file gives empty text
  // and leaves both values 0.
  std::istringstream lines(text.substr(0, text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1));
  std::string kind;
  int64_t value = 0;
  while (lines >> kind >> value) (kind == "store" ? c.store : c.prefs) = value;
  return c;
}

bool IsTemporary(const std::string& name) {
  long pid = 0;
  return engine::IsTemporaryName(name, kStoreFile, pid) || engine::IsTemporaryName(name, "prefs.json", pid);
}

// Counts the temporary files of both kinds. `ofTheStore` is added to, not set, so a caller can
// pass a running total.
int CountTemporaries(const fs::path& dir, int* ofTheStore = nullptr) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!IsTemporary(name)) continue;
    ++n;
    long pid = 0;
    if (ofTheStore && engine::IsTemporaryName(name, kStoreFile, pid)) ++*ofTheStore;
  }
  return n;
}

// Messages other than Info go to stderr, because the parent counts the 'w' bytes on stdout and
// other text there could be mistaken for announcements.
void ClearProcessLog() {
  engine::Log::SetSink([](const engine::LogEntry& e) {
    if (e.level != engine::LogLevel::Info) std::fprintf(stderr, "crashtest: %s\n", e.message.c_str());
  });
}

}  // namespace

// With `frames` 0 the loop runs until the process is killed. Otherwise the result is 0 at the end,
// 2 when completed.log cannot be opened and 3 when the store does not load.
int RunGame(const GameOptions& o, int64_t frames) {
  ClearProcessLog();
  engine::Paths::SetProfileDir(o.dir);
  Preferences::SetWriteInterval(std::chrono::milliseconds(o.prefsIntervalMs));
  // Declared before the scope that installs it, so the scope ends while the layer still exists.
  AnnouncingLayer layer;
  std::optional<engine::ScopedFileLayer> inPlace;
  // The control announces the store's writes only: those are the ones it is killed in.
  if (o.announceWrites && !o.unsafeStore) inPlace.emplace(layer);

  CompletedLog log(o.dir / kLogFile);
  if (!log.ok()) {
    std::perror("crashtest: completed.log");
    return 2;
  }
  std::unique_ptr<Template::SavableAPI> store;
  try {
    std::shared_ptr<Template::IFileInterface> disk;
    if (o.unsafeStore) disk = std::make_shared<InPlaceDisk>();
    else disk = std::make_shared<AnnouncingDisk>(o.announceWrites);
    store = std::make_unique<Template::SavableAPI>(Template::SavableContext{(o.dir / kStoreFile).string()}, disk);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crashtest: the store does not load: %s\n", e.what());
    return 3;
  }
  // Go on from the largest value anything holds, so values only grow from run to run.
  const Completed done = ReadCompleted(o.dir / kLogFile);
  // If the store holds 41, the preferences 43 and the log 40 for both, the next frame is 44.
  // Starting lower could put a value below one already logged, which Check would take for a loss.
  int64_t frame = std::max<int64_t>({store->GetLong(kFrameId, 0), Preferences::GetInt("frame", 0), done.store, done.prefs});

  // The change count after each frame's saves, for telling which frames the worker has written.
  std::deque<std::pair<std::uint64_t, int64_t>> pending;
  int64_t storeLogged = done.store;
  for (int64_t n = 0; frames == 0 || n < frames; ++n) {
    ++frame;
    const auto f = static_cast<float>(frame);
    // The same number goes out in three forms that Check can verify: frame 7 is saved as 7, as (7,
    // 14, -7) and as "frame 7".
    store->SaveLong(kFrameId, frame);
    store->SaveVector3(kFrameId, engine::Vector3{f, 2 * f, -f});
    store->SaveString(kFrameId, "frame " + std::to_string(frame));
    // The count is taken after the frame's three saves, so a worker that has reached it has
    // written the whole frame.
    pending.emplace_back(store->SavedTimes(), frame);
    Preferences::SetInt("frame", static_cast<int32_t>(frame));
    Preferences::SaveInBackground();

    const std::uint64_t written = store->Worker().CurrentSaveTime();
    int64_t completed = 0;
    // Say `pending` holds (3, 1), (6, 2) and (9, 3), and `written` is 7: frames 1 and 2 are
    // removed and 2 is logged, while frame 3 waits for a count of 9. One log line for the newest
    // frame covers the older ones.
    while (!pending.empty() && pending.front().first <= written) {
      completed = pending.front().second;
      pending.pop_front();
    }
    if (completed > storeLogged) {
      log.Completed("store", completed);
      storeLogged = completed;
    }
    // Every tenth frame, the way the engine's end saves: wait for the file to hold it.
    if (frame % 10 == 0 && Preferences::Save()) log.Completed("prefs", frame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  store->WaitUntilSaved(std::chrono::seconds(5));
  // The counts are compared again after the wait, so if the 5 s run out first, the last frame is
  // not logged as completed.
  if (store->Worker().CurrentSaveTime() >= store->SavedTimes()) log.Completed("store", frame);
  if (Preferences::Save()) log.Completed("prefs", frame);
  return 0;
}

// The preferences' share of the temporary files is the total less the store's, which works because
// CountTemporaries accepts names of these two files only.
std::string KillFigures::ToString() const {
  std::ostringstream s;
  s << "kills: " << kills << " (" << killsAtRandom << " at random moments, " << killsAfterWriteBegan
    << " right after a write began)\n"
    << "corrupt files: " << corruptFiles << "\n"
    << "lost completed values: " << lostValues << "\n"
    << "temporary files left by the kills: " << temporariesLeftByKills << " (the store's " << storeTemporariesLeft
    << ", the preferences' " << temporariesLeftByKills - storeTemporariesLeft << ")\n"
    << "stray temporary files after the next start: " << strayTemporaries << "\n"
    << "last completed values: store " << storeCompleted << ", preferences " << prefsCompleted << "\n";
  if (!firstFault.empty()) s << "first fault: " << firstFault << "\n";
  return s.str();
}

namespace {

// Loads both files as the next start would, and checks them against completed.log.
void Check(const fs::path& dir, KillFigures& f, int kill) {
  const Completed done = ReadCompleted(dir / kLogFile);
  f.storeCompleted = done.store;
  f.prefsCompleted = done.prefs;
  // Only the first fault keeps its text; later ones show in the counters alone.
  auto fault = [&](const std::string& what) {
    if (f.firstFault.empty()) f.firstFault = "after kill " + std::to_string(kill) + ": " + what;
  };
  std::vector<std::string> complaints;
  // Gathers what the loaders report, to be counted at the end. The lambda refers to a local
  // vector, so the previous sink has to be back before this function returns.
  auto previous = engine::Log::SetSink([&](const engine::LogEntry& e) {
    if (e.level != engine::LogLevel::Info) complaints.push_back(e.message);
  });

  try {
    Template::SavableAPI store(Template::SavableContext{(dir / kStoreFile).string()},
                               std::make_shared<Template::DiskFileInterface>());
    const int64_t frame = store.GetLong(kFrameId, 0);
    const engine::Vector3 v = store.GetVector(kFrameId);
    const std::string text = store.GetString(kFrameId, "");
    store.Dispose();
    // Each value is whole: one frame's (the three tables may be of neighbouring frames).
    // A value not written yet reads as its default, frame 0.
    const bool whole = v.y == 2 * v.x && v.z == -v.x && (text.empty() || text.rfind("frame ", 0) == 0);
    // (7, 14, -7) is whole and (7, 14, -6) is not. The default (0, 0, 0) passes as well, since 0
    // equals -0.
    if (!whole) {
      ++f.corruptFiles;
      fault("the store holds a value no frame wrote: " + text);
    }
    const int64_t vectorFrame = static_cast<int64_t>(v.x);
    // Skips the six characters of "frame ", so "frame 120" gives 120.
    const int64_t textFrame = text.empty() ? 0 : std::atoll(text.c_str() + 6);
    // Newer than the log is fine, as the kill may fall between the write and its log line. With 40
    // completed, 41 passes and 39 is lost. Each of the three values is judged alone, so one kill
    // can add up to three losses.
    for (int64_t got : {frame, vectorFrame, textFrame}) {
      if (got < done.store) {
        ++f.lostValues;
        fault("the store gives frame " + std::to_string(got) + ", completed " + std::to_string(done.store));
      }
    }
  } catch (const std::exception& e) {
    ++f.corruptFiles;
    fault(std::string("the store does not load: ") + e.what());
  }

  engine::Paths::SetProfileDir(dir);
  // This process runs the check after every kill, so the preferences have to be read anew from
  // what the latest child left.
  Preferences::Reload();
  const int32_t prefs = Preferences::GetInt("frame", 0);
  // A failed load counts as corrupt and not as a lost value too. The .unreadable file is removed
  // so that the next kill's check does not count it again.
  if (Preferences::IsReadOnly() || fs::exists(dir / "prefs.json.unreadable")) {
    ++f.corruptFiles;
    fault("the preferences do not load");
    std::error_code ec;
    fs::remove(dir / "prefs.json.unreadable", ec);
  } else if (prefs < done.prefs) {
    ++f.lostValues;
    fault("the preferences give frame " + std::to_string(prefs) + ", completed " + std::to_string(done.prefs));
  }
  Preferences::Reload();
  engine::Log::SetSink(std::move(previous));
  // Each complaint counts on its own, so one damaged file can raise corruptFiles more than once.
  // They come last, which lets a finding from the checks above be the first fault.
  for (const std::string& c : complaints) {
    ++f.corruptFiles;
    fault("the loaders said: " + c);
  }
}

}  // namespace

// Deletes everything in `o.dir` once at the start. After that the files stay from round to round,
// so each child starts on what the previous kill left. The seed repeats the choices, not the exact
// moments of the kills.
KillFigures KillTest(const KillOptions& o) {
  KillFigures f;
  std::error_code ec;
  fs::remove_all(o.dir, ec);
  fs::create_directories(o.dir);
  std::mt19937 rng(o.seed);
  const std::string program = o.program.string(), dir = o.dir.string();

  for (int kill = 1; kill <= o.count; ++kill) {
    // The control is always killed in its second to eighth store write: in the first of a run
    // there may be nothing completed yet to lose.
    const bool afterWrite = o.unsafeStore || rng() % 2 == 1;
    // Both numbers are drawn even though a round uses just one. The wait includes its upper end:
    // maxMs 200 gives 0 to 200 ms. An ordinary run is killed after its first to seventh announced
    // write.
    const int waitMs = static_cast<int>(rng() % static_cast<uint32_t>(o.maxMs + 1));
    const int writes = (o.unsafeStore ? 2 : 1) + static_cast<int>(rng() % 7);  // the how-manieth write to kill after
    int out[2];
    // O_CLOEXEC closes both pipe ends when the child executes the program. The copy that dup2 puts
    // on stdout does not inherit the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("crashtest: no pipe");
    std::vector<std::string> args = {program, "game", dir};
    if (afterWrite) args.push_back("--announce-writes");
    if (o.unsafeStore) args.push_back("--unsafe-store");
    // These pointers lead into the strings of `args`, so they are taken only once it is complete;
    // another push_back could move the strings. Building the list before the fork also spares the
    // child any allocation before execv.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("crashtest: cannot fork");
    if (child == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::execv(argv[0], argv.data());
      // Reached only if execv fails. _exit leaves out the exit handlers and stdio buffers copied
      // from the parent.
      _exit(127);
    }
    ::close(out[1]);
    if (afterWrite) {
      // Kill the moment the chosen write begins (or after 5 s without it).
      int seen = 0;
      char buffer[256];
      pollfd p{out[0], POLLIN, 0};
      // The 5 s start again with each poll, so they limit the silence between announcements and
      // not the whole wait.
      while (seen < writes && ::poll(&p, 1, 5000) > 0) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // A read of 0 means the child has ended. It can arrive only because the parent closed its
        // own write end above.
        if (n <= 0) break;
        // One read may bring several announcements: "w\nw\n" adds 2.
        for (ssize_t i = 0; i < n; ++i) seen += buffer[i] == 'w';
      }
      ++f.killsAfterWriteBegan;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
      ++f.killsAtRandom;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);  // reaped: its PID is gone, as after a real kill
    ::close(out[0]);
    ++f.kills;
    // A child that exited before the signal has an exit status instead of SIGKILL, and the round
    // is counted as a fault even if both files load.
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ++f.corruptFiles;
      if (f.firstFault.empty())
        f.firstFault = "kill " + std::to_string(kill) + ": the game ended on its own (status " + std::to_string(status) + ")";
    }

    // Counted before Check loads the files, and again after it, to see which temporary files the
    // loading leaves. One that stays for several rounds is counted in each.
    f.temporariesLeftByKills += CountTemporaries(o.dir, &f.storeTemporariesLeft);
    Check(o.dir, f, kill);
    f.strayTemporaries += CountTemporaries(o.dir);
    if (o.verbose && kill % 100 == 0) std::fprintf(stderr, "crashtest: %d kills\n", kill);
  }
  engine::Paths::ResetProfileDir();
  return f;
}

}  // namespace crashtest
