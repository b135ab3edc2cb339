/*
 * Turns a transform towards a point by a fraction of the remaining angle per call.
 */
#include "framework/utils/LookAtMyTarget.h"

#include "engine/core/Transform.h"

namespace Template::LookAtMyTarget {

void LookAtThis(engine::Transform& lookingTransform, engine::Vector3 target, float rotationDeltaTime) {
  engine::Vector3 direction = target - lookingTransform.position();
  if (direction.sqrMagnitude() == 0.0f) return;
  engine::Quaternion look = engine::Quaternion::LookRotation(direction);
  // With 0.25 and a target 80 degrees off, one call turns 20 degrees, the next 15.
  lookingTransform.SetRotation(engine::Quaternion::Slerp(lookingTransform.rotation(), look, rotationDeltaTime));
}

}  // namespace Template::LookAtMyTarget
