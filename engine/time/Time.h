#pragma once
// Frame time. Game time is scaled by timeScale; unscaled time is real frame time. Both come from
// the engine's clock: the real clock in a window, the fixed clock (exactly 1/60 s a frame)
// headless and in tests, so a seeded headless run replays frame by frame.

#include <chrono>
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Game-time step of this frame (the fixed step inside FixedUpdate).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  // Wall-clock seconds since the engine started, whatever the clock.
  static float realtimeSinceStartup();

  static TimeState& State();
};

// Where frame steps come from.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous call (the first call returns one nominal step).
  virtual double NextStep() = 0;
};

// Exactly `step` seconds a frame.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(double step = 1.0 / 60.0) : _step(step) {}
  double NextStep() override { return _step; }

 private:
  double _step;
};

// The steady wall clock.
class RealClock final : public Clock {
 public:
  double NextStep() override;

 private:
  std::chrono::steady_clock::time_point _last{};
  bool _started = false;
};

}  // namespace engine
