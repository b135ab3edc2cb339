/*
 * Holds the single set of frame times that the Time getters read and State() hands out for
 * writing, with deltaTime() and time() switching to the fixed-step values while inFixedStep is
 * set, and measures real steps for RealClock.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {
namespace {
const auto g_startup = std::chrono::steady_clock::now();
TimeState g_state;
}  // namespace

TimeState& Time::State() { return g_state; }

float Time::deltaTime() { return g_state.inFixedStep ? g_state.fixedDeltaTime : g_state.deltaTime; }
float Time::unscaledDeltaTime() { return g_state.unscaledDeltaTime; }
float Time::time() { return static_cast<float>(g_state.inFixedStep ? g_state.fixedTime : g_state.time); }
double Time::timeAsDouble() { return g_state.time; }
float Time::unscaledTime() { return static_cast<float>(g_state.unscaledTime); }
float Time::fixedDeltaTime() { return g_state.fixedDeltaTime; }
float Time::timeScale() { return g_state.timeScale; }
int64_t Time::frameCount() { return g_state.frameCount; }

void Time::SetTimeScale(float scale) {
  // Written as a negated test so that NaN, for which >= is false, is refused along with negatives;
  // 0 passes.
  if (!(scale >= 0.0f)) {
    Log::Warning("Time scale must be zero or positive; kept at the previous value");
    return;
  }
  g_state.timeScale = scale;
}

float Time::realtimeSinceStartup() {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - g_startup).count();
}

double RealClock::NextStep() {
  auto now = std::chrono::steady_clock::now();
  if (!_started) {
    _started = true;
    _last = now;
    // There is no earlier reading to subtract yet, so the first step is a nominal one.
    return 1.0 / 60.0;
  }
  double dt = std::chrono::duration<double>(now - _last).count();
  _last = now;
  return std::max(dt, 0.0);
}

}  // namespace engine
