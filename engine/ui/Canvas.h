#pragma once
// The root of a UI hierarchy: what its graphics are drawn on and raycast against.
//
// How canvas units meet the world:
//   ScreenSpaceOverlay  the canvas fills the screen; its rectangle is the screen size divided
//                       by the scale factor, and its transform maps canvas units to screen
//                       pixels (origin bottom-left), so an element's world position *is* its
//                       screen point. Drawn after the 3D scene, on top of everything.
//   ScreenSpaceCamera   the same rectangle, placed `planeDistance` in front of `worldCamera`
//                       and scaled to fill its view: world units in the 3D scene. Drawn after
//                       the 3D scene like an overlay (its plane faces the camera). Without a
//                       world camera it behaves as an overlay.
//   WorldSpace          the rectangle is the transform's own (size, position, scale set by
//                       the scene); canvas units are its local units. Drawn in the scene.
//
// Only a root canvas (one with no canvas above it) counts; a canvas nested in another is drawn
// as part of it, in hierarchy order. Screen canvases belong at the scene root.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}  // namespace engine

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode() const { return _renderMode; }
  void SetRenderMode(RenderMode mode);
  // The camera of a ScreenSpaceCamera canvas, and the event camera of a WorldSpace one.
  Camera* worldCamera() const { return _worldCamera.get(); }
  void SetWorldCamera(Camera* camera);
  float planeDistance() const { return _planeDistance; }
  void SetPlaneDistance(float d);
  // Higher draws later, on top, and takes the pointer first.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);
  // Screen pixels per canvas unit; set by a CanvasScaler, else 1.
  float scaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float s);

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;
  // The camera that turns screen points into rays for this canvas; null for an overlay.
  Camera* EventCamera() const;
  // The screen rectangle in pixels that a screen canvas fills.
  Rect pixelRect() const;

  // Sizes and places a screen canvas's rectangle from the screen and the scale factor. The UI
  // step calls it each frame; call it yourself after changing the screen size mid-frame.
  void UpdateRect();
  // Every canvas's scaler, rectangle and layout groups, now.
  static void ForceUpdateCanvases();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> _worldCamera;
  float _planeDistance = 100.0f;
  int _sortingOrder = 0;
  float _scaleFactor = 1.0f;
};

}  // namespace engine::ui
