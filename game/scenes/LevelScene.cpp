/*
 * Makes the scenes that the engine loads by build index. BuildList wraps each scene in a function
 * that runs at its load; for a level it asks RefusalOf first and then lets every feature build its
 * part through BuildLevel. Both kinds of scene get their system object from CreateSystem, the
 * first scene directly and a level through the stage feature.
 */
#include "game/scenes/LevelScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "framework/di/MonoDI.h"
#include "framework/levels/FirstScene.h"
#include "framework/levels/LevelFlow.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "framework/runtime/WaitSystem.h"

namespace game {

engine::GameObject* LevelScene::CreateSystem(engine::Scene& scene) {
  engine::GameObject* system = scene.CreateGameObject("System");
  system->AddComponent<Template::MonoDI>();
  system->AddComponent<Template::WaitSystem>();
  system->AddComponent<Template::MoneySystem>();
  Template::AddLevelFlowServices(system);
  return system;
}

void LevelScene::BuildFirst(engine::Scene& scene) {
  CreateSystem(scene)->AddComponent<Template::FirstScene>();
  engine::GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
}

void LevelScene::BuildLevel(engine::Scene& scene, const LevelDef& level, const GameData& data,
                            Game::FeatureList features) {
  // One LevelBuild passes through all features, so what an early one stores in it, such as the
  // system object and the game screen, is there for the later ones.
  LevelBuild build{scene, data};
  for (const Feature* f : features) f->Build(build, level);
}

std::optional<std::string> LevelScene::RefusalOf(const GameData& data, int buildIndex) {
  // The name is only for the message; an index outside the list shows as "?" instead of reading
  // past the end.
  const std::string name = buildIndex >= 0 && static_cast<size_t>(buildIndex) < data.scenes.size()
                               ? "'" + data.scenes[static_cast<size_t>(buildIndex)].name + "'"
                               : "?";
  const std::string where = "level scene " + name + " (build index " + std::to_string(buildIndex) + ")";
  if (!data.LevelOfScene(buildIndex)) return where + " has no level data";
  const auto* money = data.parts.Find<Template::StartLevelCurrency>();
  // Covers both a missing money part and a table without an entry for this index.
  if (!money || !money->ForBuildIndex(buildIndex))
    return where + " has no starting money: the asset " + std::string(Template::StartLevelCurrency::AssetName) +
           " holds no entry for build index " + std::to_string(buildIndex);
  return std::nullopt;
}

std::vector<engine::SceneEntry> LevelScene::BuildList(std::shared_ptr<const GameData> data) {
  std::vector<engine::SceneEntry> list;
  for (size_t i = 0; i < data->scenes.size(); ++i) {
    const SceneDef& def = data->scenes[i];
    if (def.builder == "first") {
      list.push_back({def.name, [](engine::Scene& s) { BuildFirst(s); }});
    } else {
      // The captured shared pointer keeps the data alive for as long as the list holds this
      // function, since the build runs long after BuildList has returned.
      list.push_back({def.name, [data, i](engine::Scene& s) {
                        const int index = static_cast<int>(i);
                        // This check must come before BuildLevel, which dereferences the level
                        // pointer; RefusalOf has a reason to give whenever that pointer is null.
                        if (auto why = RefusalOf(*data, index)) {
                          engine::Log::Error("The " + *why + "; the level is not built");
                          return;
                        }
                        BuildLevel(s, *data->LevelOfScene(index), *data);
                      }});
    }
  }
  return list;
}

}  // namespace game
