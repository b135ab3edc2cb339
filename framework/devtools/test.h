#pragma once
// A debug drawing of two vectors from the object's position, each frame while the renderer's
// debug drawing is on (engine::Debug; off by default, so a normal run draws nothing):
//   red      along v1, normalised
//   blue     along v2, normalised
//   magenta  along -(v1n x v2n component-wise), normalised
// A vector of length up to 0.00001 normalises to zero and draws nothing visible.

#include "engine/core/Math.h"
#include "framework/di/InjectedMono.h"

namespace Template {

class test : public InjectedMono {
 public:
  // Set in the scene.
  engine::Vector3 v1;
  engine::Vector3 v2;

 protected:
  void Update() override;
};

}  // namespace Template
