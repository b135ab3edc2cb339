#pragma once
// Makes cards: each time the A key goes down, a new slot in the layout `_parent` and a card of
// value 1 from `dragAndDropPrefab` drawn under `_parentRender`, following that slot.

#include "engine/core/Engine.h"
#include "framework/di/Injected.h"

namespace engine {
class Transform;
}

namespace game {

class DragAndDrop;
class RaycastManager;

class DrugManager : public Template::Injected<DrugManager> {
 public:
  static void Declare(Template::Declarer<DrugManager>& d);

  // Scene data.
  engine::Ref<engine::Transform> _parent;
  engine::Ref<engine::Transform> _parentRender;
  engine::ObjectTemplate dragAndDropPrefab;

  // The key press's work, for scene code that makes a card by other means (a button).
  DragAndDrop* CreateCard();

 protected:
  void Update() override;

 private:
  engine::Ref<RaycastManager> _raycastManager;
};

}  // namespace game
