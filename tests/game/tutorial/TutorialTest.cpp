// The first level of a fresh profile, played through the real pointer: the tutorial's hints in
// order, the flags that restrict the board meanwhile, and its faults made sound.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/assets/DataReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/monetization/MoneySystem.h"
#include "game/board/Cell.h"
#include "game/board/ItemSpawner.h"
#include "game/board/MovingObject.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/TrashSell.h"
#include "game/combat/Defender.h"
#include "game/combat/DefenderSpawner.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/Hand.h"
#include "game/combat/HealthController.h"
#include "game/combat/items/Item.h"
#include "game/scenes/Game.h"
#include "game/tutorial/Tutorial.h"
#include "tests/support/GameWorld.h"

using engine::Vector2;
using engine::Vector3;
using game::Tutorial;
using Template::MoneySystem;

namespace {

class TutorialLevel : public ::testing::Test {
 protected:
  mftest::GameWorld world;
  game::Table* table = nullptr;
  Tutorial* tutorial = nullptr;
  game::DefenderSpawner* defenders = nullptr;

  // A fresh profile (the default) or a returning player, on level 1, through the start screen.
  void Load(bool fresh = true) {
    if (fresh)
      world.RunTutorial();
    else
      engine::Preferences::SetInt(Tutorial::PrefsKey, 1);
    world.LoadLevel(1);
    world.StartFight();
    table = world.scene().FindObjectOfType<game::Table>();
    tutorial = world.scene().FindObjectOfType<Tutorial>();
    defenders = world.scene().FindObjectOfType<game::DefenderSpawner>();
    ASSERT_TRUE(table && tutorial && defenders);
  }

  game::Cell* CellAt(int k) { return table->CellAt(k / 3, k % 3); }
  Vector2 Screen(Vector3 world) {
    Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  Vector2 Screen(game::Cell* cell) { return Screen(cell->Point()->position()); }
  static Vector2 ScreenOfUI(engine::Component* c) {
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, c->transform()->position());
  }
  Vector2 ScreenOfDefender(int i) {
    return Screen(defenders->Soldiers()[static_cast<size_t>(i)]->health->ShotPosition()->position());
  }
  game::SpawnButton* Button(int i) { return world.scene().FindObjectsOfType<game::SpawnButton>()[static_cast<size_t>(i)]; }
  // The cells that hold a piece, in board order.
  std::vector<int> Occupied() {
    std::vector<int> out;
    for (int k = 0; k < 9; ++k)
      if (CellAt(k)->MovingObject()) out.push_back(k);
    return out;
  }
  int FreeCell() {
    for (int k = 0; k < 9; ++k)
      if (!CellAt(k)->MovingObject()) return k;
    return -1;
  }
  void Buy(int button) {
    world.Click(ScreenOfUI(Button(button)));
    world.StepSeconds(0.5);
  }
  float Alpha(engine::ui::Image* image) { return image->color().a; }
  engine::ui::Image* HandImage() { return tutorial->hand->GetComponent<engine::ui::Image>(); }
  size_t Enemies() { return world.scene().FindObjectsOfType<game::Enemy>().size(); }
};

}  // namespace

