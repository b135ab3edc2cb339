/*
 * Finds the rectangle and canvas of a graphic by looking them up on each call, and tells the UI
 * system when a graphic is enabled or disabled.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  // Climbs on after a match, so the outermost canvas wins over nested ones.
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

void Graphic::Awake() {
  if (!rectTransform())
    Log::Error("UI graphic on '" + name() + "' has a plain Transform and is not drawn: create its object with a RectTransform");
}

void Graphic::OnEnable() { UISystem::MarkHierarchyChanged(); }
void Graphic::OnDisable() { UISystem::MarkHierarchyChanged(); }

}  // namespace engine::ui
