#pragma once
// Turns the pointer into UI events, once per frame between the behaviours' Start and Update:
//   press    raycast; pointer-down to the handler under the pointer; remember who takes the
//            click (the down handler, else the click handler) and who would take a drag
//   hold     past `pixelDragThreshold` pixels from the press: begin-drag, then a drag event
//            with the frame's motion on every frame the pointer moves
//   release  pointer-up to the pressed object; a click if the release is over the same click
//            handler and no other object was dragged; drop under the pointer; end-drag
// A press and a release in one frame make a click. A handler that throws is logged and the
// step goes on.
//
// RaycastAll lists every graphic under a screen point on canvases with a GraphicRaycaster,
// top-most first: overlay canvases before camera and world ones, higher sorting orders first,
// and within a canvas what is drawn later (later siblings, children) first.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

class EventSystem : public Subsystem {
 public:
  // After the UI's layout pass (UISystem is -100), before the behaviours' Update.
  int Order() const override { return -50; }

  // The running engine's event system (made on first use).
  static EventSystem* Current();

  void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out);
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  // Whether any UI graphic that takes the pointer lies under the current pointer position.
  bool IsPointerOverGameObject();

  // Pixels the pointer must move, button held, before a drag begins.
  int pixelDragThreshold = 10;
  // Off: no events are sent (raycasts still answer).
  bool sendPointerEvents = true;

  const PointerEventData& pointer() const { return _pointer; }

  // The live component implementing T on the object or its nearest ancestor, and its object.
  template <class T>
  static T* GetEventHandler(GameObject* go, GameObject** owner = nullptr);

  void OnBeforeUpdate() override;
  void OnSceneUnloading(Scene&) override { _pointer = {}; }

 private:
  void Press();
  void Drag();
  void Release();

  PointerEventData _pointer;
  std::vector<RaycastResult> _hits;
};

template <class T>
T* EventSystem::GetEventHandler(GameObject* go, GameObject** owner) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    for (size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->componentAt(i);
      if (!c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
      if (T* h = dynamic_cast<T*>(c)) {
        if (owner) *owner = o;
        return h;
      }
    }
  }
  if (owner) *owner = nullptr;
  return nullptr;
}

}  // namespace engine::ui
