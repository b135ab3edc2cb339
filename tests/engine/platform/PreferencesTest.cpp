#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/platform/FileLayer.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Threads.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kOldBytes = "{\n  \"PlayerMoney\": 5000,\n  \"tutorial\": 1\n}\n";

// A profile folder of the test's own, left in place by the test world and removed at the end.
struct Folder {
  fs::path path;
  Folder() {
    std::random_device rd;
    std::ostringstream name;
    name << "mergefront-prefs-" << std::hex << rd() << rd();
    path = fs::temp_directory_path() / name.str();
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path prefs() const { return path / "prefs.json"; }
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The real calls, with failures on demand for paths that contain `target`, and a count of the
// flushes and renames made by each thread.
class TestLayer : public FileLayer {
 public:
  std::string target = "prefs.json";
  int openErrno = 0;    // opening the target for reading fails with this
  int readErrno = 0;    // reading it fails with this
  int renameErrno = 0;  // replacing it fails with this
  bool crashAtRename = false;

  int Open(const char* path, int flags, mode_t mode) override {
    if (openErrno && Matches(path) && (flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY)) {
      errno = openErrno;
      return -1;
    }
    int fd = FileLayer::Open(path, flags, mode);
    if (fd >= 0 && readErrno && Matches(path)) {
      std::lock_guard lock(_mutex);
      _failingReads.push_back(fd);
    }
    return fd;
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    {
      std::lock_guard lock(_mutex);
      if (std::find(_failingReads.begin(), _failingReads.end(), fd) != _failingReads.end()) {
        errno = readErrno;
        return -1;
      }
    }
    return FileLayer::Read(fd, buffer, size);
  }
  int Close(int fd) override {
    {
      std::lock_guard lock(_mutex);
      _failingReads.erase(std::remove(_failingReads.begin(), _failingReads.end(), fd), _failingReads.end());
    }
    return FileLayer::Close(fd);
  }
  int Fsync(int fd) override {
    {
      std::lock_guard lock(_mutex);
      _fsyncs.push_back(std::this_thread::get_id());
    }
    return FileLayer::Fsync(fd);
  }
  int Rename(const char* from, const char* to) override {
    if (crashAtRename) _exit(3);  // the temporary file is written and flushed; the old one untouched
    {
      std::lock_guard lock(_mutex);
      if (renameErrno) {
        errno = renameErrno;
        return -1;
      }
      ++_renames;
    }
    return FileLayer::Rename(from, to);
  }

  int FsyncsOn(std::thread::id thread) {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count(_fsyncs.begin(), _fsyncs.end(), thread));
  }
  int Fsyncs() {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_fsyncs.size());
  }
  int Renames() {
    std::lock_guard lock(_mutex);
    return _renames;
  }
  void SetRenameErrno(int e) {
    std::lock_guard lock(_mutex);
    renameErrno = e;
  }
  // Waits (at most 10 s) until `n` renames have been made.
  bool WaitForRenames(int n) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Renames() < n) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  bool Matches(const char* path) const { return std::string_view(path).find(target) != std::string_view::npos; }
  std::mutex _mutex;
  std::vector<int> _failingReads;
  std::vector<std::thread::id> _fsyncs;
  int _renames = 0;
};

// The test world, its preferences read from `folder`.
std::unique_ptr<mftest::TestWorld> WorldOn(const Folder& folder) {
  auto world = std::make_unique<mftest::TestWorld>();
  Paths::SetProfileDir(folder.path);
  Preferences::Reload();
  return world;
}

}  // namespace

TEST(Preferences, DefaultsUntilSetThenWrittenAndReadBack) {
  mftest::TestWorld world;
  EXPECT_EQ(Preferences::GetInt("sound", 1), 1);
  EXPECT_FALSE(Preferences::HasKey("sound"));
  EXPECT_FALSE(Preferences::IsReadOnly());
  Preferences::SetInt("sound", 0);
  Preferences::SetInt("PlayerMoney", -5);
  world.Step();  // handed to the writer at the end of the frame
  ASSERT_TRUE(Preferences::Save());
  EXPECT_TRUE(fs::exists(world.profile() / "prefs.json"));
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("sound", 1), 0);
  EXPECT_EQ(Preferences::GetInt("PlayerMoney", 200), -5);
  Preferences::DeleteKey("sound");
  EXPECT_EQ(Preferences::GetInt("sound", 1), 1);
}

