// The time detectors over a store, with a clock the test sets.

#include <gtest/gtest.h>

#include <limits>

#include "framework/runtime/TimeService.h"
#include "framework/savable/DailyDetector.h"
#include "framework/savable/IMissingHandler.h"
#include "framework/savable/MemoryFileInterface.h"
#include "framework/savable/MissingDetector.h"
#include "framework/savable/SavableAPI.h"
#include "tests/framework/savable/SavableTestSupport.h"

using namespace Template;
using namespace savabletest;

namespace {

// The store entry under which both detectors keep their last moment.
constexpr std::uint16_t kId = 11;

struct Recorder : IMissingHandler {
  std::vector<double> gaps;
  std::function<void()> during;
  void OnMissing(double secondMissing) override {
    gaps.push_back(secondMissing);
    // Runs after the gap is recorded, and lets a test change the handler list in the middle of a
    // pass.
    if (during) during();
  }
};

class DetectorsTest : public ::testing::Test {
 protected:
  // Each call makes a new store over the same in-memory file, so closing one and opening another
  // stands for a new run of the program.
  std::unique_ptr<SavableAPI> Open() { return std::make_unique<SavableAPI>(SavableContext{"time.bin"}, file); }
  LocalClock Clock() {
    // Reads `now` at each call, so a test moves the detector's time by assigning to it. The lambda
    // must not outlive the fixture.
    return [this] { return now; };
  }

  std::shared_ptr<MemoryFileInterface> file = std::make_shared<MemoryFileInterface>();
  LocalMoment start = LocalMoment::FromCivil(2024, 3, 9, 12, 0, 0);
  LocalMoment now = start;
  // A fixture member, so it outlives the detectors created inside the tests, which leave it when
  // they are destroyed.
  TimeService time;
};

}  // namespace

TEST(LocalMoment, TicksCountFromTheFirstOfJanuaryOfYearOne) {
  EXPECT_EQ(LocalMoment::FromCivil(1, 1, 1).Ticks, 0);
  // 719,162 days of 86,400 s at 10,000,000 ticks a second.
  EXPECT_EQ(LocalMoment::FromCivil(1970, 1, 1).Ticks, 621'355'968'000'000'000);
  EXPECT_EQ(LocalMoment::FromCivil(2000, 3, 1).Ticks - LocalMoment::FromCivil(2000, 2, 28).Ticks, 2 * LocalMoment::TicksPerDay)
      << "2000 is a leap year";
  // Seven decimals reach the last tick before year 10000, so the largest valid value is still
  // expressible.
  EXPECT_EQ(LocalMoment::FromCivil(9999, 12, 31, 23, 59, 59.9999999).Ticks, LocalMoment::MaxTicks);
  LocalMoment n = LocalMoment::Now();
  EXPECT_TRUE(n.IsValid());
  EXPECT_GT(n.Ticks, LocalMoment::FromCivil(2020, 1, 1).Ticks);
  EXPECT_FALSE(LocalMoment{-1}.IsValid());
  // The difference would overflow 64 bits, so the result is empty rather than a wrapped number.
  EXPECT_FALSE(LocalMoment::SecondsBetween(LocalMoment{std::numeric_limits<std::int64_t>::min()}, n));
}

TEST_F(DetectorsTest, MissingDetectorReportsOnlyGapsOverOneSecond) {
  // The limit is exclusive: exactly 1.0 is not reported, while 1.0000001, a single tick more, is.
  // A clock set back by 30 s is not reported as a gap either.
  const std::pair<double, std::optional<double>> cases[] = {
      {1.0, {}}, {1.5, 1.5}, {0.016, {}}, {1.0000001, 1.0000001}, {-30.0, {}}, {86'400.25, 86'400.25}};
  auto store = Open();
  MissingDetector detector(*store, time, kId, Clock());
  Recorder handler;
  detector.Register(&handler);
  for (const auto& [gap, reported] : cases) {
    SCOPED_TRACE(gap);
    // Writes the previous moment directly, so a case does not depend on what the case before it
    // left.
    store->SaveLong(kId, now.Ticks);
    now = now.PlusSeconds(gap);
    handler.gaps.clear();
    // The step passed here does not affect the gap, which comes from the stored moment and the
    // clock: a whole day is reported from a 1/60 s step.
    time.UpdateFromMono(1.0f / 60);
    if (reported) {
      ASSERT_EQ(handler.gaps.size(), 1u);
      EXPECT_DOUBLE_EQ(handler.gaps[0], *reported);
    } else {
      EXPECT_TRUE(handler.gaps.empty());
    }
    EXPECT_EQ(store->GetLong(kId, 0), now.Ticks) << "the moment is replaced, reported or not";
  }
}

TEST_F(DetectorsTest, TheFirstUpdateEntersNowAndAGapAcrossRunsIsReported) {
  {
    auto store = Open();
    MissingDetector detector(*store, time, kId, Clock());
    Recorder handler;
    detector.Register(&handler);
    time.UpdateFromMono(0.016f);
    EXPECT_TRUE(handler.gaps.empty());
    EXPECT_EQ(store->GetLong(kId, 0), now.Ticks);
    ASSERT_TRUE(store->WaitUntilSaved(std::chrono::seconds(20))) << "the detector's save is a change";
  }
  EXPECT_EQ(time.Count(), 0u) << "a destroyed detector leaves the time service";
  // Time passes with no detector alive. The 90 seconds can be found only through the moment saved
  // in the file.
  now = now.PlusSeconds(90);
  auto store = Open();
  MissingDetector detector(*store, time, kId, Clock());
  Recorder handler;
  detector.Register(&handler);
  time.UpdateFromMono(0.016f);
  EXPECT_EQ(handler.gaps, std::vector<double>{90.0});
}

TEST_F(DetectorsTest, AStoredMomentOutsideTheCalendarIsReplacedSilently) {
  auto store = Open();
  MissingDetector detector(*store, time, kId, Clock());
  Recorder handler;
  detector.Register(&handler);
  // One value below the whole range, one just below it and one far above it. All three are treated
  // as no moment: nothing is reported, and the current one is stored.
  for (std::int64_t bad : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, std::numeric_limits<std::int64_t>::max()}) {
    store->SaveLong(kId, bad);
    time.UpdateFromMono(0.016f);
    EXPECT_TRUE(handler.gaps.empty()) << bad;
    EXPECT_EQ(store->GetLong(kId, 0), now.Ticks);
  }
}

