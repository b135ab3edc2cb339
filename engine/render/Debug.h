#pragma once
// Debug lines in the world, drawn by the render step over the scene while debug drawing is on
// (off by default; with it off the calls cost a branch). A line lasts `duration` seconds of
// real time, or exactly one drawn frame with a duration of 0.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Debug {
 public:
  struct Line {
    Vector3 start, end;
    Color color;
    double expires;  // unscaled time
    bool depthTest;
  };

  static void DrawLine(Vector3 start, Vector3 end, Color color = Color::white(), float duration = 0.0f,
                       bool depthTest = true);
  // A line from start to start + dir (the ray's length is the vector's).
  static void DrawRay(Vector3 start, Vector3 dir, Color color = Color::white(), float duration = 0.0f,
                      bool depthTest = true);

  static bool drawEnabled();
  static void SetDrawEnabled(bool on);

  static const std::vector<Line>& lines();
  // After a frame was drawn: drops the lines whose time is over.
  static void ExpireLines(double unscaledNow);
  static void ClearLines();
  // At most this many lines are kept; more are dropped with one warning.
  static constexpr size_t kMaxLines = 100000;
};

}  // namespace engine