// The end of the run writes what the last frames changed, and waits for it.
TEST(Preferences, TheEngineEndWritesTheLastChanges) {
  Folder folder;
  auto world = WorldOn(folder);
  Preferences::SetWriteInterval(std::chrono::hours(1));
  Preferences::SetInt("PlayerMoney", 1);
  world->Step();
  Preferences::SetInt("PlayerMoney", 2);
  world->Step();
  world.reset();
  Preferences::SetWriteInterval(Preferences::kDefaultWriteInterval);
  EXPECT_EQ(Read(folder.prefs()), "{\n  \"PlayerMoney\": 2\n}\n");
  EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"prefs.json"}) << "no temporary file is left behind";
}

// A file that is there but cannot be read keeps its bytes through frames, a scene change and
// the end of the run; the game goes on from defaults with its changes in memory.
TEST(Preferences, AFileThatCannotBeReadIsKeptWholeAndTheStoreIsReadOnly) {
  struct Case {
    const char* name;
    bool folderInItsPlace;
    bool fifoInItsPlace;
    int openErrno;
    int readErrno;
    const char* logged;
  };
  const Case cases[] = {
      {"a folder in its place", true, false, 0, 0, "a folder, not a regular file"},
      {"a FIFO in its place (opening it would wait for a writer)", false, true, 0, 0, "a FIFO, not a regular file"},
      {"permission denied", false, false, EACCES, 0, "Permission denied"},
      {"an I/O error", false, false, 0, EIO, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    if (c.folderInItsPlace) {
      fs::create_directories(folder.prefs());
      Write(folder.prefs() / "inside", kOldBytes);
    } else if (c.fifoInItsPlace) {
      ASSERT_EQ(::mkfifo(folder.prefs().c_str(), 0644), 0);
    } else {
      Write(folder.prefs(), kOldBytes);
    }
    TestLayer layer;
    layer.openErrno = c.openErrno;
    layer.readErrno = c.readErrno;
    ScopedFileLayer inPlace(layer);
    auto world = WorldOn(folder);

    EXPECT_EQ(Preferences::GetInt("PlayerMoney", 200), 200);
    EXPECT_TRUE(Preferences::IsReadOnly());
    EXPECT_EQ(world->log().Count(LogLevel::Error, c.logged), 1);
    EXPECT_TRUE(world->log().Contains("changes made in this run are not saved"));

    Preferences::SetInt("PlayerMoney", 7);
    Preferences::SetInt("tutorial", 0);
    EXPECT_EQ(Preferences::GetInt("PlayerMoney", 200), 7) << "the run itself sees its changes";
    world->Step(30);
    world->engine().LoadEmptyScene("next");
    world->Step(30);
    EXPECT_FALSE(Preferences::Save()) << "a read-only store with changes is not saved";
    world.reset();

    if (c.folderInItsPlace) {
      EXPECT_TRUE(fs::is_directory(folder.prefs()));
      EXPECT_EQ(Read(folder.prefs() / "inside"), kOldBytes);
    } else if (c.fifoInItsPlace) {
      EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder.prefs())));
    } else {
      EXPECT_EQ(Read(folder.prefs()), kOldBytes);
    }
    EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(layer.Fsyncs(), 0) << "nothing was written at all";
  }
}

TEST(Preferences, AFileThatDoesNotParseIsMovedAsideAndTheStoreStartsFromDefaults) {
  for (const char* bytes : {"{ not json", "", "[1, 2]"}) {
    SCOPED_TRACE(std::string("file: '") + bytes + "'");
    Folder folder;
    Write(folder.prefs(), bytes);
    auto world = WorldOn(folder);
    EXPECT_EQ(Preferences::GetInt("tutorial", 0), 0);
    EXPECT_FALSE(Preferences::IsReadOnly());
    EXPECT_EQ(world->log().Count(LogLevel::Warning, "moved to"), 1);
    EXPECT_EQ(Read(folder.path / "prefs.json.unreadable"), bytes);
    Preferences::SetInt("tutorial", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Read(folder.prefs()), "{\n  \"tutorial\": 1\n}\n");

    // Broken again: the earlier copy set aside is not overwritten.
    Write(folder.prefs(), "second");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("tutorial", 0), 0);
    EXPECT_EQ(Read(folder.path / "prefs.json.unreadable"), bytes);
    EXPECT_EQ(Read(folder.path / "prefs.json.unreadable-2"), "second");
  }
}

