#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kFriction = 0.6f;
// Below these (m/s, rad/s) for two seconds a dynamic body goes to sleep.
// Bullet shapes thinner than this (metres) are degenerate; a collider scaled to nothing keeps it.
constexpr float kMinDimension = 1e-4f;
constexpr float kBoxMargin = 0.04f;
// Bullet's 6-DOF joint decomposes rotation into X, Y, Z angles; Y must stay off +-90 degrees.
constexpr float kMaxSwing1 = 89.0f;

bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0; }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float Volume(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ShapeKind::Sphere:
      return 4.0f / 3.0f * Mathf::PI * s.radius * s.radius * s.radius;
    case ShapeKind::Capsule: {
      float length = (s.segmentB - s.segmentA).magnitude();
      return Mathf::PI * s.radius * s.radius * length + 4.0f / 3.0f * Mathf::PI * s.radius * s.radius * s.radius;
    }
  }
  return 0.0f;
}

// Inertia per kilogram about the shape's centre, along the axes of its own frame.
Vector3 UnitInertia(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box: {
      Vector3 h = s.halfExtents;
      return {(h.y * h.y + h.z * h.z) / 3.0f, (h.x * h.x + h.z * h.z) / 3.0f, (h.x * h.x + h.y * h.y) / 3.0f};
    }
    case ShapeKind::Sphere: {
      float i = 0.4f * s.radius * s.radius;
      return {i, i, i};
    }
    case ShapeKind::Capsule: {
      // A cylinder and a sphere split in two caps, each weighted by its share of the volume.
      float r = s.radius, length = (s.segmentB - s.segmentA).magnitude();
      float vc = Mathf::PI * r * r * length, vs = 4.0f / 3.0f * Mathf::PI * r * r * r;
      float total = vc + vs;
      if (total <= 0.0f) return {};
      float fc = vc / total, fs = vs / total;
      float axial = fc * r * r / 2.0f + fs * 0.4f * r * r;
      float across = fc * (r * r / 4.0f + length * length / 12.0f) +
                     fs * (0.4f * r * r + length * length / 4.0f + 3.0f * length * r / 8.0f);
      Vector3 i{across, across, across};
      i[s.capsuleAxis] = axial;
      return i;
    }
  }
  return {};
}

Quaternion HingeFrame(Vector3 axis) {
  // Bullet's hinge turns about the frame's z axis.
  Vector3 z = axis.normalized();
  if (z.sqrMagnitude() == 0.0f) z = Vector3::right();
  return Quaternion::LookRotation(z, std::fabs(z.y) < 0.99f ? Vector3::up() : Vector3::right());
}

Quaternion TwistSwingFrame(Vector3 twist, Vector3 swing) {
  // x along the twist axis, y along the swing axis made square to it.
  Vector3 x = twist.normalized();
  if (x.sqrMagnitude() == 0.0f) x = Vector3::right();
  Vector3 y = swing - x * Vector3::Dot(x, swing);
  if (y.sqrMagnitude() < 1e-8f) y = Vector3::Cross(Vector3::forward(), x);
  if (y.sqrMagnitude() < 1e-8f) y = Vector3::Cross(Vector3::up(), x);
  y = y.normalized();
  return Quaternion::LookRotation(Vector3::Cross(x, y), y);
}

btTransform Shift(Vector3 com, const btTransform& frame) {
  return btTransform(btQuaternion::getIdentity(), ToBt(-com)) * frame;
}

}  // namespace

bool IsGoingAway(const Component* c) {
  if (c->IsDestroyRequested()) return true;
  for (const Transform* t = c->transform(); t; t = t->parent())
    if (t->gameObject()->IsDestroyRequested()) return true;
  return false;
}

// ---- the world ------------------------------------------------------------------------------

BulletWorld::BulletWorld() { MakeWorld(); }

BulletWorld::~BulletWorld() {
  Clear();
  DestroyWorld();
}

void BulletWorld::MakeWorld() {
  _configuration = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                     _configuration.get());
  _world->setGravity(ToBt(_gravity));
  // Static colliders are re-boxed by hand when they move; Bullet need not re-box them each step.
  _world->setForceUpdateAllAabbs(false);
}

void BulletWorld::DestroyWorld() {
  _world.reset();
  _solver.reset();
  _broadphase.reset();
  _dispatcher.reset();
  _configuration.reset();
}

void BulletWorld::Reset() {
  Clear();
  // A new Bullet world, so that the next scene replays from the same start every time.
  DestroyWorld();
  MakeWorld();
}

void BulletWorld::Clear() {
  for (auto& j : _joints)
    if (j.serial) {
      if (j.constraint && j.inWorld) _world->removeConstraint(j.constraint.get());
      if (Joint* joint = j.ref.get()) joint->_handle = {};
    }
  for (auto& c : _colliders)
    if (c.serial) {
      if (c.object) _world->removeCollisionObject(c.object.get());
      if (Collider* collider = c.ref.get()) collider->_handle = {};
    }
  for (auto& b : _bodies)
    if (b.serial) {
      if (b.body->isInWorld()) _world->removeRigidBody(b.body.get());
      if (Rigidbody* rb = b.ref.get()) rb->_handle = {};
    }
  // Constraints before bodies, bodies before the shapes they hold.
  _joints.clear();
  _bodies.clear();
  _colliders.clear();
  _freeColliders.clear();
  _freeBodies.clear();
  _freeJoints.clear();
  _writeOrder.clear();
  _attachDirty = _scanDirty = _jointsDirty = false;
  for (auto& list : _byLayer) list.clear();
  _layersDirty = _purgeDirty = true;
  _parkedCount = _frozenCount = _dynamicCount = 0;
}

void BulletWorld::SetGravity(Vector3 gravity) {
  _gravity = gravity;
  _world->setGravity(ToBt(gravity));
  // Bullet hands the world's gravity only to awake bodies; every body gets it here.
  for (uint32_t i = 0; i < _bodies.size(); ++i) {
    BodySlot& b = _bodies[i];
    if (!b.serial) continue;
    if (b.frozen) Unpark(i);
    b.calm = 0.0f;
    ApplySettings(b);
    if (!b.rb->_isKinematic) b.body->activate(true);
  }
}

int BulletWorld::colliderCount() const {
  return static_cast<int>(std::count_if(_colliders.begin(), _colliders.end(), [](const auto& s) { return s.serial != 0; }));
}

int BulletWorld::bodyCount() const {
  return static_cast<int>(std::count_if(_bodies.begin(), _bodies.end(), [](const auto& s) { return s.serial != 0; }));
}

int BulletWorld::connectedJointCount() const {
  return static_cast<int>(std::count_if(_joints.begin(), _joints.end(), [](const auto& s) { return s.constraint != nullptr; }));
}

// ---- slots ----------------------------------------------------------------------------------

template <class Slot>
uint32_t BulletWorld::Allocate(std::vector<Slot>& list, std::vector<uint32_t>& freeList) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(list.size());
    list.emplace_back();
  }
  list[index] = Slot{};
  list[index].serial = ++_nextSerial;
  return index;
}

