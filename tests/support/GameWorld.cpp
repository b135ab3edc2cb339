#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include "engine/assets/DataReader.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "game/scenes/Game.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/ui/UIConteroller.h"
#include "game/scenes/LevelScene.h"
#include "game/screens/UIStartState.h"

namespace mftest {

GameWorld::GameWorld(uint64_t seed) : TestWorld(seed), _oldRoot(engine::DataFolder::Root()) {
  game::Game::RegisterContent();
  game::Game::ResetProcessState();
  engine::DataFolder::SetRoot(RepositoryData());
}

GameWorld::~GameWorld() {
  // The scene's teardown may still touch the statics (a last handler, a last save).
  ShutDown();
  game::Game::ResetProcessState();
  engine::DataFolder::SetRoot(_oldRoot);
}

std::filesystem::path GameWorld::RepositoryData() { return std::filesystem::path(MF_SOURCE_DIR) / "data"; }

const std::shared_ptr<const game::GameData>& GameWorld::data() {
  if (!_data) {
    engine::DataErrors errors;
    _data = std::make_shared<const game::GameData>(game::Game::LoadData(errors));
    EXPECT_TRUE(errors.ok()) << errors.ToString();
  }
  return _data;
}

engine::Scene& GameWorld::LoadLevel(int buildIndex) {
  if (!_tutorial && !engine::Preferences::HasKey("tutorial")) engine::Preferences::SetInt("tutorial", 1);
  engine::SceneManager::SetBuildList(game::LevelScene::BuildList(data()));
  return engine().LoadSceneNow(buildIndex);
}

void GameWorld::StartFight() {
  Step();  // the controller has started: the start screen shows
  auto* start = scene().FindObjectOfType<game::UIStartState>();
  ASSERT_NE(start, nullptr) << "the level has no start screen";
  ASSERT_TRUE(start->startGame);
  Click(engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, start->startGame->transform()->position()));
  ASSERT_EQ(Template::UIConteroller::CurrentState(), Template::EUIState::Game) << "the start button did not start";
  // Every element of the overlay is in: five of them, 0.1 s apart, 0.2 s each.
  StepSeconds(1.0);
}

}  // namespace mftest
