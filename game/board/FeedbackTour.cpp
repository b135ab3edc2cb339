#include "game/board/FeedbackTour.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshots.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/ui/UIConteroller.h"
#include "game/board/Cell.h"
#include "game/board/ItemSpawner.h"
#include "game/board/MovingObject.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/TrashSell.h"
#include "game/tutorial/Tutorial.h"

namespace game {
namespace {

using Template::MoneySystem;

// The script runs on the frames of the level, counted from its load; each step acts once.
class Tour : public engine::Subsystem {
 public:
  void OnSceneLoaded(engine::Scene& scene) override {
    _active = scene.buildIndex() == 1 && !_done;
    _frame = 0;
  }
  // A run closed before the tour's end still gives the profile its key back before it is saved.
  void OnSceneUnloading(engine::Scene& scene) override {
    if (scene.buildIndex() == 1) RestoreTutorialKey();
  }

  // Input goes in before the frame's input step, as a finger's would.
  void OnPollEvents() override {
    if (!_active || !engine::SceneManager::HasActiveScene()) return;
    ++_frame;
    // The level opens on its start screen: start it as its button would, and let the overlay
    // slide in (its buttons are found only once they show).
    if (_frame == 10)
      if (auto& request = Template::UIConteroller::OnSwitchUI()) request(Template::EUIState::Game);
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    Table* table = scene.FindObjectOfType<Table>();
    ItemSpawner* spawner = scene.FindObjectOfType<ItemSpawner>();
    TrashSell* bin = scene.FindObjectOfType<TrashSell>();
    std::vector<SpawnButton*> buttons = scene.FindObjectsOfType<SpawnButton>();
    if (!table || !spawner || !bin || buttons.empty()) return;
    const engine::Vector2 weapon = UI(buttons[0]);
    switch (_frame) {
      case 120: Down(weapon); break;
      case 121: engine::Input::InjectPointerUp(weapon); break;
      case 130: engine::Screenshots::Capture("feedback_buy"); break;
      case 180: MoneySystem::SetPlayerMoney(60); break;
      case 250: Down(weapon); break;
      case 251: engine::Input::InjectPointerUp(weapon); break;
      case 257: engine::Screenshots::Capture("feedback_refused_money"); break;
      case 280: MoneySystem::SetPlayerMoney(1200); break;
      case 290:
        for (int k = 0; k < table->CellCount(); ++k) Put(table, spawner, k, k % 4, k % 3);
        break;
      case 380: Down(weapon); break;
      case 381: engine::Input::InjectPointerUp(weapon); break;
      case 390: engine::Screenshots::Capture("feedback_board_full"); break;
      case 480:
        Clear(table);
        Put(table, spawner, 4, 1, 1);
        break;
      case 510: Down(Screen(table, 4)); break;
      case 540: engine::Screenshots::Capture("feedback_sell_hover"); break;
      case 541: engine::Input::InjectPointerUp(UI(bin)); break;
      case 552: engine::Screenshots::Capture("feedback_sell"); break;
      case 620:
        Clear(table);
        for (int l = 0; l < 5; ++l) Put(table, spawner, l, 0, l);
        for (int l = 0; l < 3; ++l) Put(table, spawner, 5 + l, 1, l);
        Put(table, spawner, 8, 3, 0);
        break;
      case 700: engine::Screenshots::Capture("feedback_tiers_weapons_armor"); break;
      case 720:
        Clear(table);
        for (int l = 0; l < 3; ++l) Put(table, spawner, l, 2, l);
        for (int l = 0; l < 3; ++l) Put(table, spawner, 3 + l, 3, l);
        for (int l = 0; l < 3; ++l) Put(table, spawner, 6 + l, 1, l);
        break;
      case 800: engine::Screenshots::Capture("feedback_tiers_gear"); break;
      case 802:
        _done = true;
        _active = false;
        RestoreTutorialKey();
        engine::Engine::Current().RequestQuit();
        break;
      default:
        // The held piece travels from its cell to the sell area.
        if (_frame > 510 && _frame <= 530) {
          const float t = static_cast<float>(_frame - 510) / 20.0f;
          engine::Input::InjectPointerMove(engine::Vector2::Lerp(Screen(table, 4), UI(bin), t));
        }
        break;
    }
  }

 private:
  static engine::Vector2 UI(engine::Component* c) {
    return engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, c->transform()->position());
  }
  // Cells are numbered with the second coordinate running fastest: with cellsCountY at 3, k = 7
  // gives CellAt(2, 1).
  static Cell* CellOf(Table* table, int k) { return table->CellAt(k / table->cellsCountY, k % table->cellsCountY); }
  static engine::Vector2 Screen(Table* table, int k) {
    engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(CellOf(table, k)->Point()->position());
    return {p.x, p.y};
  }
  static void Down(engine::Vector2 at) {
    engine::Input::InjectPointerMove(at);
    engine::Input::InjectPointerDown(at);
  }
  static void Put(Table* table, ItemSpawner* spawner, int k, int piece, int level) {
    Cell* cell = CellOf(table, k);
    if (!cell || cell->MovingObject()) return;
    // CreateObject takes the piece number from SpawnButton::Index, so it has to be set before the
    // call. The piece is then upgraded once for each level above 0.
    SpawnButton::Index = piece;
    MovingObject* p = spawner->CreateObject(cell);
    for (int i = 0; p && i < level; ++i) p->UpgradeData(p->Data());
  }
  static void Clear(Table* table) {
    for (int k = 0; k < table->CellCount(); ++k)
      if (MovingObject* p = CellOf(table, k)->MovingObject()) {
        p->UpdateCell(nullptr);
        // Destroyed at once, not at a later point, because the Put calls that follow in the same
        // frame skip any cell that still holds a piece.
        engine::DestroyImmediate(p->gameObject());
      }
  }

 public:
  // The tour shows the board as a returning player sees it: under the tutorial every buy but
  // the first is swallowed and no refusal would show. The profile's own key is given back when
  // the level goes.
  void TakeTutorialKey() {
    _keyTaken = true;
    _savedKey.reset();
    if (engine::Preferences::HasKey(Tutorial::PrefsKey)) _savedKey = engine::Preferences::GetInt(Tutorial::PrefsKey);
    engine::Preferences::SetInt(Tutorial::PrefsKey, 1);
  }

 private:
  void RestoreTutorialKey() {
    if (!_keyTaken) return;
    _keyTaken = false;
    if (_savedKey)
      engine::Preferences::SetInt(Tutorial::PrefsKey, *_savedKey);
    else
      engine::Preferences::DeleteKey(Tutorial::PrefsKey);
  }

  bool _active = false;
  bool _done = false;
  int _frame = 0;
  bool _keyTaken = false;
  std::optional<int32_t> _savedKey;
};

}  // namespace

void BuildFeedbackTour(engine::Scene&, bool) {
  engine::Engine::Current().Get<Tour>().TakeTutorialKey();
  engine::SceneManager::LoadScene(1);
}

}  // namespace game
