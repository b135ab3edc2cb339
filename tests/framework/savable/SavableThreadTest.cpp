// The save worker: when it writes, retries, stops; and that the main thread's changes never
// race with its copy (run these under the tsan preset).

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"
#include "framework/savable/ISavableContainer.h"
#include "framework/savable/MemoryFileInterface.h"
#include "framework/savable/SavableAPI.h"
#include "framework/savable/SavableFormat.h"
#include "framework/savable/SavableThread.h"
#include "tests/framework/savable/SavableTestSupport.h"

using namespace Template;
using namespace savabletest;

namespace {

// Upper limit for waits that should succeed; running into it is a failure, so its length says
// nothing about speed.
constexpr auto kGuard = std::chrono::seconds(20);

// Records each write attempt with the worker's poll number; fails the first `failures` of them.
class RecordingFile : public MemoryFileInterface {
 public:
  struct Attempt {
    std::uint64_t poll;
    bool ok;
  };

  // The poll number is taken before the delay, so a slow attempt carries the poll it began in.
  // `check` also sees attempts that then fail. With `failures` at 3 the counter gives 3, 2, 1
  // (fail) and then 0 (succeed); below zero it goes on succeeding. A failed attempt is recorded
  // but never reaches the base class.
  void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) override {
    const std::uint64_t poll = pollNow ? pollNow() : 0;
    if (check) check(bytes);
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    const bool fail = failures.fetch_sub(1) > 0;
    {
      std::lock_guard lock(_mutex);
      _attempts.push_back({poll, !fail});
    }
    if (fail) throw std::runtime_error("disk full");
    MemoryFileInterface::WriteBytes(path, bytes);
  }

  // Hands out a copy made under the lock, since the worker may append while the test reads.
  std::vector<Attempt> Attempts() const {
    std::lock_guard lock(_mutex);
    return _attempts;
  }

  // Set before the first change; read by the worker only after it.
  std::function<std::uint64_t()> pollNow;
  std::function<void(std::span<const std::uint8_t>)> check;
  std::atomic<int> failures{0};
  std::chrono::milliseconds delay{0};

 private:
  mutable std::mutex _mutex;
  std::vector<Attempt> _attempts;
};

// Its save count stays at 0, so a worker started over it never sees a change.
struct StillContainer : ISavableContainer {
  std::uint64_t SavedTimes() const override { return 0; }
  Template::DataSource DataSource() override { return {}; }
  void ReleaseDataSource(const Template::DataSource&) override {}
};

class SavableThreadTest : public ::testing::Test {
 protected:
  // The hook holds a bare pointer to this store, so it is valid only while the store lives, though
  // the file outlives it; the next Open replaces it. Polling may begin before the hook is set,
  // which works because the worker does not write before the first change.
  std::unique_ptr<SavableAPI> Open() {
    auto store = std::make_unique<SavableAPI>(SavableContext{"save.bin"}, file);
    file->pollNow = [s = store.get()] { return s->Worker().Polls(); };
    return store;
  }
  // A timeout here ends only this helper: the failure is recorded, but the calling test carries
  // on.
  void WaitPolls(const SavableAPI& store, std::uint64_t polls) {
    const std::uint64_t until = store.Worker().Polls() + polls;
    ASSERT_TRUE(Eventually([&] { return store.Worker().Polls() >= until; }));
  }

  std::shared_ptr<RecordingFile> file = std::make_shared<RecordingFile>();
  engine::LogCapture log;
};

}  // namespace

