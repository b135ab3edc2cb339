// The fight's and the screens' sounds come from the events of a real level played through the
// pointer and the wave routine: each plays its own clip when the event happens, and none starts
// while sound is off (the event still happens).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "framework/ui/UIConteroller.h"
#include "game/combat/Defender.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/items/Launchable.h"
#include "game/combat/items/Weapon.h"
#include "game/screens/UIFinishState.h"
#include "game/screens/UILoseState.h"
#include "game/ui/SoundManager.h"
#include "tests/game/board/LevelFixture.h"

using namespace game;
using engine::Vector3;
using Template::EUIState;
using Template::UIConteroller;

namespace {

// Counts the frames in which a source went from silent to playing.
struct Listener {
  // Frame and ExpectHeard both test this reference before using it. An empty one counts as silent
  // while watching and fails the test at the end.
  engine::Ref<engine::AudioSource> source;
  bool was = false;
  // Counts changes from silent to playing, not frames: silent, playing, playing, silent, playing
  // gives 2. A clip restarted between two calls while it still plays adds nothing.
  int starts = 0;
  void Frame() {
    const bool now = source && source->isPlaying();
    if (now && !was) ++starts;
    was = now;
  }
};

// The parameter is the sound setting: true runs a case with sound on, false with sound off.
class EventSounds : public boardtest::LevelFixture, public ::testing::WithParamInterface<bool> {
 protected:
  EnemySpawner* enemies = nullptr;
  DefenderSpawner* defenders = nullptr;

  void SetUp() override {
    LevelFixture::SetUp();
    enemies = world.scene().FindObjectOfType<EnemySpawner>();
    defenders = world.scene().FindObjectOfType<DefenderSpawner>();
    ASSERT_NE(enemies, nullptr);
    ASSERT_NE(defenders, nullptr);
    // Written after the level is set up and before a case attaches its listeners, so all they
    // count falls under this setting.
    engine::Preferences::SetInt(SoundManager::SoundID, GetParam() ? 1 : 0);
  }
  // The index is not checked, so i must be below the number of soldiers still listed. The result
  // is null if that soldier is not a Defender.
  Defender* D(int i) { return dynamic_cast<Defender*>(defenders->Soldiers()[static_cast<size_t>(i)].get()); }
  engine::Vector2 ScreenOf(Soldier* s) {
    Vector3 p = engine::Camera::main()->WorldToScreenPoint(s->health->ShotPosition()->position());
    return {p.x, p.y};
  }
  // Steps frame by frame until `done` (at most `seconds`), listening.
  void Watch(std::initializer_list<Listener*> ears, double seconds, const std::function<bool()>& done) {
    // Time is counted in frames at 60 a second, so 1.0 allows 60 steps. The condition is tested
    // before a step, so the frame that fulfils it has already been listened to.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0) && !done(); ++frame) {
      world.Step();
      for (Listener* l : ears) l->Frame();
    }
  }
  // The source carries `clip` and started it once, or never with sound off.
  void ExpectHeard(const Listener& l, const char* clip) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. The clip is checked
    // with sound off too; only the expected number of starts changes.
    ASSERT_TRUE(l.source) << clip;
    ASSERT_NE(l.source->clip(), nullptr) << clip;
    EXPECT_EQ(l.source->clip()->name(), clip);
    EXPECT_EQ(l.starts, GetParam() ? 1 : 0) << clip;
  }
};

}  // namespace

TEST_P(EventSounds, AThrowWhooshesAsItLeavesTheBoardAndTheCatchSlapsAsItLands) {
  enemies->StopAllRoutines();
  Defender* d = D(0);
  Put(boardtest::Weapon, 4);
  // Taken while the piece is still on its cell, so the hand can later be checked for this very
  // item.
  Item* pistol = CellAt(4)->MovingObject()->Throwable();
  Listener throwing{world.scene().FindObjectOfType<ItemThrower>()->source};
  Listener catching{d->Hand()->catchSound};
  world.Drag(Screen(CellAt(4)), ScreenOf(d), 6);
  // The drag steps the world without the listeners, so each is polled once right after it to
  // notice a sound that began meanwhile.
  throwing.Frame();
  catching.Frame();
  EXPECT_EQ(catching.starts, 0) << "not before the item arrives";
  Watch({&throwing, &catching}, 1.0, [&] { return d->Hand()->InHandItem() == pistol; });
  world.Step();
  catching.Frame();
  EXPECT_EQ(d->Hand()->InHandItem(), pistol) << "thrown and caught";
  ExpectHeard(throwing, "throw");
  ExpectHeard(catching, "catch");
}

