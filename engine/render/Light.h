#pragma once
// The scene's light: one directional light (the first enabled one is used; others are
// ignored) shining along its transform's forward axis, plus a soft ambient term from
// RenderSettings. Shadows follow the light's `shadows` while QualitySettings allow them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/QualitySettings.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.75f;  // 0: no darkening; 1: only ambient light in shadow

  // The light the scene is drawn with: the first enabled light on an active object.
  static Light* main();
  static const std::vector<Light*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Scene-wide lighting. Process-wide values; a scene builder sets what it wants.
class RenderSettings {
 public:
  // Ambient light from above, and from below; normals in between blend the two, which keeps
  // shaded sides readable without a second light.
  static Color ambientSkyColor();
  static void SetAmbientSkyColor(Color c);
  static Color ambientGroundColor();
  static void SetAmbientGroundColor(Color c);
  static float ambientIntensity();
  static void SetAmbientIntensity(float v);
  // Back to the defaults.
  static void Reset();
};

}  // namespace engine
