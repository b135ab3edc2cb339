#pragma once
// The game's test world: the engine's test world with the game's content registered, and every
// process-wide static of the game and the framework reset (Game::ResetProcessState) when the
// world is made and again once its engine is gone, so each case starts as a fresh process would
// and leaves nothing behind. Every game test builds on it.
//
//   mftest::GameWorld world;
//   world.LoadLevel(1);   // the repository's data, every feature, the level at build index 1
//   world.StartFight();   // through the start screen: the state is Game, the overlay in place

#include <filesystem>
#include <memory>

#include "game/features/GameData.h"
#include "tests/support/TestWorld.h"

namespace mftest {

class GameWorld : public TestWorld {
 public:
  explicit GameWorld(uint64_t seed = 1);
  ~GameWorld();

  // The repository's data folder (data/), the data root while the world lives.
  static std::filesystem::path RepositoryData();

  // The data of the data root, read through every feature once per world; a fault fails the
  // test (and the data is still usable).
  const std::shared_ptr<const game::GameData>& data();
  // Sets the build list from that data and loads the scene at `buildIndex` now. The player is a
  // returning one (the preferences key "tutorial" is 1, unless the test stored a value) so the
  // board is free; after RunTutorial() the profile is a fresh one and the level runs the tutorial.
  engine::Scene& LoadLevel(int buildIndex = 1);
  void RunTutorial() { _tutorial = true; }
  // A loaded level opens on its start screen: taps its start button as a finger would and steps
  // until the in-game overlay has slid in, so the fight runs and its buttons are in place.
  void StartFight();

 private:
  std::filesystem::path _oldRoot;
  std::shared_ptr<const game::GameData> _data;
  bool _tutorial = false;
};

}  // namespace mftest
