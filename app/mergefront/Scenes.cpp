#include "app/mergefront/Scenes.h"

#include <vector>

#include "app/mergefront/DemoScene.h"
#include "game/models/SoldierShowcase.h"
#include "game/scenes/LevelScene.h"
#include "game/showcase/ShowcaseScene.h"

namespace app {
namespace {

const std::vector<engine::SceneEntry>& Showcases() {
  static const std::vector<engine::SceneEntry> scenes = {
      {"demo", BuildDemoScene},
      {"showcase", &game::BuildShowcase},
      {"soldiers", &game::BuildSoldierShowcase},
  };
  return scenes;
}

}  // namespace

void RegisterBuildList(std::shared_ptr<const game::GameData> data) {
  engine::SceneManager::SetBuildList(game::LevelScene::BuildList(std::move(data)));
}

const engine::SceneEntry* FindShowcase(std::string_view name) {
  for (const auto& s : Showcases())
    if (s.name == name) return &s;
  return nullptr;
}

std::string ShowcaseNames() {
  std::string names;
  for (const auto& s : Showcases()) names += (names.empty() ? "" : ", ") + s.name;
  return names;
}

}  // namespace app
