#pragma once
// The animation step (frame step 5): advances every enabled animator on an active object, in the
// order they were enabled. Animators register themselves while enabled.

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"

namespace engine {

class Animator;

class AnimationSystem final : public Subsystem {
 public:
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  size_t animatorCount() const;

  void OnAnimate() override;

 private:
  LiveList<Animator> _animators;
};

}  // namespace engine
