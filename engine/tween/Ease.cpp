/*
 * Computes tween progress from a play fraction. EaseValue settles the ends itself and passes what
 * lies strictly between 0 and 1 to Evaluate, whose switch picks a closed form or one of the power
 * and bounce helpers. The piecewise in-out curves join two half-size curves at t = 0.5, where both
 * give 0.5. Nothing here keeps state between calls, so a result depends on the curve and t alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;
// Each half of InOutBack is halved in height, so this larger constant keeps its dip near 10 %:
// about -0.1 at t = 0.24, as InBack has at t = 0.42.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * Mathf::PI / 3.0f;     // period 0.3
constexpr float kElasticInOut = 2.0f * Mathf::PI / 4.5f;  // period 0.45

float Pow(float base, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= base;
  return r;
}

float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOutPow(float t, int n) {
  // With n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1 - 0.125 * 0.5 = 0.9375,
  // mirror images about the middle.
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

float OutBounce(float t) {
  // Four parabolas of one steepness n, the later ones shifted to their own low points, meet at a
  // height of 1: at t = 1/d the first gives n / (d * d) = 1 and the second 0.25 + 0.75 = 1.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Evaluate(Ease ease, float t) {
  using std::cos, std::sin, std::sqrt, std::exp2;
  constexpr float pi = Mathf::PI;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - cos(t * pi * 0.5f);
    case Ease::OutSine: return sin(t * pi * 0.5f);
    case Ease::InOutSine: return -(cos(pi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc: return 1.0f - sqrt(1.0f - t * t);
    case Ease::OutCirc: return sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::InElastic: return -exp2(10.0f * t - 10.0f) * sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic: return exp2(-10.0f * t) * sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    // The phase 11.125 makes the sine -1 at t = 0.5 (-1.125 * 2 pi / 4.5 = -pi / 2), so both
    // halves reach 0.5 there.
    case Ease::InOutElastic:
      return t < 0.5f ? -(exp2(20.0f * t - 10.0f) * sin((20.0f * t - 11.125f) * kElasticInOut)) * 0.5f
                      : exp2(-20.0f * t + 10.0f) * sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // The closed forms of expo, elastic and bounce miss their ends by a rounding error; a tween
  // must land exactly on its end value, so the ends are pinned here for every curve.
  if (!(t > 0.0f)) return 0.0f;
  // Beyond this test t lies strictly inside 0..1, which keeps the square roots of the circ curves
  // from a negative argument.
  if (t >= 1.0f) return 1.0f;
  return Evaluate(ease, t);
}

const char* EaseName(Ease ease) {
  // Indexed by enumerator value, so the order must follow Ease; an entry left out would leave a
  // null pointer at the end.
  static constexpr const char* names[kEaseCount] = {
      "Linear",
      "InSine", "OutSine", "InOutSine",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InQuint", "OutQuint", "InOutQuint",
      "InExpo", "OutExpo", "InOutExpo",
      "InCirc", "OutCirc", "InOutCirc",
      "InBack", "OutBack", "InOutBack",
      "InElastic", "OutElastic", "InOutElastic",
      "InBounce", "OutBounce", "InOutBounce",
  };
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? names[i] : "?";
}

}  // namespace engine
