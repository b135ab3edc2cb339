#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace Template {

struct SceneObjectUtils {
  // Every component of type T (its class or a subclass, or an implemented interface) on the active
  // scene's root objects and their active descendants: roots in scene order, each hierarchy depth
  // first, an object before its children. Inactive objects contribute nothing.
  template <class T>
  static std::vector<T*> Find() {
    if (!engine::SceneManager::HasActiveScene()) return {};
    return engine::SceneManager::GetActiveScene().FindObjectsOfType<T>(false);
  }
};

}  // namespace Template