TEST_F(SavableThreadTest, WritesAtThePollAfterAChangeAndNotWithoutOne) {
  auto store = Open();
  WaitPolls(*store, 3);
  EXPECT_EQ(file->Writes(), 0) << "no change, no write";

  store->SaveInt(1, 1);
  // Read after the change, so it bounds the write from above: if this gives 7, a write in poll 8
  // passes and one in poll 9 fails.
  const std::uint64_t polls = store->Worker().Polls();
  // An attempt is recorded before the base class writes, so once Writes() is 1 the first attempt
  // can be read.
  ASSERT_TRUE(Eventually([&] { return file->Writes() == 1; }));
  // The poll under way may have read the counter before the change; the one after cannot.
  EXPECT_LE(file->Attempts()[0].poll, polls + 1);

  WaitPolls(*store, 3);
  EXPECT_EQ(file->Writes(), 1) << "written once per change";
  store->GetInt(2, 0);
  WaitPolls(*store, 3);
  EXPECT_EQ(file->Writes(), 1) << "a Get entering a default is not a change";
}

TEST_F(SavableThreadTest, AFailedWriteIsTriedAgainAtEachPollUntilItSucceeds) {
  auto store = Open();
  file->failures = 3;
  store->SaveInt(1, 1);
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  // Ends the worker first, so the attempts, the last error and the log no longer change while they
  // are checked.
  store->Dispose();
  auto attempts = file->Attempts();
  ASSERT_EQ(attempts.size(), 4u);
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    EXPECT_EQ(attempts[i].ok, i == 3) << i;
    if (i > 0) {
      EXPECT_EQ(attempts[i].poll, attempts[i - 1].poll + 1) << "retried at the very next poll";
    }
  }
  EXPECT_EQ(store->Worker().LastError(), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "disk full"), 1) << "one warning for a run of failures";
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "written again"), 1);
}

TEST_F(SavableThreadTest, ASecondStartIsRefusedWithAWarning) {
  // Declared before the worker, which is running again when the test ends, so the container is
  // destroyed after it.
  StillContainer container;
  SavableThread worker(SavableContext{"x"}, file, container);
  worker.StartAutoSave();
  worker.StartAutoSave();
  worker.Dispose();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Thread is already started"), 1);
  EXPECT_FALSE(worker.IsAutoSave());
  worker.StartAutoSave();  // after Dispose it may start again
  EXPECT_TRUE(worker.IsAutoSave());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Thread is already started"), 1);
}

TEST_F(SavableThreadTest, DisposeStopsTheWorkerAndWritesNothingItself) {
  auto store = Open();
  store->SaveInt(1, 1);
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  store->Dispose();
  EXPECT_FALSE(store->Worker().IsAutoSave());
  const std::uint64_t polls = store->Worker().Polls();
  store->SaveInt(1, 2);
  // This wait has to time out; 300 ms spans about three poll intervals, enough for a live worker
  // to have written.
  EXPECT_FALSE(store->WaitUntilSaved(std::chrono::milliseconds(300))) << "nothing writes after Dispose";
  EXPECT_EQ(store->Worker().Polls(), polls) << "the worker has ended";
  EXPECT_EQ(file->Writes(), 1);
  DataSource d;
  SavableFormat::Decode(*file->Get("save.bin"), d);
  EXPECT_EQ(ValuesOf<std::int32_t>(d), std::vector<std::int32_t>{1});
  EXPECT_EQ(store->GetInt(1, 0), 2) << "the change stays in memory";
}

TEST_F(SavableThreadTest, DestroyingTheStoreDuringAWriteWaitsForIt) {
  std::atomic<int> started{0};
  // Counts up before the delay begins, so when the test sees the new value the worker still has
  // the 30 ms sleep and the write ahead of it.
  file->check = [&](std::span<const std::uint8_t>) { ++started; };
  file->delay = std::chrono::milliseconds(30);
  for (int round = 1; round <= 5; ++round) {
    auto store = Open();
    store->SaveString(1, std::string(5000, static_cast<char>('a' + round)));
    ASSERT_TRUE(Eventually([&] { return started.load() == round; }));
    store.reset();  // in the middle of the write, which still reads the copy it took
    // The file is shared by all rounds, so its write count grows with them and must be 5 after the
    // fifth.
    ASSERT_EQ(file->Writes(), round) << "the write under way was finished";
  }
}

