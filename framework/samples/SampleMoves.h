#pragma once
// What the movement samples share: one world unit per second of game time per held direction,
// W up, S down, A left, D right, applied in the order up, down, left, right; and the rule that a
// sample whose injected dependency is unset skips its frame and says so once.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace Template::SampleMoves {

inline void Move(engine::Transform& t, bool up, bool down, bool left, bool right) {
  const float step = engine::Time::deltaTime();
  if (up) t.SetPosition(t.position() + engine::Vector3::up() * step);
  if (down) t.SetPosition(t.position() + engine::Vector3::down() * step);
  if (left) t.SetPosition(t.position() + engine::Vector3::left() * step);
  if (right) t.SetPosition(t.position() + engine::Vector3::right() * step);
}

// True when the dependency is there; otherwise warns the first time and returns false.
inline bool Ready(bool present, bool& warned, const std::string& who, const char* what) {
  if (present) return true;
  if (!warned) {
    warned = true;
    engine::Log::Warning(who + ": " + what + " is not set (is it on the system object, or in the scene, when the "
                         "container starts?); it does not move until it is");
  }
  return false;
}

}  // namespace Template::SampleMoves
