#pragma once
// Rendering quality kept for the whole run; the renderer reads it when it draws.

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

class QualitySettings {
 public:
  // All (hard and soft shadows) by default.
  static ShadowQuality shadows();
  static void SetShadows(ShadowQuality quality);
};

}  // namespace engine