TEST(Preferences, AMissingFileIsNoErrorAndIsCreatedOnTheFirstChange) {
  Folder folder;
  fs::remove_all(folder.path);  // not even the profile folder exists
  auto world = WorldOn(folder);
  EXPECT_EQ(Preferences::GetInt("PlayerMoney", 200), 200);
  EXPECT_FALSE(Preferences::IsReadOnly());
  EXPECT_EQ(world->log().entries().size(), 0u);
  world->Step();
  ASSERT_TRUE(Preferences::Save());
  EXPECT_FALSE(fs::exists(folder.prefs())) << "nothing changed, nothing written";
  Preferences::SetInt("PlayerMoney", 250);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(Read(folder.prefs()), "{\n  \"PlayerMoney\": 250\n}\n");
}

// The process dies after the new file is written and flushed, before it replaces the old one.
TEST(PreferencesDeathTest, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from the top: it finds the folder through the environment.
  const char* given = std::getenv("MF_PREFS_CRASH_DIR");
  std::optional<Folder> made;
  fs::path dir;
  if (given) {
    dir = given;
  } else {
    made.emplace();
    dir = made->path;
    Write(made->prefs(), kOldBytes);
    ::setenv("MF_PREFS_CRASH_DIR", dir.c_str(), 1);
  }
  EXPECT_EXIT(
      {
        TestLayer layer;
        layer.crashAtRename = true;
        ScopedFileLayer inPlace(layer);
        Paths::SetProfileDir(dir);
        Preferences::Reload();
        Preferences::SetInt("PlayerMoney", 999);
        Preferences::Save();
        std::exit(0);  // not reached: the rename ends the process
      },
      ::testing::ExitedWithCode(3), "");
  ::unsetenv("MF_PREFS_CRASH_DIR");
  if (given) return;
  EXPECT_EQ(Read(dir / "prefs.json"), kOldBytes);
  // The new bytes reached the temporary file before the crash.
  int temporaries = 0;
  for (const std::string& name : Entries(dir)) {
    if (name.rfind(".prefs.json.tmp-", 0) != 0) continue;
    ++temporaries;
    EXPECT_EQ(Read(dir / name), "{\n  \"PlayerMoney\": 999,\n  \"tutorial\": 1\n}\n");
  }
  EXPECT_EQ(temporaries, 1);
  // The next start reads the old file.
  Paths::SetProfileDir(dir);
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("PlayerMoney", 0), 5000);
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"prefs.json"}) << "the dead writer's temporary file is removed";
  Preferences::Reload();
  Paths::ResetProfileDir();
}

// The frame thread hands changes over and never flushes; the worker writes them, coalesced.
TEST(Preferences, FramesThatChangeAValueNeverFlushOnTheFrameThread) {
  TestLayer layer;
  ScopedFileLayer inPlace(layer);
  mftest::TestWorld world;
  for (int i = 1; i <= 30; ++i) {
    Preferences::SetInt("PlayerMoney", i);
    world.Step();
  }
  EXPECT_EQ(layer.FsyncsOn(std::this_thread::get_id()), 0);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(layer.FsyncsOn(std::this_thread::get_id()), 0);
  EXPECT_GE(layer.Fsyncs(), 2) << "the file and its folder, on the worker";
  EXPECT_LT(layer.Renames(), 30) << "changes made faster than the interval are written together";
  EXPECT_EQ(Read(world.profile() / "prefs.json"), "{\n  \"PlayerMoney\": 30\n}\n");
}

// Changes wait out the interval after a write; a scene change has them written at once.
TEST(Preferences, ASceneChangeWritesWithoutWaitingForTheInterval) {
  TestLayer layer;
  ScopedFileLayer inPlace(layer);
  mftest::TestWorld world;
  Preferences::SetWriteInterval(std::chrono::hours(1));
  Preferences::SetInt("PlayerMoney", 1);
  ASSERT_TRUE(Preferences::Save());
  ASSERT_EQ(layer.Renames(), 1);
  Preferences::SetInt("PlayerMoney", 2);
  world.Step(5);
  EXPECT_EQ(layer.Renames(), 1) << "the next change waits out the interval";
  world.engine().LoadEmptyScene("next");
  ASSERT_TRUE(layer.WaitForRenames(2));
  EXPECT_EQ(Read(world.profile() / "prefs.json"), "{\n  \"PlayerMoney\": 2\n}\n");
  Preferences::SetWriteInterval(Preferences::kDefaultWriteInterval);
}

