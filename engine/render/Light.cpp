/*
 * Keeps the list of enabled lights, which add and remove themselves through OnEnable and OnDisable
 * and from which main() picks, beside the process-wide ambient values.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

std::vector<Light*>& Registry() {
  static std::vector<Light*> all;
  return all;
}

struct Ambient {
  Color sky{0.44f, 0.48f, 0.56f, 1.0f};
  Color ground{0.26f, 0.24f, 0.22f, 1.0f};
  float intensity = 1.0f;
};
Ambient g_ambient;

}  // namespace

Light* Light::main() { return Registry().empty() ? nullptr : Registry().front(); }
const std::vector<Light*>& Light::All() { return Registry(); }

void Light::OnEnable() {
  if (Engine::Exists()) Engine::Current().Get<RenderSystem>();
  // Appending keeps the order of enabling, which main() relies on. With A and then B enabled,
  // turning A off and on again leaves B first.
  Registry().push_back(this);
}

void Light::OnDisable() { std::erase(Registry(), this); }

Color RenderSettings::ambientSkyColor() { return g_ambient.sky; }
void RenderSettings::SetAmbientSkyColor(Color c) { g_ambient.sky = c; }
Color RenderSettings::ambientGroundColor() { return g_ambient.ground; }
void RenderSettings::SetAmbientGroundColor(Color c) { g_ambient.ground = c; }
float RenderSettings::ambientIntensity() { return g_ambient.intensity; }
// Negative values are stored as 0.
void RenderSettings::SetAmbientIntensity(float v) { g_ambient.intensity = std::max(v, 0.0f); }
void RenderSettings::Reset() { g_ambient = Ambient{}; }

}  // namespace engine
