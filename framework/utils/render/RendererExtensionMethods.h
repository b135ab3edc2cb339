#pragma once
// Visibility of world-space boxes from a camera.

#include <array>

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace Template::RendererExtensionMethods {

// Whether the box is on the inner side of, or cuts, every one of the planes (normals pointing
// inwards). Conservative near the frustum's edges: a box just beyond a corner, outside two planes
// at once but inside each alone, counts as visible. Six dot products.
bool TestPlanesAABB(const std::array<engine::Plane, 6>& planes, const engine::Bounds& bounds);

// Whether a world bounding box intersects the camera's view frustum; a box partly inside is
// visible.
bool IsVisibleFrom(const engine::Bounds& bounds, const engine::Camera& camera);

}  // namespace Template::RendererExtensionMethods
