/*
 * Samples the colour keys and the alpha keys through one shared search and joins the two results
 * into a colour.
 */
#include "engine/render/Gradient.h"

namespace engine {
namespace {

// The keys on either side of t: the latest key at or before it and the earliest at or after.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value whenEmpty, Get get) {
  if (keys.empty()) return whenEmpty;
  const Key* before = nullptr;
  const Key* after = nullptr;
  for (const Key& k : keys) {
    // Of keys with equal times, `before` takes the last listed and `after` the first, so two keys
    // at 0.5 make a hard step there.
    if (k.time <= t && (!before || k.time >= before->time)) before = &k;
    if (k.time >= t && (!after || k.time < after->time)) after = &k;
  }
  if (!before) return get(*after);
  if (!after) return get(*before);
  // An exact hit on a key also ends here, which keeps a zero span out of the division below. In
  // Fixed mode with keys at 0.25 and 0.75, t = 0.5 gives the value at 0.75.
  if (mode == GradientMode::Fixed || after->time <= before->time) return get(*after);
  float f = (t - before->time) / (after->time - before->time);
  return Value::Lerp(get(*before), get(*after), f);
}

struct Scalar {
  float v;
  static Scalar Lerp(Scalar a, Scalar b, float f) { return {Mathf::Lerp(a.v, b.v, f)}; }
};

}  // namespace

Gradient Gradient::Between(Color from, Color to) {
  return Gradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

Color Gradient::Evaluate(float time) const {
  float t = Mathf::Clamp01(time);
  Color c = Sample(colorKeys, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
  Scalar a = Sample(alphaKeys, t, mode, Scalar{1.0f}, [](const GradientAlphaKey& k) { return Scalar{k.alpha}; });
  // Replaces whatever alpha the colour keys carried.
  c.a = a.v;
  return c;
}

}  // namespace engine
