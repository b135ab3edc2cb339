#pragma once
// Queries of the physics world and its settings.
//
// Queries see the world as the transforms stand at the moment of the query: colliders moved
// since the last fixed step are brought up to date first (autoSyncTransforms). They see every
// collider on a layer in the mask; a ray that starts inside a collider does not hit that one.
// A ray's default mask is every layer but "Ignore Raycast" (layer 2: the soldiers' ragdoll
// bones, which detection rays and ground checks must not see); an overlap sphere's default is
// every layer. Cost: a walk of the broad phase's tree plus an exact test of
// each collider whose box the ray or sphere crosses.

#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point;
  Vector3 normal;  // of the surface hit, unit length, facing the ray
  float distance = 0.0f;

  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr LayerMask AllLayers = LayerMask::Everything();
  static constexpr LayerMask DefaultRaycastLayers{~(1u << IgnoreRaycastLayer)};

  // The nearest hit along the ray within maxDistance (unlimited by default). A zero direction,
  // or a maxDistance that is not above 0, hits nothing.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      LayerMask layerMask = DefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      LayerMask layerMask = DefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      LayerMask layerMask = DefaultRaycastLayers);

  // Every collider any part of which lies within `radius` of `position`, in the order the
  // colliders were made.
  static std::vector<Ref<Collider>> OverlapSphere(Vector3 position, float radius,
                                                  LayerMask layerMask = AllLayers);

  // Metres per second squared; (0, -9.81, 0) by default. Kept across scene loads.
  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);

  // Whether queries bring moved colliders up to date first (the default); without it they see
  // the world as of the last fixed step or SyncTransforms.
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool value);
  static void SyncTransforms();
};

}  // namespace engine
