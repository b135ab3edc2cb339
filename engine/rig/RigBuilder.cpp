/*
 * Gathers the usable constraints below the rig's object, with one memory entry per bone, and
 * applies them on each evaluation. Evaluate makes three passes whose order matters: settle the
 * starting pose of every bone, solve the constraints in turn, then record what they left. Each
 * constraint therefore works on the pose produced by those before it.
 */
#include "engine/rig/RigBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/rig/RigConstraint.h"
#include "engine/rig/RigSystem.h"

namespace engine {

void RigBuilder::Awake() {
  if (!_built) Build();
}

void RigBuilder::OnEnable() { Engine::Current().Get<RigSystem>().Register(this); }

void RigBuilder::OnDisable() {
  if (Engine::Exists())
    if (auto* system = Engine::Current().Find<RigSystem>()) system->Unregister(this);
}

void RigBuilder::Build() {
  _built = true;
  _constraints.clear();
  // Bones that stay in the rig keep their memory: forgetting it would take this frame's
  // constrained pose of a bone no clip animates for its animated pose.
  std::vector<BoneMemory> previous = std::move(_bones);
  _bones.clear();
  std::vector<Transform*> bones;
  for (RigConstraint* c : gameObject()->GetComponentsInChildren<RigConstraint>()) {
    std::string problem = c->Problem();
    if (!problem.empty()) {
      Log::Warning("Rig on '" + gameObject()->name() + "': constraint on '" + c->gameObject()->name() + "' is skipped: " +
                   problem);
      continue;
    }
    _constraints.emplace_back(c);
    c->CollectBones(bones);
  }
  for (Transform* b : bones) {
    bool known = false;
    for (const auto& m : _bones) known = known || m.bone.get() == b;
    if (known) continue;
    // An entry that is not valid yet makes the first Evaluate take the bone's present rotation as
    // found, instead of comparing it with an empty one.
    BoneMemory memory{b, {}, {}, false};
    for (const auto& old : previous)
      if (old.bone.get() == b) memory = old;
    _bones.push_back(memory);
  }
}

void RigBuilder::Evaluate() {
  if (Animator* animator = GetComponent<Animator>(); animator && !animator->isActiveAndEnabled()) return;
  for (auto& m : _bones) {
    Transform* t = m.bone.get();
    if (!t) continue;
    Quaternion now = t->localRotation();
    // If the rig found 10 degrees and left 30, reading 30 puts 10 back, while reading 12 makes 12
    // the new starting pose.
    if (!(m.valid && now == m.left)) m.found = now;
    else t->SetLocalRotation(m.found);
  }
  for (const auto& ref : _constraints) {
    RigConstraint* c = ref.get();
    if (!c || !c->enabled() || c->weight() <= 0.0f) continue;
    c->Solve();
  }
  // Bones of skipped constraints are recorded too, so a constraint faded to weight 0 leaves its
  // bones at the found pose.
  for (auto& m : _bones) {
    if (Transform* t = m.bone.get()) {
      m.left = t->localRotation();
      m.valid = true;
    }
  }
}

}  // namespace engine
