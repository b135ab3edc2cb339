#pragma once
// A camera: projection and the conversions between world, viewport and screen. Pure math over
// its transform and the screen size, so it works the same headless.
// Screen points are pixels with the origin at the bottom-left; viewport points run 0..1 over
// the camera's rectangle; the z of a screen or viewport point is the distance in world units
// in front of the camera.

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the vertical extent, world units
  Rect rect{0, 0, 1, 1};           // viewport rectangle, normalised
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0.0f;  // draw order among cameras: lower first
  LayerMask cullingMask = LayerMask::Everything();

  // The first enabled camera on an active object tagged "MainCamera", else the first camera,
  // first meaning in the active scene's hierarchy order (as its search by type would list them).
  // Answered from the list of cameras that exist, not by walking the scene.
  static Camera* main();

  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 projectionMatrix() const;
  // World to view space (camera at the origin looking down +z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // A ray from the near plane through the screen point.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // The points of the near and far planes (view space) seen at a viewport point.
  void ViewportToNearAndFar(Vector3 viewport, Vector3& nearView, Vector3& farView) const;

  // The six frustum planes, normals pointing inwards: left, right, bottom, top, near, far.
  std::array<Plane, 6> CalculateFrustumPlanes() const;

  // Every camera that is enabled and on an active object, in the order they became so.
  static const std::vector<Camera*>& allCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class GeometryUtility {
 public:
  // Whether an axis-aligned box meets the volume inside the planes (normals pointing inwards).
  // Conservative at the corners: a box outside two planes at once but inside each alone passes.
  static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace engine
