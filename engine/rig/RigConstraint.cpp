/*
 * Clamps the weight: 1.5 is stored as 1, -0.2 as 0.
 */
#include "engine/rig/RigConstraint.h"

#include "engine/core/Math.h"

namespace engine {

void RigConstraint::SetWeight(float w) { _weight = Mathf::Clamp01(w); }

}  // namespace engine
