// The file system behind the store, and a store on a real file.

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <csignal>
#include <span>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "framework/savable/DiskFileInterface.h"
#include "framework/savable/SavableAPI.h"
#include "framework/savable/SavableFormat.h"
#include "tests/framework/savable/SavableTestSupport.h"

using namespace Template;
using namespace savabletest;
namespace fs = std::filesystem;

namespace {

class DiskFileInterfaceTest : public ::testing::Test {
 protected:
  DiskFileInterfaceTest() {
    std::random_device rd;
    // Two random numbers in the name keep runs that happen at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("mergefront-savable-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
  }
  ~DiskFileInterfaceTest() override {
    std::error_code ec;
    // The overload with an error code does not report failures by throwing, which would end the
    // program if it happened in a destructor.
    fs::remove_all(dir, ec);
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
  DiskFileInterface disk;
};

}  // namespace

TEST_F(DiskFileInterfaceTest, MissingFileReadsAsNoBytes) {
  // A missing file is an ordinary first start, not an error, so a store over it begins empty.
  EXPECT_TRUE(disk.ReadBytes((dir / "none.bin").string()).empty());
}

TEST_F(DiskFileInterfaceTest, WriteCreatesFoldersAndReplacesTheWholeContent) {
  const std::string path = (dir / "sub" / "save.bin").string();
  // The long content goes first: writing 3 bytes over it in place would leave 4997 old ones
  // behind.
  const Bytes big(5000, 0xAB), small{1, 2, 3};
  disk.WriteBytes(path, big);
  EXPECT_EQ(disk.ReadBytes(path), big);
  disk.WriteBytes(path, small);
  EXPECT_EQ(disk.ReadBytes(path), small) << "nothing of the longer file is left";
  EXPECT_EQ(fs::file_size(path), 3u);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "sub")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"save.bin"}) << "no temporary file left behind";
}

TEST_F(DiskFileInterfaceTest, AFailedWriteThrowsAndLeavesEverythingAsItWas) {
  const std::string path = (dir / "save.bin").string();
  // A good file written first, to show that the failures below do not touch it.
  disk.WriteBytes(path, Bytes{9, 9});
  // A folder cannot be made under a file.
  EXPECT_THROW(disk.WriteBytes((dir / "save.bin" / "inner").string(), Bytes{1}), std::runtime_error);
  // The rename over a folder with something in it fails after the temporary file was written.
  fs::create_directories(dir / "taken" / "x");
  EXPECT_THROW(disk.WriteBytes((dir / "taken").string(), Bytes{1}), std::runtime_error);
  EXPECT_EQ(disk.ReadBytes(path), (Bytes{9, 9}));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"save.bin", "taken"})) << "the temporary file is gone";
}

TEST_F(DiskFileInterfaceTest, AFolderIsNotASaveFile) {
  // Unlike a missing file, a folder is an error; reading it as empty would hide a wrong path.
  EXPECT_THROW(disk.ReadBytes(dir.string()), std::runtime_error);
}

TEST_F(DiskFileInterfaceTest, AStoreOnDiskComesBackAfterAReopen) {
  const SavableContext context{(dir / "save.bin").string()};
  {
    SavableAPI store(context, std::make_shared<DiskFileInterface>());
    // Opening a store does not create the file; the first save does.
    EXPECT_FALSE(fs::exists(context.SourceFilePath));
    store.SaveString(4, "four");
    // The same id as the string above: values of different types under one id do not overwrite
    // each other.
    store.SaveVector3(4, {4, 4, 4});
    // The save is finished later than the calls above, so the test waits for it, at most 20
    // seconds, before closing the store.
    ASSERT_TRUE(store.WaitUntilSaved(std::chrono::seconds(20)));
  }
  EXPECT_EQ(fs::file_size(context.SourceFilePath), 256u);
  SavableAPI store(context, std::make_shared<DiskFileInterface>());
  EXPECT_EQ(store.GetString(4, ""), "four");
  // Reads through GetVector what SaveVector3 stored, so both use the same entry.
  EXPECT_EQ(store.GetVector(4).z, 4.0f);
  EXPECT_EQ(Listing(), std::vector<std::string>{"save.bin"});
}

