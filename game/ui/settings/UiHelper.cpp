/*
 * Tells whether the pointer is over the UI: RaycastMouse refills the one shared list and IsOnUi
 * searches it for a valid hit.
 */
#include "game/ui/settings/UiHelper.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace game {

std::vector<engine::ui::RaycastResult>& UiHelper::Results() {
  static std::vector<engine::ui::RaycastResult> results;
  return results;
}

const std::vector<engine::ui::RaycastResult>& UiHelper::RaycastMouse() {
  std::vector<engine::ui::RaycastResult>& results = Results();
  results.clear();
  engine::ui::PointerEventData e;
  e.pointerId = -1;
  e.position = engine::Input::pointerPosition();
  // Without an event system the list stays empty, and the pointer counts as off the UI.
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current()) events->RaycastAll(e, results);
  return results;
}

bool UiHelper::IsOnUi() {
  for (const engine::ui::RaycastResult& hit : RaycastMouse())
    if (hit.isValid()) return true;
  return false;
}

// Swapped with a fresh vector, since clear() would keep the capacity.
void UiHelper::ResetProcessState() { std::vector<engine::ui::RaycastResult>().swap(Results()); }

}  // namespace game
