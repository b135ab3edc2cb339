/*
 * Eases the weights of the aim and hand constraints with tweens, sets hand poses at once, and
 * draws the aim point after whatever it follows. Each constraint owns one tween slot, and a new
 * weight kills that slot's running tween before starting another. The aim point moves in
 * LateUpdate, independently of the weights, so it keeps tracking even while the rig is faded out.
 */
#include "game/combat/RigController.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/rig/AimConstraint.h"
#include "engine/rig/RigBuilder.h"
#include "engine/rig/TwoBoneIKConstraint.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace game {
namespace {

// A missing constraint yields an empty tween, so callers can store the result without checking.
engine::Tween Weigh(engine::RigConstraint* c, float to) {
  if (!c) return {};
  return engine::Tweens::ToFloat(
      c, [c] { return c->weight(); }, [c](float w) { c->SetWeight(w); }, to, RigController::kWeightSeconds);
}

}  // namespace

void RigController::SetRig(float i) {
  for (size_t k = 0; k < rig.size() && k < t2.size(); ++k) {
    // Killed first, or the old tween and the new one would both write this weight until the old
    // one ended.
    t2[k].Kill();
    t2[k] = Weigh(rig[k].get(), i);
  }
}

void RigController::SetFirstConstraint(float i) {
  t1.Kill();
  t1 = Weigh(firstHandConstraint.get(), i);
}

void RigController::SetSecondConstraint(float i) {
  t.Kill();
  t = Weigh(secondHandConstraint.get(), i);
}

void RigController::UpdateHandSetUp(int inxed) {
  if (inxed < 0 || static_cast<size_t>(inxed) >= LeftHandSetUp.size()) {
    engine::Log::Error("RigController on '" + name() + "': no hand pose " + std::to_string(inxed) + " (it has " +
                       std::to_string(LeftHandSetUp.size()) + ")");
    return;
  }
  const game::LeftHandSetUp& h = LeftHandSetUp[static_cast<size_t>(inxed)];
  if (engine::Transform* x = SHandTarget.get())
    x->SetLocalPositionAndRotation(h.TargetPosition, engine::Quaternion::Euler(h.TargetRotation));
  if (engine::Transform* x = ShandHint.get()) x->SetLocalPosition(h.HintPosition);
  if (engine::Transform* x = FhandTarget.get())
    x->SetLocalPositionAndRotation(h.RTargetPosition, engine::Quaternion::Euler(h.RTargetRotation));
  if (engine::Transform* x = FhandHint.get()) x->SetLocalPosition(h.RHintPosition);
  // Built after the targets and hints have moved, so that the rig is set up from the new pose.
  if (engine::RigBuilder* b = Rig.get()) b->Build();
  _handSetUp = inxed;
}

void RigController::LateUpdate() {
  engine::Transform* follow = curretnTraget.get();
  engine::Transform* aim = target.get();
  if (!follow || !aim) return;
  // The clamp keeps a long frame from overshooting: 0.02 s gives k = 0.2, while 0.1 s or more
  // gives 1 and lands on the followed point.
  const float k = engine::Mathf::Clamp01(10.0f * engine::Time::deltaTime());
  aim->SetPosition(engine::Vector3::Lerp(aim->position(), follow->position(), k));
}

}  // namespace game
