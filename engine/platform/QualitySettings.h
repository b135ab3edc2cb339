#pragma once
// Rendering quality kept for the whole run; the renderer reads it when it draws.

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

class QualitySettings {
 public:
  // All (hard and soft shadows) by default.
  static ShadowQuality shadows();
  static void SetShadows(ShadowQuality quality);
  // Shadows are drawn for casters within this many world units of the camera (60 by default).
  static float shadowDistance();
  static void SetShadowDistance(float distance);
  // 0: the window does not wait for the display; 1 (the default): it presents on every refresh.
  static int vSyncCount();
  static void SetVSyncCount(int count);
  // Everything back to the defaults.
  static void Reset();
};

}  // namespace engine
