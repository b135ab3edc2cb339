/*
 * Drives the settings menu of a loaded level with real pointer clicks and checks what it changes:
 * stored preferences, icons, running and new sounds, haptic pulses in the log, and the address
 * handed to the launcher. The fixture loads the level and finds the menu; Open() unfolds it and
 * OpenPlace() tells where to tap. Preferences are read when a level loads, so tests that need a
 * stored value write it first and then call Load() again. The cascade tests sample the menu frame
 * by frame, and the last test feeds level data to the reader without a scene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteSet.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "game/board/Cell.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/WayPoint.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/features/GameData.h"
#include "game/ui/GameIcons.h"
#include "game/ui/SoundManager.h"
#include "game/ui/settings/HapticHandler.h"
#include "game/ui/settings/SettingsFeature.h"
#include "game/ui/settings/SettingsHandler.h"
#include "game/ui/settings/UiHelper.h"
#include "game/ui/settings/VibrationManager.h"
#include "tests/support/GameWorld.h"

using game::SettingsHandler;
using game::SoundManager;
using game::VibrationManager;
namespace ui = engine::ui;

namespace {

// The whole text of the log line a pulse writes; the haptics tests count pulses by counting it.
constexpr const char* kPulse = "Haptics: light impact";

class SettingsFixture : public ::testing::Test {
 protected:
  mftest::GameWorld world;
  SettingsHandler* menu = nullptr;

  void SetUp() override { Load(); }

  // Can be called again inside a test. The new load builds a new scene, so menu is looked up
  // afresh, and pointers a test took from the old scene must not be used after it.
  void Load() {
    world.LoadLevel(1);
    world.StartFight();  // the menu sits on the in-game overlay
    menu = world.scene().FindObjectOfType<SettingsHandler>();
    ASSERT_NE(menu, nullptr);
  }

  // Looked up at each call rather than kept, so the result belongs to the current scene even after
  // a second Load().
  SoundManager* Sound() { return world.scene().FindObjectOfType<SoundManager>(); }
  VibrationManager* Vibration() { return world.scene().FindObjectOfType<VibrationManager>(); }

  static engine::Vector2 ScreenOf(engine::Component* c) {
    return ui::RectTransformUtility::WorldToScreenPoint(nullptr, c->transform()->position());
  }
  // Where a button of the menu sits once the menu is open: kStep below the gear per place.
  engine::Vector2 OpenPlace(int place) {
    // Place 0 is the gear, and in the open menu 1 is privacy, 2 haptics and 3 sound. Folded, each
    // button sits one place higher, so place 2 is then the hidden sound toggle. The step is scaled
    // because anchored units differ from screen pixels.
    engine::Vector2 gear = ScreenOf(menu->settingsRT.get());
    float scale = menu->settingsRT->lossyScale().y;
    return {gear.x, gear.y - SettingsHandler::kStep * scale * static_cast<float>(place)};
  }
  // A point in the middle of the screen that no UI covers; the test of taps outside the UI checks
  // this before it relies on it.
  engine::Vector2 Outside() {
    return {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.55f};
  }
  void TapGear() { world.Click(ScreenOf(menu->settingsRT.get())); }
  // Expects a folded menu: the gear toggles, so on an open one this would fold it and fail. The
  // half second outlasts the unfold cascade of three steps of 0.1 s, so the buttons are in place
  // and take taps afterwards.
  void Open() {
    TapGear();
    world.StepSeconds(0.5);
    ASSERT_TRUE(menu->isOpen());
  }
  static float Y(const engine::Ref<ui::RectTransform>& r) { return r->anchoredPosition().y; }
  // Each button of the menu must carry its own CanvasGroup, since the result is read from it
  // without a null check.
  static bool Tappable(const engine::Ref<ui::RectTransform>& r) {
    return r->gameObject()->GetComponent<ui::CanvasGroup>()->blocksRaycasts();
  }
  // What the pointer would hit at a screen point, top-most first.
  static std::vector<std::string> HitsAt(engine::Vector2 p) {
    std::vector<std::string> names;
    for (const ui::RaycastResult& r : ui::EventSystem::Current()->RaycastAll(p)) names.push_back(r.gameObject->name());
    return names;
  }
};

// Looks through the whole stack of hits, not just the top one, so a hidden toggle lying beneath
// another element is found as well.
bool HasHit(const std::vector<std::string>& hits, const std::string& name) {
  for (const std::string& h : hits)
    if (h == name) return true;
  return false;
}

}  // namespace

// --- stored values and icons ------------------------------------------------------------------

TEST_F(SettingsFixture, StoredValuesReadAsOnOnlyWhenExactlyOneShowTheirIconsAndAreNotRewritten) {
  const ui::Sprite& speakerOn = ui::Sprites::Get(game::GameIcons::SoundOn);
  const ui::Sprite& speakerOff = ui::Sprites::Get(game::GameIcons::SoundOff);
  // With no stored keys: sound on (the speaker with its waves), haptics off (the overlay full).
  EXPECT_TRUE(SoundManager::IsSound());
  EXPECT_FALSE(VibrationManager::IsHaptic());
  EXPECT_EQ(Sound()->_source->sprite(), speakerOn);
  EXPECT_EQ(Vibration()->off->fillAmount(), 1.0f);
  // Falling back to the defaults must not create the keys.
  EXPECT_FALSE(engine::Preferences::HasKey("sound"));
  EXPECT_FALSE(engine::Preferences::HasKey("Haptic"));

  // Only 1 is on. The other values rule out looser readings, such as any nonzero or any positive
  // number.
  const struct {
    int stored;
    bool on;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {7, false}};
  for (const auto& c : cases) {
    engine::Preferences::SetInt("sound", c.stored);
    engine::Preferences::SetInt("Haptic", c.stored);
    Load();
    EXPECT_EQ(SoundManager::IsSound(), c.on) << c.stored;
    EXPECT_EQ(VibrationManager::IsHaptic(), c.on) << c.stored;
    EXPECT_EQ(Sound()->_source->sprite(), c.on ? speakerOn : speakerOff) << c.stored;
    EXPECT_EQ(Vibration()->off->fillAmount(), c.on ? 0.0f : 1.0f) << c.stored;
    // A few frames run before the stored value is compared, so a write made in an update would
    // show as well as one made during the load.
    world.Step(5);
    EXPECT_EQ(engine::Preferences::GetInt("sound"), c.stored) << "read, never rewritten unasked";
    EXPECT_EQ(engine::Preferences::GetInt("Haptic"), c.stored);
  }
}

TEST_F(SettingsFixture, TheSoundToggleStoresZeroThenOneAndSwapsTheIcon) {
  engine::Preferences::SetInt("sound", 5);  // reads as off: the first tap switches it on
  Load();
  Open();
  const engine::Vector2 toggle = OpenPlace(3);
  world.Click(toggle);
  // Off became on, and on is stored as 1 whatever number stood there before: 5 does not turn into
  // 4, 6 or 0.
  EXPECT_EQ(engine::Preferences::GetInt("sound"), 1);
  EXPECT_EQ(Sound()->_source->sprite(), ui::Sprites::Get(game::GameIcons::SoundOn));
  world.Click(toggle);
  EXPECT_EQ(engine::Preferences::GetInt("sound"), 0);
  EXPECT_EQ(Sound()->_source->sprite(), ui::Sprites::Get(game::GameIcons::SoundOff));
  world.Click(toggle);
  EXPECT_EQ(engine::Preferences::GetInt("sound"), 1);
  EXPECT_EQ(Sound()->_source->sprite(), ui::Sprites::Get(game::GameIcons::SoundOn));
  EXPECT_TRUE(menu->isOpen()) << "a tap on a toggle is a tap on the UI";
}

// --- sound refusal ----------------------------------------------------------------------------

TEST_F(SettingsFixture, SoundOffSilencesWhatPlaysAndRefusesNewSoundsUntilSwitchedOnAgain) {
  // A looping movement sound, as the enemies' footsteps are, and a long one-shot.
  auto* steps = world.Create("Footsteps")->AddComponent<engine::AudioSource>();
  // The coin clip lasts 0.45 s, less than the half second Open() waits, so it needs the loop to be
  // still sounding when the toggle is tapped. The merge clip lasts 0.7 s and gets there on its
  // own.
  steps->SetClip("coin");
  steps->SetLoop(true);
  steps->Play();
  auto* shot = world.Create("Shot")->AddComponent<engine::AudioSource>();
  shot->SetClip("merge");
  shot->Play();
  world.Step(3);
  ASSERT_TRUE(steps->isPlaying());
  ASSERT_TRUE(shot->isPlaying());

  Open();
  const engine::Vector2 toggle = OpenPlace(3);
  world.Click(toggle);  // off
  EXPECT_FALSE(SoundManager::IsSound());
  EXPECT_FALSE(steps->isPlaying());
  EXPECT_FALSE(shot->isPlaying());
  // More than two lengths of the coin clip, so a loop that started over would be noticed.
  world.StepSeconds(1.0);
  EXPECT_FALSE(steps->isPlaying()) << "a silenced loop stays silent";

  // A buy button asks before it plays: charged, but silent.
  game::SpawnButton* buy = world.scene().FindObjectsOfType<game::SpawnButton>()[0];
  // Called directly instead of through the pointer: the purchase is accepted at once, and only its
  // sound is refused.
  buy->Click();
  EXPECT_TRUE(game::SpawnButton::IsPurchaseWaiting());
  EXPECT_FALSE(buy->_source->isPlaying());
  // Half a second for the waiting purchase before the same button is clicked a second time.
  world.Step(30);

  world.Click(toggle);  // on again
  EXPECT_TRUE(SoundManager::IsSound());
  buy->Click();
  EXPECT_TRUE(buy->_source->isPlaying()) << "new sounds play again";
  // The loop was stopped, not paused, so it is started again by hand; what counts is that the new
  // Play() is accepted.
  steps->Play();
  EXPECT_TRUE(steps->isPlaying());
}

TEST_F(SettingsFixture, SoundOffStopsAWalkingEnemysFootstepsAndTheNextWalkIsSilentUntilItIsOnAgain) {
  auto* enemies = world.scene().FindObjectOfType<game::EnemySpawner>();
  auto* defenders = world.scene().FindObjectOfType<game::DefenderSpawner>();
  std::vector<game::WayPoint*> covers = world.scene().FindObjectsOfType<game::WayPoint>();
  ASSERT_TRUE(enemies && defenders);
  // Three covers, one for each walk: with sound on, while it is off, and after it is on again.
  ASSERT_GE(covers.size(), 3u);
  enemies->StopAllRoutines();  // no waves: one enemy of the first wave, placed by hand
  engine::GameObject* point = world.Create("Point");
  point->transform()->SetPosition(enemies->transform()->position());
  // The spawner hands back a more general type, and the cast gives null if the first entry of the
  // first wave is not an Enemy. The entry is passed by pointer into the spawner's own set-up.
  auto* enemy = dynamic_cast<game::Enemy*>(
      enemies->InstantiateSoldier(point->transform(), nullptr, &enemies->_setUp->wavesCount[0].enemies[0]));
  ASSERT_NE(enemy, nullptr);
  // The enemy is made ready in this order: its UI positions, its defenders, one frame, and only
  // then a target. SetTarget() is what starts the walk and its looping sound.
  enemy->SetUI(engine::Vector3::zero(), engine::Vector3::zero());
  enemy->Initialize(nullptr, 0, defenders);
  world.Step();
  enemy->SetTarget(covers[0]);
  world.Step(10);
  ASSERT_TRUE(enemy->source->loop());
  ASSERT_TRUE(enemy->source->isPlaying()) << "on the move";

  Open();
  world.Click(OpenPlace(3));  // off
  EXPECT_FALSE(enemy->source->isPlaying()) << "the running loop is silenced at once";
  world.StepSeconds(1.0);
  EXPECT_FALSE(enemy->source->isPlaying());
  // No frame runs between this call and the check, so the refusal has to happen inside SetTarget()
  // itself.
  enemy->SetTarget(covers[1]);
  EXPECT_FALSE(enemy->source->isPlaying()) << "a new walk asks first";

  world.Click(OpenPlace(3));  // on
  enemy->SetTarget(covers[2]);
  EXPECT_TRUE(enemy->source->isPlaying());
}

TEST_F(SettingsFixture, WithSoundOffBuyingAndMergingMakeNoSound) {
  // The game's own sources, through the real input: two weapons bought, then merged.
  auto play = [&](int stored) {
    // Plays one whole round with the given stored value and returns the highest number of voices
    // heard at once. The value is written before Load() because the level reads it while loading.
    engine::Preferences::SetInt("sound", stored);
    Load();
    game::Table* table = world.scene().FindObjectOfType<game::Table>();
    game::SpawnButton* weapon = world.scene().FindObjectsOfType<game::SpawnButton>()[0];
    int most = 0;
    // Asks after each single frame, because a short sound could start and end between two wider
    // samples.
    auto watch = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        world.Step();
        most = std::max(most, engine::AudioSystem::Instance().playingCount());
      }
    };
    std::vector<engine::Vector2> full;
    for (int n = 0; n < 2; ++n) {
      world.Click(ScreenOf(weapon));
      watch(20);
    }
    // The buys choose their own cells, so the two pieces are searched for. Cell k lies in row k /
    // 3 and column k % 3: k = 5 is row 1, column 2.
    for (int k = 0; k < 9; ++k)
      if (game::Cell* cell = table->CellAt(k / 3, k % 3); cell->MovingObject()) {
        engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(cell->Point()->position());
        full.push_back({p.x, p.y});
      }
    EXPECT_EQ(full.size(), 2u);
    // The size is tested again because a failed EXPECT does not leave the lambda, and full[1]
    // would then be read past the end.
    if (full.size() == 2) world.Drag(full[0], full[1], 6);
    watch(30);
    int pieces = 0;
    for (int k = 0; k < 9; ++k) pieces += table->CellAt(k / 3, k % 3)->MovingObject() != nullptr;
    EXPECT_EQ(pieces, 1) << "the two weapons merged";
    return most;
  };
  // The counterpart to the silent rounds: without it, a game that had lost its sounds altogether
  // would pass the checks for 0.
  EXPECT_GT(play(1), 0) << "with sound on the buy and the merge are heard";
  EXPECT_EQ(play(0), 0);
  EXPECT_EQ(play(3), 0) << "a stored 3 reads as off";
}

// --- haptics ----------------------------------------------------------------------------------

TEST_F(SettingsFixture, APulseIsOneLogLineOnlyWhileHapticsAreOn) {
  world.log().Clear();
  game::HapticHandler::SmallHaptic();
  EXPECT_EQ(world.log().Count(engine::LogLevel::Info, kPulse), 0) << "off by default: nothing";

  Open();
  // Cleared again after the menu has opened, because the total number of entries is compared below
  // and lines from opening would count.
  world.log().Clear();
  world.Click(OpenPlace(2));  // haptics on: the pulse says so
  EXPECT_TRUE(VibrationManager::IsHaptic());
  EXPECT_EQ(engine::Preferences::GetInt("Haptic"), 1);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Info, kPulse), 1);
  game::HapticHandler::SmallHaptic();
  game::HapticHandler::SmallHaptic();
  // One pulse from switching on and two from the direct calls.
  EXPECT_EQ(world.log().Count(engine::LogLevel::Info, kPulse), 3);
  EXPECT_EQ(world.log().entries().size(), 3u) << "a pulse writes one line and nothing else";

  world.Click(OpenPlace(2));  // off: no pulse
  EXPECT_EQ(engine::Preferences::GetInt("Haptic"), 0);
  game::HapticHandler::SmallHaptic();
  // Still 3: neither switching off nor the call after it added a pulse.
  EXPECT_EQ(world.log().Count(engine::LogLevel::Info, kPulse), 3);
}

TEST_F(SettingsFixture, TheHapticsOverlaySweepsAwayFromItsOriginWhenOnAndBackWhenOff) {
  Open();
  ui::Image* overlay = Vibration()->off.get();
  world.Click(OpenPlace(2));  // on: origin 0, the fill goes to 0 over 0.15 s
  EXPECT_EQ(overlay->fillOrigin(), 0);
  // The click itself runs frames, so the sweep has begun but not ended, and the fill must lie
  // strictly between its ends. A jump straight to 0 would fail here.
  EXPECT_GT(overlay->fillAmount(), 0.0f);
  EXPECT_LT(overlay->fillAmount(), 1.0f);
  world.StepSeconds(VibrationManager::kSweepSeconds);
  EXPECT_EQ(overlay->fillAmount(), 0.0f);
  world.Click(OpenPlace(2));  // off: origin 1, back to full
  EXPECT_EQ(overlay->fillOrigin(), 1);
  world.StepSeconds(VibrationManager::kSweepSeconds);
  EXPECT_EQ(overlay->fillAmount(), 1.0f);
}

// --- the menu ---------------------------------------------------------------------------------

TEST_F(SettingsFixture, TheMenuStartsFoldedWithItsButtonsHiddenAndLettingTapsThrough) {
  EXPECT_FALSE(menu->isOpen());
  for (ui::Image* image : {menu->privacyImage.get(), menu->vibroImage.get(), menu->vibroImage1.get(),
                           menu->soundImage1.get()})
    EXPECT_EQ(image->alpha(), 0.0f) << image->name();
  // Folded, each button waits one place above its open position: 0, -130 and -260 here against
  // -130, -260 and -390 when open.
  EXPECT_EQ(Y(menu->privacyRT), 0.0f);
  EXPECT_EQ(Y(menu->vibroRT), -130.0f);
  EXPECT_EQ(Y(menu->soundRT), -260.0f);
  EXPECT_FALSE(HasHit(HitsAt(OpenPlace(1)), "Haptics Toggle"));
  EXPECT_FALSE(HasHit(HitsAt(OpenPlace(2)), "Sound Toggle"));
  // Sound is on by default, so a tap that got through would store 0 and both checks below would
  // fail.
  world.Click(OpenPlace(2));  // where the hidden sound toggle lies: nothing changes
  EXPECT_TRUE(SoundManager::IsSound());
  EXPECT_FALSE(engine::Preferences::HasKey("sound"));
}

TEST_F(SettingsFixture, TheCascadesDropTheButtonsOneAfterTheOtherAndFoldThemBackBottomToTop) {
  // One frame's sample: the three anchored heights, the three opacities and the gear's turn about
  // z in degrees.
  struct Frame {
    float privacy, vibro, sound, privacyAlpha, vibroAlpha, soundAlpha, gear;
  };
  auto record = [&](int frames) {
    std::vector<Frame> out;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      out.push_back({Y(menu->privacyRT), Y(menu->vibroRT), Y(menu->soundRT), menu->privacyImage->alpha(),
                     menu->vibroImage->alpha(), menu->soundImage1->alpha(),
                     menu->settingsRT->localEulerAngles().z});
    }
    return out;
  };
  // The first frame in which a value reaches its end, and the last in which it was at its start.
  auto arrives = [](const std::vector<Frame>& f, float Frame::*v, float end) {
    // The member pointer picks which column of the samples to search. The result is an index, so 5
    // means the sixth recorded frame; -1 means the value was not reached.
    for (size_t i = 0; i < f.size(); ++i)
      if (std::abs(f[i].*v - end) < 1e-3f) return static_cast<int>(i);
    return -1;
  };
  // Counts only the unbroken run at the beginning, so a value that comes back to its start later
  // does not move the result. It gives -1 when the first frame has already left.
  auto leaves = [](const std::vector<Frame>& f, float Frame::*v, float start) {
    int last = -1;
    for (size_t i = 0; i < f.size(); ++i)
      if (std::abs(f[i].*v - start) < 1e-3f) last = static_cast<int>(i);
      else break;
    return last;
  };

  // The click lands in the second frame of Click; record from the frame after the press.
  world.PointerMove(ScreenOf(menu->settingsRT.get()));
  // Pressed and released by hand instead of with Click(), whose own frames would pass unrecorded
  // and shift the indices.
  world.PointerDown(ScreenOf(menu->settingsRT.get()));
  world.Step();
  world.PointerUp(ScreenOf(menu->settingsRT.get()));
  std::vector<Frame> unfold = record(30);
  ASSERT_TRUE(menu->isOpen());

  // 0.1 s a step at 60 frames a second: six frames each, every step after the one before.
  const int privacyEnd = arrives(unfold, &Frame::privacy, -130.0f);
  // With no idle frame between the steps, privacy arrives at 5, haptics wait until 5 and arrive at
  // 11, and sound waits until 11 and arrives at 17. The checks fix each step's length at six
  // frames but let a frame or so pass between steps, up to 20 in all.
  const int vibroStart = leaves(unfold, &Frame::vibro, -130.0f);
  const int vibroEnd = arrives(unfold, &Frame::vibro, -260.0f);
  const int soundStart = leaves(unfold, &Frame::sound, -260.0f);
  const int soundEnd = arrives(unfold, &Frame::sound, -390.0f);
  EXPECT_EQ(privacyEnd, 5);
  EXPECT_GE(vibroStart, privacyEnd);
  EXPECT_EQ(vibroEnd - vibroStart, 6);
  EXPECT_GE(soundStart, vibroEnd);
  EXPECT_EQ(soundEnd - soundStart, 6);
  EXPECT_LE(soundEnd, 20);
  // Each fade runs with its move; a button is still hidden while it waits for its turn.
  EXPECT_EQ(unfold[static_cast<size_t>(privacyEnd)].privacyAlpha, 1.0f);
  // At the last frame before its move a button is still fully transparent, so its fade cannot have
  // started ahead of its turn.
  EXPECT_EQ(unfold[static_cast<size_t>(vibroStart)].vibroAlpha, 0.0f);
  EXPECT_EQ(unfold[static_cast<size_t>(soundStart)].soundAlpha, 0.0f);
  EXPECT_EQ(unfold.back().vibroAlpha, 1.0f);
  EXPECT_EQ(unfold.back().soundAlpha, 1.0f);
  // The gear turns half a turn in 0.2 s on the default ease (out-quad: three quarters at half time).
  EXPECT_NEAR(unfold[5].gear, 135.0f, 1.0f);
  // Index 11 is the twelfth frame, 12 / 60 = 0.2 s. The absolute value accepts 180 and -180, which
  // are the same turn.
  EXPECT_NEAR(std::abs(unfold[11].gear), 180.0f, 1e-2f);

  world.PointerDown(ScreenOf(menu->settingsRT.get()));
  world.Step();
  world.PointerUp(ScreenOf(menu->settingsRT.get()));
  std::vector<Frame> fold = record(30);
  ASSERT_FALSE(menu->isOpen());
  // Folding runs the other way: sound goes up first, then haptics, then privacy, each back to the
  // place it had before the menu was opened.
  const int soundUp = arrives(fold, &Frame::sound, -260.0f);
  const int vibroLeaves = leaves(fold, &Frame::vibro, -260.0f);
  const int vibroUp = arrives(fold, &Frame::vibro, -130.0f);
  const int privacyLeaves = leaves(fold, &Frame::privacy, -130.0f);
  const int privacyUp = arrives(fold, &Frame::privacy, 0.0f);
  EXPECT_EQ(soundUp, 5);
  EXPECT_GE(vibroLeaves, soundUp);
  EXPECT_EQ(vibroUp - vibroLeaves, 6);
  EXPECT_GE(privacyLeaves, vibroUp);
  EXPECT_EQ(privacyUp - privacyLeaves, 6);
  EXPECT_EQ(fold[static_cast<size_t>(soundUp)].soundAlpha, 0.0f);
  EXPECT_EQ(fold[static_cast<size_t>(vibroLeaves)].vibroAlpha, 1.0f) << "the haptics toggle waits for its turn";
  EXPECT_EQ(fold.back().privacyAlpha, 0.0f);
  EXPECT_NEAR(fold[11].gear, 0.0f, 1e-2f);
}

TEST_F(SettingsFixture, FoldingDuringTheUnfoldLeavesNoButtonVisibleOrTappable) {
  // Fold at every moment of the unfold cascade: right away, during each step, at its end.
  for (int wait = 0; wait <= 22; wait += 2) {
    // The waits go up to 22 frames, past the roughly 18 of the whole cascade, so the menu is also
    // folded once it is fully open. Each round must end folded, because the next one starts with
    // the same toggle.
    TapGear();
    world.Step(wait);
    ASSERT_TRUE(menu->isOpen());
    TapGear();
    ASSERT_FALSE(menu->isOpen());
    // Long enough for the fold and for whatever is left of the unfold, so a late step of the
    // interrupted cascade would show in the checks below.
    world.StepSeconds(0.6);
    for (ui::Image* image : {menu->privacyImage.get(), menu->vibroImage.get(), menu->vibroImage1.get(),
                             menu->soundImage1.get()})
      EXPECT_EQ(image->alpha(), 0.0f) << image->name() << " after " << wait << " frames";
    EXPECT_EQ(Y(menu->privacyRT), 0.0f) << wait;
    EXPECT_EQ(Y(menu->vibroRT), -130.0f) << wait;
    EXPECT_EQ(Y(menu->soundRT), -260.0f) << wait;
    EXPECT_FALSE(Tappable(menu->privacyRT) || Tappable(menu->vibroRT) || Tappable(menu->soundRT)) << wait;
    // Both places are tried: 2 is where the sound toggle rests when folded, 3 where it would be if
    // the unfold had won.
    EXPECT_FALSE(HasHit(HitsAt(OpenPlace(2)), "Sound Toggle")) << wait;
    EXPECT_FALSE(HasHit(HitsAt(OpenPlace(3)), "Sound Toggle")) << wait;
  }
  world.Click(OpenPlace(2));
  world.Click(OpenPlace(3));
  EXPECT_TRUE(SoundManager::IsSound()) << "no hidden toggle took a tap";
}

TEST_F(SettingsFixture, UnfoldingDuringTheFoldEndsOpenWithEveryButtonShown) {
  Open();
  TapGear();  // fold
  // This falls within the fold's 18 or so frames: sound, the first to fold, is already up, while
  // the buttons after it are not done.
  world.Step(8);
  TapGear();  // and open again in the middle of it
  world.StepSeconds(0.6);
  ASSERT_TRUE(menu->isOpen());
  for (ui::Image* image : {menu->privacyImage.get(), menu->vibroImage.get(), menu->vibroImage1.get(),
                           menu->soundImage1.get()})
    EXPECT_EQ(image->alpha(), 1.0f) << image->name();
  // Sound is last to unfold, so its open position shows that the new cascade ran to its end.
  EXPECT_EQ(Y(menu->soundRT), -390.0f);
  EXPECT_TRUE(Tappable(menu->privacyRT) && Tappable(menu->vibroRT) && Tappable(menu->soundRT));
}

TEST_F(SettingsFixture, ATapOutsideTheUIFoldsTheMenuAndATapOnTheUIDoesNot) {
  Open();
  // The money counter is UI but no button of the menu.
  world.Click(ScreenOf(world.scene().Find("Money")->transform()));
  // UiHelper asks about any UI under the pointer, not only the menu's own buttons, so this tap
  // does not count as one outside.
  EXPECT_TRUE(menu->isOpen());
  world.PointerMove(Outside());
  world.Step();
  // Makes sure the point really is free of UI; otherwise the next click would say nothing about
  // taps outside.
  EXPECT_FALSE(game::UiHelper::IsOnUi());
  world.Click(Outside());
  EXPECT_FALSE(menu->isOpen());
  world.StepSeconds(0.5);
  EXPECT_EQ(menu->soundImage1->alpha(), 0.0f);

  // The gear folds an open menu though the pointer is over the UI.
  Open();
  world.PointerMove(ScreenOf(menu->settingsRT.get()));
  world.Step();
  // The pointer being over the UI rules out the tap-outside rule, so the fold that follows must
  // come from the gear itself.
  EXPECT_TRUE(game::UiHelper::IsOnUi());
  TapGear();
  EXPECT_FALSE(menu->isOpen());
}

// --- privacy ----------------------------------------------------------------------------------

TEST_F(SettingsFixture, ThePrivacyButtonOpensTheLevelsAddressWithoutAShell) {
  std::vector<std::vector<std::string>> calls;
  engine::Application::Launcher previous =
      engine::Application::SetURLLauncher([&](const std::vector<std::string>& argv, std::string&) {
        calls.push_back(argv);
        return true;
      });
  const std::string url = world.data()->LevelOfScene(1)->parts.Get<game::SettingsDef>().privacyUrl;
  EXPECT_EQ(menu->_url, url);
  EXPECT_EQ(url.rfind("https://", 0), 0u) << url;

  world.Click(OpenPlace(1));  // folded: the hidden button under the gear takes nothing
  EXPECT_TRUE(calls.empty());
  Open();
  world.Click(OpenPlace(1));
  ASSERT_EQ(calls.size(), 1u);
  // Program and address arrive as two separate arguments, so characters such as & or ; in an
  // address have no shell to act on them.
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", url}));
  EXPECT_TRUE(menu->isOpen());

  // An address that is not plain http(s) is refused at the tap as well, with a warning.
  menu->_url = "file:///etc/passwd";
  // The menu is still open from the tap before, so this one does reach the button, and the count
  // staying at 1 is due to the refusal.
  world.Click(OpenPlace(1));
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_GE(world.log().Count(engine::LogLevel::Warning), 1);
  // The replacement refers to the local calls, which ends with this test.
  engine::Application::SetURLLauncher(std::move(previous));
}

TEST(SettingsDataTest, ALevelNamesAPlainHttpOrHttpsPrivacyAddress) {
  mftest::GameWorld world;
  // The refused cases cover a missing section, an empty address, other schemes, a space, a user
  // name with password before the host, and a number in place of text. A query such as ?lang=en is
  // allowed.
  const struct {
    const char* section;
    bool ok;
  } cases[] = {
      {R"j({"settings": {"privacyUrl": "https://example.org/privacy"}})j", true},
      {R"j({"settings": {"privacyUrl": "http://example.org/p?lang=en"}})j", true},
      {R"j({})j", false},
      {R"j({"settings": {"privacyUrl": ""}})j", false},
      {R"j({"settings": {"privacyUrl": "file:///etc/passwd"}})j", false},
      {R"j({"settings": {"privacyUrl": "javascript:alert(1)"}})j", false},
      {R"j({"settings": {"privacyUrl": "https://example.org/a b"}})j", false},
      {R"j({"settings": {"privacyUrl": "https://user:pw@example.org/"}})j", false},
      {R"j({"settings": {"privacyUrl": 12}})j", false},
  };
  for (const auto& c : cases) {
    // Errors and level are new for each case, so a fault found in one cannot colour the next.
    engine::DataErrors errors;
    engine::DataReader file = engine::DataReader::FromText(c.section, "levels/test.json", errors);
    game::LevelDef level;
    game::SettingsFeature().ReadData(file, level, game::GameData{});
    EXPECT_EQ(errors.ok(), c.ok) << c.section << "\n" << errors.ToString();
    // An accepted address must also have reached the level's settings part; a refused case is
    // judged by its error alone.
    if (c.ok) {
      EXPECT_FALSE(level.parts.Get<game::SettingsDef>().privacyUrl.empty());
    }
  }
}