TEST_F(DiskFileInterfaceTest, AWriteThroughASymbolicLinkReplacesTheFileItNames) {
  // save.bin in one folder links to real.bin in another, through a second, absolute link.
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  disk.WriteBytes((dir / "b" / "real.bin").string(), Bytes{1});
  fs::create_symlink(dir / "b" / "hop.bin", dir / "a" / "save.bin");
  // A relative target is resolved against the folder that holds the link, here b, not against a or
  // the working directory.
  fs::create_symlink("real.bin", dir / "b" / "hop.bin");
  const std::string link = (dir / "a" / "save.bin").string();
  // Both hops are followed: a/save.bin to b/hop.bin to b/real.bin.
  EXPECT_EQ(DiskFileInterface::ResolveTarget(link), (dir / "b" / "real.bin").string());

  // The path must be resolved before the rename, because renaming over a link replaces the link
  // and leaves its target with the old content.
  disk.WriteBytes(link, Bytes{2, 3});
  EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
  EXPECT_TRUE(fs::is_symlink(dir / "b" / "hop.bin"));
  EXPECT_EQ(disk.ReadBytes(link), (Bytes{2, 3}));
  EXPECT_EQ(disk.ReadBytes((dir / "b" / "real.bin").string()), (Bytes{2, 3})) << "the target got the new content";
  // Both folders are listed because a stray temporary file could lie beside the link as well as
  // beside the target.
  std::vector<std::string> inA, inB;
  for (const auto& e : fs::directory_iterator(dir / "a")) inA.push_back(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(dir / "b")) inB.push_back(e.path().filename().string());
  std::sort(inB.begin(), inB.end());
  EXPECT_EQ(inA, std::vector<std::string>{"save.bin"});
  EXPECT_EQ(inB, (std::vector<std::string>{"hop.bin", "real.bin"})) << "no temporary file left on either side";

  // A store opened through the link sees and writes the target.
  {
    SavableAPI store(SavableContext{link}, std::make_shared<DiskFileInterface>());
    store.SaveInt(7, 5);
    ASSERT_TRUE(store.WaitUntilSaved(std::chrono::seconds(20)));
  }
  EXPECT_TRUE(fs::is_symlink(link));
  // Opened by the real name, so the value is found only if the store wrote the target and not the
  // link's own place.
  SavableAPI again(SavableContext{(dir / "b" / "real.bin").string()}, std::make_shared<DiskFileInterface>());
  EXPECT_EQ(again.GetInt(7, 0), 5);
}

TEST_F(DiskFileInterfaceTest, ALinkToNothingIsAnEmptyStoreAndTheWriteCreatesItsTarget) {
  // The target does not exist yet. Reading treats this like a missing file, and writing creates
  // later.bin beside the link.
  fs::create_symlink("later.bin", dir / "save.bin");
  const std::string link = (dir / "save.bin").string();
  EXPECT_TRUE(disk.ReadBytes(link).empty());
  disk.WriteBytes(link, Bytes{4});
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(disk.ReadBytes((dir / "later.bin").string()), Bytes{4});

  // Links in a circle fail with an error instead of going round for ever.
  fs::create_symlink("ring2", dir / "ring1");
  fs::create_symlink("ring1", dir / "ring2");
  // Reading and writing both resolve the path first, so both meet the circle and throw.
  EXPECT_THROW(disk.ReadBytes((dir / "ring1").string()), std::runtime_error);
  EXPECT_THROW(disk.WriteBytes((dir / "ring1").string(), Bytes{1}), std::runtime_error);
}

