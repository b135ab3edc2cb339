/*
 * Gives each object its instance number and life block on construction and empties that block on
 * destruction, so handles sharing it read as empty.
 */
#include "engine/core/Object.h"

#include "engine/platform/Log.h"

namespace engine {
namespace {
int64_t g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<LifeBlock>()), _instanceId(g_nextInstanceId++) {
  _life->object = this;
  ++s_liveCount;
}

Object::~Object() {
  _life->object = nullptr;
  --s_liveCount;
}

void RefAssertFailed() {
  AssertFailed("ref", "dereferenced an empty Ref: the object was never set or has been destroyed; test it first",
               __FILE__, __LINE__);
}

}  // namespace engine