BulletWorld::ColliderSlot* BulletWorld::FindCollider(const PhysicsHandle& h) {
  if (!h.valid() || h.index >= _colliders.size() || _colliders[h.index].serial != h.serial) return nullptr;
  return &_colliders[h.index];
}

BulletWorld::BodySlot* BulletWorld::FindBody(const PhysicsHandle& h) {
  if (!h.valid() || h.index >= _bodies.size() || _bodies[h.index].serial != h.serial) return nullptr;
  return &_bodies[h.index];
}

const BulletWorld::BodySlot* BulletWorld::FindBody(const PhysicsHandle& h) const {
  return const_cast<BulletWorld*>(this)->FindBody(h);
}

BulletWorld::JointSlot* BulletWorld::FindJoint(const PhysicsHandle& h) {
  if (!h.valid() || h.index >= _joints.size() || _joints[h.index].serial != h.serial) return nullptr;
  return &_joints[h.index];
}

// ---- colliders ------------------------------------------------------------------------------

void BulletWorld::AddCollider(Collider& c) {
  if (FindCollider(c._handle)) return;
  uint32_t index = Allocate(_colliders, _freeColliders);
  ColliderSlot& s = _colliders[index];
  s.collider = &c;
  s.ref = &c;
  s.order = c.GetInstanceID();
  c._handle = {index, s.serial};
  // Attached at the next sync point: the body it belongs to may be waking right after it.
  _attachDirty = true;
  _purgeDirty = true;
}

void BulletWorld::RemoveCollider(Collider& c) {
  if (FindCollider(c._handle)) FreeCollider(c._handle.index);
  c._handle = {};
}

void BulletWorld::FreeCollider(uint32_t index) {
  Detach(index);
  ColliderSlot& s = _colliders[index];
  if (s.collider) s.collider->_handle = {};
  s = ColliderSlot{};
  _freeColliders.push_back(index);
}

void BulletWorld::ColliderChanged(Collider& c) {
  ColliderSlot* s = FindCollider(c._handle);
  if (!s) return;
  s->shapeDirty = true;
  s->syncedValid = false;
  s->queryValid = false;
  ++_queryStamp;
  _scanDirty = true;
}

int BulletWorld::DesiredBody(const Collider& c) {
  Rigidbody* rb = c.attachedRigidbody();
  return rb && FindBody(rb->_handle) ? static_cast<int>(rb->_handle.index) : -1;
}

void BulletWorld::Attach(uint32_t index, int body) {
  ColliderSlot& s = _colliders[index];
  s.attached = true;
  s.body = body;
  s.queryValid = false;
  _layersDirty = true;
  if (body >= 0) {
    BodySlot& b = _bodies[static_cast<size_t>(body)];
    auto at = std::upper_bound(b.colliders.begin(), b.colliders.end(), index,
                               [&](uint32_t a, uint32_t e) { return _colliders[a].order < _colliders[e].order; });
    b.colliders.insert(at, index);
    b.compoundDirty = true;
  } else {
    UpdateGeometry(s, true);
    BuildShape(s);
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.btShape.get());
    s.object->setFriction(kFriction);
    s.object->setUserIndex(static_cast<int>(index));
    s.object->setUserIndex2(kStaticObject);
    s.object->setWorldTransform(ToBt(s.shape.center, s.shape.rotation));
    _world->addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  _scanDirty = true;
}

void BulletWorld::Detach(uint32_t index) {
  ColliderSlot& s = _colliders[index];
  if (!s.attached) return;
  if (s.body >= 0) {
    BodySlot& b = _bodies[static_cast<size_t>(s.body)];
    if (b.frozen) _thawBodies.push_back(static_cast<uint32_t>(s.body));
    std::erase(b.colliders, index);
    // The compound must let go of the shape now: it may be freed before the next sync.
    if (s.btShape) b.compound->removeChildShape(s.btShape.get());
    b.compoundDirty = true;
  } else if (s.object) {
    btVector3 lo, hi;
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
    _goneBoxes.push_back({FromBt(lo), FromBt(hi)});
    _world->removeCollisionObject(s.object.get());
    s.object.reset();
  }
  s.attached = false;
  s.body = -1;
  _scanDirty = true;
  _layersDirty = true;
}

bool BulletWorld::UpdateGeometry(ColliderSlot& s, bool checkScale) {
  const Transform* t = s.collider->transform();
  const Matrix4x4& m = t->localToWorldMatrix();
  s.synced = m;
  s.syncedValid = true;
  if (checkScale) {
    Vector3 scale = Abs(t->lossyScale());
    if (!(scale == s.scale)) {
      s.scale = scale;
      s.shapeDirty = true;
    }
  }
  s.shape = s.collider->MakeWorldShape(m.MultiplyPoint3x4(s.collider->_center), t->rotation(), s.scale);
  return s.shapeDirty;
}

