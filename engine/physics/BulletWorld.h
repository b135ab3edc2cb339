#pragma once
// Private to engine/physics: the Bullet side of the physics world. Only this folder's sources
// include it, so Bullet's headers stay out of every public header.
//
// Entries live in slot lists (colliders, bodies, joints); a component keeps a PhysicsHandle to
// its entry. Registration only records what changed; the Bullet objects are brought up to date
// at the next sync point (a fixed step or a query), except removals and kinematic switches,
// which happen at once. Bullet does the dynamics and the broad phase; the queries' exact tests
// are our own (WorldShape), which are exact where Bullet's ray test against convex shapes is not.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Collider;
class Component;
class Joint;
class Rigidbody;
struct RaycastHit;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// A btCollisionObject's user index 2 says what its user index names: a collider or a body slot.
enum BulletObjectKind : int { kStaticObject = 0, kBodyObject = 1 };

// Asked to be destroyed, itself or through an ancestor: out of the world from that moment.
bool IsGoingAway(const Component* c);

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // From the components' OnEnable, OnDisable and setters.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyKindChanged(Rigidbody& rb);
  void BodySettingsChanged(Rigidbody& rb);
  void AddJoint(Joint& j);
  void RemoveJoint(Joint& j);
  void JointChanged(Joint& j, bool frameChanged);

  // The Bullet body of a Rigidbody in this world; null otherwise.
  btRigidBody* BodyOf(const Rigidbody& rb);
  Vector3 CenterOfMass(const Rigidbody& rb) const;
  // The constraint of a connected joint; null otherwise.
  btTypedConstraint* ConstraintOf(const Joint& j);

  void Step(float dt);
  // Empties the world and starts a new Bullet world; the settings stay.
  void Reset();
  // Brings the world up to date with the transforms (queries call it when autoSync is on).
  void Sync();

  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit* hit);
  void OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Ref<Collider>>& out);

  Vector3 gravity() const { return _gravity; }
  void SetGravity(Vector3 gravity);
  bool autoSync = true;

  int colliderCount() const;
  int bodyCount() const;
  int connectedJointCount() const;
  // Kinematic bodies out of the Bullet world for now (see RefreshParking).
  int parkedBodyCount() const { return _parkedCount; }
  // Dynamic bodies at rest, out of the Bullet world until something disturbs them.
  int frozenBodyCount() const { return _frozenCount; }
  // Steps of dynamic bodies in the Bullet world, summed since the world was made: what the
  // simulation of falling things has cost, over every scene.
  uint64_t dynamicBodySteps() const { return _dynamicBodySteps; }
  // Before a push (a force, a velocity set, a wake-up): a frozen body comes back to the world.
  void Wake(const Rigidbody& rb);
  // Stops a dynamic body and counts it as at rest where it stands: it freezes at the next step
  // with the rest of its joint group, once all of them rest and nothing on the move is near.
  void PutToRest(const Rigidbody& rb);

 private:
  struct Box {
    Vector3 min, max;
    int group = -1;         // what moves it: a joint group of dynamic bodies, or one body
    bool restless = false;  // on the move: it may disturb a body at rest
  };

  struct ColliderSlot {
    uint64_t serial = 0;  // 0: free
    Collider* collider = nullptr;
    Ref<Collider> ref;
    int64_t order = 0;  // the collider's instance id: creation order, for stable results
    WorldShape shape;   // as of the last sync
    Matrix4x4 synced;   // the transform's matrix at the last sync
    bool syncedValid = false;
    Vector3 scale;      // world scale, signs dropped, the shape was built for
    bool shapeDirty = true;
    bool attached = false;
    int body = -1;      // body slot, or -1: static
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // static colliders only
    Vector3 relPos;     // in the body's frame (its object's pose without scale)
    Quaternion relRot;
    // The shape as the transform stands now, for the queries that test their few candidates
    // directly: valid while the transform's world version is `queryVersion`.
    WorldShape queryShape;
    float queryRadius = 0.0f;  // a sphere about queryShape.center that holds the shape
    Bounds queryBounds;        // the world box that holds it
    uint64_t queryVersion = 0;
    bool queryValid = false;
  };

  struct BodySlot {
    uint64_t serial = 0;
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<uint32_t> colliders;  // in creation order of the colliders
    Vector3 com;                      // centre of mass in the body's frame
    Vector3 inertiaPerKg{1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f};
    Matrix4x4 synced;
    bool syncedValid = false;
    bool compoundDirty = true;
    bool childMoved = false;
    bool wasActive = true;
    // Kinematic and out of the Bullet world: nothing dynamic is near enough to touch it, so it
    // is not mirrored or stepped. Queries still see its colliders (tested directly).
    bool parked = false;
    // Parked as a dynamic body at rest (frozen): its pose stays as it came to rest.
    bool frozen = false;
    bool dynamic = false;  // counted in _dynamicCount
    // Seconds it has stayed near one pose (`calmAt`, `calmRotation`): see kRestSeconds.
    float calm = 0.0f;
    Vector3 calmAt;
    Quaternion calmRotation;
    // The poses stepped since `calmAt` (the last kCalmHistory at most, oldest first), so that
    // a body that leaves its anchor can take a later one that all the poses since still fit.
    struct CalmPose {
      Vector3 position;
      Quaternion rotation;
    };
    std::vector<CalmPose> calmHistory;
    Box restBox;           // its box while frozen
    uint64_t shiftedAt = ~0ull;  // kinematic: the step before which it was last mirrored at a new pose
    bool moved = false;  // a MovePosition or MoveRotation was applied for this step
    float reach = 0.0f;  // from the body's origin, a radius that holds its colliders, when parked
  };

  struct JointSlot {
    uint64_t serial = 0;
    Joint* joint = nullptr;
    Ref<Joint> ref;
    std::unique_ptr<btTypedConstraint> constraint;
    int bodyA = -1, bodyB = -1;  // -1 for B: the fixed world
    // The joint's frame in each object's local space, before its scale (B's in the world
    // without a connected body), fixed when it first connects. The scale is applied at each
    // connection, so a body that shrinks keeps its joints at its shrinking ends.
    bool framesSet = false;
    Vector3 posA, posB;
    Quaternion rotA, rotB;
    bool warned = false;
    bool inWorld = false;  // its constraint is in the Bullet world (not while an end is parked)
  };

  struct RayQuery;
  struct SphereQuery;

  void MakeWorld();
  void DestroyWorld();
  void Clear();

  template <class Slot>
  uint32_t Allocate(std::vector<Slot>& list, std::vector<uint32_t>& freeList);
  BodySlot* FindBody(const PhysicsHandle& h);
  const BodySlot* FindBody(const PhysicsHandle& h) const;
  ColliderSlot* FindCollider(const PhysicsHandle& h);
  JointSlot* FindJoint(const PhysicsHandle& h);

  void EnsureSynced(bool force);
  void RefreshAttachments();
  int DesiredBody(const Collider& c);
  void Attach(uint32_t index, int body);
  void Detach(uint32_t index);
  void FreeCollider(uint32_t index);
  void FreeBody(uint32_t index);
  void FreeJoint(uint32_t index);
  void Scan();
  void ScanCollider(ColliderSlot& s);
  void ScanBody(uint32_t index);
  // Parks the kinematic bodies that nothing dynamic is near and brings back the ones that
  // something dynamic nears, before the step.
  void RefreshParking(float dt);
  void Park(uint32_t index);
  void Unpark(uint32_t index);
  // Dynamic bodies: how long each has rested (after a step), and the groups of them held
  // together by joints, which freeze and thaw as one.
  void UpdateCalm(float dt);
  void RefreshFrozen(float dt);
  int GroupOf(int body);
  float ReachOf(const BodySlot& b) const;
  // Attached colliders of parked bodies on the mask's layers (the broad phase cannot see them).
  template <class F>
  void ForParkedIn(LayerMask mask, F&& f) {
    if (_parkedCount == 0) return;
    if (_layersDirty || _layerEpoch != GameObject::layerEpoch()) RefreshLayers();
    for (int layer = 0; layer < 32; ++layer)
      if (mask.Contains(layer))
        for (uint32_t i : _byLayer[layer])
          if (int b = _colliders[i].body; b >= 0 && _bodies[static_cast<size_t>(b)].parked) f(i);
  }
  bool UpdateGeometry(ColliderSlot& s, bool checkScale);
  void BuildShape(ColliderSlot& s);
  void RebuildStatic(ColliderSlot& s);
  bool ChildPlacementChanged(const BodySlot& b) const;
  void RebuildCompound(uint32_t index);
  btTransform BodyPose(const BodySlot& b) const;
  void ApplySettings(BodySlot& b);
  void ApplyKind(uint32_t index);
  void PurgeGoingAway();
  void ApplyPendingMoves();
  void WriteBack();
  void RefreshJoints();
  void Connect(JointSlot& s);
  void DropConstraint(JointSlot& s);
  // With onlyHolding, the joints between two kinematic ends (which hold nothing) stay.
  void DropJointsOf(int body, bool onlyHolding = false);
  void TestObject(const btCollisionObject& obj, RayQuery& q);
  void TestCollider(uint32_t index, const WorldShape& shape, RayQuery& q);
  // Attached colliders filed by layer, in slot order; refiled when attachments or layers change.
  void RefreshLayers();
  bool RaycastFew(RayQuery& q);
  static bool Reaches(const RayQuery& q, Vector3 center, float radius);
  bool Report(const RayQuery& q, RaycastHit* hit) const;
  const WorldShape& CurrentShape(ColliderSlot& s, float& radius);
  const WorldShape& CurrentShape(ColliderSlot& s, float& radius, Bounds& bounds);
  void TestObject(const btCollisionObject& obj, SphereQuery& q);

  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;

  std::vector<ColliderSlot> _colliders;
  std::vector<BodySlot> _bodies;
  std::vector<JointSlot> _joints;
  std::vector<uint32_t> _freeColliders, _freeBodies, _freeJoints;
  std::vector<uint32_t> _writeOrder;  // bodies, parents before children
  uint64_t _nextSerial = 0;
  uint64_t _poseEpoch = ~0ull;
  uint64_t _hierarchyEpoch = ~0ull;
  uint64_t _destroyEpoch = ~0ull;
  uint64_t _purgeHierarchyEpoch = ~0ull;
  bool _purgeDirty = true;
  std::vector<uint32_t> _byLayer[32];
  uint64_t _layerEpoch = ~0ull;
  bool _layersDirty = true;
  int _parkedCount = 0;
  int _frozenCount = 0;
  uint64_t _dynamicBodySteps = 0;
  int _dynamicCount = 0;  // dynamic bodies: none, and the rest bookkeeping is skipped
  uint64_t _steps = 0;  // steps taken
  // The few colliders of a mask, placed, while no transform moved (the pose epoch) and no
  // collider changed (the stamp): a detector's rays of one frame share them.
  // Their world boxes (widened) by axis, in runs of kCandidateRun padded with empty boxes, so
  // that a ray tests a run at a time.
  static constexpr size_t kCandidateRun = 8;
  struct CandidateSet {
    uint32_t mask = 0;
    uint64_t poseEpoch = ~0ull;
    uint64_t stamp = ~0ull;
    std::vector<float> lo[3], hi[3];
    std::vector<uint32_t> index;  // kNoCollider for padding
  };
  CandidateSet _candidateSets[4];
  unsigned _nextCandidateSet = 0;
  uint64_t _queryStamp = 0;  // bumped when colliders are filed again or change shape
  std::vector<Box> _movingBoxes;  // scratch for RefreshParking
  // Scratch: the box around each run of kChunk boxes of _movingBoxes, so a body far from a run
  // is told apart from all of its boxes in one test (the bodies of a ragdoll come in a run).
  std::vector<Box> _movingChunks;
  std::vector<char> _tied;           // scratch for RefreshParking
  std::vector<int> _groups;          // scratch for RefreshFrozen: union-find over body slots
  std::vector<char> _groupStill, _groupThaw, _groupFrozen, _groupAwake;
  // Since the last step: the boxes of bodies and colliders that left the world, and bodies whose
  // joints or colliders changed. A frozen body they may have held up thaws.
  std::vector<Box> _goneBoxes;
  std::vector<uint32_t> _thawBodies;
  bool _attachDirty = false;
  bool _scanDirty = false;
  bool _jointsDirty = false;
  Vector3 _gravity{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
