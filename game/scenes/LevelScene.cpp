#include "game/scenes/LevelScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/MonoDI.h"
#include "framework/monetization/GameCurrnecy.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/ItemSpawner.h"
#include "game/board/ItemThrower.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/TrashSell.h"
#include "game/scenes/CombatLevel.h"
#include "game/scenes/GameData.h"
#include "game/scenes/PlainScreen.h"
#include "game/scenes/Templates.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

// Goes on from the first scene to the level, one frame after it started.
class LoadLevel : public engine::Behaviour {
 public:
  int level = 1;

 protected:
  void Start() override { engine::SceneManager::LoadScene(level); }
};

constexpr Color kPanel{0.12f, 0.14f, 0.2f, 0.85f};
constexpr Color kButtonColours[] = {
    {0.85f, 0.42f, 0.2f, 1}, {0.25f, 0.5f, 0.8f, 1}, {0.45f, 0.65f, 0.3f, 1}, {0.6f, 0.4f, 0.7f, 1}};

void BuildWorld(engine::Scene& scene, const LevelDef& level) {
  engine::GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponentWith<engine::Camera>([&](engine::Camera& c) {
    c.fieldOfView = level.fieldOfView;
    c.backgroundColor = {0.53f, 0.7f, 0.86f, 1};
  });
  cam->AddComponent<Template::CameraHandler>();
  cam->transform()->SetPosition(level.cameraPosition);
  cam->transform()->LookAt(level.cameraLookAt);

  engine::GameObject* sun = scene.CreateGameObject("Sun");
  sun->AddComponent<engine::Light>();
  sun->transform()->SetEulerAngles({50.0f, 30.0f, 0.0f});

  engine::GameObject* ground = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Ground");
  ground->transform()->SetPosition(level.boardPosition + Vector3{0.0f, -0.13f, 2.0f});
  ground->transform()->SetLocalScale({3.0f, 1.0f, 3.0f});
  ground->GetComponent<engine::MeshRenderer>()->material()->SetColor({0.42f, 0.55f, 0.33f, 1});
  // A release over the ground is a release off the board: the piece goes home.
  ground->AddComponentWith<engine::BoxCollider>([](engine::BoxCollider& c) {
    c.SetSize({10.0f, 0.01f, 10.0f});
    c.SetCenter({0.0f, -0.005f, 0.0f});
  });

  // A low plinth under the board, so the cells read as one table.
  const float step = level.size / (static_cast<float>(level.cellsCountX * level.cellsCountY) * 0.5f);
  engine::GameObject* plinth = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Plinth");
  plinth->transform()->SetPosition(level.boardPosition + Vector3{0.0f, -0.1f, 0.0f});
  plinth->transform()->SetLocalScale({step * static_cast<float>(level.cellsCountX) + 0.15f, 0.06f,
                                      step * static_cast<float>(level.cellsCountY) + 0.15f});
  plinth->GetComponent<engine::MeshRenderer>()->material()->SetColor({0.45f, 0.32f, 0.22f, 1});
}

Table* BuildBoard(engine::Scene& scene, const LevelDef& level, const GameData& data) {
  engine::GameObject* board = scene.CreateGameObject("Table");
  board->transform()->SetPosition(level.boardPosition);
  auto* merge = board->AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.SetClip("merge"); });
  // The cells and the defenders' bodies; not the items (8) nor the ragdolls' parts (2).
  board->AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.SetClip("whoosh"); });
  board->AddComponentWith<ItemThrower>([&](ItemThrower& t) {
    t._layerMask = {Table::kDefaultMask.value & ~(1u << 2)};
    t.source.Reset(board->GetComponents<engine::AudioSource>().back());
  });
  board->AddComponentWith<ItemSpawner>([&](ItemSpawner& s) {
    for (const std::string& name : level.pieces) s._movingObjectPrefab.push_back(Templates::Piece(data.pieces.at(name), data));
    s.randomPercent = level.weights;
  });
  return board->AddComponentWith<Table>([&](Table& t) {
    t.isRectangle = level.isRectangle;
    t.cellsCountX = level.cellsCountX;
    t.cellsCountY = level.cellsCountY;
    t.size = level.size;
    t.spacing = level.spacing;
    t.cellPrefab = Templates::Cell();
    t.source.Reset(merge);
  });
}