TEST(Preferences, AFailedWriteIsLoggedOnceAndTriedAgainUntilItSucceeds) {
  TestLayer layer;
  ScopedFileLayer inPlace(layer);
  mftest::TestWorld world;
  Preferences::SetWriteInterval(std::chrono::milliseconds(1));
  layer.SetRenameErrno(ENOSPC);
  Preferences::SetInt("PlayerMoney", 40);
  EXPECT_FALSE(Preferences::Save());
  world.Step(3);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(world.log().Count(LogLevel::Error, "No space left on device"), 1);
  EXPECT_FALSE(fs::exists(world.profile() / "prefs.json"));
  layer.SetRenameErrno(0);
  EXPECT_TRUE(Preferences::Save());
  EXPECT_EQ(Read(world.profile() / "prefs.json"), "{\n  \"PlayerMoney\": 40\n}\n");
  EXPECT_TRUE(world.log().Contains("saved again"));
  Preferences::SetWriteInterval(Preferences::kDefaultWriteInterval);
}

// prefs.json as a symbolic link (relative, into another folder): read and written through, the
// link stays a link; a link to nothing creates the file it names; a target that does not parse
// is set aside beside the target.
TEST(Preferences, ASymbolicLinkIsReadAndWrittenThroughAndStaysALink) {
  Folder folder;
  fs::create_directories(folder.path / "real");
  Write(folder.path / "real" / "target.json", kOldBytes);
  fs::create_symlink("real/target.json", folder.prefs());
  auto world = WorldOn(folder);
  EXPECT_EQ(Preferences::GetInt("PlayerMoney", 0), 5000);
  Preferences::SetInt("PlayerMoney", 6000);
  ASSERT_TRUE(Preferences::Save());
  ASSERT_TRUE(fs::is_symlink(folder.prefs()));
  EXPECT_EQ(fs::read_symlink(folder.prefs()), "real/target.json");
  EXPECT_EQ(Read(folder.path / "real" / "target.json"), "{\n  \"PlayerMoney\": 6000,\n  \"tutorial\": 1\n}\n");
  EXPECT_EQ(Entries(folder.path / "real"), std::vector<std::string>{"target.json"}) << "no temporary file left";
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("PlayerMoney", 0), 6000);

  // A link to a file not made yet.
  fs::remove(folder.prefs());
  fs::create_symlink("real/later.json", folder.prefs());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("PlayerMoney", 0), 0);
  Preferences::SetInt("PlayerMoney", 7);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_TRUE(fs::is_symlink(folder.prefs()));
  EXPECT_EQ(Read(folder.path / "real" / "later.json"), "{\n  \"PlayerMoney\": 7\n}\n");

  // A target that does not parse: set aside beside it, and the next write goes through the link.
  Write(folder.path / "real" / "later.json", "{ broken");
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("PlayerMoney", 0), 0);
  EXPECT_EQ(Read(folder.path / "real" / "later.json.unreadable"), "{ broken");
  Preferences::SetInt("PlayerMoney", 8);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_TRUE(fs::is_symlink(folder.prefs()));
  EXPECT_EQ(Read(folder.path / "real" / "later.json"), "{\n  \"PlayerMoney\": 8\n}\n");

  // A loop of links is a file that cannot be read: nothing is touched.
  fs::remove(folder.prefs());
  fs::create_symlink("prefs.json", folder.prefs());
  Preferences::Reload();
  EXPECT_TRUE(Preferences::IsReadOnly());
  EXPECT_TRUE(fs::is_symlink(folder.prefs()));
}

// A start removes the temporary files of prefs.json's writers whose process is gone, beside the
// file the path names and beside the link; a live process's, other files' and names of another
// pattern stay.
TEST(Preferences, TheNextStartRemovesTheTemporaryFilesOfDeadWriters) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), self = std::to_string(::getpid());

  Folder folder;
  fs::create_directories(folder.path / "real");
  Write(folder.path / "real" / "target.json", kOldBytes);
  fs::create_symlink("real/target.json", folder.prefs());
  const std::vector<std::string> kept = {
      ".other.json.tmp-" + dead + "-ab",        // another file's
      ".target.json.tmp-" + self + "-1f",       // this process's own
      ".target.json.tmp-1-ff",                   // a live process's (init)
      ".target.json.tmp-" + dead + "-xyz",      // not the pattern
      ".target.json.tmp-" + dead + "-",         // not the pattern
      "target.json",
  };
  for (const std::string& name : kept) Write(folder.path / "real" / name, "x");
  Write(folder.path / "real" / (".target.json.tmp-" + dead + "-9c0ffee"), "half a write");
  Write(folder.path / "real" / (".target.json.tmp-" + dead + "-1"), "");
  Write(folder.path / (".prefs.json.tmp-" + dead + "-2"), "beside the link");
  Write(folder.path / "real" / "target.json", kOldBytes);

  auto world = WorldOn(folder);
  EXPECT_EQ(Preferences::GetInt("PlayerMoney", 0), 5000);
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(folder.path / "real"), expected);
  EXPECT_FALSE(fs::exists(folder.path / (".prefs.json.tmp-" + dead + "-2"))) << "beside the link too";
  EXPECT_EQ(world->log().Count(LogLevel::Info, "removed 3 temporary file(s)"), 1);
}