void BulletWorld::BuildShape(ColliderSlot& s) {
  const WorldShape& w = s.shape;
  switch (w.kind) {
    case ShapeKind::Box: {
      Vector3 h = Vector3::Max(w.halfExtents, {kMinDimension, kMinDimension, kMinDimension});
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The margin lies inside the box; it must not be thicker than the box is.
      box->setMargin(std::min(kBoxMargin, 0.25f * std::min({h.x, h.y, h.z})));
      s.btShape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      s.btShape = std::make_unique<btSphereShape>(std::max(kMinDimension, w.radius));
      break;
    case ShapeKind::Capsule: {
      float r = std::max(kMinDimension, w.radius);
      float length = (w.segmentB - w.segmentA).magnitude();
      if (w.capsuleAxis == 0) {
        s.btShape = std::make_unique<btCapsuleShapeX>(r, length);
      } else if (w.capsuleAxis == 2) {
        s.btShape = std::make_unique<btCapsuleShapeZ>(r, length);
      } else {
        s.btShape = std::make_unique<btCapsuleShape>(r, length);
      }
      break;
    }
  }
  s.shapeDirty = false;
}

void BulletWorld::RebuildStatic(ColliderSlot& s) {
  // A new shape on an object in the world: out and in again, so no pair keeps the old one.
  _world->removeCollisionObject(s.object.get());
  BuildShape(s);
  s.object->setCollisionShape(s.btShape.get());
  s.object->setWorldTransform(ToBt(s.shape.center, s.shape.rotation));
  _world->addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

// ---- bodies ---------------------------------------------------------------------------------

void BulletWorld::AddBody(Rigidbody& rb) {
  if (FindBody(rb._handle)) return;
  uint32_t index = Allocate(_bodies, _freeBodies);
  BodySlot& b = _bodies[index];
  b.rb = &rb;
  b.ref = &rb;
  b.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.compound.get(), btVector3(0, 0, 0));
  info.m_friction = kFriction;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(static_cast<int>(index));
  b.body->setUserIndex2(kBodyObject);
  Transform* t = rb.transform();
  b.body->setWorldTransform(ToBt(t->position(), t->rotation()));
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  rb._handle = {index, b.serial};
  Vector3 v = rb._velocity, w = rb._angularVelocity;
  ApplyKind(index);
  _purgeDirty = true;
  if (!rb._isKinematic) {
    // A body that comes (back) into the world keeps the velocities it was given or left with.
    b.body->setLinearVelocity(ToBt(v));
    b.body->setAngularVelocity(ToBt(w * Mathf::Deg2Rad));
  }
  _attachDirty = true;
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
  if (FindBody(rb._handle)) FreeBody(rb._handle.index);
  rb._handle = {};
}

void BulletWorld::FreeBody(uint32_t index) {
  BodySlot& b = _bodies[index];
  {
    btVector3 lo, hi;
    b.body->getAabb(lo, hi);
    _goneBoxes.push_back({FromBt(lo), FromBt(hi)});
  }
  if (!b.rb->_isKinematic) {
    b.rb->_velocity = FromBt(b.body->getLinearVelocity());
    b.rb->_angularVelocity = FromBt(b.body->getAngularVelocity()) * Mathf::Rad2Deg;
  }
  DropJointsOf(static_cast<int>(index));
  for (uint32_t c : b.colliders) {
    _colliders[c].attached = false;
    _colliders[c].body = -1;
  }
  _layersDirty = true;
  if (b.body->isInWorld()) _world->removeRigidBody(b.body.get());
  if (b.parked) --(b.frozen ? _frozenCount : _parkedCount);
  if (b.dynamic) --_dynamicCount;
  b.rb->_handle = {};
  b = BodySlot{};
  _freeBodies.push_back(index);
  _attachDirty = true;
}

void BulletWorld::BodyKindChanged(Rigidbody& rb) {
  if (FindBody(rb._handle)) ApplyKind(rb._handle.index);
}

void BulletWorld::BodySettingsChanged(Rigidbody& rb) {
  BodySlot* b = FindBody(rb._handle);
  if (!b) return;
  if (b->frozen) Unpark(rb._handle.index);
  b->calm = 0.0f;
  ApplySettings(*b);
  if (!rb._isKinematic) {
    b->body->setMassProps(rb._mass, ToBt(b->inertiaPerKg * rb._mass));
    b->body->updateInertiaTensor();
    b->body->activate(true);
  }
}

void BulletWorld::Wake(const Rigidbody& rb) {
  BodySlot* b = FindBody(rb._handle);
  if (!b) return;
  if (b->frozen) Unpark(rb._handle.index);
  // Not at rest from here: the push shows in its velocity only after the step.
  b->calm = 0.0f;
}

btRigidBody* BulletWorld::BodyOf(const Rigidbody& rb) {
  BodySlot* b = FindBody(rb._handle);
  return b ? b->body.get() : nullptr;
}

Vector3 BulletWorld::CenterOfMass(const Rigidbody& rb) const {
  const BodySlot* b = FindBody(rb._handle);
  return b ? b->com : Vector3{};
}

btTransform BulletWorld::BodyPose(const BodySlot& b) const {
  const Transform* t = b.rb->transform();
  Quaternion r = t->rotation();
  return ToBt(t->position() + r * b.com, r);
}

void BulletWorld::ApplySettings(BodySlot& b) {
  const Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  if (rb._useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(_gravity));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Velocity decays by e^-drag a second; Bullet keeps (1 - d) of it a second.
  body.setDamping(1.0f - std::exp(-std::max(0.0f, rb._drag)), 1.0f - std::exp(-std::max(0.0f, rb._angularDrag)));
  using C = RigidbodyConstraints;
  auto free = [&](C flag) { return HasAny(rb._constraints, flag) ? 0.0f : 1.0f; };
  btVector3 linear(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ));
  btVector3 angular(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ));
  body.setLinearFactor(linear);
  body.setAngularFactor(angular);
  // Bullet integrates the velocity it has whatever the factors; a frozen axis must hold none.
  body.setLinearVelocity(body.getLinearVelocity() * linear);
  body.setAngularVelocity(body.getAngularVelocity() * angular);
  body.setSleepingThresholds(rb._sleepLinear, rb._sleepAngular * Mathf::Deg2Rad);
}

void BulletWorld::ApplyKind(uint32_t index) {
  // A body switched in place keeps its broad-phase filter (a kinematic one misses static
  // colliders) and its zero gravity: it leaves the world, changes, and comes back.
  BodySlot& b = _bodies[index];
  btRigidBody& body = *b.body;
  if (b.parked) Unpark(index);
  b.calm = 0.0f;
  if (b.dynamic != !b.rb->_isKinematic) {
    b.dynamic = !b.rb->_isKinematic;
    _dynamicCount += b.dynamic ? 1 : -1;
  }
  DropJointsOf(static_cast<int>(index));
  if (body.isInWorld()) _world->removeRigidBody(&body);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  if (b.rb->_isKinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(b.rb->_mass, ToBt(b.inertiaPerKg * b.rb->_mass));
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
  body.updateInertiaTensor();
  b.rb->_velocity = {};
  b.rb->_angularVelocity = {};
  // Back where the transform is, with no velocity left over from the motion before.
  btTransform pose = BodyPose(b);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  _world->addRigidBody(&body);
  ApplySettings(b);
  body.activate(true);
  _jointsDirty = true;
}

bool BulletWorld::ChildPlacementChanged(const BodySlot& b) const {
  const Transform* t = b.rb->transform();
  Quaternion inv = Quaternion::Inverse(t->rotation());
  Vector3 p = t->position();
  for (uint32_t i : b.colliders) {
    const ColliderSlot& s = _colliders[i];
    Vector3 rel = inv * (s.shape.center - p);
    Quaternion rot = inv * s.shape.rotation;
    if ((rel - s.relPos).sqrMagnitude() > 1e-10f || std::fabs(std::fabs(Quaternion::Dot(rot, s.relRot)) - 1.0f) > 1e-6f)
      return true;
  }
  return false;
}

void BulletWorld::RebuildCompound(uint32_t index) {
  BodySlot& b = _bodies[index];
  b.compoundDirty = false;
  Transform* t = b.rb->transform();
  b.synced = t->localToWorldMatrix();
  b.syncedValid = true;
  Quaternion inv = Quaternion::Inverse(t->rotation());
  Vector3 p = t->position();

  for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i) b.compound->removeChildShapeByIndex(i);

  float total = 0.0f;
  Vector3 weighted;
  for (uint32_t i : b.colliders) {
    ColliderSlot& s = _colliders[i];
    UpdateGeometry(s, true);
    if (s.shapeDirty || !s.btShape) BuildShape(s);
    s.relPos = inv * (s.shape.center - p);
    s.relRot = (inv * s.shape.rotation).normalized();
    float v = Volume(s.shape);
    total += v;
    weighted += s.relPos * v;
  }
  Vector3 com = total > 0.0f ? weighted / total : Vector3{};

  // Inertia about the centre of mass along the body's axes: each shape's own, turned into the
  // body's frame, plus its offset (parallel axes). Products of inertia are dropped; for the
  // usual body of one shape, or of shapes square to it, there are none.
  Vector3 inertia;
  if (total > 0.0f) {
    for (uint32_t i : b.colliders) {
      const ColliderSlot& s = _colliders[i];
      float share = Volume(s.shape) / total;
      Vector3 own = UnitInertia(s.shape);
      Vector3 d = s.relPos - com;
      for (int j = 0; j < 3; ++j) {
        float sum = 0.0f;
        for (int k = 0; k < 3; ++k) {
          Vector3 axis;
          axis[k] = 1.0f;
          float r = (s.relRot * axis)[j];
          sum += r * r * own[k];
        }
        inertia[j] += share * (sum + d.sqrMagnitude() - d[j] * d[j]);
      }
    }
  } else {
    inertia = {1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f};
  }
  // A body with no extent (or one scaled down to nothing) still turns, if stiffly: Bullet goes
  // wild on inertia near zero.
  for (int j = 0; j < 3; ++j) inertia[j] = std::max(inertia[j], 1e-5f);

  for (uint32_t i : b.colliders) {
    ColliderSlot& s = _colliders[i];
    b.compound->addChildShape(ToBt(s.relPos - com, s.relRot), s.btShape.get());
  }
  b.compound->recalculateLocalAabb();

  b.com = com;
  b.inertiaPerKg = inertia;
  btRigidBody& body = *b.body;
  btTransform pose = BodyPose(b);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  if (!b.rb->_isKinematic) {
    body.setMassProps(b.rb->_mass, ToBt(inertia * b.rb->_mass));
    body.updateInertiaTensor();
    body.activate(true);
  }
  if (body.isInWorld()) _world->updateSingleAabb(&body);
  // Joint frames are held about the centre of mass and scaled with the body: they reconnect.
  // A joint between two kinematic bodies (or one and the world) holds nothing, so it keeps its
  // frames until an end goes dynamic, which reconnects it anyway (ApplyKind): a kinematic
  // ragdoll whose hands move against its forearms makes no new constraints every step.
  DropJointsOf(static_cast<int>(index), b.rb->_isKinematic);
}

