/*
 * Defines the four-lane constants and the fallback that computes sines and cosines one lane at a
 * time.
 */
#include "engine/tween/TweenMath.h"

namespace engine::tween_detail {

namespace {
constexpr Float4 Lanes(float v) { return Float4{v, v, v, v}; }
}  // namespace

// Kept apart from where they are used (see TweenMath.h).
const LaneConstants kLanes = {
    {Lanes(kSeries1.s1), Lanes(kSeries1.s2), Lanes(kSeries1.s3), Lanes(kSeries1.s4), Lanes(kSeries1.s5),
     Lanes(kSeries1.s6), Lanes(kSeries1.c1), Lanes(kSeries1.c2), Lanes(kSeries1.c3), Lanes(kSeries1.c4),
     Lanes(kSeries1.c5), Lanes(kSeries1.c6), Lanes(kSeries1.c7)},
    Lanes(1.0f),
    Lanes(0.05f),
    Lanes(0.25f),
    Lanes(Mathf::PI),
    Lanes(0.5f * Mathf::PI),
    Lanes(kHalfAngle),
};

// Each lane picks its own range in the scalar SinCos: for (4, 1, 0.1, 0) only the 4, beyond pi,
// goes to the maths library.
void SinCosLaneByLane(Float4 x, Float4& s, Float4& c) {
  for (int i = 0; i < 4; ++i) {
    float si, ci;
    SinCos(x[i], si, ci);
    s[i] = si;
    c[i] = ci;
  }
}

}  // namespace engine::tween_detail
