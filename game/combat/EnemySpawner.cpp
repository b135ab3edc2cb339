/*
 * Runs the attacking side of a level as one long routine: wait for play to begin, release the
 * waves, then pay the reward and request the win. Each new enemy is armed first and then sent to
 * the lowest free waypoint. From there movement is driven by announcements: an enemy that reaches
 * a new point frees its old one, which calls the handler here again and can set the next enemy
 * moving. Both paths share the waypoints' busy flags and indices.
 */
#include "game/combat/EnemySpawner.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/Tutorial.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Enemy.h"
#include "game/combat/WayPoint.h"
#include "game/combat/items/Weapon.h"
#include "game/ui/SoundManager.h"

namespace game {

using Template::EUIState;
using Template::UIConteroller;

void EnemySpawner::Declare(Template::Declarer<EnemySpawner>& d) { d.GetChild<&EnemySpawner::poinst>(); }

// These two are static and outlive any one spawner, so listeners and the last reward would
// otherwise carry over.
void EnemySpawner::ResetProcessState() {
  OnEnemySpawn.Clear();
  _amount = 0;
}

void EnemySpawner::OnSyncAfterStart() {
  Spawner::OnSyncAfterStart();
  StartRoutine(SpawnEnemies());
  for (size_t i = 0; i < poinst.size(); ++i) {
    WayPoint* w = poinst[i].get();
    if (!w) continue;
    // The index equals the list position, so GetFreePoint(-1) considers every waypoint and
    // GetFreePoint(2) starts at 3.
    w->index = static_cast<int>(i);
    w->gameObject()->SetName(std::to_string(i));
  }
  engine::Ref<EnemySpawner> self(this);
  WayPoint::BindOnBecameFree(this, [self](WayPoint* obj, Enemy* e) {
    if (EnemySpawner* s = self.get()) s->UpdateWaypoints(obj, e);
  });
}

WayPoint* EnemySpawner::GetFreePoint(int nextTo) const {
  for (const engine::Ref<WayPoint>& ref : poinst)
    if (WayPoint* w = ref.get(); w && !w->isBuisy && w->index > nextTo) return w;
  return nullptr;
}

// Moves the first stopped enemy that can be given a point, then ends. If point 2 is announced
// free, an enemy holding 1 takes it, while one holding 2 or more gets the first free point from 3
// on.
void EnemySpawner::UpdateWaypoints(WayPoint* obj, Enemy* e) {
  // A copy: SetTarget can start a routine that changes nothing here, but the list is this
  // side's and a death inside a handler must not shift it under the walk.
  const std::vector<engine::Ref<Soldier>> soldiers = Soldiers();
  for (const engine::Ref<Soldier>& ref : soldiers) {
    auto* s = dynamic_cast<Enemy*>(ref.get());
    if (!s || s == e || !s->IsStopped()) continue;
    // An enemy that holds no waypoint announces null; the lowest free point is then offered.
    if (!obj) {
      WayPoint* wp = GetFreePoint(-1);
      engine::Log::Info(wp ? wp->gameObject()->name() : std::string("none"));
      if (wp) s->SetTarget(wp);
      return;
    }
    WayPoint* held = s->target.get();
    if (!held) {
      s->SetTarget(obj);
      return;
    }
    // SetTarget ignores a busy point, and an enemy at cover announces its own point while still
    // holding it, so the search goes past it.
    if (held->index >= obj->index || obj->isBuisy) {
      if (WayPoint* wp = GetFreePoint(obj->index)) {
        s->SetTarget(wp);
        return;
      }
      continue;
    }
    s->SetTarget(obj);
    return;
  }
}

void EnemySpawner::SpawnOne(const SpawnConfig& wave) {
  // The random picks index from 0 to size - 1, so an empty list has no valid pick.
  if (spawnPosition.empty() || wave.enemies.empty() || wave.weapons.empty()) return;
  engine::Transform* point = spawnPosition[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnPosition.size())))].get();
  const engine::ObjectTemplate& made = wave.enemies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(wave.enemies.size())))];
  auto* enemy = dynamic_cast<Enemy*>(InstantiateSoldier(point, nullptr, &made));
  if (!enemy) return;
  enemy->SetUI(engine::Vector3::zero(), engine::Vector3::zero());
  const engine::ObjectTemplate& arms = wave.weapons[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(wave.weapons.size())))];
  engine::GameObject* go = engine::Instantiate(arms, transform()->position(), engine::Quaternion::identity());
  auto* weapon = go ? go->GetComponent<Weapon>() : nullptr;
  enemy->Initialize(weapon, weapon ? weapon->HandSetup : 0, dynamic_cast<DefenderSpawner*>(otherSideSpawner.get()));
  // With every point taken the enemy keeps a null target until UpdateWaypoints finds it stopped.
  if (WayPoint* wp = GetFreePoint(-1)) enemy->SetTarget(wp);
  if (OnEnemySpawn.HasListeners()) OnEnemySpawn.Invoke(enemy);
}

engine::Routine EnemySpawner::SpawnEnemies() {
  co_await engine::WaitUntil{[] { return UIConteroller::CurrentState() == EUIState::Game; }};
  co_await engine::WaitUntil{[] { return !Tutorial::SecondTutor; }};
  auto allDead = [this] { return Soldiers().empty(); };
  // Held by the shared pointer for the whole routine, whatever the spawner's field does.
  const std::shared_ptr<const WavesSetUp> setUp = _setUp;
  if (setUp) {
    for (const SpawnConfig& wave : setUp->wavesCount) {
      if (engine::AudioSource* horn = waveSound.get(); horn && SoundManager::IsSound()) horn->Play();
      const int n = engine::Random::Range(wave.enemiesCount.x, wave.enemiesCount.y);
      for (int i = 0; i < n; ++i) {
        co_await engine::WaitSeconds{engine::Random::Range(wave.spawnDelay.x, wave.spawnDelay.y)};
        SpawnOne(wave);
        co_await engine::WaitFrame{};
      }
      // A wave that drew zero enemies passes straight through here and still counts as beaten.
      co_await engine::WaitUntil{allDead};
      ++_wavesBeaten;
      co_await engine::WaitSeconds{engine::Random::Range(wave.wavesDelay.x, wave.wavesDelay.y)};
    }
  }
  co_await engine::WaitUntil{allDead};
  // A lost level pays nothing and is not won afterwards.
  if (UIConteroller::CurrentState() == EUIState::Lose) co_return;
  // Stored before Win is requested, so whatever reacts to the win can already read Amount().
  // Without wave data the level is won for 0.
  _amount = setUp ? setUp->moneyAmount : 0;
  Template::MoneySystem::SetPlayerMoney(int64_t{Template::MoneySystem::PlayerMoney()} + _amount);
  if (auto& request = UIConteroller::OnSwitchUI()) request(EUIState::Win);
}

}  // namespace game
