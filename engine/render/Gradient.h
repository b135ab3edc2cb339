#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each blended (or stepped) on its own.
// An empty gradient is opaque white.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
      : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {}
  // Two colours, alpha taken from them.
  static Gradient Between(Color from, Color to);

  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;

  // Keys need not be sorted. Before the first key and after the last, the end keys hold.
  Color Evaluate(float time) const;
};

}  // namespace engine