namespace {
// Threads off for a test, as in the page; each test runs in a process of its own.
struct ThreadsOff {
  ThreadsOff() { Threads::SetAvailable(false); }
  ~ThreadsOff() { Threads::SetAvailable(true); }
};
}  // namespace

// Without threads the frame loop writes, on the frame thread, at the worker's cadence: the first
// change after a quiet spell at once, later ones once the interval is over; Save writes now.
TEST(PreferencesWithoutThreads, TheFrameLoopWritesAtTheWritersCadence) {
  ThreadsOff off;
  TestLayer layer;
  ScopedFileLayer inPlace(layer);
  mftest::TestWorld world;
  Preferences::SetWriteInterval(std::chrono::milliseconds(300));
  Preferences::SetInt("PlayerMoney", 1);
  world.Step();
  EXPECT_EQ(layer.Renames(), 1) << "the first change is written at the end of its frame";
  EXPECT_GE(layer.FsyncsOn(std::this_thread::get_id()), 1) << "by the frame thread itself";
  Preferences::SetInt("PlayerMoney", 2);
  world.Step(3);
  EXPECT_EQ(layer.Renames(), 1) << "the next one waits out the interval";
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  world.Step();
  EXPECT_EQ(layer.Renames(), 2) << "and is written by the first frame after it";
  EXPECT_EQ(Read(world.profile() / "prefs.json"), "{\n  \"PlayerMoney\": 2\n}\n");
  Preferences::SetInt("PlayerMoney", 3);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(layer.Renames(), 3) << "Save does not wait for the interval";
  EXPECT_EQ(Read(world.profile() / "prefs.json"), "{\n  \"PlayerMoney\": 3\n}\n");
  Preferences::SetWriteInterval(Preferences::kDefaultWriteInterval);
}

TEST(PreferencesWithoutThreads, AFailedWriteIsTriedAgainByALaterFrame) {
  ThreadsOff off;
  TestLayer layer;
  ScopedFileLayer inPlace(layer);
  mftest::TestWorld world;
  Preferences::SetWriteInterval(std::chrono::milliseconds(1));
  layer.SetRenameErrno(ENOSPC);
  Preferences::SetInt("PlayerMoney", 40);
  world.Step();
  EXPECT_EQ(world.log().Count(LogLevel::Error, "No space left on device"), 1);
  layer.SetRenameErrno(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  world.Step();
  EXPECT_EQ(Read(world.profile() / "prefs.json"), "{\n  \"PlayerMoney\": 40\n}\n");
  EXPECT_TRUE(world.log().Contains("saved again"));
  Preferences::SetWriteInterval(Preferences::kDefaultWriteInterval);
}

// The frame loop's polled work: in order, once a frame; removal from inside a turn is safe.
TEST(FrameWork, RunsEachRegisteredFunctionOnceAFrameInOrder) {
  std::vector<int> ran;
  const int before = FrameWork::count();
  FrameWork::Id a = FrameWork::Add([&] { ran.push_back(1); });
  FrameWork::Id b = 0;
  b = FrameWork::Add([&] {
    ran.push_back(2);
    FrameWork::Remove(b);  // itself, mid-turn
  });
  FrameWork::Id c = FrameWork::Add([&] { ran.push_back(3); });
  FrameWork::RunAll();
  FrameWork::RunAll();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 1, 3}));
  FrameWork::Remove(a);
  FrameWork::Remove(c);
  EXPECT_EQ(FrameWork::count(), before);
  EXPECT_TRUE(Threads::SetAvailable(false));
  EXPECT_FALSE(Threads::available());
  EXPECT_TRUE(Threads::SetAvailable(true)) << "this build has threads";
}
