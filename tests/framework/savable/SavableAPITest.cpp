// The store's operations: defaults, in-place saves, deletes, full tables, load failures.

#include <gtest/gtest.h>

#include <bit>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "framework/savable/MemoryFileInterface.h"
#include "framework/savable/SavableAPI.h"
#include "framework/savable/SavableFormat.h"
#include "framework/savable/SavableLoadError.h"
#include "framework/savable/SavableThread.h"
#include "tests/framework/savable/SavableTestSupport.h"

using namespace Template;
using namespace savabletest;

namespace {

// Upper bound on a wait for the background save. The tests assert that WaitUntilSaved returns
// true, so a save that never comes fails the test after this time rather than hanging the run.
constexpr auto kGuard = std::chrono::seconds(20);

class SavableAPITest : public ::testing::Test {
 protected:
  // The store shares ownership of the file object with the fixture, so the bytes can still be
  // inspected, or opened again, after the store is gone. Loading happens during construction, so a
  // load error comes straight out of this call.
  std::unique_ptr<SavableAPI> Open() { return std::make_unique<SavableAPI>(SavableContext{"save.bin"}, file); }
  std::optional<Bytes> OnFile() const { return file->Get("save.bin"); }
  // Decodes what is on file now, not what the store holds in memory. The optional from Get is
  // dereferenced unchecked, so call this only once a file exists: after a successful
  // WaitUntilSaved or a Put.
  DataSource Tables() const {
    DataSource d;
    SavableFormat::Decode(*file->Get("save.bin"), d);
    return d;
  }
  // Counts from the poll number read on entry, so polls already done don't shorten the wait. The
  // ASSERT inside leaves only this helper; the calling test carries on after a timeout.
  void WaitPolls(const SavableAPI& store, std::uint64_t polls) {
    const std::uint64_t until = store.Worker().Polls() + polls;
    ASSERT_TRUE(Eventually([&] { return store.Worker().Polls() >= until; }));
  }

  std::shared_ptr<MemoryFileInterface> file = std::make_shared<MemoryFileInterface>();
  // Captures for the whole test, so the counts read from it add up over all the calls made so far.
  engine::LogCapture log;
};

}  // namespace

TEST_F(SavableAPITest, DefaultsAreEnteredButReachTheFileOnlyWithTheNextChange) {
  auto store = Open();
  EXPECT_EQ(store->GetInt(1, 42), 42);
  EXPECT_EQ(store->GetInt(1, 7), 42) << "the first default was entered";
  EXPECT_EQ(store->GetString(2, "d"), "d");
  EXPECT_EQ(store->GetVector(3).x, 0.0f);
  EXPECT_EQ(store->GetULong(4, 18446744073709551615ull), 18446744073709551615ull);
  EXPECT_EQ(store->SavedTimes(), 0u);
  // Without these polls the missing file would prove nothing, since the worker might simply not
  // have looked yet.
  WaitPolls(*store, 3);
  EXPECT_FALSE(OnFile()) << "a Get is not a change: no file yet";

  // This one change writes the whole table set, so the defaults entered by the Gets above go to
  // the file along with id 9.
  store->SaveInt(9, 1);
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  DataSource d = Tables();
  EXPECT_EQ(IdsOf<std::int32_t>(d), (std::vector<std::uint16_t>{1, 9}));
  EXPECT_EQ(ValuesOf<std::int32_t>(d), (std::vector<std::int32_t>{42, 1}));
  EXPECT_EQ(ValuesOf<std::string>(d), std::vector<std::string>{"d"});
  EXPECT_EQ(IdsOf<engine::Vector3>(d), std::vector<std::uint16_t>{3});
  EXPECT_EQ(IdsOf<std::uint64_t>(d), std::vector<std::uint16_t>{4});
}

TEST_F(SavableAPITest, SavingAnExistingIdKeepsItsPlaceANewIdGoesLast) {
  auto store = Open();
  store->SaveInt(1, 10);
  store->SaveInt(2, 20);
  store->SaveInt(3, 30);
  store->SaveInt(2, 99);
  // Id 0 is the smallest id yet must end up last, which shows that tables keep insertion order and
  // are not sorted by id.
  store->SaveInt(0, 5);
  // SavedTimes counts calls, not entries: five saves, though id 2 was saved twice and only four
  // entries exist.
  EXPECT_EQ(store->SavedTimes(), 5u);
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  DataSource d = Tables();
  EXPECT_EQ(IdsOf<std::int32_t>(d), (std::vector<std::uint16_t>{1, 2, 3, 0}));
  EXPECT_EQ(ValuesOf<std::int32_t>(d), (std::vector<std::int32_t>{10, 99, 30, 5}));
}

