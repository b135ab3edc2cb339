#pragma once
// Component searches and additions reached from a component, on the component's scene object.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Template::ComponentExtensionMethods {

// A new T on the component's scene object.
template <class T>
T* AddComponent(const engine::Component& component) {
  return component.gameObject()->AddComponent<T>();
}

// The T already on the component's scene object, else a new one.
template <class T>
T* GetOrAddComponent(const engine::Component& component) {
  engine::GameObject* go = component.gameObject();
  if (T* found = go->GetComponent<T>()) return found;
  return go->AddComponent<T>();
}

template <class T>
bool HasComponent(const engine::Component& component) {
  return component.gameObject()->GetComponent<T>() != nullptr;
}

}  // namespace Template::ComponentExtensionMethods
