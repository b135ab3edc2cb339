#pragma once
// A float over time: keys with in and out slopes, cubic Hermite between two keys, the first and
// last key's value held before and after them.

#include <vector>

namespace engine {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key, value per second
  float outTangent = 0.0f;  // slope leaving it
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<CurveKey> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), starting and ending at rest.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Adds a key whose slopes follow its neighbours (Catmull-Rom; flat at the ends).
  AnimationCurve& AddKey(float time, float value);
  AnimationCurve& AddKey(CurveKey key);

  float Evaluate(float time) const;
  const std::vector<CurveKey>& keys() const { return _keys; }
  // The time of the last key (0 without keys).
  float length() const { return _keys.empty() ? 0.0f : _keys.back().time; }

 private:
  void Sort();
  std::vector<CurveKey> _keys;
  std::vector<bool> _autoTangents;  // keys added by time and value, whose slopes are computed
  void SmoothAutoTangents();
};

}  // namespace engine