TEST_F(SavableAPITest, DeleteRemovesTheEntryAndAnAbsentIdStillCountsAsAChange) {
  auto store = Open();
  store->SaveString(1, "a");
  store->SaveString(2, "b");
  store->SaveString(3, "c");
  store->DeleteString(2);
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  EXPECT_EQ(IdsOf<std::string>(Tables()), (std::vector<std::uint16_t>{1, 3}));
  EXPECT_EQ(ValuesOf<std::string>(Tables()), (std::vector<std::string>{"a", "c"}));

  // Taken after the save has finished, so the next write can only come from the delete below.
  const int writes = file->Writes();
  const Bytes before = *OnFile();
  const std::uint64_t times = store->SavedTimes();
  // The vector table is empty, so nothing is removed, yet the call counts as a change and the same
  // bytes are written again.
  store->DeleteVector(77);
  EXPECT_EQ(store->SavedTimes(), times + 1);
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  EXPECT_EQ(file->Writes(), writes + 1) << "rewritten at the next poll";
  EXPECT_EQ(*OnFile(), before);
  EXPECT_EQ(store->GetString(2, "gone"), "gone");
}

TEST_F(SavableAPITest, TheSameIdInTwoTablesAreTwoEntries) {
  auto store = Open();
  store->SaveInt(3, 1);
  store->SaveString(3, "three");
  store->SaveVector3(3, {1, 2, 3});
  store->DeleteInt(3);
  // The int entry is gone, so the default comes back, while the text and vector under id 3 are
  // untouched by DeleteInt.
  EXPECT_EQ(store->GetInt(3, -1), -1);
  EXPECT_EQ(store->GetString(3, ""), "three");
  EXPECT_EQ(store->GetVector(3).y, 2.0f);
}

TEST_F(SavableAPITest, GetFloatGivesTheStoredSingleWidenedToDouble) {
  auto store = Open();
  store->SaveFloat(1, 0.1f);
  const double got = store->GetFloat(1, 0.0f);
  // Exact comparison is sound here: widening a float to double loses nothing, so the double shows
  // precisely what the nearest single to 0.1 is.
  EXPECT_EQ(got, 0.100000001490116119384765625);
  EXPECT_NE(got, 0.1);
  EXPECT_EQ(store->GetFloat(2, 0.1f), static_cast<double>(0.1f)) << "the default goes through the float table too";
  // Id 1 is already taken in the float table, but doubles have their own table, so 0.1 keeps its
  // full double precision.
  store->SaveDouble(1, 0.1);
  EXPECT_EQ(store->GetDouble(1, 0.0), 0.1);
}

TEST_F(SavableAPITest, ValuesSurviveAReopenBitForBit) {
  const float fnan = std::bit_cast<float>(0x7FC0BEEFu);
  const double dnan = std::bit_cast<double>(0xFFF800000000BEEFull);
  {
    // The inner scope destroys this store before the second one opens, so the values checked below
    // can only have come from the file.
    auto store = Open();
    store->SaveInt(1, INT32_MIN);
    store->SaveUInt(1, UINT32_MAX);
    store->SaveLong(1, INT64_MIN);
    store->SaveULong(1, UINT64_MAX);
    store->SaveFloat(1, fnan);
    store->SaveFloat(2, -0.0f);
    store->SaveDouble(1, dnan);
    store->SaveDouble(2, -0.0);
    store->SaveString(1, "\xE2\x82\xAC uro");
    store->SaveVector3(1, {-0.0f, fnan, 3.5f});
    ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt(1, 0), INT32_MIN);
  EXPECT_EQ(store->GetUInt(1, 0), UINT32_MAX);
  EXPECT_EQ(store->GetLong(1, 0), INT64_MIN);
  EXPECT_EQ(store->GetULong(1, 0), UINT64_MAX);
  // A quiet NaN keeps its payload through the widening.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(store->GetFloat(1, 0))), 0x7FC0BEEFu);
  // Compared as bits because -0.0 == 0.0 would hide a lost sign. The default is 1, so a missing
  // entry can't pass for a stored zero.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(store->GetFloat(2, 1)), std::bit_cast<std::uint64_t>(-0.0));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(store->GetDouble(1, 0)), 0xFFF800000000BEEFull);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(store->GetDouble(2, 1)), std::bit_cast<std::uint64_t>(-0.0));
  EXPECT_EQ(store->GetString(1, ""), "\xE2\x82\xAC uro");
  engine::Vector3 v = store->GetVector(1);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(v.x), 0x80000000u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(v.y), 0x7FC0BEEFu);
  EXPECT_EQ(v.z, 3.5f);
}