TEST_F(TutorialLevel, AFreshProfileIsLedThroughTapThrowAndMergeByTheRealPointer) {
  Load();
  EXPECT_TRUE(Tutorial::IsTutorialScene && Tutorial::SecondTutor && Tutorial::ThirdTutor);
  EXPECT_EQ(tutorial->Showing(), "tap") << "the overlay raised the tap hint once it had slid in";
  world.StepSeconds(0.8);
  EXPECT_NEAR(Alpha(tutorial->back.get()), 0.5f, 0.01f);
  EXPECT_TRUE(tutorial->hand->gameObject()->activeInHierarchy());
  EXPECT_NEAR((Vector2(tutorial->hand->position().x, tutorial->hand->position().y) - ScreenOfUI(Button(0))).magnitude(),
              0.0f, 1.0f)
      << "the hand points at the first buy button";

  // Tap: the Lucky button draws at random, but the tutorial's first piece is the weapon.
  const int start = MoneySystem::PlayerMoney();
  Buy(2);
  EXPECT_EQ(MoneySystem::PlayerMoney(), start - Button(2)->price);
  ASSERT_EQ(Occupied().size(), 1u);
  const int first = Occupied()[0];
  EXPECT_EQ(CellAt(first)->MovingObject()->Throwable()->ItemType, game::ItemType::Weapon);
  EXPECT_EQ(tutorial->Showing(), "throw");
  EXPECT_TRUE(Tutorial::ThrowGun);

  // Throw step: buying, selling and moving the piece are all refused; no enemy comes.
  const int afterBuy = MoneySystem::PlayerMoney();
  Buy(0);
  world.Drag(Screen(CellAt(first)), ScreenOfUI(world.scene().FindObjectOfType<game::TrashSell>()), 6);
  world.StepSeconds(0.5);
  world.Drag(Screen(CellAt(first)), Screen(CellAt(FreeCell())), 6);
  world.StepSeconds(0.5);
  EXPECT_EQ(MoneySystem::PlayerMoney(), afterBuy) << "nothing bought, nothing sold";
  EXPECT_EQ(Occupied(), std::vector<int>{first});
  EXPECT_EQ(tutorial->Showing(), "throw");
  world.StepSeconds(6.0);
  EXPECT_EQ(Enemies(), 0u) << "the waves wait for the first throw";

  world.Drag(Screen(CellAt(first)), ScreenOfDefender(0), 6);
  world.StepSeconds(0.5);
  EXPECT_FALSE(Tutorial::ThrowGun || Tutorial::SecondTutor);
  EXPECT_EQ(tutorial->Showing(), "");
  EXPECT_TRUE(Occupied().empty());

  // Two more weapons: the second of them finds the first on the board and brings the merge hint.
  Buy(0);
  EXPECT_EQ(tutorial->Showing(), "");
  Buy(0);
  ASSERT_EQ(Occupied().size(), 2u);
  EXPECT_EQ(tutorial->Showing(), "merge");
  EXPECT_TRUE(Tutorial::Merge);
  const int a = Occupied()[0], b = Occupied()[1];

  // Merge step: a throw is refused, a drop on a free cell goes back.
  world.Drag(Screen(CellAt(a)), ScreenOfDefender(1), 6);
  world.StepSeconds(0.5);
  world.Drag(Screen(CellAt(a)), Screen(CellAt(FreeCell())), 6);
  world.StepSeconds(0.5);
  EXPECT_EQ(Occupied(), (std::vector<int>{a, b}));
  EXPECT_EQ(engine::Preferences::GetInt(Tutorial::PrefsKey, 0), 0);

  world.Drag(Screen(CellAt(a)), Screen(CellAt(b)), 6);
  EXPECT_FALSE(Tutorial::Merge) << "cleared as the merge starts";
  world.StepSeconds(0.6);
  EXPECT_EQ(Occupied(), std::vector<int>{b});
  EXPECT_EQ(CellAt(b)->MovingObject()->Data().value, 1);
  EXPECT_FALSE(Tutorial::IsTutorialScene || Tutorial::ThirdTutor);
  EXPECT_EQ(engine::Preferences::GetInt(Tutorial::PrefsKey, 0), 1);
  EXPECT_EQ(tutorial->Showing(), "");
  world.StepSeconds(0.5);
  EXPECT_EQ(Alpha(HandImage()), 0.0f);
  EXPECT_EQ(Alpha(tutorial->back.get()), 0.0f);

  const auto& steps = tutorial->Steps();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].hint, "tap");
  EXPECT_EQ(steps[1].hint, "throw");
  EXPECT_EQ(steps[2].hint, "merge");
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_GE(steps[i].endedAt, steps[i].startedAt) << i;
    if (i) {
      EXPECT_GE(steps[i].startedAt, steps[i - 1].endedAt) << i;
    }
  }

  // The board is free now: a piece moves to a free cell.
  const int to = FreeCell();
  world.Drag(Screen(CellAt(b)), Screen(CellAt(to)), 6);
  world.StepSeconds(0.5);
  EXPECT_EQ(Occupied(), std::vector<int>{to});
}

