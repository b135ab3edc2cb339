#pragma once
// The bot's scene look-ups, kept instead of searched for every frame. The objects the bot looks
// for (the board, the spawners, the thrower, the sell area, the buy buttons, the tutorial, the
// screens) are made by the level's builders when the scene is built, so the first look-up in a
// scene finds all there will be (inactive ones too) and keeps weak references to them. Each
// look-up then answers as the scene's search would: only what is active in the hierarchy, in
// hierarchy order, and never an object that has died. Forget() on every scene load; a scene
// other than the one searched is searched again.

#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeId.h"

namespace game {

class SceneLookup {
 public:
  void Forget() {
    _kept.clear();
    _scene = nullptr;
  }

  // As the active scene's FindObjectOfType<T>().
  template <class T>
  T* Find() {
    for (const engine::Ref<engine::Component>& ref : Kept<T>())
      if (engine::Component* c = ref.get(); c && c->gameObject()->activeInHierarchy()) return static_cast<T*>(c);
    return nullptr;
  }

  // As the active scene's FindObjectsOfType<T>().
  template <class T>
  std::vector<T*> FindAll() {
    std::vector<T*> out;
    for (const engine::Ref<engine::Component>& ref : Kept<T>())
      if (engine::Component* c = ref.get(); c && c->gameObject()->activeInHierarchy()) out.push_back(static_cast<T*>(c));
    return out;
  }

 private:
  template <class T>
  const std::vector<engine::Ref<engine::Component>>& Kept() {
    static const std::vector<engine::Ref<engine::Component>> none;
    if (!engine::SceneManager::HasActiveScene()) return none;
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    if (&scene != _scene) {
      _kept.clear();
      _scene = &scene;
    }
    auto [it, fresh] = _kept.try_emplace(engine::TypeIdOf<T>());
    if (fresh)
      for (T* t : scene.FindObjectsOfType<T>(true)) it->second.emplace_back(static_cast<engine::Component*>(t));
    return it->second;
  }

  const engine::Scene* _scene = nullptr;
  std::unordered_map<engine::TypeId, std::vector<engine::Ref<engine::Component>>> _kept;
};

}  // namespace game
