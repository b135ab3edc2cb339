/*
 * Turns a level's supply data into the means to buy and sell pieces. ReadData checks the piece
 * names, weights and buttons against the catalogs and stores them as a SupplyDef in the level;
 * Build later reads that SupplyDef to put a spawner on the board and the notice, buttons and sell
 * area on the game screen. A template is known throughout by its position in the piece list, so
 * weights, button indices and spawner templates must keep that order. At run time a button leaves
 * its purchase in SpawnButton's statics, where the table's routine picks it up.
 */
#include "game/board/SupplyFeature.h"

#include "engine/assets/DataReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/monetization/GameCurrnecy.h"
#include "game/board/BoardDef.h"
#include "game/board/BoardNotice.h"
#include "game/board/BoardTemplates.h"
#include "game/board/ItemSpawner.h"
#include "game/board/SpawnButton.h"
#include "game/board/Table.h"
#include "game/board/TrashSell.h"
#include "game/features/GameData.h"
#include "game/items/ItemDef.h"
#include "game/ui/GameIcons.h"
#include "game/ui/GameSounds.h"
#include "game/ui/MoneyFeedback.h"

namespace game {
namespace {

using engine::Color;
using engine::DataReader;
namespace ui = engine::ui;

// One colour per button position; ReadData reports more than four buttons, so within that limit no
// colour repeats.
constexpr Color kButtonColours[] = {
    {0.85f, 0.42f, 0.2f, 1}, {0.25f, 0.5f, 0.8f, 1}, {0.45f, 0.65f, 0.3f, 1}, {0.6f, 0.4f, 0.7f, 1}};

// The clip names passed in here are the ones RegisterContent registers; a new sound needs both.
engine::AudioSource* AddSound(engine::GameObject* go, const char* clip) {
  return go->AddComponentWith<engine::AudioSource>([clip](engine::AudioSource& s) { s.SetClip(clip); });
}

// "Board full" and the like, over the board, above the pieces and under the buttons.
BoardNotice* BuildNotice(ui::RectTransform* screen, Table* table) {
  // Under a plain element: the game screen's own elements (those with a graphic of their own)
  // slide in and out with it, and the notice shows only when it has something to say.
  ui::RectTransform* holder = ui::UIFactory::CreateElement("Board Notice", screen, {}, {460, 120});
  ui::Image* panel = ui::UIFactory::CreateImage("Panel", holder, {}, {460, 120}, {0.1f, 0.1f, 0.14f, 0.85f},
                                                ui::Sprites::Get(ui::Sprites::kRounded));
  panel->SetType(ui::Image::Type::Sliced);
  panel->SetRaycastTarget(false);
  ui::RichTextLabel* label = ui::UIFactory::CreateLabel("Text", panel->transform(), {}, {440, 110}, {}, 62.0f);
  label->SetRaycastTarget(false);
  label->SetFontStyle(ui::FontStyle::Bold);
  label->SetColor({1.0f, 0.86f, 0.4f, 1.0f});
  // The group sits on the panel, so it covers the text as well, and it lets touches through to
  // whatever lies under the notice.
  auto* group = panel->gameObject()->AddComponentWith<ui::CanvasGroup>([](ui::CanvasGroup& g) {
    g.SetBlocksRaycasts(false);
    g.SetInteractable(false);
  });
  // The table may be null here, since Build makes the notice even for a level without a board.
  return panel->gameObject()->AddComponentWith<BoardNotice>([&](BoardNotice& n) {
    n.label.Reset(label);
    n.group.Reset(group);
    n.table.Reset(table);
  });
}

void BuildButtons(ui::RectTransform* screen, const SupplyDef& def, BoardNotice* notice) {
  const int n = static_cast<int>(def.buttons.size());
  const float width = 300.0f;
  const float gap = 36.0f;
  for (int i = 0; i < n; ++i) {
    const ButtonDef& b = def.buttons[static_cast<size_t>(i)];
    // Centres the row on x = 0. Buttons are 336 apart, so two stand at -168 and 168, three at
    // -336, 0 and 336.
    const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * (width + gap);
    ui::Button* button = ui::UIFactory::CreateButton("Buy " + b.label, screen, {x, 0}, {width, 220}, {},
                                                     kButtonColours[i % 4]);
    auto* image = button->GetComponent<ui::Image>();
    image->SetSprite(ui::Sprites::Get(ui::Sprites::kRounded));
    image->SetType(ui::Image::Type::Sliced);
    auto* rect = static_cast<ui::RectTransform*>(button->transform());
    // Anchored to the middle of the bottom edge: x stays the offset from the centre, while 190 now
    // counts upward from the bottom of the screen.
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect->SetAnchoredPosition({x, 190});
    // Neither label takes touches, so a tap on the text lands on the button's own image.
    ui::RichTextLabel* name = ui::UIFactory::CreateLabel("Name", button->transform(), {0, 45}, {280, 80}, b.label, 50.0f);
    name->SetRaycastTarget(false);
    // Left empty because SpawnButton::OnSyncStart writes the price into it with PriceLabel.
    ui::RichTextLabel* price = ui::UIFactory::CreateLabel("Price", button->transform(), {0, -40}, {280, 90}, {}, 56.0f);
    price->SetRaycastTarget(false);
    engine::AudioSource* click = AddSound(button->gameObject(), "coin");
    engine::AudioSource* refuse = AddSound(button->gameObject(), "refuse");
    // The board is not set here: SpawnButton declares it as injected. When alternatives is not
    // empty, a click draws from it and ignores index.
    button->gameObject()->AddComponentWith<SpawnButton>([&](SpawnButton& sb) {
      sb.spawn.Reset(button);
      sb.textMesh.Reset(price);
      sb.price = b.price;
      sb.index = b.index;
      sb.alternatives = b.alternatives;
      sb._source.Reset(click);
      sb.refuseSource.Reset(refuse);
      sb.notice.Reset(notice);
    });
  }
}

// Beside the board on the right.
void BuildSellArea(ui::RectTransform* screen) {
  ui::Image* bin = ui::UIFactory::CreateImage("Sell", screen, {0, 0}, {230, 230}, {0.75f, 0.25f, 0.22f, 0.9f},
                                              ui::Sprites::Get(ui::Sprites::kRounded));
  bin->SetType(ui::Image::Type::Sliced);
  // Anchored to the bottom right corner, so the negative x moves the area inward and 470 lifts it
  // above the row of buttons.
  bin->rectTransform()->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  bin->rectTransform()->SetAnchoredPosition({-160, 470});
  ui::Image* icon = ui::UIFactory::CreateImage("Bin", bin->transform(), {0, 20}, {130, 130}, Color::white(),
                                               ui::Sprites::Get(GameIcons::Bin));
  // The icon and the refund text ignore touches, which leaves the background as the one touch
  // target of the area.
  icon->SetRaycastTarget(false);
  ui::RichTextLabel* refund = ui::UIFactory::CreateLabel("Refund", bin->transform(), {0, -75}, {220, 60},
                                                         "+" + std::to_string(TrashSell::kRefund) + " " + GameIcons::CoinTag(), 40.0f);
  refund->SetRaycastTarget(false);
  engine::AudioSource* till = AddSound(bin->gameObject(), "sell");
  bin->gameObject()->AddComponentWith<TrashSell>([&](TrashSell& t) {
    t.background.Reset(bin);
    t.sellSource.Reset(till);
  });
}

// The counter (built by the stage) punches and floats every change of money.
void AddMoneyFeedback(engine::Scene& scene) {
  // The counter has to be in the scene before this runs; without one, money changes simply get no
  // feedback.
  Template::GameCurrnecy* counter = scene.FindObjectOfType<Template::GameCurrnecy>();
  if (!counter) return;
  engine::Transform* panel = counter->transform()->parent();
  counter->gameObject()->AddComponentWith<MoneyFeedback>([&](MoneyFeedback& f) {
    // The parent is punched so that the whole panel moves with the number; a counter without a
    // parent is punched itself.
    f.punchTarget.Reset(panel ? panel : counter->transform());
  });
}

}  // namespace

void SupplyFeature::RegisterContent() const {
  for (const char* clip : {"coin", "refuse", "sell"}) GameSounds::Register(clip);
}

void SupplyFeature::ReadData(const DataReader& file, LevelDef& level, const GameData& data) const {
  // Added before anything is checked and filled through the reference, so Build finds a SupplyDef
  // even for a level whose data was reported as faulty but still used.
  SupplyDef& l = level.parts.Add<SupplyDef>();
  // Both catalogs must already be loaded into the game data, as the names below are looked up in
  // them.
  const PieceCatalog& catalog = data.parts.Get<PieceCatalog>();
  const ItemCatalog& items = data.parts.Get<ItemCatalog>();

  DataReader spawner = file["spawner"];
  DataReader pieces = spawner["pieces"];
  if (!pieces.IsArray() || pieces.Size() == 0) pieces.Fail("expected a list of piece names, template 0 first");
  for (const DataReader& p : pieces.Elements()) {
    std::string name = p.String(false);
    if (!name.empty() && !catalog.Find(name)) p.Fail("no piece named '" + name + "' in templates/pieces.json");
    // The name is kept even when it is unknown. Dropping it would shift the templates after it,
    // and the weights and button indices would point at the wrong pieces.
    l.pieces.push_back(name);
  }
  if (!l.pieces.empty()) {
    const PieceDef* first = catalog.Find(l.pieces[0]);
    // Only the item of the piece's first level is tested. An unknown piece, a piece without levels
    // or an unknown item gives null and skips the weapon check.
    const ItemDef* item = first && !first->levels.empty() ? items.Find(first->levels[0]) : nullptr;
    if (item && !item->IsWeapon())
      pieces[0].Fail("template 0 must be a weapon piece: the tutorial's first piece is thrown as a weapon");
  }
  DataReader weights = spawner["weights"];
  float sum = 0.0f;
  bool positive = false;
  for (const DataReader& w : weights.Elements()) {
    float v = w.Float(0.0f, 1.0f);
    sum += v;
    positive = positive || v > 0.0f;
    l.weights.push_back(v);
  }
  // Only the first problem found is reported. For two pieces, 0.6 and 0.4 pass, 0.6 and 0.5 fail
  // at 1.1, and a lone 1.0 fails on the count. A sum below 1 is accepted, and the extra 0.001
  // absorbs float rounding.
  if (l.weights.size() != l.pieces.size())
    weights.Fail("expected one weight per piece (" + std::to_string(l.pieces.size()) + "), found " +
                 std::to_string(l.weights.size()));
  else if (!positive)
    weights.Fail("at least one weight must be above 0");
  else if (sum > 1.001f)
    weights.Fail("the weights are fractions of 1 and add up to " + std::to_string(sum));

  DataReader buttons = file["buttons"];
  if (!buttons.IsArray() || buttons.Size() == 0) buttons.Fail("expected a list of buy buttons");
  const int count = static_cast<int>(l.pieces.size());
  for (const DataReader& b : buttons.Elements()) {
    ButtonDef s;
    s.label = b["label"].StringOr("");
    s.price = b["price"].Int(0, 1000000);
    if (b.Has("alternatives")) {
      // With two pieces an alternative may be 0 or 1. The weighted draw, -1, is allowed only for a
      // plain index.
      for (const DataReader& a : b["alternatives"].Elements()) s.alternatives.push_back(a.Int(0, count - 1));
      if (s.alternatives.empty()) b["alternatives"].Fail("expected at least one template index");
      // A button with alternatives does not read "index" from the data; the first alternative
      // stands in for it.
      s.index = s.alternatives.empty() ? -1 : s.alternatives[0];
    } else {
      s.index = b["index"].Int(-1, count - 1);
    }
    l.buttons.push_back(s);
  }
  if (l.buttons.size() > 4) buttons.Fail("the game screen has room for four buttons at most");
}

void SupplyFeature::Build(LevelBuild& build, const LevelDef& level) const {
  const SupplyDef& def = level.parts.Get<SupplyDef>();
  // A purchase left waiting by an earlier scene belongs to no board of this one.
  SpawnButton::ResetPurchase();
  // The spawner sits on the board's object, where the table finds it.
  Table* table = build.scene.FindObjectOfType<Table>();
  if (table) {
    const PieceCatalog& catalog = build.data.parts.Get<PieceCatalog>();
    const ItemCatalog& items = build.data.parts.Get<ItemCatalog>();
    const BoardDef& board = level.parts.Get<BoardDef>();
    // The same formula that Table::BuildGrid uses for a cell's scale, so pieces are made to fit
    // their cells. A 4 by 4 board of size 8 has a step of 8 / (16 * 0.5) = 1; a spacing of 0.1
    // leaves 0.9.
    const float cell = Table::CellStep(board.size, board.cellsCountX, board.cellsCountY) - board.spacing;
    table->gameObject()->AddComponentWith<ItemSpawner>([&](ItemSpawner& s) {
      // The data check names only known pieces; an unknown one still keeps its index.
      for (const std::string& name : def.pieces) {
        const PieceDef* piece = catalog.Find(name);
        s._movingObjectPrefab.push_back(piece ? BoardTemplates::Piece(*piece, items, cell) : engine::ObjectTemplate{});
      }
      // Weight i belongs to template i, which holds because the loop above adds one entry per
      // name, even for an unknown piece.
      s.randomPercent = def.weights;
    });
  } else {
    engine::Log::Error("SupplyFeature: the level has no board; bought pieces have nowhere to go");
  }
  if (ui::RectTransform* screen = build.gameScreen) {
    // Made before the buttons because each of them keeps a reference to it for announcing a full
    // board.
    BoardNotice* notice = BuildNotice(screen, table);
    BuildButtons(screen, def, notice);
    BuildSellArea(screen);
  }
  AddMoneyFeedback(build.scene);
}

void SupplyFeature::ResetProcessState() const {
  // Statics outlive a scene. Build drops only a waiting purchase, while this also sets the last
  // bought index back to 0.
  SpawnButton::ResetProcessState();
  MoneyFeedback::ResetProcessState();
}

}  // namespace game
