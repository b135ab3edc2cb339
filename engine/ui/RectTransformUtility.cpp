/*
 * Converts between screen points and rectangles by casting a ray and meeting it with the
 * rectangle's plane. The conversions build on each other: screen point to ray, ray to world point,
 * world point to local point, and local point to the containment test. A null camera selects
 * overlay handling, where world x and y are already screen pixels.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, Vector2 p) {
  if (cam) return cam->ScreenPointToRay({p.x, p.y, 0.0f});
  // Overlay canvases sit at z 0 in pixel units; start well in front of anything placed there.
  return Ray({p.x, p.y, -1000.0f}, Vector3::forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 p, const Camera* cam,
                                                              Vector3& world) {
  // Cleared first, so the caller gets a defined value on failure too.
  world = {};
  if (!rect) return false;
  Ray ray = ScreenPointToRay(cam, p);
  // The plane goes through the pivot and follows the rectangle's rotation, so tilted rectangles
  // work as well.
  Plane plane(rect->rotation() * Vector3::back(), rect->position());
  float enter = 0.0f;
  if (!plane.Raycast(ray, enter)) return false;
  world = ray.GetPoint(enter);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 p, const Camera* cam,
                                                              Vector2& local) {
  local = {};
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, p, cam, world)) return false;
  Vector3 l = rect->InverseTransformPoint(world);
  local = {l.x, l.y};
  return true;
}

// Comparing in local space takes rotation and scale into account. All four edges count as inside,
// so a point on a border shared by two rectangles is in both.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 p, const Camera* cam) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, p, cam, local)) return false;
  Rect r = rect->rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
  if (!cam) return {world.x, world.y};
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace engine::ui
