/*
 * Changes a material's opacity by reading its colour, replacing just the alpha and writing the
 * whole colour back.
 */
#include "framework/utils/render/MaterialExtensionMethods.h"

#include "engine/render/Material.h"

namespace Template::MaterialExtensionMethods {

void SetAlpha(engine::Material& material, float alpha) {
  engine::Color c = material.color();
  c.a = alpha <= 0.0f ? 0.0f : alpha;
  material.SetColor(c);
}

}  // namespace Template::MaterialExtensionMethods
