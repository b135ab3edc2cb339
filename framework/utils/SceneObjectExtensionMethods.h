#pragma once
// Component searches on a scene object, and bulk changes to a transform's children.

#include "engine/core/GameObject.h"

namespace engine {
class Transform;
}

namespace Template::SceneObjectExtensionMethods {

// The T already on the scene object, else a new one.
template <class T>
T* GetOrAddComponent(engine::GameObject& gameObject) {
  if (T* found = gameObject.GetComponent<T>()) return found;
  return gameObject.AddComponent<T>();
}

template <class T>
bool HasComponent(const engine::GameObject& gameObject) {
  return gameObject.GetComponent<T>() != nullptr;
}

// Destroys the scene object of every direct child (at the end of the frame, as Destroy does).
void DestroyChildrens(engine::Transform& parent);
// Makes every direct child of `from` a child of `to`, keeping its world placement. The children
// are listed first, so the move cannot skip or repeat one.
void MoveChildrens(engine::Transform& from, engine::Transform& to);

}  // namespace Template::SceneObjectExtensionMethods
