#pragma once
// Runs the soak's checks (SoakInvariants.h) inside the frame loop, as an engine service: the
// object count once each scene is built, the board, the money and the soldiers at the end of
// every frame (after the frame's destroys and any scene load). Each fault is kept with the
// frame and the scene where it was seen; the caller decides what to do with them.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/tools/soak/SoakInvariants.h"

namespace soak {

struct SeenFault {
  Fault fault;
  int64_t frame = 0;         // the engine's frame count
  int64_t frameInScene = 0;  // frames since the scene was loaded
  int buildIndex = -1;
  int level = 0;             // as the caller numbers levels (SoakMonitor::levelInPlay)
};

class SoakMonitor : public engine::Subsystem {
 public:
  // The level in play, as the caller counts them, given to each fault; asked at each load.
  std::function<int()> levelInPlay;
  // Called once each scene is built, before its first frame: the moment when what a scene holds
  // depends only on which scene it is, not on how far its fight has gone.
  std::function<void(const engine::Scene&)> sceneBuilt;

  void OnSceneBuilt(engine::Scene& scene) override;
  void OnSceneLoaded(engine::Scene& scene) override;
  void OnEndOfFrame() override;

  const std::vector<SeenFault>& faults() const { return _faults; }
  const ObjectCount& objects() const { return _objects; }
  int64_t framesChecked() const { return _framesChecked; }
  int level() const { return _level; }

 private:
  void Keep(std::vector<Fault> found);

  SceneParts _parts;
  ObjectCount _objects;
  MoneyLedger _money;
  std::vector<SeenFault> _faults;
  int64_t _sceneLoadedAt = 0;
  int64_t _framesChecked = 0;
  int _level = 0;
};

}  // namespace soak
