/*
 * Shows that the game is assembled from a list of features, by running the list with one more
 * entry that reads its own data and builds its own object. The data is loaded first, feature by
 * feature in list order, and the level is then built from it with the same list. Faults found
 * while reading are collected in DataErrors, not thrown. The last test covers the process-wide
 * state that outlives a level and checks that a single reset clears it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/ui/RectTransform.h"
#include "framework/levels/SceneProgression.h"
#include "framework/monetization/AdsSystem.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "framework/pools/Pool.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/Tutorial.h"
#include "game/scenes/Game.h"
#include "game/scenes/LevelScene.h"
#include "game/screens/UIFinishState.h"
#include "tests/support/GameWorld.h"

using game::Game;
using Template::EUIState;
using Template::MoneySystem;
using Template::UIConteroller;

namespace {

// A pool item with nothing to do on entry or exit. Being a type of this test, it has a pool of its
// own that no other code fills.
struct Parked : Template::IPoolObject {
  void OnEnterPool() override {}
  void OnExitPool() override {}
};

// A feature that is not part of the game, plugged in the way a new one is: its own section of
// the level file, its own part of the data, its own object in the level.
struct Flags {
  std::vector<std::string> names;
  size_t scenesSeen = 0;
};
struct Banner {
  std::string text;
};

class BannerFeature : public game::Feature {
 public:
  std::string_view Name() const override { return "banner"; }
  void ReadGameData(game::GameData& data, engine::DataErrors&) const override {
    // Stores the number of scenes known at this moment, so the test can tell whether the scenes
    // were read before the features got their turn.
    data.parts.Add<Flags>().scenesSeen = data.scenes.size();
  }
  void ReadData(const engine::DataReader& file, game::LevelDef& level, const game::GameData& data) const override {
    // A level file without a banner section is valid and gives "none".
    level.parts.Add<Banner>().text = file["banner"]["text"].StringOr("none");
    // The size is optional and its value is dropped. The call is made for its range check, which
    // reports anything outside 1 to 10 as a fault.
    if (file["banner"].Has("size")) file["banner"]["size"].Int(1, 10);
    // The parts of the features before this one are read already.
    EXPECT_NE(data.parts.Find<Template::StartLevelCurrency>(), nullptr);
  }
  void Build(game::LevelBuild& build, const game::LevelDef& level) const override {
    // A failure here leaves only this Build; the test itself goes on and then fails to find the
    // banner object.
    ASSERT_NE(build.gameScreen, nullptr);  // the stage came first
    engine::GameObject* go = build.scene.CreateGameObject("Banner");
    // The text travels as the object's tag, so the test can read it back from the scene.
    go->SetTag(level.parts.Get<Banner>().text);
  }
};

// The banner goes last, after the features whose results it checks. The list keeps a pointer to
// it, so the banner must outlive the list.
std::vector<const game::Feature*> WithBanner(const BannerFeature& banner) {
  std::vector<const game::Feature*> list(Game::Features().begin(), Game::Features().end());
  list.push_back(&banner);
  return list;
}

}  // namespace

TEST(FeaturesTest, TheGameIsItsListOfFeaturesInOrder) {
  std::vector<std::string> names;
  for (const game::Feature* f : Game::Features()) names.emplace_back(f->Name());
  // The whole list is compared, so a feature that is added, removed or moved fails here. The order
  // carries meaning: stage comes first because later features build on the screen it creates.
  EXPECT_EQ(names, (std::vector<std::string>{"stage", "items", "board", "supply", "combat", "settings", "screens",
                                              "tutorial"}));
}

TEST(FeaturesTest, ANewFeatureReadsItsOwnSectionAndBuildsIntoTheLevelBesideTheOthers) {
  mftest::GameWorld world;
  BannerFeature banner;
  std::vector<const game::Feature*> list = WithBanner(banner);

  engine::DataErrors errors;
  game::GameData data = Game::LoadData(errors, list);
  ASSERT_TRUE(errors.ok()) << errors.ToString();
  EXPECT_EQ(data.parts.Get<Flags>().scenesSeen, data.scenes.size());  // after scenes.json
  const game::LevelDef* level = data.LevelOfScene(1);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->parts.Get<Banner>().text, "none");

  // The callback captures the level, the data and the list by reference, so all three must live
  // for as long as the scene can be loaded. The first entry is an empty scene that puts level1 at
  // index 1.
  engine::SceneManager::SetBuildList(
      {{"first", [](engine::Scene&) {}},
       {"level1", [&](engine::Scene& s) { game::LevelScene::BuildLevel(s, *level, data, list); }}});
  engine::Scene& scene = world.engine().LoadSceneNow(1);
  world.Step(3);
  engine::GameObject* built = scene.Find("Banner");
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->tag(), "none");
  // The rest of the level stands as without it.
  EXPECT_NE(scene.FindObjectOfType<game::Table>(), nullptr);
  // The buy buttons wait on the hidden overlay: the level opens on its start screen.
  EXPECT_EQ(scene.FindObjectsOfType<game::SpawnButton>(true).size(), 3u);
  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Start);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}

TEST(FeaturesTest, AFaultInANewFeaturesSectionIsListedWithFileAndPlace) {
  mftest::GameWorld world;
  std::filesystem::path dir = world.profile() / "data";
  // The fault is planted in a copy inside the test's own profile folder, leaving the repository's
  // data untouched.
  std::filesystem::copy(mftest::GameWorld::RepositoryData(), dir, std::filesystem::copy_options::recursive);
  std::string text;
  ASSERT_TRUE(engine::ReadWholeFile(dir / "levels/level1.json", text));
  // Inserted right after the file's opening brace. The trailing comma joins it to the members that
  // follow, so the text stays valid JSON and the size of 40 is its only fault.
  text.insert(text.find('{') + 1, "\n  \"banner\": { \"text\": \"hello\", \"size\": 40 },");
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // LoadData reads it.
  std::ofstream(dir / "levels/level1.json") << text;
  engine::DataFolder::SetRoot(dir);

  BannerFeature banner;
  engine::DataErrors errors;
  game::GameData data = Game::LoadData(errors, WithBanner(banner));
  EXPECT_NE(errors.ToString().find("level1.json: banner.size: expected a whole number from 1 to 10, found 40"),
            std::string::npos)
      << errors.ToString();
  // One wrong value must give one fault, with no others following from it.
  EXPECT_EQ(errors.errors().size(), 1u) << errors.ToString();
  // The text beside the refused size is still read.
  EXPECT_EQ(data.LevelOfScene(1)->parts.Get<Banner>().text, "hello");
}

TEST(FeaturesTest, OneCallPutsEveryStaticOfTheGameAndTheFrameworkBack) {
  mftest::GameWorld world;
  world.LoadLevel(1);
  world.StartFight();
  // A level leaves its marks on the process.
  ASSERT_EQ(UIConteroller::CurrentState(), EUIState::Game);
  ASSERT_NE(Template::AdsSystem::Provider(), nullptr);
  // A fixed clock gives a recognisable value: after the reset Now may return anything but exactly
  // 5.0.
  Template::SceneProgression::SetClock([] { return 5.0; });
  game::UIFinishState::RewardSource() = [] { return 7; };
  ASSERT_TRUE(UIConteroller::OnSwitchUI());
  // The listeners do nothing; they exist only so that HasListeners has something to lose.
  MoneySystem::OnCurrencyChanged.Add([](int, int) {});
  game::SpawnButton::Index = 2;
  // The click leaves a purchase pending, which is static state and not part of the scene.
  world.scene().FindObjectsOfType<game::SpawnButton>()[0]->Click();
  ASSERT_TRUE(game::SpawnButton::IsPurchaseWaiting());
  game::Table::busy = true;
  game::Tutorial::IsTutorialScene = game::Tutorial::SecondTutor = game::Tutorial::ThirdTutor = true;
  game::Tutorial::ThrowGun = game::Tutorial::Merge = true;
  game::Tutorial::ShowTutorial1.Add([] {});
  game::Tutorial::ShowTutorial2.Add([](engine::Vector3) {});
  game::Tutorial::ShowTutorial3.Add([](engine::Vector3, engine::Vector3) {});
  game::Tutorial::HideTutorial.Add([] {});
  Template::Pool<Parked>::SetInPool(std::make_shared<Parked>());
  ASSERT_EQ(Template::Pool<Parked>::Count(), 1u);

  // The level is still loaded at this point, so the reset works on the static state without the
  // scene being torn down first.
  Game::ResetProcessState();

  EXPECT_EQ(UIConteroller::CurrentState(), EUIState::Start);
  EXPECT_FALSE(UIConteroller::OnSwitchUI());
  EXPECT_EQ(MoneySystem::PlayerMoney(), 0);
  EXPECT_FALSE(MoneySystem::OnCurrencyChanged.HasListeners());
  EXPECT_EQ(game::SpawnButton::Index, 0);
  EXPECT_FALSE(game::SpawnButton::IsPurchaseWaiting());
  EXPECT_FALSE(game::Table::busy);
  EXPECT_FALSE(game::Tutorial::IsTutorialScene || game::Tutorial::SecondTutor || game::Tutorial::ThirdTutor ||
               game::Tutorial::ThrowGun || game::Tutorial::Merge);
  EXPECT_FALSE(game::Tutorial::ShowTutorial1.HasListeners() || game::Tutorial::ShowTutorial2.HasListeners() ||
               game::Tutorial::ShowTutorial3.HasListeners() || game::Tutorial::HideTutorial.HasListeners());
  EXPECT_EQ(Template::Pool<Parked>::Count(), 0u);
  EXPECT_EQ(Template::AdsSystem::Provider(), nullptr);
  EXPECT_NE(Template::SceneProgression::Now(), 5.0);
  EXPECT_FALSE(game::UIFinishState::RewardSource());
}
