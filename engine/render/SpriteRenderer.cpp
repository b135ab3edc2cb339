/*
 * Gives sprites one shared material and derives their bounds from the same size-scaled matrix that
 * places the quad in the world.
 */
#include "engine/render/SpriteRenderer.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
  // Built once, on the first construction, then shared.
  static const auto shared = std::make_shared<Material>("Sprites");
  SetSharedMaterial(shared);
}

Matrix4x4 SpriteRenderer::quadMatrix() const {
  return transform()->localToWorldMatrix() * Matrix4x4::Scale({size.x, size.y, 1.0f});
}

Bounds SpriteRenderer::bounds() const {
  return TransformBounds(Bounds(Vector3::zero(), {1, 1, 0}), quadMatrix());
}

}  // namespace engine
