#pragma once

namespace Template {

// A per-frame updater of a TimeService. The step is passed by reference: an updater may change
// it for the updaters after it in the same pass.
class IUpdater {
 public:
  virtual ~IUpdater() = default;
  virtual void OnUpdate(float& deltaTime) = 0;
};

}  // namespace Template
