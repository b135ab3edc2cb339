#pragma once
// Finds what a card is let go over: the 3D scene first (a physics ray from the camera through the
// pointer, at most 100 units, on the default ray layers), then the UI under the pointer (the first
// hit whose own object carries an IIteractable). A hit on something that carries none is passed
// over, so a 3D object without one does not hide the card beneath the pointer.

#include "framework/di/Injected.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class GraphicRaycaster;
struct PointerEventData;
}  // namespace engine::ui

namespace game {

class IIteractable;

class RaycastManager : public Template::Injected<RaycastManager> {
 public:
  static constexpr float kMaxDistance = 100.0f;

  static void Declare(Template::Declarer<RaycastManager>& d);

  // The target under the event's pointer, or null.
  IIteractable* Interact(const engine::ui::PointerEventData& data);

 private:
  engine::Ref<engine::ui::GraphicRaycaster> _raycaster;
  engine::Ref<engine::Camera> _camera;
};

}  // namespace game
