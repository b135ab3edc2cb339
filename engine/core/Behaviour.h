#pragma once
// A component with behaviour of its own: per-frame steps, an execution order, and routines.

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  bool IsBehaviour() const override { return true; }

  // Lower orders update first; equal orders update in creation order. Fixed per class.
  virtual int ExecutionOrder() const { return 0; }

  // Runs the routine at once up to its first wait. Refused (with a warning) on an object that
  // is not active in the hierarchy, like the routine would be stopped at once anyway.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  bool HasStarted() const { return _started; }

 protected:
  Behaviour() = default;

  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}

 private:
  friend class Scene;
  bool _started = false;
};

}  // namespace engine