TEST_P(EventSounds, TheRocketExplodesWithABang) {
  enemies->StopAllRoutines();
  Defender* d = D(2);
  Put(boardtest::Weapon, 4, 4);  // the fifth weapon: the launcher
  auto* rpg = dynamic_cast<RPG*>(CellAt(4)->MovingObject()->Throwable());
  ASSERT_NE(rpg, nullptr);
  // Kept as a Ref because the case ends when the rocket is destroyed, and IsDestroyed has to be
  // asked after that.
  engine::Ref<Launchable> rocket = rpg->launchabe;
  Listener fired{rpg->source};
  Listener bang{rocket->sound};
  world.Drag(Screen(CellAt(4)), ScreenOf(d), 6);
  // An unarmed enemy in the defender's sight.
  engine::GameObject* point = world.Create("Point");
  point->transform()->SetPosition(d->transform()->position() + Vector3{0.0f, 0.0f, 10.0f});
  const SpawnConfig& wave = enemies->_setUp->wavesCount[0];
  auto* e = dynamic_cast<Enemy*>(enemies->InstantiateSoldier(point->transform(), nullptr, &wave.enemies[0]));
  ASSERT_NE(e, nullptr);
  e->SetUI(Vector3::zero(), Vector3::zero());
  e->Initialize(nullptr, 0, defenders);
  // The blast may remove the enemy, so it is held by a Ref: a missing enemy and one that lost
  // health both count as hit below.
  engine::Ref<Enemy> target(e);
  Watch({&fired, &bang}, 10.0, [&] { return rocket.IsDestroyed(); });
  world.Step();
  bang.Frame();
  EXPECT_TRUE(rocket.IsDestroyed()) << "fired and exploded";
  EXPECT_TRUE(!target || target->health->currentHP() < target->health->maxHP());
  ExpectHeard(fired, "rocket");
  ExpectHeard(bang, "explosion");
}

TEST_P(EventSounds, EachWaveStartsWithTheHorn) {
  // The first wave began at the start tap; its enemies fall as they come, so the second begins.
  int secondWave = 0;
  // The handler kills each enemy as it spawns, so the waves pass without armed defenders. It
  // counts just those that arrive while exactly one wave is beaten, which belong to the second.
  EnemySpawner::OnEnemySpawn.Add([&](Enemy* e) {
    if (enemies->WavesBeaten() == 1) ++secondWave;
    e->health->UpdateHealth(10000);
  });
  Listener horn{enemies->waveSound};
  Watch({&horn}, 15.0, [&] { return secondWave > 0; });
  EXPECT_EQ(secondWave, 1) << "the second wave came";
  ExpectHeard(horn, "wave_start");
}

TEST_P(EventSounds, TheWinScreenShowsWithItsTune) {
  auto* screen = world.scene().FindObjectOfType<UIFinishState>(true);
  ASSERT_NE(screen, nullptr);
  Listener tune{screen->sound};
  EnemySpawner::OnEnemySpawn.Add([](Enemy* e) { e->health->UpdateHealth(10000); });
  // Up to 5400 frames for all the waves to come and fall. The extra step after it lets a tune that
  // starts one frame after the state change be heard.
  Watch({&tune}, 90.0, [&] { return UIConteroller::CurrentState() == EUIState::Win; });
  world.Step();
  tune.Frame();
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Win);
  ExpectHeard(tune, "win");
}

TEST_P(EventSounds, TheLoseScreenShowsWithItsTune) {
  auto* screen = world.scene().FindObjectOfType<UILoseState>(true);
  ASSERT_NE(screen, nullptr);
  Listener tune{screen->sound};
  enemies->StopAllRoutines();
  // Counts down so that a list that shrinks with each death does not shift the soldiers still to
  // be visited. The index is signed because the loop ends at -1.
  for (int i = static_cast<int>(defenders->Soldiers().size()) - 1; i >= 0; --i) D(i)->health->UpdateHealth(10000);
  // The condition never holds, so all 60 frames are watched and a second start of the tune would
  // be counted.
  Watch({&tune}, 1.0, [] { return false; });
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Lose);
  ExpectHeard(tune, "lose");
}

// The suffix shows the setting in the test name, as in
// Sound/EventSounds.TheRocketExplodesWithABang/Off.
INSTANTIATE_TEST_SUITE_P(Sound, EventSounds, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });
