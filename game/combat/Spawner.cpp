/*
 * Creates soldiers, wires each to both spawners and keeps the list that decides defeat. A soldier
 * enters the list in InstantiateSoldier and leaves it through RaiseEnemyDie, which updates the
 * list before telling the subscribers.
 */
#include "game/combat/Spawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "framework/ui/UIConteroller.h"
#include "game/combat/Defender.h"
#include "game/combat/Soldier.h"

namespace game {

void Spawner::OnSyncAfterStart() { _soldiers.clear(); }

Soldier* Spawner::InstantiateSoldier(engine::Transform* point, engine::Transform* parent,
                                     const engine::ObjectTemplate* prefab) {
  // Only a null pointer falls back to the spawner's own template; a given but empty one makes
  // nothing.
  const engine::ObjectTemplate& made = prefab ? *prefab : _soldierPrefab;
  if (!made || !point) return nullptr;
  engine::GameObject* go = engine::Instantiate(made, point->position(), point->rotation(), parent);
  Soldier* soldier = go ? go->GetComponent<Soldier>() : nullptr;
  if (!soldier) {
    engine::Log::Error("Spawner on '" + name() + "': the template '" + made.name + "' makes no soldier");
    if (go) engine::Destroy(go);
    return nullptr;
  }
  soldier->SetDetector(otherSideSpawner.get());
  soldier->InitializeSpawner(this);
  _soldiers.emplace_back(soldier);
  return soldier;
}

void Spawner::EnemyDie(Soldier* obj) {
  // Expired handles go too, so the emptiness test below isn't held up by soldiers destroyed
  // without a death.
  std::erase_if(_soldiers, [obj](const engine::Ref<Soldier>& s) { return !s || s.get() == obj; });
  // Both sides share this handler; the cast limits the Lose request to defenders.
  if (_soldiers.empty() && dynamic_cast<Defender*>(obj))
    if (auto& request = Template::UIConteroller::OnSwitchUI()) request(Template::EUIState::Lose);
}

void Spawner::RaiseEnemyDie(Soldier* obj) {
  EnemyDie(obj);
  OnEnemyDie.Invoke(obj);
}

}  // namespace game
