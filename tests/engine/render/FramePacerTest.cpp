// The window's frame pacing, on a simulated clock: each frame works for its cost, then sleeps
// until the moment the pacer gives.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/render/backends/FramePacer.h"

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

// The moments the frames end at (after their sleep), for frames of the given costs.
std::vector<FramePacer::Clock::time_point> Frames(FramePacer& pacer, FramePacer::Clock::time_point& t,
                                               const std::vector<std::chrono::microseconds>& costs, double fps) {
  std::vector<FramePacer::Clock::time_point> ends;
  for (auto cost : costs) {
    t += cost;
    auto until = pacer.Next(t, fps);
    EXPECT_LE(until, t + std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / fps)) + 1us);
    if (until > t) t = until;
    ends.push_back(t);
  }
  return ends;
}

double Seconds(FramePacer::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TEST(FramePacer, FramesThatRunOverAreMadeUpByTheNext) {
  // 60 frames a second, every other frame 4 ms over its period: the average still fits.
  FramePacer pacer;
  FramePacer::Clock::time_point t{};
  Frames(pacer, t, {1ms}, 60);  // the first paced frame
  const auto start = t;
  std::vector<std::chrono::microseconds> costs;
  for (int i = 0; i < 600; ++i) costs.push_back(i % 2 ? 20700us : 10000us);
  Frames(pacer, t, costs, 60);
  EXPECT_NEAR(Seconds(t - start), 10.0, 0.02) << "600 frames at 60 a second take 10 s";
}

TEST(FramePacer, SteadyFramesSleepToEachPeriod) {
  FramePacer pacer;
  FramePacer::Clock::time_point t{};
  auto ends = Frames(pacer, t, std::vector<std::chrono::microseconds>(31, 5000us), 30);
  for (size_t i = 1; i < ends.size(); ++i) EXPECT_NEAR(Seconds(ends[i] - ends[i - 1]), 1.0 / 30, 1e-6) << i;
}

TEST(FramePacer, AStallDoesNotRushABurstOfFrames) {
  FramePacer pacer;
  FramePacer::Clock::time_point t{};
  Frames(pacer, t, {1ms, 1ms, 1ms}, 60);
  auto ends = Frames(pacer, t, {500ms, 1ms, 1ms, 1ms}, 60);
  // After the stall the count starts again: the next frames keep their period.
  EXPECT_NEAR(Seconds(ends[2] - ends[1]), 1.0 / 60, 1e-6);
  EXPECT_NEAR(Seconds(ends[3] - ends[2]), 1.0 / 60, 1e-6);
  // Within the lag allowed, a late frame is made up: it does not sleep, the next one sleeps less
  // and the one after is back on the beat.
  const auto beat = Frames(pacer, t, {1ms}, 60)[0];
  auto late = Frames(pacer, t, {25ms, 1ms, 1ms}, 60);
  EXPECT_NEAR(Seconds(late[0] - beat), 0.025, 1e-6);
  EXPECT_NEAR(Seconds(late[1] - beat), 2.0 / 60, 1e-6);
  EXPECT_NEAR(Seconds(late[2] - beat), 3.0 / 60, 1e-6);
}

TEST(FramePacer, NoRateNoSleepAndANewRateStartsAgain) {
  FramePacer pacer;
  FramePacer::Clock::time_point t{};
  t += 1s;
  EXPECT_EQ(pacer.Next(t, 0), t);
  EXPECT_EQ(pacer.Next(t, -1), t);
  EXPECT_EQ(pacer.Next(t, 60) - t, std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / 60)));
  t += 10s;
  EXPECT_EQ(pacer.Next(t, 30) - t, std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / 30)));
}

}  // namespace

TEST(FramePacer, KeepsHowLongEachFrameWasBusy) {
  FramePacer pacer;
  EXPECT_EQ(pacer.Describe(), "");
  FramePacer::Clock::time_point t{};
  std::vector<std::chrono::microseconds> costs;
  for (int i = 0; i < 100; ++i) costs.push_back(i % 5 != 4 ? 9520us : 30020us);
  Frames(pacer, t, {1ms}, 60);  // its busy time is not known: nothing before it was paced
  Frames(pacer, t, costs, 60);
  FramePacer::BusyTimes b = pacer.busyTimes();
  EXPECT_EQ(b.frames, 100);
  EXPECT_NEAR(b.meanMs, 0.8 * 9.52 + 0.2 * 30.02, 1e-6);
  EXPECT_NEAR(b.medianMs, 9.6, 1e-9);
  EXPECT_NEAR(b.p90Ms, 30.1, 1e-9) << "the 90th frame of 100 is a slow one";
  EXPECT_NEAR(b.p99Ms, 30.1, 1e-9);
  EXPECT_NEAR(b.longestMs, 30.02, 1e-6);
  // Each slow frame (30 ms of a 16.7 ms period) ends 13.4 ms past its moment, the fast one
  // after it 6.2 ms past, and the next is on the beat again.
  EXPECT_EQ(b.late, 20 + 19) << "the last slow frame is the hundredth";
  EXPECT_EQ(pacer.Describe(),
            "100 frames busy 13.6 ms on average (median 9.6, 90% 30.1, 99% 30.1, longest 30.0 ms), 39 late");
}
