#pragma once
// Easing curves by their standard names. Each maps a play fraction t in [0, 1] to a progress
// value that is exactly 0 at t = 0 and exactly 1 at t = 1; back and elastic curves leave 0..1 in
// between (they overshoot), the others stay inside it.

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,          // overshoot 1.70158 (about 10 %)
  InElastic, OutElastic, InOutElastic, // amplitude 1, period 0.3 (0.45 for in-out)
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// What a tween uses when nobody names an ease: quick start, soft landing. Punches, shakes and
// typewriters carry their own shape and run on linear time instead (see Tweens.h).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at play fraction t (clamped to 0..1).
float EaseValue(Ease ease, float t);

// "InOutSine" and so on: the enumerator's own name.
const char* EaseName(Ease ease);

}  // namespace engine
