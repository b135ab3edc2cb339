/*
 * Turns the piece and board data into definitions, then builds a level's board objects from them.
 * ReadGameData looks item names up in the ItemCatalog, so that catalog must already be in the game
 * data's parts. ReadData stores a BoardDef in the level's parts, and Build takes its positions,
 * sizes and cell counts from there. Both get the cell step from Table::CellStep, so the spacing
 * check and the plinth's width rest on the same figure.
 */
#include "game/board/BoardFeature.h"

#include <set>

#include "engine/assets/DataReader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardDef.h"
#include "game/board/BoardTemplates.h"
#include "game/board/HandFollower.h"
#include "game/board/ItemThrower.h"
#include "game/board/Table.h"
#include "game/features/GameData.h"
#include "game/items/ItemDef.h"
#include "game/ui/GameIcons.h"
#include "game/ui/GameSounds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/UIFactory.h"

namespace game {

using engine::DataReader;
using engine::Vector3;

void BoardFeature::RegisterContent() const {
  // Build gives its audio sources these same names, so a clip added there belongs in this list
  // too.
  for (const char* clip : {"merge", "pick", "drop", "pop", "throw"}) GameSounds::Register(clip);
}

void BoardFeature::ReadGameData(GameData& data, engine::DataErrors& errors) const {
  const ItemCatalog& items = data.parts.Get<ItemCatalog>();
  PieceCatalog& catalog = data.parts.Add<PieceCatalog>();
  DataReader pieces = DataReader::Open("templates/pieces.json", errors)["pieces"];
  if (!pieces.IsObject()) pieces.Fail("expected an object of pieces by name");
  for (const std::string& name : pieces.Keys()) {
    PieceDef p;
    p.name = name;
    DataReader levels = pieces[name]["levels"];
    if (!levels.IsArray() || levels.Size() == 0) levels.Fail("expected a list of item names, one per merge level");
    // A set, so repeats collapse: three weapons leave one entry, while a weapon and a kit leave
    // two and fail the check below.
    std::set<ItemType> kinds;
    for (const DataReader& l : levels.Elements()) {
      std::string item = l.String(false);
      if (const ItemDef* found = items.Find(item)) {
        // An empty name is not reported and adds no kind, yet it still takes a slot in levels,
        // because a name's index there is its merge level.
        kinds.insert(found->type);
      } else if (!item.empty()) {
        l.Fail("no item named '" + item + "' in templates/items.json");
      }
      p.levels.push_back(item);
    }
    if (kinds.size() > 1) levels.Fail("the items of one piece must be of one kind, or its levels could not merge");
    catalog.pieces[name] = p;
  }
}

void BoardFeature::ReadData(const DataReader& file, LevelDef& level, const GameData&) const {
  BoardDef& b = level.parts.Add<BoardDef>();
  DataReader board = file["board"];
  b.position = board["position"].Vec3Or({});
  b.cellsCountX = board["cellsCountX"].Int(1, 8);
  b.isRectangle = board["isRectangle"].BoolOr(false);
  // A square board never reads "cellsCountY": with "cellsCountX" 3 and no "isRectangle" it is 3 by
  // 3, whatever the file says for the other side.
  b.cellsCountY = b.isRectangle ? board["cellsCountY"].Int(1, 8) : b.cellsCountX;
  b.size = board["size"].Float(0.01f, 1000.0f);
  b.spacing = board["spacing"].FloatOr(0.0f, 0.0f, 1000.0f);
  const float step = Table::CellStep(b.size, b.cellsCountX, b.cellsCountY);
  // The upper limit depends on the size and both counts, so it can be checked only after they are
  // read. A gap equal to the step is refused as well.
  if (b.spacing >= step) board["spacing"].Fail("the gap must be smaller than the cell step " + std::to_string(step));
}

void BoardFeature::Build(LevelBuild& build, const LevelDef& level) const {
  const BoardDef& def = level.parts.Get<BoardDef>();
  // Without a game screen only the cursor is left out; the ground, plinth and table are still
  // built.
  if (engine::ui::RectTransform* screen = build.gameScreen) {
    // The finger's cursor: a pointing hand over the screen, smaller while pressed.
    namespace ui = engine::ui;
    const ui::Sprite& hand = ui::Sprites::Get(GameIcons::PointingHand);
    ui::RectTransform* cursor = ui::UIFactory::CreateElement("Cursor", screen, {}, {1, 1});
    ui::Image* up = ui::UIFactory::CreateImage("Pressed", cursor, {22, -30}, {70, 70}, {1, 1, 1, 0.8f}, hand);
    ui::Image* down = ui::UIFactory::CreateImage("Open", cursor, {26, -36}, {90, 90}, engine::Color::white(), hand);
    // The hand images lie close to the pointer, so as raycast targets they could take the presses
    // meant for the buttons under them.
    up->SetRaycastTarget(false);
    down->SetRaycastTarget(false);
    cursor->gameObject()->AddComponentWith<HandFollower>([&](HandFollower& f) {
      f.handUp.Reset(up->rectTransform());
      f.handDown.Reset(down->rectTransform());
      f._canvas.Reset(screen->gameObject()->GetComponentInParent<ui::Canvas>(true));
    });
  }
  engine::GameObject* ground = engine::CreatePrimitive(engine::PrimitiveType::Plane, "Ground");
  ground->transform()->SetPosition(def.position + Vector3{0.0f, -0.13f, 2.0f});
  ground->transform()->SetLocalScale({3.0f, 1.0f, 3.0f});
  ground->GetComponent<engine::MeshRenderer>()->material()->SetColor({0.42f, 0.55f, 0.33f, 1});
  // The ground and the plinth only receive shadows: nothing lies below them to be shaded, and as
  // casters they would stretch the shadow map's box over the whole field.
  ground->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
  // A release over the ground is a release off the board: the piece goes home.
  ground->AddComponentWith<engine::BoxCollider>([](engine::BoxCollider& c) {
    // The box is 0.01 high and centred 0.005 down, which puts its top at local height 0, level
    // with the plane's origin.
    c.SetSize({10.0f, 0.01f, 10.0f});
    c.SetCenter({0.0f, -0.005f, 0.0f});
  });

  // A low plinth under the board, so the cells read as one table.
  const float step = Table::CellStep(def.size, def.cellsCountX, def.cellsCountY);
  engine::GameObject* plinth = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Plinth");
  plinth->transform()->SetPosition(def.position + Vector3{0.0f, -0.1f, 0.0f});
  // Cells times step, plus 0.15 in all: a step of 1 and 3 cells give 3.15, a rim of 0.075 on each
  // side.
  plinth->transform()->SetLocalScale({step * static_cast<float>(def.cellsCountX) + 0.15f, 0.06f,
                                      step * static_cast<float>(def.cellsCountY) + 0.15f});
  plinth->GetComponent<engine::MeshRenderer>()->material()->SetColor({0.45f, 0.32f, 0.22f, 1});
  plinth->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;

  engine::GameObject* board = build.scene.CreateGameObject("Table");
  board->transform()->SetPosition(def.position);
  // Each call adds one more AudioSource to the same board object, so the returned pointers are
  // what tells the five apart.
  auto sound = [board](const char* clip) {
    return board->AddComponentWith<engine::AudioSource>([clip](engine::AudioSource& s) { s.SetClip(clip); });
  };
  engine::AudioSource* merge = sound("merge");
  engine::AudioSource* pick = sound("pick");
  engine::AudioSource* drop = sound("drop");
  engine::AudioSource* pop = sound("pop");
  // The thrower's rays see the cells and the defenders' bodies: not the items nor the ragdolls'
  // parts (layer 2, "Ignore Raycast").
  engine::AudioSource* throwSound = sound("throw");
  board->AddComponentWith<ItemThrower>([&](ItemThrower& t) {
    // Shifting 1 by 2 gives 4; the inverted value clears that single bit and leaves the rest of
    // the table's default mask as it was.
    t._layerMask = {Table::kDefaultMask.value & ~(1u << 2)};
    t.source.Reset(throwSound);
  });
  board->AddComponentWith<Table>([&](Table& t) {
    t.isRectangle = def.isRectangle;
    t.cellsCountX = def.cellsCountX;
    t.cellsCountY = def.cellsCountY;
    t.size = def.size;
    t.spacing = def.spacing;
    t.cellPrefab = BoardTemplates::Cell();
    t.source.Reset(merge);
    t.pickSource.Reset(pick);
    t.dropSource.Reset(drop);
    t.popSource.Reset(pop);
  });
}

// The flag is static and outlives any one Table. Left true, it would make SpawnButton::Click
// refuse affordable purchases as BoardBusy.
void BoardFeature::ResetProcessState() const { Table::busy = false; }

}  // namespace game