TEST_F(DiskFileInterfaceTest, AFifoOrADeviceIsRefusedWithoutBeingOpened) {
  const std::string fifo = (dir / "save.bin").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Opening a FIFO for reading normally blocks until a writer appears. The read runs on another
  // thread so that the test can give up after 20 seconds instead of hanging.
  auto reading = std::async(std::launch::async, [&] {
    try {
      disk.ReadBytes(fifo);
      // Reached only if the read was not refused; the text then lacks "is a FIFO" and the check
      // below fails.
      return std::string("read");
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
  });
  if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Opening the writing end lets a reader that blocked go, so the test ends either way.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    reading.wait();
    if (fd >= 0) ::close(fd);
    FAIL() << "reading a FIFO blocked";
  }
  EXPECT_NE(reading.get().find("is a FIFO"), std::string::npos);
  // The refusal passes out of the store's constructor, so no store comes to exist over a FIFO.
  EXPECT_THROW(SavableAPI(SavableContext{fifo}, std::make_shared<DiskFileInterface>()), std::runtime_error);
  EXPECT_THROW(disk.WriteBytes(fifo, Bytes{1}), std::runtime_error);
  // A rename would succeed over a FIFO and turn it into a plain file, so the write has to look at
  // the type first.
  EXPECT_TRUE(fs::is_fifo(fifo)) << "a write does not replace it either";
  EXPECT_EQ(Listing(), std::vector<std::string>{"save.bin"});

  try {
    disk.ReadBytes("/dev/null");
    ADD_FAILURE() << "read a device";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("is a device"), std::string::npos) << e.what();
  }
  // A link to a FIFO is refused the same way.
  fs::create_symlink(fifo, dir / "link.bin");
  // The type that counts is the one at the end of the link, not that of the link itself.
  EXPECT_THROW(disk.ReadBytes((dir / "link.bin").string()), std::runtime_error);
}

TEST_F(DiskFileInterfaceTest, OpeningRemovesTheTemporaryFilesOfWritersThatAreGone) {
  // A PID that is surely gone: a child that has exited and been reaped.
  const pid_t child = ::fork();
  // Leaves without running exit handlers or flushing buffers that were copied from the parent test
  // process.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // Reaping matters: until then the exited child is a zombie, and its PID still counts as an
  // existing process.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), self = std::to_string(::getpid());
  auto touch = [&](const std::string& name) { std::ofstream(dir / name) << "partial"; };
  // A removable name is a dot, the save file's name, ".tmp-", a PID, a dash and a hexadecimal end,
  // and its process must be gone. Each entry here breaks one of these conditions, so all must
  // survive.
  const std::vector<std::string> kept = {
      ".save.bin.tmp-" + self + "-1f",        // this process may be writing it now
      ".save.bin.tmp-1-ab",                   // process 1 is always there
      ".other.bin.tmp-" + dead + "-1",        // another file's
      "save.bin.tmp-" + dead + "-1",          // not the pattern: no leading dot
      ".save.bin.tmp-" + dead + "-xyz",       // not the pattern: no hexadecimal end
      ".save.bin.tmp-" + dead + "-",          // nor an empty one
      ".save.bin.tmp--1",                     // nor a missing PID
  };
  for (const auto& name : kept) touch(name);
  // This file and the next meet every condition; they are the 2 counted in the log line below.
  touch(".save.bin.tmp-" + dead + "-9a3f0c");
  touch(".save.bin.tmp-" + dead + "-0");
  // The name matches in full, so only the check that it is a regular file keeps it.
  fs::create_directories(dir / (".save.bin.tmp-" + dead + "-77"));  // not a file: left alone

  // Set up before the store, because the removal and its log line happen while the store is being
  // opened.
  engine::LogCapture log;
  SavableAPI store(SavableContext{(dir / "save.bin").string()}, std::make_shared<DiskFileInterface>());
  std::vector<std::string> expected = kept;
  expected.push_back(".save.bin.tmp-" + dead + "-77");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(), expected);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "removed 2 temporary file(s)"), 1);

  long pid = 0;
  // Judges the name alone and gives back the PID through the last argument; whether that process
  // still runs is a separate question.
  EXPECT_TRUE(DiskFileInterface::IsTemporaryName(".save.bin.tmp-123-ff", "save.bin", pid));
  EXPECT_EQ(pid, 123);
  EXPECT_FALSE(DiskFileInterface::IsTemporaryName(".save.bin.tmp-1234567890-ff", "save.bin", pid)) << "too long for a PID";
}

TEST_F(DiskFileInterfaceTest, AnEmptyFileIsAnEmptyStore) {
  const std::string path = (dir / "save.bin").string();
  // A temporary stream that opens and closes at once, leaving a file of zero bytes.
  std::ofstream{path};
  ASSERT_EQ(fs::file_size(path), 0u);
  SavableAPI store(SavableContext{path}, std::make_shared<DiskFileInterface>());
  // Zero bytes are read as no entries, not as a damaged file, so the defaults come back.
  EXPECT_EQ(store.GetInt(1, 42), 42);
  EXPECT_EQ(store.GetString(1, "none"), "none");
  // Deleting an id that was not stored still leads to a save, and the empty file grows to 256
  // bytes, the same size as a store with two small values.
  store.DeleteInt(1);
  ASSERT_TRUE(store.WaitUntilSaved(std::chrono::seconds(20)));
  EXPECT_EQ(fs::file_size(path), 256u);
}

