#pragma once
// The game's data files, read and checked together before anything runs, so a bad file stops
// the program with every fault listed (file, place, what is wrong):
//   scenes.json                   the build list: index 0 the first scene, then the levels
//   levels/*.json                 a level: board, camera, buy buttons, spawner
//   templates/items.json          every item: class, kind, model and values
//   templates/pieces.json         every piece: its items, one per merge level
//   assets/StartLevelCurrency.json  the starting money per level

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "framework/monetization/StartLevelCurrency.h"
#include "framework/ui/EUIState.h"
#include "game/board/ItemType.h"
#include "game/scenes/CombatData.h"

namespace engine {
class DataErrors;
}

namespace game {

enum class ItemClass { Pistol, UZI, ShortGun, Rifle, RPG, Armor, Helmet, MedKit };
const std::vector<std::string>& ItemClassNames();

struct ItemDef {
  std::string name;
  ItemClass itemClass = ItemClass::Pistol;
  game::ItemType type = game::ItemType::Weapon;
  std::string model;  // see ItemModels.h
  int tier = 1;       // 1..3: bigger and brighter models for later merge levels
  float shootDelay = 10.0f;
  engine::Vector3 pos;
  engine::Vector3 rot;
  // Weapons.
  int capacity = 30;
  int damage = 10;
  int handSetup = 0;
  // Armor and helmets.
  float resistance = 0.1f;
  int maxCapacity = 0;
  // Med kits (negative: heals).
  int heal = -20;

  bool IsWeapon() const { return itemClass <= ItemClass::RPG; }
};

struct PieceDef {
  std::string name;
  std::vector<std::string> levels;  // item names, index = merge level
};

struct ButtonDef {
  std::string label;
  int price = 100;
  int index = -1;
  std::vector<int> alternatives;
};

struct LevelDef {
  std::string file;
  // Board.
  engine::Vector3 boardPosition;
  int cellsCountX = 3;
  int cellsCountY = 3;
  bool isRectangle = false;
  float size = 3.0f;
  float spacing = 0.0f;
  // Camera, from the player's side.
  engine::Vector3 cameraPosition{0.0f, 3.0f, -3.0f};
  engine::Vector3 cameraLookAt;
  float fieldOfView = 50.0f;
  // UI.
  Template::EUIState defaultState = Template::EUIState::Game;
  std::vector<ButtonDef> buttons;
  // Spawner: piece names (template 0 first) and their weights.
  std::vector<std::string> pieces;
  std::vector<float> weights;
  // The fight.
  CombatDef combat;
};

struct SceneDef {
  std::string name;
  std::string builder;  // "first" or "level"
  std::string level;    // the level file of a "level" scene
};

struct GameData {
  std::vector<SceneDef> scenes;
  std::map<std::string, LevelDef> levels;  // by file
  std::map<std::string, ItemDef> items;
  std::map<std::string, PieceDef> pieces;
  Template::StartLevelCurrency startMoney;
  std::vector<HandPoseDef> handPoses;
  std::map<std::string, SoldierDef> soldiers;

  // Reads every file under the data folder; faults go to `errors`.
  static GameData Load(engine::DataErrors& errors);

  const LevelDef* LevelOfScene(int buildIndex) const;
};

}  // namespace game
