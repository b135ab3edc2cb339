/*
 * Works out when the caller should wake after each frame and tallies how long frames were busy.
 * Next is called once per frame, and the caller must sleep until the moment it returns, because
 * the next busy time is measured from there. The tallies run on through rate changes and unpaced
 * stretches.
 */
#include "engine/render/backends/FramePacer.h"

#include <algorithm>
#include <cstdio>

namespace engine {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, double fps) {
  if (_started) {
    const double busy = std::chrono::duration<double, std::milli>(now - _woke).count();
    // A busy time of 16.67 ms falls in bin 166, which busyTimes reports as 16.7.
    ++_histogram[static_cast<size_t>(std::clamp(busy * 10.0, 0.0, static_cast<double>(kBins - 1)))];
    ++_frames;
    _totalMs += busy;
    _longestMs = std::max(_longestMs, busy);
  }
  _started = true;
  if (fps <= 0.0) {
    // Zero differs from any paced rate, so pacing later restarts from its own `now`.
    _fps = 0.0;
    _woke = now;
    return now;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  if (fps != _fps) {
    // The first paced frame, or a new rate: one period from now.
    _fps = fps;
    _moment = now + period;
  } else {
    _moment += period;
    // At 50 fps, a moment more than 40 ms past is dropped; a smaller lag stays and is caught up by
    // not sleeping.
    if (_moment + period * kMaxLagFrames < now) _moment = now;
  }
  if (_moment < now) ++_late;
  _woke = std::max(_moment, now);
  return _woke;
}

FramePacer::BusyTimes FramePacer::busyTimes() const {
  BusyTimes t;
  t.frames = _frames;
  t.longestMs = _longestMs;
  t.late = _late;
  if (_frames == 0) return t;
  t.meanMs = _totalMs / static_cast<double>(_frames);
  // The upper edge of the bin in which the share of frames is reached.
  auto at = [&](double share) {
    // Of 100 frames, a share of 0.9 gives 89, so the bin holding the 90th shortest frame is
    // chosen.
    const auto wanted = static_cast<int64_t>(share * static_cast<double>(_frames - 1));
    int64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
      seen += _histogram[static_cast<size_t>(i)];
      if (seen > wanted) return (i + 1) * 0.1;
    }
    return kBins * 0.1;
  };
  t.medianMs = at(0.5);
  t.p90Ms = at(0.9);
  t.p99Ms = at(0.99);
  return t;
}

std::string FramePacer::Describe() const {
  const BusyTimes t = busyTimes();
  if (t.frames == 0) return {};
  char line[200];
  std::snprintf(line, sizeof line,
                "%lld frames busy %.1f ms on average (median %.1f, 90%% %.1f, 99%% %.1f, longest %.1f ms), %lld late",
                static_cast<long long>(t.frames), t.meanMs, t.medianMs, t.p90Ms, t.p99Ms, t.longestMs,
                static_cast<long long>(t.late));
  return line;
}

}  // namespace engine
