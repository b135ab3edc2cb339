/*
 * Runs the UI system's raycast on the root of its object's canvas, and reports when it is switched
 * on or off.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void GraphicRaycaster::Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !isActiveAndEnabled() || !Engine::Exists()) return;
  // `out` may already hold other hits; numbering starts after them, so an index equals its place
  // in the list.
  size_t first = out.size();
  Engine::Current().Get<UISystem>().Raycast(*canvas->rootCanvas(), e.position, out);
  for (size_t i = first; i < out.size(); ++i) out[i].index = static_cast<int>(i);
}

void GraphicRaycaster::OnEnable() { UISystem::MarkHierarchyChanged(); }
void GraphicRaycaster::OnDisable() { UISystem::MarkHierarchyChanged(); }

}  // namespace engine::ui