TEST_F(SavableAPITest, IllFormedTextIsStoredAsTheFileWouldGiveItBack) {
  auto store = Open();
  // 0xFF can't occur in UTF-8, so it becomes U+FFFD (EF BF BD) on the way in. A Get thus returns
  // the same text before and after a reload. Defaults get the same treatment, as id 2 shows.
  store->SaveString(1, "a\xFF");
  EXPECT_EQ(store->GetString(1, ""), "a\xEF\xBF\xBD");
  EXPECT_EQ(store->GetString(2, "\xC0"), "\xEF\xBF\xBD");
}

TEST_F(SavableAPITest, GetAllIdsOfStringIsTheArrayItself) {
  auto store = Open();
  store->SaveString(5, "x");
  IdArray ids = store->GetAllIdsOfString();
  EXPECT_EQ(ids.get(), store->GetAllIdsOfString().get());
  // The earlier handle must keep its contents: callers may hold an id array across later
  // insertions.
  store->SaveString(6, "y");
  EXPECT_EQ(*ids, std::vector<std::uint16_t>{5}) << "an insertion builds a new array";
  EXPECT_EQ(*store->GetAllIdsOfString(), (std::vector<std::uint16_t>{5, 6}));
}

TEST_F(SavableAPITest, AFullTableRefusesInsertionAndLosesNothing) {
  DataSource full;
  auto ids = std::make_shared<std::vector<std::uint16_t>>();
  auto values = std::make_shared<PlainVector<std::int32_t>>();
  // Ids 0 to 65534 fill the table to its limit and leave 65535 as the one id that is not present.
  // Each value is three times its id, so a shifted entry would show.
  for (std::uint32_t i = 0; i < kMaxTableEntries; ++i) {
    ids->push_back(static_cast<std::uint16_t>(i));
    values->push_back(static_cast<std::int32_t>(i) * 3);
  }
  full.IntIds = ids;
  full.Ints = values;
  full.CountInts = static_cast<std::uint16_t>(kMaxTableEntries);
  full.EnsureArrays();
  file->Put("save.bin", SavableFormat::Encode(full));

  auto store = Open();
  store->SaveInt(65535, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "int table is full"), 1);
  EXPECT_EQ(store->GetInt(65535, 9), 9);
  EXPECT_EQ(store->GetInt(65535, 8), 8) << "a default that does not fit is not entered";
  // One error from SaveInt and one from each of the two Gets, whose defaults also needed a free
  // place.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "int table is full"), 3);
  store->SaveInt(100, -1);  // in place still works
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  DataSource d = Tables();
  ASSERT_EQ(d.CountInts, kMaxTableEntries);
  EXPECT_EQ((*d.Ints)[100], -1);
  EXPECT_EQ((*d.Ints)[65534], 65534 * 3);

  // Removing id 0 frees one place, so 65535 now fits at the end and id 1 moves to the front. The
  // error count stays at 3.
  store->DeleteInt(0);
  store->SaveInt(65535, 1);
  ASSERT_TRUE(store->WaitUntilSaved(kGuard));
  d = Tables();
  ASSERT_EQ(d.CountInts, kMaxTableEntries);
  EXPECT_EQ(d.IntIds->back(), 65535);
  EXPECT_EQ(d.IntIds->front(), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST_F(SavableAPITest, AFileThatDoesNotLoadMakesNoStoreAndIsLeftAlone) {
  // A text table of one entry whose length (9) runs past the end.
  const Bytes bad = Concat({Zeros(12), U16(1), Bytes{9}, Text("abc")});
  file->Put("save.bin", bad);
  EXPECT_THROW(Open(), SavableLoadError);
  EXPECT_EQ(*OnFile(), bad);
  // Put places bytes without counting as a write, so zero means the failed open wrote nothing.
  EXPECT_EQ(file->Writes(), 0);

  // A read failure must reach the caller of the constructor as thrown, not be taken for a missing
  // file and turned into an empty store.
  struct Unreadable : MemoryFileInterface {
    Bytes ReadBytes(const std::string&) override { throw std::runtime_error("permission denied"); }
  };
  EXPECT_THROW(SavableAPI(SavableContext{"x"}, std::make_shared<Unreadable>()), std::runtime_error);
}