TEST_F(DetectorsTest, HandlersAreCalledInOrderAndMayChangeTheListMeanwhile) {
  auto store = Open();
  MissingDetector detector(*store, time, kId, Clock());
  Recorder a, b, late;
  detector.Register(&a);
  detector.Register(&b);
  detector.Register(&a);
  // The list goes from a, b, a to b, a. Had the last entry been removed instead, the order below
  // would start with `a`.
  detector.UnRegister(&a);  // the first registration only
  std::vector<const Recorder*> order;
  a.during = [&] { order.push_back(&a); };
  b.during = [&] {
    order.push_back(&b);
    detector.Register(&late);  // called in the same pass
  };
  late.during = [&] { order.push_back(&late); };
  store->SaveLong(kId, now.Ticks);
  // Over the one-second limit, otherwise no handler would be called.
  now = now.PlusSeconds(5);
  time.UpdateFromMono(0.016f);
  // `late` joins the end of the list while `b` is running and is reached in the same pass, after
  // `a`.
  EXPECT_EQ(order, (std::vector<const Recorder*>{&b, &a, &late}));
  detector.UnRegister(&b);
  detector.UnRegister(&b);  // absent: nothing happens
}

TEST_F(DetectorsTest, DailyDetectorRoundsDaysToTheNearestTiesToEven) {
  const std::int64_t hour = 3600 * LocalMoment::TicksPerSecond, day = LocalMoment::TicksPerDay;
  // Days are elapsed time rounded, not midnights passed: 13 h is 0.54 of a day and gives 1. Halves
  // go to the even neighbour, so 1.5 gives 2, 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
  const std::pair<std::int64_t, std::int32_t> cases[] = {
      {0, 0},           {11 * hour, 0},      {13 * hour, 1},       {day + 11 * hour, 1}, {day + 13 * hour, 2},
      {day + 12 * hour, 2}, {2 * day + 12 * hour, 2}, {3 * day + 12 * hour, 4}, {-(day + 12 * hour), -2}, {400 * day, 400},
  };
  auto store = Open();
  DailyDetector daily(*store, kId);
  for (const auto& [elapsed, days] : cases) {
    // Sets the reference moment anew, so each case counts from `start`.
    daily.SetCurrentDay(start);
    EXPECT_EQ(daily.GetCurrentDay(LocalMoment{start.Ticks + elapsed}), days) << elapsed / hour << " h";
  }
}

TEST_F(DetectorsTest, DailyDetectorStartsAtZeroAndEntersTheMoment) {
  auto store = Open();
  DailyDetector daily(*store, kId);
  // Nothing is stored yet, so the moment passed in becomes the reference and the count is 0.
  EXPECT_EQ(daily.GetCurrentDay(start), 0);
  EXPECT_EQ(store->GetLong(kId, 0), start.Ticks);
  // Unlike the missing detector, whose save of the moment does lead to a write of the file.
  EXPECT_EQ(store->SavedTimes(), 0u) << "entering the moment is not a change";
  EXPECT_EQ(daily.GetCurrentDay(LocalMoment{start.Ticks + 3 * LocalMoment::TicksPerDay}), 3);
  store->SaveLong(kId, -5);
  EXPECT_EQ(daily.GetCurrentDay(start), 0) << "a moment outside the calendar counts no days";
}
