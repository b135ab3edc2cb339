/*
 * Resolves a drop to one receiver, trying physics before the UI, so a 3D target wins over a card
 * under the same pointer.
 */
#include "game/cards/RaycastManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "game/cards/IIteractable.h"

namespace game {

void RaycastManager::Declare(Template::Declarer<RaycastManager>& d) {
  d.Get<&RaycastManager::_raycaster>();
  d.Find<&RaycastManager::_camera>();
}

IIteractable* RaycastManager::Interact(const engine::ui::PointerEventData& data) {
  if (engine::Camera* camera = _camera.get()) {
    engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(data.position));
    engine::RaycastHit hit;
    // Only this one hit is examined; if its object carries no IIteractable, the search goes on in
    // the UI, not further along the ray.
    if (engine::Physics::Raycast(ray, hit, kMaxDistance)) {
      if (engine::Transform* t = hit.transform())
        if (auto* target = t->GetComponent<IIteractable>()) return target;
    }
  }
  if (engine::ui::GraphicRaycaster* raycaster = _raycaster.get()) {
    std::vector<engine::ui::RaycastResult> results;
    raycaster->Raycast(data, results);
    // The first match in the raycaster's order is returned, so the dragged card must not be
    // blocking rays at this time.
    for (const engine::ui::RaycastResult& r : results)
      if (engine::GameObject* go = r.gameObject.get())
        if (auto* target = go->GetComponent<IIteractable>()) return target;
  }
  return nullptr;
}

}  // namespace game
