/*
 * Fits a root screen canvas's RectTransform to the screen or to its camera's view, and answers
 * which camera and pixel area the canvas uses. UpdateRect does the fitting: the scaler runs first,
 * the pixel rectangle divided by the scale factor gives the size, and the render mode decides
 * position, rotation and scale. Changes of mode, sorting order or enabled state are reported to
 * UISystem, while a new plane distance or scale factor waits for the next UpdateRect.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void Canvas::SetRenderMode(RenderMode mode) {
  _renderMode = mode;
  UISystem::MarkHierarchyChanged();
}

void Canvas::SetWorldCamera(Camera* camera) { _worldCamera.Reset(camera); }
void Canvas::SetPlaneDistance(float d) { _planeDistance = d; }

void Canvas::SetSortingOrder(int order) {
  _sortingOrder = order;
  UISystem::MarkHierarchyChanged();
}

// Zero, negative and NaN factors become 1, since UpdateRect divides by this value.
void Canvas::SetScaleFactor(float s) { _scaleFactor = s > 0.0f ? s : 1.0f; }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

// Keeps walking after a match, so the outermost canvas wins; with none above, the canvas returns
// itself.
Canvas* Canvas::rootCanvas() const {
  Canvas* top = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) top = c;
  return top;
}

// Null on an object with a plain Transform; UpdateRect then leaves it alone.
RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Camera* Canvas::EventCamera() const {
  switch (_renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return _worldCamera.get();
    case RenderMode::WorldSpace:
      return _worldCamera ? _worldCamera.get() : Camera::main();
  }
  return nullptr;
}

Rect Canvas::pixelRect() const {
  if (_renderMode == RenderMode::ScreenSpaceCamera && _worldCamera) return _worldCamera->pixelRect();
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::UpdateRect() {
  if (_renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Handle();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect px = pixelRect();
  float sf = _scaleFactor;
  Vector2 size{px.width / sf, px.height / sf};
  // The position set below is the pivot's, so the pivot must be central; coinciding anchors make
  // sizeDelta the full size.
  if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

  Vector3 position, scale;
  Quaternion rotation;
  Camera* cam = _renderMode == RenderMode::ScreenSpaceCamera ? _worldCamera.get() : nullptr;
  // A 1080 x 1920 screen at factor 0.5 gives size 2160 x 3840, scale 0.5 and centre (540, 960),
  // which puts the lower left corner at (0, 0).
  if (!cam) {
    Vector2 c = px.center();
    position = {c.x, c.y, 0.0f};
    scale = {sf, sf, sf};
  } else {
    float d = _planeDistance;
    // Height of the view at distance d: a 60 degree field of view at 100 gives about 115.5, so a
    // canvas 1920 units high is scaled by about 0.06.
    float worldHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                          : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    float s = size.y > 0 ? worldHeight / size.y : 1.0f;
    Transform* ct = cam->transform();
    position = ct->position() + ct->forward() * d;
    rotation = ct->rotation();
    scale = {s, s, s};
  }
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  if (!(rt->rotation() == rotation)) rt->SetRotation(rotation);
  if (Vector3::Distance(rt->position(), position) > 1e-6f) rt->SetPosition(position);
}

void Canvas::ForceUpdateCanvases() {
  if (Engine::Exists()) Engine::Current().Get<UISystem>().UpdateLayout();
}

void Canvas::Awake() {
  if (!rectTransform()) Log::Error("Canvas on '" + name() + "' needs a RectTransform: create its object with one");
}

void Canvas::OnEnable() {
  if (Engine::Exists()) {
    Engine::Current().Get<UISystem>();
    Engine::Current().Get<EventSystem>();
  }
  UISystem::CanvasLive(this, true);
  UISystem::MarkHierarchyChanged();
  // Fitted at once, so the rectangle is usable before the next UI step.
  UpdateRect();
}

void Canvas::OnDisable() {
  UISystem::CanvasLive(this, false);
  UISystem::MarkHierarchyChanged();
}

}  // namespace engine::ui
