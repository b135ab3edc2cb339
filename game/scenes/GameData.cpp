/*
 * Turns the data files into one GameData, checking names across files as it goes. Load works from
 * the bottom up: items, pieces that name items, soldiers, then the scenes, each pulling in its
 * level through ReadLevel. That order is needed because each lookup searches what has been stored
 * so far. A fault is added to the error list and reading goes on, so the result may hold faulty
 * entries; the caller has to look at the errors before using it.
 */
#include "game/scenes/GameData.h"

#include <set>

#include "engine/assets/DataReader.h"
#include "game/scenes/ItemModels.h"

namespace game {
namespace {

using engine::DataReader;

// The five weapon classes share the default branch, so a new class that is not a weapon needs its
// own case here and must come after RPG in the enum, where IsWeapon draws its line.
ItemType TypeOfClass(ItemClass c) {
  switch (c) {
    case ItemClass::Armor: return ItemType::Armor;
    case ItemClass::Helmet: return ItemType::Helmet;
    case ItemClass::MedKit: return ItemType::Kit;
    default: return ItemType::Weapon;
  }
}

ItemDef ReadItem(const std::string& name, const DataReader& r) {
  ItemDef s;
  s.name = name;
  // The position in ItemClassNames is cast straight to the enum, so both lists must keep the same
  // order.
  s.itemClass = static_cast<ItemClass>(r["class"].Choice(ItemClassNames()));
  s.type = TypeOfClass(s.itemClass);
  s.model = r["model"].String(false);
  if (!s.model.empty() && !ItemModels::Has(s.model))
    r["model"].Fail("no model named '" + s.model + "'; known: " + ItemModels::NamesList());
  s.tier = r["tier"].IntOr(1, 1, 3);
  // The fallback depends on the class: a weapon without a shootDelay gets 1, other items get 10.
  s.shootDelay = r["shootDelay"].FloatOr(s.IsWeapon() ? 1.0f : 10.0f, 0.01f, 60.0f);
  s.pos = r["pos"].Vec3Or({});
  s.rot = r["rot"].Vec3Or({});
  if (s.IsWeapon()) {
    s.capacity = r["capacity"].Int(1, 1000);
    s.damage = r["damage"].Int(0, 10000);
    s.handSetup = r["handSetup"].IntOr(0, 0, 16);
  } else if (s.type == ItemType::Armor || s.type == ItemType::Helmet) {
    s.resistance = r["resistance"].Float(0.0f, 1.0f);
    s.maxCapacity = r["maxCapacity"].Int(0, 100000);
  } else {
    // Negative heals; a med kit that hurts is a data fault.
    s.heal = r["damage"].Int(-1000, 0);
  }
  return s;
}

LevelDef ReadLevel(const std::string& file, const GameData& data, engine::DataErrors& errors) {
  LevelDef l;
  l.file = file;
  DataReader doc = DataReader::Open(file, errors);
  DataReader board = doc["board"];
  l.boardPosition = board["position"].Vec3Or({});
  l.cellsCountX = board["cellsCountX"].Int(1, 8);
  l.isRectangle = board["isRectangle"].BoolOr(false);
  // A square board takes its row count from cellsCountX, and a cellsCountY in the file is not
  // read.
  l.cellsCountY = l.isRectangle ? board["cellsCountY"].Int(1, 8) : l.cellsCountX;
  l.size = board["size"].Float(0.01f, 1000.0f);
  l.spacing = board["spacing"].FloatOr(0.0f, 0.0f, 1000.0f);
  // The step is the size divided by half the number of cells: a 3 by 3 board of size 3 gives 3 /
  // 4.5, about 0.667, so a spacing of 0.6 passes and 0.7 is a fault. A spacing equal to the step
  // is refused too.
  const float step = l.size / (static_cast<float>(l.cellsCountX) * static_cast<float>(l.cellsCountY) * 0.5f);
  if (l.spacing >= step) board["spacing"].Fail("the gap must be smaller than the cell step " + std::to_string(step));

  DataReader cam = doc["camera"];
  l.cameraPosition = cam["position"].Vec3();
  l.cameraLookAt = cam["lookAt"].Vec3();
  l.fieldOfView = cam["fieldOfView"].FloatOr(50.0f, 10.0f, 120.0f);
  if (doc.Has("defaultState"))
    l.defaultState = static_cast<Template::EUIState>(doc["defaultState"].Choice({"Start", "Game", "Lose", "Win"}));

  DataReader spawner = doc["spawner"];
  DataReader pieces = spawner["pieces"];
  if (!pieces.IsArray() || pieces.Size() == 0) pieces.Fail("expected a list of piece names, template 0 first");
  for (const DataReader& p : pieces.Elements()) {
    std::string name = p.String(false);
    if (!name.empty() && !data.pieces.count(name)) p.Fail("no piece named '" + name + "' in templates/pieces.json");
    // An unknown name is kept, so that positions still match the weights and the template indices
    // of the buttons.
    l.pieces.push_back(name);
  }
  if (!l.pieces.empty()) {
    auto first = data.pieces.find(l.pieces[0]);
    // Only the first merge level is looked up, which is enough because Load requires all items of
    // a piece to be of one kind. Names that are not found are passed over here; they are reported
    // where they are read.
    if (first != data.pieces.end() && !first->second.levels.empty()) {
      auto item = data.items.find(first->second.levels[0]);
      if (item != data.items.end() && !item->second.IsWeapon())
        pieces[0].Fail("template 0 must be a weapon piece: the tutorial's first piece is thrown as a weapon");
    }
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
  // At most one of these three faults is reported, the count first. The sum may exceed 1 by 0.001
  // to allow for float rounding, and a sum below 1 is accepted: 0.5 and 0.3 pass, 0.5 and 0.6 do
  // not.
  if (l.weights.size() != l.pieces.size())
    weights.Fail("expected one weight per piece (" + std::to_string(l.pieces.size()) + "), found " +
                 std::to_string(l.weights.size()));
  else if (!positive)
    weights.Fail("at least one weight must be above 0");
  else if (sum > 1.001f)
    weights.Fail("the weights are fractions of 1 and add up to " + std::to_string(sum));

  DataReader buttons = doc["buttons"];
  if (!buttons.IsArray() || buttons.Size() == 0) buttons.Fail("expected a list of buy buttons");
  const int count = static_cast<int>(l.pieces.size());
  for (const DataReader& b : buttons.Elements()) {
    ButtonDef s;
    s.label = b["label"].StringOr("");
    s.price = b["price"].Int(0, 1000000);
    // When alternatives are given, the button's own index key is not read; the first alternative
    // becomes the index. Without them, -1 is a valid index in the file.
    if (b.Has("alternatives")) {
      for (const DataReader& a : b["alternatives"].Elements()) s.alternatives.push_back(a.Int(0, count - 1));
      if (s.alternatives.empty()) b["alternatives"].Fail("expected at least one template index");
      s.index = s.alternatives.empty() ? -1 : s.alternatives[0];
    } else {
      s.index = b["index"].Int(-1, count - 1);
    }
    l.buttons.push_back(s);
  }
  if (l.buttons.size() > 4) buttons.Fail("the game screen has room for four buttons at most");
  // A level without a combat block keeps the default CombatDef.
  if (doc.Has("combat")) l.combat = ReadCombat(doc["combat"], data);
  return l;
}

}  // namespace

const std::vector<std::string>& ItemClassNames() {
  static const std::vector<std::string> names = {"Pistol", "UZI", "ShortGun", "Rifle",
                                                 "RPG",    "Armor", "Helmet", "MedKit"};
  return names;
}

// Returns null for an index outside the list and for a scene without a stored level, such as the
// first scene, whose level name is empty. The pointer leads into the levels map, so it must not
// outlive this GameData.
const LevelDef* GameData::LevelOfScene(int buildIndex) const {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= scenes.size()) return nullptr;
  auto it = levels.find(scenes[static_cast<size_t>(buildIndex)].level);
  return it == levels.end() ? nullptr : &it->second;
}

GameData GameData::Load(engine::DataErrors& errors) {
  GameData data;

  DataReader items = DataReader::Open("templates/items.json", errors)["items"];
  if (!items.IsObject()) items.Fail("expected an object of items by name");
  for (const std::string& name : items.Keys()) data.items[name] = ReadItem(name, items[name]);

  DataReader pieces = DataReader::Open("templates/pieces.json", errors)["pieces"];
  if (!pieces.IsObject()) pieces.Fail("expected an object of pieces by name");
  for (const std::string& name : pieces.Keys()) {
    PieceDef p;
    p.name = name;
    DataReader levels = pieces[name]["levels"];
    if (!levels.IsArray() || levels.Size() == 0) levels.Fail("expected a list of item names, one per merge level");
    // Collects the distinct types, not classes: a Pistol followed by a Rifle is one kind, Weapon,
    // and passes, while a Pistol followed by a Helmet makes two and fails.
    std::set<ItemType> kinds;
    for (const DataReader& l : levels.Elements()) {
      std::string item = l.String(false);
      auto found = data.items.find(item);
      if (found == data.items.end()) {
        if (!item.empty()) l.Fail("no item named '" + item + "' in templates/items.json");
      } else {
        kinds.insert(found->second.type);
      }
      // Kept even when unknown, because the position in the list is the merge level.
      p.levels.push_back(item);
    }
    if (kinds.size() > 1) levels.Fail("the items of one piece must be of one kind, or its levels could not merge");
    data.pieces[name] = p;
  }

  ReadSoldiers(data, errors);

  DataReader scenes = DataReader::Open("scenes.json", errors)["scenes"];
  if (!scenes.IsArray() || scenes.Size() < 2) scenes.Fail("expected the first scene and at least one level");
  std::set<std::string> names;
  for (const DataReader& s : scenes.Elements()) {
    SceneDef def;
    def.name = s["name"].String(false);
    if (!names.insert(def.name).second) s["name"].Fail("two scenes are named '" + def.name + "'");
    static const std::vector<std::string> builders = {"first", "level"};
    int b = s["builder"].Choice(builders);
    def.builder = builders[static_cast<size_t>(b < 0 ? 0 : b)];
    const bool first = data.scenes.empty();
    if (first != (def.builder == "first"))
      s["builder"].Fail(first ? "build index 0 is the first scene (builder \"first\")"
                              : "only build index 0 is the first scene; levels use builder \"level\"");
    if (def.builder == "level") {
      def.level = s["level"].String(false);
      // A file named by several scenes is read for the first of them only.
      if (!def.level.empty() && !data.levels.count(def.level))
        data.levels[def.level] = ReadLevel(def.level, data, errors);
    }
    data.scenes.push_back(def);
  }

  data.startMoney = Template::StartLevelCurrency::Read(errors);
  // The first scene needs no money, so four scenes call for three amounts. The empty case is split
  // off because 0 - 1 would wrap round to a huge unsigned number.
  const size_t levelScenes = data.scenes.empty() ? 0 : data.scenes.size() - 1;
  if (errors.ok() && data.startMoney.count.size() < levelScenes)
    errors.Add((engine::DataFolder::Root() / "assets/StartLevelCurrency.json").string(), "count",
               "expected a starting amount for each of the " + std::to_string(levelScenes) + " levels, found " +
                   std::to_string(data.startMoney.count.size()));
  return data;
}

}  // namespace game
