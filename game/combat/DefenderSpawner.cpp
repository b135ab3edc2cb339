/*
 * Fills one side at level start: after the base start step, one soldier is made for each place,
 * under that place, and gets the panel offset and rotation with the same index. Enemies draw their
 * targets from the list this builds up.
 */
#include "game/combat/DefenderSpawner.h"

#include "engine/core/Random.h"
#include "game/combat/Defender.h"

namespace game {

Defender* DefenderSpawner::GetRandom() const {
  const auto& list = Soldiers();
  if (list.empty()) return nullptr;
  // The upper bound is exclusive, so three soldiers give 0, 1 or 2; an empty list has already
  // returned.
  const int i = engine::Random::Range(0, static_cast<int>(list.size()));
  return dynamic_cast<Defender*>(list[static_cast<size_t>(i)].get());
}

Soldier* DefenderSpawner::InstantiateSoldier(engine::Transform* point, engine::Transform* parent,
                                             const engine::ObjectTemplate* prefab) {
  Soldier* soldier = Spawner::InstantiateSoldier(point, parent, prefab);
  if (soldier) soldier->SetUI(nullptr);
  return soldier;
}

void DefenderSpawner::OnSyncAfterStart() {
  Spawner::OnSyncAfterStart();
  for (size_t i = 0; i < positions.size(); ++i) {
    engine::Transform* place = positions[i].get();
    Soldier* soldier = InstantiateSoldier(place, place, nullptr);
    if (!soldier) continue;
    soldier->SetUI(i < poss.size() ? poss[i] : engine::Vector3::zero(), i < rot.size() ? rot[i] : engine::Vector3::zero());
    if (auto* defender = dynamic_cast<Defender*>(soldier); defender && OnSpawnDefender.HasListeners())
      OnSpawnDefender.Invoke(defender);
  }
}

}  // namespace game
