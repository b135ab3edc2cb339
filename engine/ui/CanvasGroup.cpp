/*
 * Folds the settings of the canvas groups on an object and its ancestors into one value: alphas
 * multiply and flags are ANDed. The static queries share one upward walk, and with no live group,
 * or a null object, they return 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// Calls fn(group) for every live group from the object up, until one ignores its parents.
template <class F>
void ForGroupsAbove(const GameObject* go, F&& fn) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      // A disabled group is skipped whole, so its ignoreParentGroups doesn't end the walk either.
      if (!g->isActiveAndEnabled()) continue;
      fn(*g);
      // Only noted here, so that the remaining groups on the same object still count.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::OnEnable() { UISystem::MarkHierarchyChanged(); }
void CanvasGroup::OnDisable() { UISystem::MarkHierarchyChanged(); }

float CanvasGroup::AlphaAt(const GameObject* go) {
  float a = 1.0f;
  ForGroupsAbove(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
  return a;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
  bool b = true;
  ForGroupsAbove(go, [&](const CanvasGroup& g) { b = b && g.blocksRaycasts(); });
  return b;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
  bool b = true;
  ForGroupsAbove(go, [&](const CanvasGroup& g) { b = b && g.interactable(); });
  return b;
}

}  // namespace engine::ui
