#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}

// Every camera alive, whatever its state: main() filters it as the scene's search would.
std::vector<Camera*>& Existing() {
  static std::vector<Camera*> all;
  return all;
}

// The chain from the scene's root down to t.
void PathFromRoot(Transform* t, std::vector<Transform*>& out) {
  out.clear();
  for (; t; t = t->parent()) out.push_back(t);
  std::reverse(out.begin(), out.end());
}

size_t ComponentIndex(const Component* c) {
  GameObject* go = c->gameObject();
  for (size_t i = 0; i < go->componentCount(); ++i)
    if (go->componentAt(i) == c) return i;
  return go->componentCount();
}

// Whether a comes before b in the scene's depth-first walk (an object before its children,
// siblings in order, components of one object in the order they were added).
bool HierarchyBefore(const Camera* a, const Camera* b, const Scene& scene) {
  GameObject* ga = a->gameObject();
  GameObject* gb = b->gameObject();
  if (ga == gb) return ComponentIndex(a) < ComponentIndex(b);
  std::vector<Transform*> pa, pb;
  PathFromRoot(ga->transform(), pa);
  PathFromRoot(gb->transform(), pb);
  if (pa[0] != pb[0]) return scene.RootIndex(pa[0]) < scene.RootIndex(pb[0]);
  size_t i = 1;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == pa.size()) return true;   // a is an ancestor of b
  if (i == pb.size()) return false;  // b is an ancestor of a
  const auto& siblings = pa[i - 1]->children();
  for (Transform* s : siblings) {
    if (s == pa[i]) return true;
    if (s == pb[i]) return false;
  }
  return false;
}
}  // namespace

Camera::Camera() { Existing().push_back(this); }

Camera::~Camera() { std::erase(Existing(), this); }

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

void Camera::OnEnable() {
  // Skipped when no engine exists; the camera is registered either way.
  if (Engine::Exists()) Engine::Current().Get<RenderSystem>();
  Registry().push_back(this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

// Expects normals pointing inward. A box touching a plane passes, and so can one outside near a
// frustum corner, since each plane is tested alone.
bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    // The box corner farthest along the plane's normal; if even it is outside, all are.
    float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                  std::fabs(p.normal.z) * b.extents.z;
    // With the centre at -3, a reach of 2 gives -1 and rejects the box; a reach of 4 gives 1 and
    // keeps it.
    if (p.GetDistanceToPoint(b.center) + reach < 0.0f) return false;
  }
  return true;
}

Camera* Camera::main() {
  if (!SceneManager::HasActiveScene()) return nullptr;
  const Scene& scene = SceneManager::GetActiveScene();
  // The same filter as the scene's search by type, then the earliest in its order: tagged ones
  // win over untagged.
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (Camera* c : Existing()) {
    GameObject* go = c->gameObject();
    if (!go || go->scene() != &scene || c->IsTornDown() || !go->activeInHierarchy() || !c->enabled()) continue;
    if (go->CompareTag("MainCamera")) {
      if (!tagged || HierarchyBefore(c, tagged, scene)) tagged = c;
    } else if (!tagged && (!first || HierarchyBefore(c, first, scene))) {
      first = c;
    }
  }
  return tagged ? tagged : first;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// Fractions are cut off: half of a 541-pixel screen gives 270.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    // The size is half the visible height: 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
    float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Inverse of the camera's pose, without its scale.
  Quaternion inv = Quaternion::Inverse(transform()->rotation());
  return Matrix4x4::Rotate(inv) * Matrix4x4::Translate(-transform()->position());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
  float w = clip.w != 0.0f ? clip.w : 1e-20f;
  // z is the depth in view space, not the projected depth, so ViewportToWorldPoint can take the
  // result back.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

void Camera::ViewportToNearAndFar(Vector3 v, Vector3& nearView, Vector3& farView) const {
  Matrix4x4 invProj = projectionMatrix().inverse();
  // Viewport 0 to 1 becomes -1 to 1, so 0.75 gives 0.5; depth -1 is the near plane and 1 the far.
  Vector3 ndc{v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, -1.0f};
  nearView = invProj.MultiplyPoint(ndc);
  farView = invProj.MultiplyPoint({ndc.x, ndc.y, 1.0f});
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // The point at view depth v.z along the ray through the viewport point.
  Vector3 nearView, farView;
  ViewportToNearAndFar(v, nearView, farView);
  float dz = farView.z - nearView.z;
  // With near at 1 and far at 101, depth 26 gives t = 0.25. Depths beyond either plane
  // extrapolate.
  float t = dz != 0.0f ? (v.z - nearView.z) / dz : 0.0f;
  Vector3 view = Vector3::LerpUnclamped(nearView, farView, t);
  return transform()->position() + transform()->rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 nearView, farView;
  ViewportToNearAndFar(v, nearView, farView);
  Quaternion r = transform()->rotation();
  // The ray starts on the near plane, not at the camera's position.
  Vector3 origin = transform()->position() + r * nearView;
  return Ray(origin, r * (farView - nearView));
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
  // Gribb-Hartmann: planes from the rows of the view-projection matrix.
  Matrix4x4 m = viewProjectionMatrix();
  auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto make = [](Vector4 a) {
    Plane p;
    Vector3 n{a.x, a.y, a.z};
    float len = n.magnitude();
    p.normal = n / len;
    p.distance = a.w / len;
    return p;
  };
  auto add = [](Vector4 a, Vector4 b) { return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); };
  auto sub = [](Vector4 a, Vector4 b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); };
  // Left, right, bottom, top, near, far. A point is inside when -w <= x <= w, so r3 + r0 and r3 -
  // r0 are both non-negative there and the normals face inward.
  return {make(add(r3, r0)), make(sub(r3, r0)), make(add(r3, r1)), make(sub(r3, r1)), make(add(r3, r2)),
          make(sub(r3, r2))};
}

}  // namespace engine
