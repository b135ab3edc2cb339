/*
 * Applies one change to each direct child of a transform, looping over a local copy of the child
 * list.
 */
#include "framework/utils/SceneObjectExtensionMethods.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Template::SceneObjectExtensionMethods {

void DestroyChildrens(engine::Transform& parent) {
  std::vector<engine::Transform*> children = parent.children();
  for (engine::Transform* child : children) engine::Destroy(child->gameObject());
}

void MoveChildrens(engine::Transform& from, engine::Transform& to) {
  std::vector<engine::Transform*> children = from.children();
  // Deeper descendants are not listed; they stay under their own parents and move along with them.
  for (engine::Transform* child : children) child->SetParent(&to, true);
}

}  // namespace Template::SceneObjectExtensionMethods
