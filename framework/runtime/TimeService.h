#pragma once
// A plain list of per-frame updaters; TimeServiceMono drives one with the frame's game-time step.

#include <vector>

#include "framework/runtime/IUpdater.h"

namespace Template {

class TimeService {
 public:
  // The same updater may be registered more than once; it is then called once per entry.
  void Register(IUpdater* updater);
  // Removes the first entry of the updater, if any.
  void UnRegister(IUpdater* updater);
  // One pass: every updater in order, the list's length re-read at each turn, so an updater
  // registered during the pass is called in it. The step starts from deltaTime each pass.
  void UpdateFromMono(float deltaTime);

  const std::vector<IUpdater*>& updaters() const { return _list; }

 private:
  std::vector<IUpdater*> _list;
};

}  // namespace Template
