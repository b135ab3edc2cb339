/*
 * Keeps a list of keys and evaluates the cubic between the two around a given time. A parallel
 * list of flags marks keys whose slopes are computed, and each change of order must be applied to
 * both lists. Adding a key sorts first and smooths second, since a computed slope depends on its
 * neighbours in time.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <numeric>

namespace engine {

// Keys passed in whole keep their own slopes, so their flags start false.
AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)), _autoTangents(_keys.size(), false) {
  Sort();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve& AnimationCurve::AddKey(float time, float value) {
  _keys.push_back({time, value, 0.0f, 0.0f});
  _autoTangents.push_back(true);
  Sort();
  SmoothAutoTangents();
  return *this;
}

AnimationCurve& AnimationCurve::AddKey(CurveKey key) {
  _keys.push_back(key);
  _autoTangents.push_back(false);
  Sort();
  SmoothAutoTangents();
  return *this;
}

void AnimationCurve::Sort() {
  std::vector<size_t> order(_keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices rather than keys so one order can rearrange both lists. Being stable, it leaves
  // keys of equal time in the order they were added.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return _keys[a].time < _keys[b].time; });
  std::vector<CurveKey> keys;
  std::vector<bool> autos;
  for (size_t i : order) {
    keys.push_back(_keys[i]);
    autos.push_back(_autoTangents[i]);
  }
  _keys = std::move(keys);
  _autoTangents = std::move(autos);
}

void AnimationCurve::SmoothAutoTangents() {
  const size_t n = _keys.size();
  for (size_t i = 0; i < n; ++i) {
    if (!_autoTangents[i]) continue;
    float slope = 0.0f;
    if (i > 0 && i + 1 < n) {
      float dt = _keys[i + 1].time - _keys[i - 1].time;
      // Keys (0, 0), (1, 5) and (2, 4) give the middle one a slope of (4 - 0) / 2 = 2, whatever
      // its own value.
      slope = dt > 0.0f ? (_keys[i + 1].value - _keys[i - 1].value) / dt : 0.0f;
    }
    _keys[i].inTangent = _keys[i].outTangent = slope;
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  const float s = (time - a.time) / dt, s2 = s * s, s3 = s2 * s;
  // Slopes are per second while s runs from 0 to 1, hence the factor dt. From 0 to 1 with flat
  // slopes, s = 0.25 gives 0.15625.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * dt * b.inTangent;
}

}  // namespace engine
