#pragma once
// Visibility of renderers and world-space boxes from a camera; the alpha of a sprite.

namespace engine {
class Camera;
class Renderer;
class SpriteRenderer;
struct Bounds;
}  // namespace engine

namespace Template::RendererExtensionMethods {

// Whether a world bounding box intersects the camera's view frustum (its six planes); a box
// partly inside is visible. Conservative near the frustum's edges: a box just beyond a corner,
// outside two planes at once but inside each alone, counts as visible. Six dot products.
bool IsVisibleFrom(const engine::Bounds& bounds, const engine::Camera& camera);
// The same for the renderer's world bounds, whether or not it is enabled or was drawn.
bool IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera);

// The sprite's colour alpha := alpha, unclamped; the rest of the colour is kept.
void SetAlpha(engine::SpriteRenderer& spriteRenderer, float alpha);

}  // namespace Template::RendererExtensionMethods
