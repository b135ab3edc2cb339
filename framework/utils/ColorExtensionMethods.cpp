/*
 * Builds a random opaque colour by scaling and clamping the components of a random direction.
 */
#include "framework/utils/ColorExtensionMethods.h"

#include "engine/core/Random.h"

namespace Template::ColorExtensionMethods {

engine::Color MakeRandomColor(engine::Color /*color*/, float minClamp) {
  engine::Vector3 v = engine::Random::onUnitSphere();
  // With minClamp 0.1, a component of 0.2 gives 0.6, 0.5 gives 1 and -0.4 gives 0.1.
  auto channel = [minClamp](float t) { return engine::Mathf::Clamp(3.0f * t, minClamp, 1.0f); };
  return {channel(v.x), channel(v.y), channel(v.z), 1.0f};
}

}  // namespace Template::ColorExtensionMethods
