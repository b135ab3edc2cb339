#include "engine/rig/TwoBoneIKConstraint.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// The part of v at right angles to the unit direction d, unit length; zero if v lies along d.
Vector3 Perpendicular(Vector3 v, Vector3 d) {
  Vector3 p = v - d * Vector3::Dot(v, d);
  return p.sqrMagnitude() > 1e-10f ? p.normalized() : Vector3::zero();
}

}  // namespace

void TwoBoneIKConstraint::CollectBones(std::vector<Transform*>& out) const {
  for (const auto* r : {&root, &mid, &tip})
    if (Transform* t = r->get()) out.push_back(t);
}

std::string TwoBoneIKConstraint::Problem() const {
  if (!root || !mid || !tip) return "the chain needs a root, a mid and a tip bone";
  if (tip.get() == mid.get() || mid.get() == root.get() || !tip->IsChildOf(mid.get()) || !mid->IsChildOf(root.get())) return "the tip must lie below the mid bone, the mid below the root";
  if (!target) return "no target";
  return {};
}

void TwoBoneIKConstraint::Solve() {
  Transform* a = root.get();
  Transform* b = mid.get();
  Transform* c = tip.get();
  Transform* goal = target.get();
  if (!a || !b || !c || !goal) return;
  const float w = weight();

  Vector3 pa = a->position(), pb = b->position(), pc = c->position();
  float upper = (pb - pa).magnitude();
  float lower = (pc - pb).magnitude();
  if (upper < 1e-5f || lower < 1e-5f) return;

  Vector3 wantedTip = Vector3::LerpUnclamped(pc, goal->position(), w);
  Vector3 toTarget = wantedTip - pa;
  float distance = toTarget.magnitude();
  Vector3 dir = distance > 1e-6f ? toTarget / distance : (pc - pa).normalized();
  if (dir.sqrMagnitude() == 0.0f) return;
  // Keep a hair inside the reachable shell: at exactly straight the bend plane is undefined and
  // the next frame could bend either way.
  const float reach = upper + lower;
  float d = Mathf::Clamp(distance, std::fabs(upper - lower) + 1e-4f * reach, reach * 0.9999f);

  // Bend direction: towards the hint, blended with where the elbow already points.
  Vector3 bend = Perpendicular(pb - pa, dir);
  if (Transform* h = hint.get(); h && hintWeight > 0.0f) {
    Vector3 toHint = Perpendicular(h->position() - pa, dir);
    if (toHint.sqrMagnitude() > 0.0f) {
      Vector3 mixed = bend.sqrMagnitude() > 0.0f ? Vector3::Lerp(bend, toHint, hintWeight) : toHint;
      if (mixed.sqrMagnitude() > 1e-10f) bend = mixed.normalized();
    }
  }
  if (bend.sqrMagnitude() == 0.0f) {
    // A straight arm along the target line and no hint: bend it any way that is at right angles.
    bend = Perpendicular(Vector3::up(), dir);
    if (bend.sqrMagnitude() == 0.0f) bend = Perpendicular(Vector3::forward(), dir);
  }

  float cosA = Mathf::Clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
  float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  Vector3 elbow = pa + dir * (upper * cosA) + bend * (upper * sinA);

  a->SetRotation((Quaternion::FromToRotation(pb - pa, elbow - pa) * a->rotation()).normalized());
  Vector3 newElbow = b->position();
  Vector3 newTip = c->position();
  Vector3 reached = pa + dir * d;
  b->SetRotation((Quaternion::FromToRotation(newTip - newElbow, reached - newElbow) * b->rotation()).normalized());

  // The hand rides along with the forearm (keeping its animated local turn) unless told to match
  // the target's rotation.
  float rotationWeight = w * Mathf::Clamp01(targetRotationWeight);
  if (rotationWeight > 0.0f) c->SetRotation(Quaternion::Slerp(c->rotation(), goal->rotation(), rotationWeight));
}

}  // namespace engine
