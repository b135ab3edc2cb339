#pragma once
// Components that want the animation events of the animator on their object implement this.
// The animator calls every enabled listener on its own object, in the order the components were
// added, after the frame's pose has been applied (so a handler sees the pose of the moment).

#include <string>

namespace engine {

class IAnimationEventListener {
 public:
  virtual ~IAnimationEventListener() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

}  // namespace engine