TEST_F(TutorialLevel, AReturningPlayerSeesNoHintAndTheBoardIsFree) {
  Load(false);
  EXPECT_FALSE(Tutorial::IsTutorialScene || Tutorial::SecondTutor || Tutorial::ThirdTutor);
  EXPECT_FALSE(Tutorial::ShowTutorial1.HasListeners() || Tutorial::ShowTutorial2.HasListeners() ||
               Tutorial::ShowTutorial3.HasListeners() || Tutorial::HideTutorial.HasListeners());
  EXPECT_TRUE(tutorial->Steps().empty());
  EXPECT_FALSE(tutorial->hand->gameObject()->activeSelf());
  Buy(0);
  ASSERT_EQ(Occupied().size(), 1u);
  EXPECT_FALSE(Tutorial::ThrowGun);
  const int from = Occupied()[0], to = FreeCell();
  world.Drag(Screen(CellAt(from)), Screen(CellAt(to)), 6);
  world.StepSeconds(0.5);
  EXPECT_EQ(Occupied(), std::vector<int>{to});
}

TEST_F(TutorialLevel, ALevelRestartedDuringTheMergeHintIsPlayedThroughAgain) {
  Load();
  Buy(0);
  world.Drag(Screen(CellAt(Occupied()[0])), ScreenOfDefender(0), 6);
  world.StepSeconds(0.5);
  Buy(0);
  Buy(0);
  ASSERT_TRUE(Tutorial::Merge);
  // A restart (the lose screen's, or a new start of the program's level) while the hint is up.
  Tutorial::ThrowGun = true;  // as a scene left during its throw hint would leave it
  world.LoadLevel(1);
  EXPECT_FALSE(Tutorial::Merge || Tutorial::ThrowGun);
  world.StartFight();
  tutorial = world.scene().FindObjectOfType<Tutorial>();
  table = world.scene().FindObjectOfType<game::Table>();
  defenders = world.scene().FindObjectOfType<game::DefenderSpawner>();
  EXPECT_EQ(tutorial->Showing(), "tap");
  Buy(0);
  ASSERT_EQ(Occupied().size(), 1u) << "the buy button takes the tap again";
  world.Drag(Screen(CellAt(Occupied()[0])), ScreenOfDefender(0), 6);
  world.StepSeconds(0.5);
  EXPECT_FALSE(Tutorial::SecondTutor) << "the throw is taken: the waves may come";
}

TEST_F(TutorialLevel, ANewHintStopsTheRunningOneAndHidingStopsThemAll) {
  Load();
  // A second raise of the tap hint: one hand, and hiding it leaves nothing moving.
  Tutorial::ShowTutorial1.Invoke();
  world.StepSeconds(1.3);
  Tutorial::HideTutorial.Invoke();
  world.StepSeconds(0.3);
  const Vector3 scale = tutorial->hand->localScale();
  const engine::Quaternion turn = tutorial->hand->rotation();
  world.StepSeconds(2.0);
  EXPECT_EQ(tutorial->hand->localScale(), scale) << "a tap loop outlived the hide";
  EXPECT_EQ(tutorial->hand->rotation(), turn);
  EXPECT_EQ(Alpha(HandImage()), 0.0f);

  // A throw hint, then a merge hint at once: only the merge hint's drag runs, between its cells.
  Tutorial::ShowTutorial2.Invoke(CellAt(0)->Point()->position());
  world.StepSeconds(0.1);
  Tutorial::ShowTutorial3.Invoke(CellAt(6)->Point()->position(), CellAt(8)->Point()->position());
  const Vector2 from = Screen(CellAt(6)), to = Screen(CellAt(8));
  float nearestToDefender = 1e9f;
  for (int i = 0; i < 150; ++i) {
    world.Step();
    const Vector2 at(tutorial->hand->position().x, tutorial->hand->position().y);
    nearestToDefender = std::min(nearestToDefender, (at - ScreenOfDefender(0)).magnitude());
    const float off = std::abs((at - from).x * (to - from).y - (at - from).y * (to - from).x) / (to - from).magnitude();
    ASSERT_LT(off, 1.0f) << "the hand left the merge hint's line at frame " << i;
  }
  EXPECT_GT(nearestToDefender, 50.0f) << "the throw hint's drag still ran";
  Tutorial::HideTutorial.Invoke();
  world.StepSeconds(0.6);  // a move under way is left to finish
  const Vector3 rest = tutorial->hand->position();
  world.StepSeconds(2.0);
  EXPECT_EQ(tutorial->hand->position(), rest) << "the merge hint's drag outlived the hide";
  EXPECT_EQ(Alpha(HandImage()), 0.0f);

  // Hidden and at once raised again (a buy tap, then the bought piece's hint): the new hint is
  // not blanked by the hide's delayed clean-up.
  Tutorial::HideTutorial.Invoke();
  Tutorial::ShowTutorial1.Invoke();
  world.StepSeconds(1.0);
  EXPECT_NEAR(Alpha(tutorial->back.get()), 0.5f, 0.01f);
  EXPECT_NEAR(Alpha(tutorial->hand1->GetComponent<engine::ui::Image>()), 1.0f, 0.01f);
}