// ---- sync -----------------------------------------------------------------------------------

void BulletWorld::Sync() { EnsureSynced(true); }

void BulletWorld::EnsureSynced(bool force) {
  if (!force && !autoSync) return;
  if (_attachDirty || _hierarchyEpoch != Transform::hierarchyEpoch()) RefreshAttachments();
  if (_scanDirty || _poseEpoch != Transform::poseEpoch()) Scan();
}

void BulletWorld::RefreshAttachments() {
  _attachDirty = false;
  _hierarchyEpoch = Transform::hierarchyEpoch();
  for (uint32_t i = 0; i < _colliders.size(); ++i) {
    ColliderSlot& s = _colliders[i];
    if (!s.serial) continue;
    int want = DesiredBody(*s.collider);
    if (s.attached && s.body == want) continue;
    Detach(i);
    Attach(i, want);
  }
  // Dynamic bodies write their world poses parents first, or a parent written after its child
  // would carry the child off.
  std::vector<std::pair<int, uint32_t>> depths;
  for (uint32_t i = 0; i < _bodies.size(); ++i) {
    if (!_bodies[i].serial) continue;
    int depth = 0;
    for (const Transform* t = _bodies[i].rb->transform()->parent(); t; t = t->parent()) ++depth;
    depths.emplace_back(depth, i);
  }
  std::sort(depths.begin(), depths.end());
  _writeOrder.clear();
  for (auto& [depth, i] : depths) _writeOrder.push_back(i);
  _scanDirty = true;
}

void BulletWorld::Scan() {
  _scanDirty = false;
  _poseEpoch = Transform::poseEpoch();
  for (auto& s : _colliders) {
    if (!s.serial || !s.attached) continue;
    if (s.body >= 0 && _bodies[static_cast<size_t>(s.body)].parked) continue;
    ScanCollider(s);
  }
  for (uint32_t i = 0; i < _bodies.size(); ++i)
    if (_bodies[i].serial && !_bodies[i].parked) ScanBody(i);
}

void BulletWorld::ScanCollider(ColliderSlot& s) {
  {
    if (s.syncedValid && !s.shapeDirty && SameMatrix(s.collider->transform()->localToWorldMatrix(), s.synced)) return;
    UpdateGeometry(s, true);
    if (s.body < 0) {
      if (s.shapeDirty) {
        RebuildStatic(s);
      } else {
        s.object->setWorldTransform(ToBt(s.shape.center, s.shape.rotation));
        _world->updateSingleAabb(s.object.get());
      }
    } else {
      BodySlot& b = _bodies[static_cast<size_t>(s.body)];
      if (s.shapeDirty) {
        b.compoundDirty = true;
      } else if (s.collider->gameObject() != b.rb->gameObject()) {
        b.childMoved = true;
      }
    }
  }
}

void BulletWorld::ScanBody(uint32_t i) {
  {
    BodySlot& b = _bodies[i];
    if (b.childMoved && !b.compoundDirty) b.compoundDirty = ChildPlacementChanged(b);
    b.childMoved = false;
    if (b.compoundDirty) {
      RebuildCompound(i);
      return;
    }
    const Matrix4x4& m = b.rb->transform()->localToWorldMatrix();
    if (b.syncedValid && SameMatrix(m, b.synced)) return;
    b.synced = m;
    b.syncedValid = true;
    btTransform pose = BodyPose(b);
    b.body->setWorldTransform(pose);
    if (!b.rb->_isKinematic) {
      // Someone set a dynamic body's transform: a teleport, which keeps its velocity.
      b.body->setInterpolationWorldTransform(pose);
      b.body->activate(true);
      b.calm = 0.0f;
    } else {
      b.shiftedAt = _steps;
    }
    // A kinematic body keeps its last stepped pose as the interpolation pose: the step takes
    // the velocity of its motion from the difference.
    if (b.body->isInWorld()) _world->updateSingleAabb(b.body.get());
  }
}

// ---- parking ----------------------------------------------------------------------------------
//
// A kinematic body touches nothing but dynamic bodies (Bullet pairs it with no static or
// kinematic one), and a joint between two kinematic ends holds nothing. So a kinematic body with
// no dynamic body near and no joint to one is taken out of the Bullet world: not mirrored, not
// stepped. It comes back, mirrored as it stands, before anything dynamic can reach it (the margin
// is far more than two steps of the fastest motion), and before it turns dynamic.

