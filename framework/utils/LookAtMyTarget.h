#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Template::LookAtMyTarget {

// Turns the transform part of the way towards looking at `target` from its position: the
// rotation becomes the spherical interpolation from the current rotation towards the look
// rotation by the fraction rotationDeltaTime (0..1). A target at the position itself gives no
// direction to look in, and the rotation stays as it is.
void LookAtThis(engine::Transform& lookingTransform, engine::Vector3 target, float rotationDeltaTime);

}  // namespace Template::LookAtMyTarget
