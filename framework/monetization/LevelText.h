#pragma once

#include "framework/di/Injected.h"

namespace Template {

// Carries a scene-data flag for the level label; no behaviour of its own.
class LevelText : public Injected<LevelText> {
 public:
  bool _usePrefix = true;
};

}  // namespace Template