namespace {
// Metres between a parked body's reach and the nearest dynamic body's box: it comes back within
// the first, leaves beyond the second.
constexpr float kUnparkMargin = 1.0f;
constexpr float kParkMargin = 2.0f;
// A dynamic body has come to rest once it has stayed within a few centimetres and degrees of
// one pose for a while, and is below its sleep thresholds. A jointed chain on the ground
// quivers about its pose, now and then above the thresholds for a step, so Bullet's own sleep
// (two seconds below them without a break, and never while something kinematic touches it)
// seldom comes before the body is gone.
constexpr float kRestSeconds = 0.75f;
// Poses kept to move a calm body's anchor (BodySlot::calmHistory): more than kRestSeconds of
// steps, so a body that creeps no faster than the drift allows in that time stays calm.
constexpr size_t kCalmHistory = 64;
constexpr float kRestDrift = 0.03f;
constexpr float kRestTurnCos = 0.99144486f;  // cos(7.5 degrees): half the angle of a 15-degree turn
// What disturbs a body at rest: the box of something on the move (grown by two steps of its
// motion) within these metres of the resting body's box.
constexpr float kFreezeMargin = 0.25f;
constexpr float kThawMargin = 0.1f;

template <class Box>
float DistanceToBox(Vector3 p, const Box& box) {
  Vector3 d = Vector3::Max(Vector3::Max(box.min - p, p - box.max), Vector3::zero());
  return d.magnitude();
}

// Boxes of moving bodies per chunk (see _movingChunks). A point or box is no nearer to any box
// of a chunk than to the chunk's box, in floats too (each step of the test only grows with the
// gap), so a chunk found far leaves out its boxes with the same answers.
constexpr size_t kChunk = 8;

template <class Box>
void ChunkBoxes(const std::vector<Box>& boxes, std::vector<Box>& chunks) {
  chunks.clear();
  for (size_t i = 0; i < boxes.size(); i += kChunk) {
    Box c = boxes[i];
    for (size_t j = i + 1; j < std::min(boxes.size(), i + kChunk); ++j) {
      c.min = Vector3::Min(c.min, boxes[j].min);
      c.max = Vector3::Max(c.max, boxes[j].max);
    }
    chunks.push_back(c);
  }
}
}  // namespace

float BulletWorld::ReachOf(const BodySlot& b) const {
  Vector3 p = b.rb->transform()->position();
  float reach = 0.0f;
  for (uint32_t c : b.colliders) {
    const WorldShape& w = _colliders[c].shape;
    float r = w.kind == ShapeKind::Box       ? w.halfExtents.magnitude()
              : w.kind == ShapeKind::Sphere ? w.radius
                                            : w.radius + 0.5f * (w.segmentB - w.segmentA).magnitude();
    reach = std::max(reach, (w.center - p).magnitude() + r);
  }
  // With room for its children to move while it is out.
  return 2.0f * reach;
}

int BulletWorld::GroupOf(int i) {
  while (_groups[static_cast<size_t>(i)] != i) {
    int up = _groups[static_cast<size_t>(_groups[static_cast<size_t>(i)])];
    _groups[static_cast<size_t>(i)] = up;
    i = up;
  }
  return i;
}

void BulletWorld::UpdateCalm(float dt) {
  auto near = [](Vector3 p, Quaternion r, Vector3 at, Quaternion rotation) {
    return (p - at).sqrMagnitude() <= kRestDrift * kRestDrift && std::fabs(Quaternion::Dot(r, rotation)) >= kRestTurnCos;
  };
  for (auto& b : _bodies) {
    if (!b.serial || b.rb->_isKinematic || b.parked) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Vector3 p = FromBt(pose.getOrigin());
    Quaternion r = FromBt(pose.getRotation());
    auto& history = b.calmHistory;
    // A calm of zero: just anchored, or reset (a teleport, a wake-up); what came before is void.
    if (b.calm == 0.0f) history.clear();
    if (near(p, r, b.calmAt, b.calmRotation)) {
      b.calm += dt;
    } else {
      // The anchor is left. A body creeping on the ground leaves each anchor in turn, and the
      // bodies of a ragdoll at different moments, so with the anchor moved to the pose reached
      // the group would seldom have every member calm at once. The new anchor is the oldest
      // pose since that every later one (this one too) lies near: the calm runs on from there.
      size_t from = history.size();
      for (size_t j = 0; j < history.size() && from == history.size(); ++j) {
        bool fits = near(p, r, history[j].position, history[j].rotation);
        for (size_t k = j + 1; fits && k < history.size(); ++k)
          fits = near(history[k].position, history[k].rotation, history[j].position, history[j].rotation);
        if (fits) from = j;
      }
      if (from < history.size()) {
        b.calmAt = history[from].position;
        b.calmRotation = history[from].rotation;
        b.calm = static_cast<float>(history.size() - from) * dt;
        history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(from) + 1);
      } else {
        b.calm = 0.0f;
        b.calmAt = p;
        b.calmRotation = r;
        history.clear();
        continue;
      }
    }
    if (history.size() == kCalmHistory) history.erase(history.begin());
    history.push_back({p, r});
  }
}

void BulletWorld::PutToRest(const Rigidbody& rb) {
  BodySlot* b = FindBody(rb._handle);
  if (!b || rb._isKinematic || b->frozen) return;
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  b->body->setActivationState(ISLAND_SLEEPING);
  const btTransform& pose = b->body->getWorldTransform();
  b->calmAt = FromBt(pose.getOrigin());
  b->calmRotation = FromBt(pose.getRotation());
  b->calmHistory.clear();
  b->calm = std::max(b->calm, kRestSeconds);
}