// UseBytes hands over the bytes ReadBytes gives, read below kMapFrom and mapped from it on.
TEST_F(DiskFileInterfaceTest, UseBytesSeesWhatReadBytesReadsAtEverySize) {
  const std::size_t sizes[] = {0, 100, DiskFileInterface::kMapFrom - 1, DiskFileInterface::kMapFrom,
                               DiskFileInterface::kMapFrom + 12345};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::string path = (dir / ("f" + std::to_string(size))).string();
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + i / 4096);
    disk.WriteBytes(path, bytes);
    int calls = 0;
    disk.UseBytes(path, [&](std::span<const std::uint8_t> seen) {
      ++calls;
      EXPECT_TRUE(std::equal(seen.begin(), seen.end(), bytes.begin(), bytes.end()));
    });
    EXPECT_EQ(calls, 1);
  }
  int calls = 0;
  disk.UseBytes((dir / "none.bin").string(), [&](std::span<const std::uint8_t> seen) {
    ++calls;
    EXPECT_TRUE(seen.empty());
  });
  EXPECT_EQ(calls, 1) << "a missing file is used as no bytes";
  EXPECT_THROW(disk.UseBytes(dir.string(), [](std::span<const std::uint8_t>) {}), std::runtime_error);
}

// A store whose file is mapped opens with its values, as one that is read does.
TEST_F(DiskFileInterfaceTest, ALargeStoreOpensFromItsMappedFile) {
  DataSource d;
  auto ids = std::make_shared<std::vector<std::uint16_t>>();
  auto values = std::make_shared<PlainVector<double>>();
  for (std::uint16_t i = 0; i < 65535; ++i) {
    ids->push_back(i);
    values->push_back(i * 0.5);
  }
  d.CountDouble = 65535;
  d.DoubleIds = ids;
  d.Doubles = values;
  d.EnsureArrays();
  const SavableContext context{(dir / "save.bin").string()};
  disk.WriteBytes(context.SourceFilePath, SavableFormat::Encode(d));
  ASSERT_GE(fs::file_size(context.SourceFilePath), DiskFileInterface::kMapFrom);
  SavableAPI store(context, std::make_shared<DiskFileInterface>());
  EXPECT_EQ(store.GetDouble(0, -1.0), 0.0);
  EXPECT_EQ(store.GetDouble(65534, -1.0), 32767.0);
}

// Another program cutting the file short while it is mapped: the pages past the cut read as
// zeros and the read fails, where the process would otherwise die of SIGBUS. Anyone else's SIGBUS
// still ends the process.
TEST_F(DiskFileInterfaceTest, AFileCutShortWhileMappedFailsTheReadInsteadOfTheProcess) {
  const std::string path = (dir / "save.bin").string();
  const std::size_t size = 2 * DiskFileInterface::kMapFrom;
  disk.WriteBytes(path, Bytes(size, 0xAB));
  std::size_t nonZero = 0;
  try {
    disk.UseBytes(path, [&](std::span<const std::uint8_t> bytes) {
      ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
      for (std::uint8_t b : bytes) nonZero += b != 0;
    });
    ADD_FAILURE() << "a cut file read as whole";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cut short"), std::string::npos) << e.what();
  }
  EXPECT_EQ(nonZero, 4096u) << "what is left of the file is read, the rest is zeros";
  disk.WriteBytes(path, Bytes(size, 0xCD));
  std::size_t sum = 0;
  disk.UseBytes(path, [&](std::span<const std::uint8_t> bytes) { sum = std::count(bytes.begin(), bytes.end(), 0xCD); });
  EXPECT_EQ(sum, size) << "the next read is whole again";

  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        disk.UseBytes(path, [](std::span<const std::uint8_t>) {});
        ::raise(SIGBUS);
      },
      // Killed by it, or ended by a handler that was there before (a sanitizer's reports and exits).
      [](int status) { return WIFSIGNALED(status) ? WTERMSIG(status) == SIGBUS : WEXITSTATUS(status) != 0; }, "");
}
