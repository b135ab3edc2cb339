#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include "engine/assets/DataReader.h"
#include "engine/core/Scene.h"
#include "game/scenes/Game.h"
#include "game/scenes/LevelScene.h"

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
  engine::SceneManager::SetBuildList(game::LevelScene::BuildList(data()));
  return engine().LoadSceneNow(buildIndex);
}

}  // namespace mftest
