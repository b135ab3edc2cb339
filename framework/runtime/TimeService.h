#pragma once
// A plain list of per-frame updaters; TimeServiceMono drives one with the frame's game-time step.
//
// An updater that is an engine object is held weakly: once destroyed it is skipped and dropped.
// A plain updater (a detector owned by the game) must unregister before it dies, or outlive the
// service.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "framework/runtime/IUpdater.h"

namespace Template {

class TimeService {
 public:
  // The same updater may be registered more than once; it is then called once per entry.
  void Register(IUpdater* updater);
  // Removes the first entry of the updater, if any.
  void UnRegister(IUpdater* updater);
  // One pass: every updater in order, the list's length re-read at each turn, so an updater
  // registered during the pass is called in it. The step starts from deltaTime each pass and
  // is handed on by reference, so a change one updater makes is seen by those after it.
  // A failing updater is logged with its stack trace and the pass goes on.
  void UpdateFromMono(float deltaTime);

  size_t Count() const { return _list.size(); }

 private:
  struct Entry {
    IUpdater* updater;
    std::shared_ptr<engine::LifeBlock> life;  // set for engine objects
    bool Dead() const { return life && !life->object; }
  };
  std::vector<Entry> _list;
  int _passes = 0;  // passes under way: no pruning while one walks the list
};

}  // namespace Template
