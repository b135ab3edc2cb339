#include "game/scenes/LevelScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

// Goes on from the first scene to the level, one frame after it started.
class LoadLevel : public engine::Behaviour {
 public:
  int level = 1;

 protected:
  void Start() override { engine::SceneManager::LoadScene(level); }
};

}  // namespace

void LevelScene::BuildFirst(engine::Scene& scene, int levelToLoad) {
  engine::GameObject* go = scene.CreateGameObject("First Scene");
  go->AddComponent<LoadLevel>()->level = levelToLoad;
  engine::GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
}

void LevelScene::BuildLevel(engine::Scene& scene, const LevelDef& level, const GameData& data,
                            Game::FeatureList features) {
  LevelBuild build{scene, data};
  for (const Feature* f : features) f->Build(build, level);
}

std::vector<engine::SceneEntry> LevelScene::BuildList(std::shared_ptr<const GameData> data) {
  std::vector<engine::SceneEntry> list;
  for (size_t i = 0; i < data->scenes.size(); ++i) {
    const SceneDef& def = data->scenes[i];
    if (def.builder == "first") {
      list.push_back({def.name, [](engine::Scene& s) { BuildFirst(s, 1); }});
    } else {
      list.push_back({def.name, [data, i](engine::Scene& s) {
                        if (const LevelDef* level = data->LevelOfScene(static_cast<int>(i))) BuildLevel(s, *level, *data);
                      }});
    }
  }
  return list;
}

}  // namespace game
