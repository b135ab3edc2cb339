#pragma once
// The base of the two sides' spawners: it makes the side's soldiers, keeps the living ones in
// order of creation, and hears their deaths. The last defender's death requests Lose.
//
// The death event: a dying soldier raises RaiseEnemyDie on its own side's spawner. The spawner's
// own handler (EnemyDie) runs first and is kept apart from OnEnemyDie, the list the other side's
// detectors subscribe to, so which spawner starts first can never wipe those subscriptions.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/di/Injected.h"

namespace engine {
class Transform;
}

namespace game {

class Soldier;

class Spawner : public Template::Injected<Spawner> {
 public:
  // Template data: the soldier made when no template is given.
  engine::ObjectTemplate _soldierPrefab;
  engine::Ref<Spawner> otherSideSpawner;
  // Subscribers of this side's deaths (the other side's detectors).
  engine::Event<Soldier*> OnEnemyDie;

  // This side's living soldiers, in order of creation.
  const std::vector<engine::Ref<Soldier>>& Soldiers() const { return _soldiers; }

  // Makes one soldier of this side at `point` under `parent` (the scene root for none) from
  // `prefab` (the spawner's own template for none).
  virtual Soldier* InstantiateSoldier(engine::Transform* point, engine::Transform* parent,
                                      const engine::ObjectTemplate* prefab);
  // This spawner's own death handler: forgets the soldier; the last defender's death loses.
  void EnemyDie(Soldier* obj);
  // A soldier of this side died: EnemyDie, then the subscribers.
  void RaiseEnemyDie(Soldier* obj);

 protected:
  void OnSyncAfterStart() override;

 private:
  std::vector<engine::Ref<Soldier>> _soldiers;
};

}  // namespace game
