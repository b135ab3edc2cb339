#pragma once
// The pool sample: each release of the space key takes a PoolObjectMono from
// Pool<PoolObjectMono> (making one from `prefab` when none is parked) and parks it again after
// two seconds of game time. The pool is cleared when the controller goes.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/routines/Routine.h"

namespace Template {

class PoolObjectMono;

class PoolController : public engine::Behaviour {
 public:
  // Set in the scene: the template of an object carrying a PoolObjectMono.
  engine::ObjectTemplate prefab;
  // How long a taken object stays out, in seconds of game time.
  static constexpr float kParkAfter = 2.0f;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  PoolObjectMono* MakeObject();
  engine::Routine ParkLater(engine::Ref<PoolObjectMono> obj);
};

}  // namespace Template
