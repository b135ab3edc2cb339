#pragma once
// The framework's test world: the engine's test world with every process-wide static of the
// framework reset (Template::ResetProcessState) when the world is made and again once its engine
// is gone, so each case starts as a fresh process would and leaves nothing behind.

#include "tests/support/TestWorld.h"

namespace mftest {

class FrameworkWorld : public TestWorld {
 public:
  explicit FrameworkWorld(uint64_t seed = 1);
  ~FrameworkWorld();
};

}  // namespace mftest
