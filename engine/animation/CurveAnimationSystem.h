#pragma once
// The curve animations' share of the animation step: advances every enabled CurveAnimation on an
// active object, in the order they were enabled.

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class CurveAnimation;

class CurveAnimationSystem final : public Subsystem {
 public:
  void Register(CurveAnimation* animation);
  void Unregister(CurveAnimation* animation);
  void OnAnimate() override;

 private:
  std::vector<Ref<CurveAnimation>> _animations;
  bool _stepping = false;
};

}  // namespace engine