// A dynamic body at rest leaves the Bullet world with the bodies jointed to it, once all of them
// rest and nothing on the move touches their boxes: its pose stays as it came to rest, and
// Bullet neither steps it nor tests its contacts. The group comes back, each mirrored as it
// stands (a transform set meanwhile is a teleport) and awake, when the box of something on the
// move (a dynamic body at its sleep speeds or above, or a kinematic body that moved) comes
// within kThawMargin of one of theirs; when one of them is pushed (a force, a velocity, a
// wake-up, new settings, gravity), moved, turned kinematic or given a transform; when a
// kinematic body a joint holds one of them to moves; and when what it may rest on goes (a joint
// of theirs, a body or a collider leaving the world near them).
void BulletWorld::RefreshFrozen(float dt) {
  if (_dynamicCount == 0) {
    _goneBoxes.clear();
    _thawBodies.clear();
    return;
  }
  const size_t n = _bodies.size();
  _groups.resize(n);
  for (size_t i = 0; i < n; ++i) _groups[i] = static_cast<int>(i);
  auto dynamic = [&](int i) { return i >= 0 && _bodies[static_cast<size_t>(i)].serial && !_bodies[static_cast<size_t>(i)].rb->_isKinematic; };
  for (const auto& s : _joints) {
    if (!s.serial) continue;
    int a = s.bodyA, b = s.bodyB;
    if (!s.constraint) {
      Rigidbody* own = s.joint->GetComponent<Rigidbody>();
      BodySlot* sa = own ? FindBody(own->_handle) : nullptr;
      Rigidbody* other = s.joint->_connectedBody.get();
      BodySlot* sb = other ? FindBody(other->_handle) : nullptr;
      a = sa ? static_cast<int>(sa - _bodies.data()) : -1;
      b = sb ? static_cast<int>(sb - _bodies.data()) : -1;
    }
    if (dynamic(a) && dynamic(b)) {
      _groups[static_cast<size_t>(GroupOf(a))] = GroupOf(b);
    } else if (dynamic(a) != dynamic(b)) {
      // Held by a kinematic body that moved: the held end must follow.
      const int held = dynamic(a) ? a : b, by = dynamic(a) ? b : a;
      if (by >= 0 && _bodies[static_cast<size_t>(held)].frozen && _bodies[static_cast<size_t>(by)].shiftedAt == _steps)
        _thawBodies.push_back(static_cast<uint32_t>(held));
    }
  }
  // A kinematic body carried by a dynamic one (the weapon in a dead soldier's hand) moves only as
  // its carrier does: it joins the carrier's group, or the quiver it follows would keep the
  // carrier awake for good.
  for (uint32_t i = 0; i < n; ++i) {
    const BodySlot& b = _bodies[i];
    if (!b.serial || b.parked || !b.rb->_isKinematic || b.shiftedAt != _steps) continue;
    for (Transform* t = b.rb->transform()->parent(); t; t = t->parent()) {
      Rigidbody* up = t->GetComponent<Rigidbody>();
      if (!up) continue;
      BodySlot* carrier = FindBody(up->_handle);
      if (carrier && !carrier->rb->_isKinematic)
        _groups[static_cast<size_t>(GroupOf(static_cast<int>(i)))] = GroupOf(static_cast<int>(carrier - _bodies.data()));
      break;
    }
  }
  // What is on the move, by group (kinematic bodies are groups of their own, unless carried).
  _movingBoxes.clear();
  for (uint32_t i = 0; i < n; ++i) {
    const BodySlot& b = _bodies[i];
    if (!b.serial || b.parked) continue;
    if (b.rb->_isKinematic) {
      if (b.shiftedAt != _steps) continue;
    } else {
      const float lin = b.rb->_sleepLinear, ang = b.rb->_sleepAngular * Mathf::Deg2Rad;
      if (b.body->getLinearVelocity().length2() < lin * lin && b.body->getAngularVelocity().length2() < ang * ang)
        continue;
    }
    btVector3 lo, hi;
    b.body->getAabb(lo, hi);
    float grow = 2.0f * dt * (b.body->getLinearVelocity().length() + b.body->getAngularVelocity().length());
    Vector3 g{grow, grow, grow};
    _movingBoxes.push_back({FromBt(lo) - g, FromBt(hi) + g, GroupOf(static_cast<int>(i)), true});
  }
  auto touches = [](const Box& a, const Box& b, float margin) {
    return a.min.x - margin <= b.max.x && b.min.x <= a.max.x + margin && a.min.y - margin <= b.max.y &&
           b.min.y <= a.max.y + margin && a.min.z - margin <= b.max.z && b.min.z <= a.max.z + margin;
  };
  ChunkBoxes(_movingBoxes, _movingChunks);
  auto disturbed = [&](const Box& box, float margin, int group) {
    for (size_t k = 0; k < _movingChunks.size(); ++k) {
      if (!touches(box, _movingChunks[k], margin)) continue;
      for (size_t i = k * kChunk; i < std::min(_movingBoxes.size(), (k + 1) * kChunk); ++i)
        if (_movingBoxes[i].group != group && touches(box, _movingBoxes[i], margin)) return true;
    }
    for (const Box& gone : _goneBoxes)
      if (touches(box, gone, margin)) return true;
    return false;
  };
  // Per group: every awake member rests; a member is frozen; one is awake; it must thaw.
  _groupStill.assign(n, 1);
  _groupThaw.assign(n, 0);
  _groupFrozen.assign(n, 0);
  _groupAwake.assign(n, 0);
  for (uint32_t i : _thawBodies)
    if (i < n && _bodies[i].serial) _groupThaw[static_cast<size_t>(GroupOf(static_cast<int>(i)))] = 1;
  for (uint32_t i = 0; i < n; ++i) {
    BodySlot& b = _bodies[i];
    if (!b.serial || b.rb->_isKinematic) continue;
    const size_t g = static_cast<size_t>(GroupOf(static_cast<int>(i)));
    if (b.parked) {
      _groupFrozen[g] = 1;
      if (!_groupThaw[g] && (!SameMatrix(b.rb->transform()->localToWorldMatrix(), b.synced) ||
                             disturbed(b.restBox, kThawMargin, static_cast<int>(g))))
        _groupThaw[g] = 1;
      continue;
    }
    _groupAwake[g] = 1;
    if (!_groupStill[g]) continue;
    const float lin = b.rb->_sleepLinear, ang = b.rb->_sleepAngular * Mathf::Deg2Rad;
    if (b.calm < kRestSeconds || b.moved || b.body->getLinearVelocity().length2() >= lin * lin ||
        b.body->getAngularVelocity().length2() >= ang * ang) {
      _groupStill[g] = 0;
      continue;
    }
    btVector3 lo, hi;
    b.body->getAabb(lo, hi);
    if (disturbed({FromBt(lo), FromBt(hi)}, kFreezeMargin, static_cast<int>(g))) _groupStill[g] = 0;
  }
  _goneBoxes.clear();
  _thawBodies.clear();
  for (uint32_t i = 0; i < n; ++i) {
    BodySlot& b = _bodies[i];
    if (!b.serial || b.rb->_isKinematic) continue;
    const size_t g = static_cast<size_t>(GroupOf(static_cast<int>(i)));
    if (b.parked && (_groupThaw[g] || _groupAwake[g])) {
      Unpark(i);
    } else if (!b.parked && _groupStill[g] && !_groupFrozen[g] && !_groupThaw[g]) {
      Park(i);
    }
  }
}

