#include "framework/utils/render/RendererExtensionMethods.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace Template::RendererExtensionMethods {

bool TestPlanesAABB(const std::array<engine::Plane, 6>& planes, const engine::Bounds& bounds) {
  for (const engine::Plane& plane : planes) {
    // The box's reach along the normal: the distance of its farthest corner on the inner side.
    const engine::Vector3& n = plane.normal;
    const engine::Vector3& e = bounds.extents;
    float reach = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
    if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  return true;
}

bool IsVisibleFrom(const engine::Bounds& bounds, const engine::Camera& camera) {
  return TestPlanesAABB(camera.CalculateFrustumPlanes(), bounds);
}

}  // namespace Template::RendererExtensionMethods
