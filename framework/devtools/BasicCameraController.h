#pragma once
// Pans the camera by dragging: while the primary button is held, the object glides over the
// ground plane against the drag, at `Speed` units per second of game time whatever the drag's
// length (only its direction counts). A pointer held still moves nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Template {

class BasicCameraController : public engine::Behaviour {
 public:
  // Units per second.
  float Speed = 1.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Transform* _tr = nullptr;  // its own transform
  // The pointer position of the previous frame of the drag, in screen fractions.
  engine::Vector2 _previousPos;
};

}  // namespace Template
