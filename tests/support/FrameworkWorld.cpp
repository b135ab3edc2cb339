#include "tests/support/FrameworkWorld.h"

#include "framework/process/ProcessState.h"

namespace mftest {

FrameworkWorld::FrameworkWorld(uint64_t seed) : TestWorld(seed) { Template::ResetProcessState(); }

FrameworkWorld::~FrameworkWorld() {
  // The scene's teardown may still touch the statics (a last handler, a last save).
  ShutDown();
  Template::ResetProcessState();
}

}  // namespace mftest