namespace {

// A copy of the repository's data to break.
class TutorialData : public ::testing::Test {
 protected:
  mftest::GameWorld world;
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("mergefront-tutorial-data-" + std::to_string(::getpid()));
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::copy(mftest::GameWorld::RepositoryData(), dir, std::filesystem::copy_options::recursive);
    engine::DataFolder::SetRoot(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Patch(const std::string& file, const std::string& from, const std::string& to) {
    std::ifstream in(dir / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    std::ofstream(dir / file) << s;
  }
  std::string Faults() {
    engine::DataErrors errors;
    game::Game::LoadData(errors);
    return errors.ToString();
  }
};

}  // namespace

TEST_F(TutorialData, ALevelThatCouldNotPlayTheTutorialIsRefusedAtLoad) {
  const struct {
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      // The throw hint points at the first defender; only a thrown weapon ends the throw step.
      {R"("places": [)", R"("places": [], "unused": [)", "combat.defenders.places: expected at least one defender place"},
      {R"("pieces": ["weapon", "armor")", R"("pieces": ["armor", "weapon")", "spawner.pieces[0]: template 0 must be a weapon piece"},
  };
  for (const auto& c : cases) {
    SetUp();
    Patch("levels/level1.json", c.from, c.to);
    EXPECT_NE(Faults().find(c.expected), std::string::npos) << c.from << "\n" << Faults();
  }
}

TEST_F(TutorialLevel, TheFirstTwoWavesAreBeatenWithTheTutorialsOnePistolAndTheMergeIsAffordable) {
  Load();
  // The tutorial's purchases from the level's starting money: the first piece and two equal ones.
  EXPECT_GE(MoneySystem::PlayerMoney(), Button(0)->price * 3);
  Buy(0);
  world.Drag(Screen(CellAt(Occupied()[0])), ScreenOfDefender(0), 6);
  world.StepSeconds(0.5);
  ASSERT_FALSE(Tutorial::SecondTutor);
  auto* enemies = world.scene().FindObjectOfType<game::EnemySpawner>();
  ASSERT_NE(enemies, nullptr);
  engine::Ref<game::Soldier> armed(defenders->Soldiers()[0].get());
  ASSERT_TRUE(armed->Hand()->InHandItem()) << "the throw was caught";
  // No more input: the one armed defender beats the first two waves alone, with nobody lost.
  const size_t defendersAtStart = defenders->Soldiers().size();
  const double thrownAt = engine::Time::timeAsDouble();
  while (enemies->WavesBeaten() < 2 && engine::Time::timeAsDouble() - thrownAt < 120.0) world.StepSeconds(0.5);
  EXPECT_EQ(enemies->WavesBeaten(), 2);
  ASSERT_TRUE(armed);
  EXPECT_TRUE(armed->IsAlive()) << "the pistol's defender fell";
  EXPECT_EQ(defenders->Soldiers().size(), defendersAtStart) << "a defender fell in the first two waves";
}
