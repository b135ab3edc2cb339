/*
 * Supplies the base that the other features build on: the starting money, and for each level the
 * system object, camera, light and game screen. ReadData stores the camera and opening UI state as
 * a StageDef in the level's parts, and Build takes it from there, so a level must have been read
 * before it is built. Build also leaves the system object and the screen in LevelBuild for the
 * features that follow.
 */
#include "game/scenes/StageFeature.h"

#include "engine/assets/DataReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/MonoDI.h"
#include "framework/levels/LevelFlow.h"
#include "framework/monetization/GameCurrnecy.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/features/GameData.h"
#include "game/scenes/LevelScene.h"
#include "game/ui/GameIcons.h"

namespace game {
namespace {

using engine::Color;
namespace ui = engine::ui;

constexpr Color kPanel{0.12f, 0.14f, 0.2f, 0.85f};

void BuildWorld(engine::Scene& scene, const StageDef& def) {
  engine::GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponentWith<engine::Camera>([&](engine::Camera& c) {
    c.fieldOfView = def.fieldOfView;
    c.backgroundColor = {0.53f, 0.7f, 0.86f, 1};
  });
  cam->AddComponent<Template::CameraHandler>();
  cam->transform()->SetPosition(def.cameraPosition);
  // The position is set first because LookAt works out the turn from where the camera stands.
  cam->transform()->LookAt(def.cameraLookAt);

  engine::GameObject* sun = scene.CreateGameObject("Sun");
  sun->AddComponent<engine::Light>();
  sun->transform()->SetEulerAngles({50.0f, 30.0f, 0.0f});
}

ui::RectTransform* BuildScreen(engine::Scene& scene, const StageDef& def) {
  ui::Canvas* canvas = ui::UIFactory::CreateCanvas(scene, "Canvas");
  canvas->gameObject()->AddComponentWith<Template::UIConteroller>(
      [&](Template::UIConteroller& c) { c.defaultState = def.defaultState; });
  ui::RectTransform* screen = ui::UIFactory::CreateElement("Game Screen", canvas->transform());
  // Its screen component (the in-game overlay) comes with the screens feature.
  screen->Stretch();

  // The money counter, top centre.
  ui::Image* counter = ui::UIFactory::CreateImage("Money", screen, {0, 0}, {420, 130}, kPanel,
                                                  ui::Sprites::Get(ui::Sprites::kRounded));
  counter->SetType(ui::Image::Type::Sliced);
  // Both anchors sit at the middle of the top edge, so the counter keeps its size and stays
  // centred at any screen width; the position below moves it 110 units down from there.
  counter->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  counter->rectTransform()->SetAnchoredPosition({0, -110});
  // The 0 is a placeholder text; the GameCurrnecy component is added to this same label.
  ui::RichTextLabel* money = ui::UIFactory::CreateLabel("Amount", counter->transform(), {}, {400, 120},
                                                        GameIcons::CoinTag() + " 0", 64.0f);
  money->SetRaycastTarget(false);
  money->gameObject()->AddComponent<Template::GameCurrnecy>();
  return screen;
}

}  // namespace

void StageFeature::RegisterContent() const { GameIcons::Register(); }

void StageFeature::ReadGameData(GameData& data, engine::DataErrors& errors) const {
  Template::StartLevelCurrency& money = data.parts.Add<Template::StartLevelCurrency>();
  money = Template::StartLevelCurrency::Read(errors);
  // Counts the scenes already in the data, so the scene list has to be read before this feature's
  // shared data.
  const size_t levels = data.LevelSceneCount();
  // A short table is reported only when nothing else has failed so far, since a faulty scene list
  // or money file could make the two counts meaningless. Extra amounts are accepted.
  if (errors.ok() && money.count.size() < levels)
    errors.Add((engine::DataFolder::Root() / "assets/StartLevelCurrency.json").string(), "count",
               "expected a starting amount for each of the " + std::to_string(levels) + " levels, found " +
                   std::to_string(money.count.size()));
}

void StageFeature::ReadData(const engine::DataReader& file, LevelDef& level, const GameData&) const {
  // Added before any value is read, so even a file with faults leaves a StageDef for Build to
  // find.
  StageDef& s = level.parts.Add<StageDef>();
  engine::DataReader cam = file["camera"];
  s.cameraPosition = cam["position"].Vec3();
  s.cameraLookAt = cam["lookAt"].Vec3();
  s.fieldOfView = cam["fieldOfView"].FloatOr(50.0f, 10.0f, 120.0f);
  // Without the key the StageDef keeps its own default. The chosen position is cast to EUIState,
  // so the names here must follow the order of that enum.
  if (file.Has("defaultState"))
    s.defaultState = static_cast<Template::EUIState>(file["defaultState"].Choice({"Start", "Game", "Lose", "Win"}));
}

void StageFeature::Build(LevelBuild& build, const LevelDef& level) const {
  const StageDef& def = level.parts.Get<StageDef>();
  // The stage runs first in the feature list, so these two fields of the build are filled before
  // another feature's Build is called.
  build.system = LevelScene::CreateSystem(build.scene);
  BuildWorld(build.scene, def);
  build.gameScreen = BuildScreen(build.scene, def);
}

}  // namespace game
