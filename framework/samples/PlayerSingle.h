#pragma once

#include "framework/di/SingleMono.h"

namespace Template {

// The scene singleton the move sample drives: each call moves it one unit per second of game time.
class PlayerSingle : public Injected<PlayerSingle, SingleMono> {
 public:
  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
};

}  // namespace Template
