#pragma once
// Keeps a window's frames to a steady rate. Each frame's moment is one period after the last
// one's, not after the frame ended: a frame that ran long is made up by the next ones sleeping
// less, so frames that cost less than a period on average keep the full rate even when some
// run over. Behind by more than kMaxLagFrames periods (a stall, a slow machine), it counts
// again from now rather than rushing out a burst of frames.
// It also keeps how long each frame was busy (from the end of one sleep to the next call), the
// figure that says how far under or over the rate the machine draws.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxLagFrames = 2;

  // The moment to sleep until after a frame that ended at `now` (at most `now`: do not sleep)
  // for `fps` frames a second; 0 or less: no pacing, and the count starts again.
  Clock::time_point Next(Clock::time_point now, double fps);

  struct BusyTimes {
    int64_t frames = 0;
    double meanMs = 0, medianMs = 0, p90Ms = 0, p99Ms = 0;  // percentiles to the histogram's 0.1 ms
    double longestMs = 0;
    int64_t late = 0;  // frames whose moment had passed when they ended (they did not sleep)
  };
  BusyTimes busyTimes() const;
  // One line of them, or empty before two frames.
  std::string Describe() const;

 private:
  static constexpr int kBins = 1000;  // 0.1 ms each; the last holds everything from 99.9 ms
  Clock::time_point _moment{};
  Clock::time_point _woke{};
  bool _started = false;
  double _fps = 0.0;
  std::array<uint32_t, kBins> _histogram{};
  int64_t _frames = 0;
  double _totalMs = 0.0, _longestMs = 0.0;
  int64_t _late = 0;
};

}  // namespace engine