void BuildScreen(engine::Scene& scene, const LevelDef& level) {
  ui::Canvas* canvas = ui::UIFactory::CreateCanvas(scene, "Canvas");
  canvas->gameObject()->AddComponentWith<Template::UIConteroller>(
      [&](Template::UIConteroller& c) { c.defaultState = level.defaultState; });
  ui::RectTransform* screen = ui::UIFactory::CreateElement("Game Screen", canvas->transform());
  screen->Stretch();
  screen->gameObject()->AddComponentWith<PlainScreen>([](PlainScreen& s) { s.SetState(Template::EUIState::Game); });

  // The money counter, top centre.
  ui::Image* counter = ui::UIFactory::CreateImage("Money", screen, {0, 0}, {420, 130}, kPanel,
                                                  ui::Sprites::Get(ui::Sprites::Rounded));
  counter->SetType(ui::Image::Type::Sliced);
  counter->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  counter->rectTransform()->SetAnchoredPosition({0, -110});
  ui::RichTextLabel* money = ui::UIFactory::CreateLabel("Amount", counter->transform(), {}, {400, 120},
                                                        "<sprite=4> 0", 64.0f);
  money->SetRaycastTarget(false);
  money->gameObject()->AddComponent<Template::GameCurrnecy>();

  // The buy buttons, in a row at the bottom.
  const int n = static_cast<int>(level.buttons.size());
  const float width = 300.0f, gap = 36.0f;
  for (int i = 0; i < n; ++i) {
    const ButtonDef& def = level.buttons[static_cast<size_t>(i)];
    const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * (width + gap);
    ui::Button* button = ui::UIFactory::CreateButton("Buy " + def.label, screen, {x, 0}, {width, 220}, {},
                                                     kButtonColours[i % 4]);
    auto* image = button->GetComponent<ui::Image>();
    image->SetSprite(ui::Sprites::Get(ui::Sprites::Rounded));
    image->SetType(ui::Image::Type::Sliced);
    auto* rect = static_cast<ui::RectTransform*>(button->transform());
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetAnchoredPosition({x, 190});
    ui::RichTextLabel* name = ui::UIFactory::CreateLabel("Name", button->transform(), {0, 45}, {280, 80}, def.label, 50.0f);
    name->SetRaycastTarget(false);
    ui::RichTextLabel* price = ui::UIFactory::CreateLabel("Price", button->transform(), {0, -40}, {280, 90}, {}, 56.0f);
    price->SetRaycastTarget(false);
    auto* click = button->gameObject()->AddComponentWith<engine::AudioSource>([](engine::AudioSource& s) { s.SetClip("coin"); });
    button->gameObject()->AddComponentWith<SpawnButton>([&](SpawnButton& b) {
      b.spawn.Reset(button);
      b.textMesh.Reset(price);
      b.price = def.price;
      b.index = def.index;
      b.alternatives = def.alternatives;
      b._source.Reset(click);
    });
  }

  // The sell area, beside the board on the right.
  ui::Image* bin = ui::UIFactory::CreateImage("Sell", screen, {0, 0}, {230, 230}, {0.75f, 0.25f, 0.22f, 0.9f},
                                              ui::Sprites::Get(ui::Sprites::Rounded));
  bin->SetType(ui::Image::Type::Sliced);
  bin->rectTransform()->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  bin->rectTransform()->SetAnchoredPosition({-160, 470});
  ui::Image* icon = ui::UIFactory::CreateImage("Bin", bin->transform(), {0, 20}, {130, 130}, Color::white(),
                                               ui::Sprites::Get(ui::Sprites::Bin));
  icon->SetRaycastTarget(false);
  ui::RichTextLabel* refund = ui::UIFactory::CreateLabel("Refund", bin->transform(), {0, -75}, {220, 60},
                                                         "+" + std::to_string(TrashSell::kRefund) + " <sprite=4>", 40.0f);
  refund->SetRaycastTarget(false);
  bin->gameObject()->AddComponent<TrashSell>();
}

}  // namespace

void LevelScene::BuildFirst(engine::Scene& scene, int levelToLoad) {
  engine::GameObject* go = scene.CreateGameObject("First Scene");
  go->AddComponent<LoadLevel>()->level = levelToLoad;
  engine::GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
}

void LevelScene::BuildLevel(engine::Scene& scene, const LevelDef& level, const GameData& data) {
  // A purchase left waiting by an earlier scene belongs to no board of this one.
  SpawnButton::ResetPurchase();
  engine::GameObject* system = scene.CreateGameObject("System");
  system->AddComponent<Template::MonoDI>();
  system->AddComponent<Template::WaitSystem>();
  system->AddComponent<Template::MoneySystem>();
  BuildWorld(scene, level);
  BuildBoard(scene, level, data);
  BuildCombat(scene, level, data);
  BuildScreen(scene, level);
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
