/*
 * Asks the current event system whether the pointer is over UI; without one the answer is false.
 */
#include "engine/ui/EventSystem.h"
#include "framework/ui/UIConteroller.h"

namespace Template {

bool UIConteroller::IsPointerOverUIObject() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  return events && events->IsPointerOverGameObject();
}

}  // namespace Template