void BulletWorld::RefreshParking(float dt) {
  RefreshFrozen(dt);
  _movingBoxes.clear();
  for (const auto& b : _bodies) {
    // Frozen bodies count: a kinematic body near one is mirrored, so that its moves are seen.
    if (!b.serial || b.rb->_isKinematic) continue;
    btVector3 lo, hi;
    b.body->getAabb(lo, hi);
    float grow = 2.0f * dt * (b.body->getLinearVelocity().length() + b.body->getAngularVelocity().length());
    Vector3 g{grow, grow, grow};
    _movingBoxes.push_back({FromBt(lo) - g, FromBt(hi) + g});
  }
  // One box around them all, so a body far from every one of them is told apart in one test.
  Box all{{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, {-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity}};
  for (const Box& box : _movingBoxes) {
    all.min = Vector3::Min(all.min, box.min);
    all.max = Vector3::Max(all.max, box.max);
  }
  ChunkBoxes(_movingBoxes, _movingChunks);
  auto nearAny = [&](Vector3 p, float within) {
    if (_movingBoxes.empty() || DistanceToBox(p, all) >= within) return false;
    for (size_t k = 0; k < _movingChunks.size(); ++k) {
      if (DistanceToBox(p, _movingChunks[k]) >= within) continue;
      for (size_t i = k * kChunk; i < std::min(_movingBoxes.size(), (k + 1) * kChunk); ++i)
        if (DistanceToBox(p, _movingBoxes[i]) < within) return true;
    }
    return false;
  };
  // Bodies tied by a joint to a dynamic one stay in the world.
  _tied.assign(_bodies.size(), 0);
  // A frozen end counts: the kinematic body it hangs from stays mirrored, so its moves are seen.
  auto dynamicEnd = [&](int i) { return i >= 0 && !_bodies[static_cast<size_t>(i)].rb->_isKinematic; };
  for (const auto& s : _joints) {
    if (!s.serial) continue;
    int a = s.bodyA, b = s.bodyB;
    if (!s.constraint) {
      Rigidbody* own = s.joint->GetComponent<Rigidbody>();
      BodySlot* sa = own ? FindBody(own->_handle) : nullptr;
      Rigidbody* other = s.joint->_connectedBody.get();
      BodySlot* sb = other ? FindBody(other->_handle) : nullptr;
      a = sa ? static_cast<int>(sa - _bodies.data()) : -1;
      b = sb ? static_cast<int>(sb - _bodies.data()) : -1;
    }
    if (dynamicEnd(a) && b >= 0) _tied[static_cast<size_t>(b)] = 1;
    if (dynamicEnd(b) && a >= 0) _tied[static_cast<size_t>(a)] = 1;
  }
  for (uint32_t i = 0; i < _bodies.size(); ++i) {
    BodySlot& b = _bodies[i];
    if (!b.serial || !b.rb->_isKinematic) continue;
    if (!b.parked) {
      if (_tied[i] || b.moved) continue;
      Vector3 p = b.rb->transform()->position();
      b.reach = ReachOf(b);
      if (!nearAny(p, b.reach + kParkMargin)) Park(i);
    } else {
      bool near = _tied[i] != 0 || (!_movingBoxes.empty() && nearAny(b.rb->transform()->position(), b.reach + kUnparkMargin));
      if (near) Unpark(i);
    }
  }
}

void BulletWorld::Park(uint32_t index) {
  BodySlot& b = _bodies[index];
  for (auto& s : _joints)
    if (s.serial && s.constraint && s.inWorld && (s.bodyA == static_cast<int>(index) || s.bodyB == static_cast<int>(index))) {
      _world->removeConstraint(s.constraint.get());
      s.inWorld = false;
    }
  if (b.body->isInWorld()) _world->removeRigidBody(b.body.get());
  // Not stepped while out, so it has no motion to report.
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  b.parked = true;
  b.frozen = !b.rb->_isKinematic;
  if (b.frozen) {
    // At rest: asleep to whoever asks, and watched for a transform set while it is out.
    b.body->setActivationState(ISLAND_SLEEPING);
    b.synced = b.rb->transform()->localToWorldMatrix();
    b.syncedValid = true;
    b.wasActive = false;
    btVector3 lo, hi;
    b.body->getAabb(lo, hi);
    b.restBox = {FromBt(lo), FromBt(hi)};
    ++_frozenCount;
  } else {
    ++_parkedCount;
  }
}

void BulletWorld::Unpark(uint32_t index) {
  BodySlot& b = _bodies[index];
  b.parked = false;
  const bool wasFrozen = b.frozen;
  b.frozen = false;
  --(wasFrozen ? _frozenCount : _parkedCount);
  // Mirrored as the scan would have mirrored it while it was out.
  for (uint32_t c : b.colliders) ScanCollider(_colliders[c]);
  ScanBody(index);
  btRigidBody& body = *b.body;
  // Its first step back starts from where it is, with no motion from before it left.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  _world->addRigidBody(&body);
  for (auto& s : _joints) {
    if (!s.serial || !s.constraint || s.inWorld) continue;
    if (s.bodyA != static_cast<int>(index) && s.bodyB != static_cast<int>(index)) continue;
    bool otherParked = (s.bodyA >= 0 && _bodies[static_cast<size_t>(s.bodyA)].parked) ||
                       (s.bodyB >= 0 && _bodies[static_cast<size_t>(s.bodyB)].parked);
    if (otherParked) continue;
    _world->addConstraint(s.constraint.get(), !s.joint->_enableCollision);
    s.inWorld = true;
  }
  if (wasFrozen && !b.rb->_isKinematic) {
    body.activate(true);
    b.calm = 0.0f;
  }
}

// ---- stepping -------------------------------------------------------------------------------

void BulletWorld::PurgeGoingAway() {
  // Only a Destroy request makes something go away, or something added or moved below one.
  if (!_purgeDirty && _destroyEpoch == Object::destroyRequestEpoch() && _purgeHierarchyEpoch == Transform::hierarchyEpoch())
    return;
  _purgeDirty = false;
  _destroyEpoch = Object::destroyRequestEpoch();
  _purgeHierarchyEpoch = Transform::hierarchyEpoch();
  for (uint32_t i = 0; i < _joints.size(); ++i)
    if (_joints[i].serial && IsGoingAway(_joints[i].joint)) FreeJoint(i);
  for (uint32_t i = 0; i < _colliders.size(); ++i)
    if (_colliders[i].serial && IsGoingAway(_colliders[i].collider)) FreeCollider(i);
  for (uint32_t i = 0; i < _bodies.size(); ++i)
    if (_bodies[i].serial && IsGoingAway(_bodies[i].rb)) FreeBody(i);
}

void BulletWorld::ApplyPendingMoves() {
  for (uint32_t i = 0; i < _bodies.size(); ++i) {
    BodySlot& b = _bodies[i];
    if (!b.serial) continue;
    Rigidbody& rb = *b.rb;
    // A move takes the velocity of its motion in the step: the body steps in the world, from
    // where it stood.
    b.moved = rb._movePosition || rb._moveRotation;
    if (b.moved && b.parked) Unpark(i);
    if (rb._movePosition) rb.transform()->SetPosition(*rb._movePosition);
    if (rb._moveRotation) rb.transform()->SetRotation(*rb._moveRotation);
    rb._movePosition.reset();
    rb._moveRotation.reset();
  }
}

void BulletWorld::Step(float dt) {
  PurgeGoingAway();
  ApplyPendingMoves();
  EnsureSynced(true);
  RefreshParking(dt);
  RefreshJoints();
  if (_writeOrder.empty()) return;
  // One step of exactly dt (no sub-steps, no interpolation): the engine owns the fixed clock.
  _world->stepSimulation(dt, 0, dt);
  if (_dynamicCount > 0) UpdateCalm(dt);
  _dynamicBodySteps += static_cast<uint64_t>(_dynamicCount - _frozenCount);
  ++_steps;
  WriteBack();
}

void BulletWorld::WriteBack() {
  std::vector<uint32_t> written;
  for (uint32_t i : _writeOrder) {
    BodySlot& b = _bodies[i];
    if (!b.serial || b.rb->_isKinematic || b.parked) continue;
    bool active = b.body->isActive();
    // The step that put a body to sleep still moved it.
    if (!active && !b.wasActive) continue;
    b.wasActive = active;
    const btTransform& w = b.body->getWorldTransform();
    Quaternion r = FromBt(w.getRotation());
    b.rb->transform()->SetPositionAndRotation(FromBt(w.getOrigin()) - r * b.com, r);
    written.push_back(i);
  }
  // Matrices are read back only once every pose is written: a parent moves its children.
  for (uint32_t i : written) {
    BodySlot& b = _bodies[i];
    b.synced = b.rb->transform()->localToWorldMatrix();
    for (uint32_t c : b.colliders) UpdateGeometry(_colliders[c], false);
    _world->updateSingleAabb(b.body.get());
  }
}

// ---- joints ---------------------------------------------------------------------------------

void BulletWorld::AddJoint(Joint& j) {
  if (FindJoint(j._handle)) return;
  uint32_t index = Allocate(_joints, _freeJoints);
  JointSlot& s = _joints[index];
  s.joint = &j;
  s.ref = &j;
  j._handle = {index, s.serial};
  _jointsDirty = true;
  _purgeDirty = true;
}

void BulletWorld::RemoveJoint(Joint& j) {
  if (FindJoint(j._handle)) FreeJoint(j._handle.index);
  j._handle = {};
}

void BulletWorld::FreeJoint(uint32_t index) {
  JointSlot& s = _joints[index];
  DropConstraint(s);
  if (s.joint) s.joint->_handle = {};
  s = JointSlot{};
  _freeJoints.push_back(index);
}

void BulletWorld::JointChanged(Joint& j, bool frameChanged) {
  JointSlot* s = FindJoint(j._handle);
  if (!s) return;
  DropConstraint(*s);
  if (frameChanged) s->framesSet = false;
  _jointsDirty = true;
}

btTypedConstraint* BulletWorld::ConstraintOf(const Joint& j) {
  JointSlot* s = FindJoint(j._handle);
  return s ? s->constraint.get() : nullptr;
}

void BulletWorld::DropConstraint(JointSlot& s) {
  if (!s.constraint) return;
  for (int end : {s.bodyA, s.bodyB})
    if (end >= 0 && _bodies[static_cast<size_t>(end)].frozen) _thawBodies.push_back(static_cast<uint32_t>(end));
  if (s.inWorld) _world->removeConstraint(s.constraint.get());
  s.inWorld = false;
  s.constraint.reset();
  s.bodyA = s.bodyB = -1;
  _jointsDirty = true;
}

void BulletWorld::DropJointsOf(int body, bool onlyHolding) {
  auto kinematic = [&](int i) { return i < 0 || _bodies[static_cast<size_t>(i)].rb->_isKinematic; };
  for (auto& s : _joints)
    if (s.serial && s.constraint && (s.bodyA == body || s.bodyB == body) &&
        !(onlyHolding && kinematic(s.bodyA) && kinematic(s.bodyB)))
      DropConstraint(s);
}

void BulletWorld::RefreshJoints() {
  if (!_jointsDirty) return;
  _jointsDirty = false;
  for (auto& s : _joints)
    if (s.serial && !s.constraint) Connect(s);
}

void BulletWorld::Connect(JointSlot& s) {
  Joint& j = *s.joint;
  Rigidbody* own = j.GetComponent<Rigidbody>();
  BodySlot* a = own ? FindBody(own->_handle) : nullptr;
  if (!a) {
    if (!s.warned) Log::Warning("The joint on '" + j.name() + "' has no Rigidbody on its object to hold; it holds nothing");
    s.warned = true;
    return;
  }
  BodySlot* b = nullptr;
  Rigidbody* other = j._connectedBody.get();
  if (j._connectedBody.life()) {
    // Set, but destroyed, disabled or not yet awake: nothing to hold on to for now.
    if (!other || !(b = FindBody(other->_handle))) return;
    if (b == a) {
      if (!s.warned) Log::Warning("The joint on '" + j.name() + "' is connected to its own body; it holds nothing");
      s.warned = true;
      return;
    }
  }

  const Transform* ta = own->transform();
  const Transform* tb = b ? other->transform() : nullptr;
  if (!s.framesSet) {
    Quaternion ra = ta->rotation();
    s.posA = j._anchor;
    s.rotA = j.kind() == JointKind::Hinge
                 ? HingeFrame(j._axis)
                 : TwistSwingFrame(j._axis, static_cast<const CharacterJoint&>(j).swingAxis());
    Vector3 worldPos = ta->TransformPoint(s.posA);
    Quaternion worldRot = ra * s.rotA;
    if (b) {
      if (j._autoConfigureConnectedAnchor) j._connectedAnchor = tb->InverseTransformPoint(worldPos);
      s.posB = j._connectedAnchor;
      s.rotB = (Quaternion::Inverse(tb->rotation()) * worldRot).normalized();
    } else {
      if (j._autoConfigureConnectedAnchor) {
        s.posB = worldPos;
        j._connectedAnchor = worldPos;
      } else {
        s.posB = j._connectedAnchor;
      }
      s.rotB = worldRot;
    }
    s.framesSet = true;
  }

  // Into each body's frame: scaled, then about its centre of mass.
  btTransform frameA = Shift(a->com, ToBt(Vector3::Scale(s.posA, ta->lossyScale()), s.rotA));
  btTransform frameB =
      b ? Shift(b->com, ToBt(Vector3::Scale(s.posB, tb->lossyScale()), s.rotB)) : ToBt(s.posB, s.rotB);
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  if (j.kind() == JointKind::Hinge) {
    const auto& h = static_cast<const HingeJoint&>(j);
    auto hinge = std::make_unique<btHingeConstraint>(*a->body, bodyB, frameA, frameB);
    if (h.useLimits()) hinge->setLimit(h.limits().min * Mathf::Deg2Rad, h.limits().max * Mathf::Deg2Rad);
    s.constraint = std::move(hinge);
  } else {
    const auto& c = static_cast<const CharacterJoint&>(j);
    auto dof = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, bodyB, frameA, frameB, RO_XYZ);
    dof->setLinearLowerLimit(btVector3(0, 0, 0));
    dof->setLinearUpperLimit(btVector3(0, 0, 0));
    float low = std::min(c.lowTwistLimit(), c.highTwistLimit()), high = std::max(c.lowTwistLimit(), c.highTwistLimit());
    float swing1 = std::min(std::fabs(c.swing1Limit()), kMaxSwing1), swing2 = std::fabs(c.swing2Limit());
    dof->setAngularLowerLimit(btVector3(low, -swing1, -swing2) * Mathf::Deg2Rad);
    dof->setAngularUpperLimit(btVector3(high, swing1, swing2) * Mathf::Deg2Rad);
    s.constraint = std::move(dof);
  }
  s.bodyA = static_cast<int>(a - _bodies.data());
  s.bodyB = b ? static_cast<int>(b - _bodies.data()) : -1;
  // A joint with a parked end waits out of the world with it (it holds nothing meanwhile).
  if (!a->parked && !(b && b->parked)) {
    _world->addConstraint(s.constraint.get(), !j._enableCollision);
    s.inWorld = true;
  }
}

}  // namespace engine
