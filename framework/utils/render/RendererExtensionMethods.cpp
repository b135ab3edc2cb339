/*
 * Tests boxes against a camera's frustum and sets a sprite's alpha. The renderer overload passes
 * its bounds to the box overload, so a renderer and its bare box get the same answer.
 */
#include "framework/utils/render/RendererExtensionMethods.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Template::RendererExtensionMethods {

bool IsVisibleFrom(const engine::Bounds& bounds, const engine::Camera& camera) {
  return engine::GeometryUtility::TestPlanesAABB(camera.CalculateFrustumPlanes(), bounds);
}

bool IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera) {
  return IsVisibleFrom(renderer.bounds(), camera);
}

void SetAlpha(engine::SpriteRenderer& spriteRenderer, float alpha) {
  engine::Color c = spriteRenderer.color();
  c.a = alpha;
  spriteRenderer.SetColor(c);
}

}  // namespace Template::RendererExtensionMethods