// Every written file must be one consistent table set: text k always reads "k:...", so ids and
// values taken from different moments would show.
TEST_F(SavableThreadTest, ChangesWhileTheWorkerWritesNeverTearItsCopy) {
  // Atomic because the check runs on the worker's thread. Both are declared before the store, so
  // they outlive the worker that updates them.
  std::atomic<int> torn{0}, checked{0};
  file->check = [&](std::span<const std::uint8_t> bytes) {
    DataSource d;
    SavableFormat::Decode(bytes, d);
    // The colon makes the prefix exact: id 1 wants "1:", which "12:0" does not match.
    for (std::size_t i = 0; i < d.CountString; ++i)
      if ((*d.Strings)[i].rfind(std::to_string((*d.StringIds)[i]) + ":", 0) != 0) ++torn;
    if (d.CountInts != d.IntIds->size() || d.CountInts != d.Ints->size()) ++torn;
    ++checked;
  };
  auto store = Open();
  constexpr std::uint16_t kTexts = 300;
  for (std::uint16_t id = 0; id < kTexts; ++id) store->SaveString(id, std::to_string(id) + ":0");
  for (int round = 1; round <= 3000; ++round) {
    const auto id = static_cast<std::uint16_t>(round % kTexts);
    // Round 312 gives text 12 the value "12:312" and 32 dots; the changing length makes strings
    // regrow while the worker may be copying.
    store->SaveString(id, std::to_string(id) + ":" + std::to_string(round) + std::string(round % 40, '.'));  // in place
    if (round % 7 == 0) store->DeleteString(static_cast<std::uint16_t>((round * 13) % kTexts));
    store->SaveInt(static_cast<std::uint16_t>(round % 50), round);
    // Removes the id saved just above, so the int table keeps growing and shrinking.
    if (round % 5 == 0) store->DeleteInt(static_cast<std::uint16_t>(round % 50));
    store->GetLong(static_cast<std::uint16_t>(round % 9), round);
    // Fifteen pauses of 15 ms add up to 225 ms, longer than two poll intervals, so the worker gets
    // to write during the changes and not just after them.
    if (round % 200 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  store->Dispose();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_GE(checked.load(), 2);
  DataSource onFile;
  SavableFormat::Decode(*file->Get("save.bin"), onFile);
  PinnedDataSource inMemory(*store);
  EXPECT_EQ(SavableFormat::Encode(onFile), SavableFormat::Encode(*inMemory)) << "the last write holds every change";
}

// Without threads (the page) the frame loop polls at the worker's cadence, on its own thread,
// and Dispose takes the poll away.
TEST_F(SavableThreadTest, WithoutThreadsTheFrameLoopPollsEvery100Ms) {
  // This switch is global and must be off before the store opens. The checks below are all EXPECT,
  // so a failed one still reaches the line that turns it back on.
  engine::Threads::SetAvailable(false);
  const int before = engine::FrameWork::count();
  auto store = Open();
  EXPECT_EQ(engine::FrameWork::count(), before + 1);
  store->SaveInt(1, 1);
  engine::FrameWork::RunAll();
  EXPECT_EQ(file->Writes(), 1) << "the first poll is due at once";
  store->SaveInt(1, 2);
  engine::FrameWork::RunAll();
  EXPECT_EQ(file->Writes(), 1) << "the next poll comes 100 ms after the last";
  std::this_thread::sleep_for(SavableThread::kPollInterval + std::chrono::milliseconds(20));
  engine::FrameWork::RunAll();
  EXPECT_EQ(file->Writes(), 2);
  store->SaveInt(1, 3);
  // No other thread could do the save, so the wait has to poll by itself, even though the interval
  // has not passed.
  EXPECT_TRUE(store->Worker().WaitForSave(store->SavedTimes(), kGuard)) << "a wait polls at once";
  EXPECT_EQ(file->Writes(), 3);
  store->Dispose();
  EXPECT_EQ(engine::FrameWork::count(), before);
  engine::Threads::SetAvailable(true);
}
