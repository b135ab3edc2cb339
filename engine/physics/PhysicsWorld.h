#pragma once
// The physics world of the running engine: a service made on first use (the first collider,
// body or query), stepped at the engine's fixed step and emptied when its scene unloads, so the
// next scene starts from a new world. Two runs of the same scene replay the same way.
//
// A fixed step: colliders and bodies asked to be destroyed leave; pending MovePosition and
// MoveRotation are applied; moved transforms are mirrored into the world (static colliders and
// kinematic bodies follow, dynamic bodies whose transform was set are teleported); joints
// (re)connect; the world advances one step; dynamic bodies write their poses to their
// transforms, parents before children.

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class BulletWorld;

class PhysicsWorld final : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The running engine's world, made if there is none yet.
  static PhysicsWorld& Get();
  // The running engine's world if it has one; null otherwise (and when no engine runs).
  static PhysicsWorld* Find();

  void OnFixedStep(float fixedDeltaTime) override;
  void OnSceneUnloading(Scene& scene) override;

  // What the world holds: colliders, bodies, and joints that are connected.
  int colliderCount() const;
  int bodyCount() const;
  int connectedJointCount() const;
  // Kinematic bodies kept out of the simulation for now: nothing dynamic is near them.
  int parkedBodyCount() const;
  // Dynamic bodies at rest, kept out of the simulation until something disturbs them.
  int frozenBodyCount() const;
  // Steps of dynamic bodies in the simulation, summed over the engine's run.
  uint64_t dynamicBodySteps() const;

  BulletWorld& impl() { return *_impl; }

 private:
  std::unique_ptr<BulletWorld> _impl;
};

}  // namespace engine
