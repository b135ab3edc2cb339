#pragma once
// The game's data, read and checked before anything runs (Game::LoadData walks the features).
// The data folder holds:
//   scenes.json                     the build list: index 0 the first scene, then the levels
//   levels/*.json                   a level: one section per feature ("board", "buttons", ...)
//   templates/*.json, assets/*.json  what every level shares (items, pieces, starting money)
// Each feature keeps its own part: the shared ones in GameData::parts, a level's in
// LevelDef::parts.

#include <map>
#include <string>
#include <vector>

#include "game/features/Parts.h"

namespace game {

struct LevelDef {
  std::string file;  // under the data folder: "levels/level1.json"
  Parts parts;
};

struct SceneDef {
  std::string name;
  std::string builder;  // "first" or "level"
  std::string level;    // the level file of a "level" scene
};

struct GameData {
  std::vector<SceneDef> scenes;
  std::map<std::string, LevelDef> levels;  // by file
  Parts parts;

  const LevelDef* LevelOfScene(int buildIndex) const {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= scenes.size()) return nullptr;
    auto it = levels.find(scenes[static_cast<size_t>(buildIndex)].level);
    return it == levels.end() ? nullptr : &it->second;
  }
  // Scenes that are levels (all but the first).
  size_t LevelSceneCount() const { return scenes.empty() ? 0 : scenes.size() - 1; }
};

}  // namespace game
