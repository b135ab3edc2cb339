#pragma once
// What a collider, body or joint keeps of its entry in the physics world: a slot and the serial
// of the entry made there. Serials are never reused, so a handle whose entry has gone (removed,
// or the world emptied when its scene unloaded) finds nothing instead of someone else's entry.

#include <cstdint>

namespace engine {

struct PhysicsHandle {
  uint32_t index = 0;
  uint64_t serial = 0;  // 0: not in the world
  bool valid() const { return serial != 0; }
};

}  // namespace engine
