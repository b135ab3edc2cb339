/*
 * Builds the objects that physics tests share. The shape builders create an object in the given
 * world, place it and add one collider; AddBody then gives such an object a Rigidbody, and without
 * that call it has a collider but no body of its own.
 */
#pragma once
// Small builders for physics test scenes: objects with one collider, placed and on a layer.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace mftest {

inline engine::GameObject* MakeBox(TestWorld& world, engine::Vector3 position, engine::Vector3 size = {1, 1, 1},
                                   int layer = 0, engine::Transform* parent = nullptr,
                                   const std::string& name = "box") {
  // The parent is set first and the position after it, so the position given is where the box ends
  // up.
  engine::GameObject* go = world.Create(name, parent);
  go->SetLayer(layer);
  go->transform()->SetPosition(position);
  go->AddComponentWith<engine::BoxCollider>([&](engine::BoxCollider& c) { c.SetSize(size); });
  return go;
}

inline engine::GameObject* MakeSphere(TestWorld& world, engine::Vector3 position, float radius = 0.5f, int layer = 0,
                                      const std::string& name = "sphere") {
  engine::GameObject* go = world.Create(name);
  go->SetLayer(layer);
  go->transform()->SetPosition(position);
  go->AddComponentWith<engine::SphereCollider>([&](engine::SphereCollider& c) { c.SetRadius(radius); });
  return go;
}

// Takes no layer, unlike the box and the sphere. Direction 0 lays the capsule along x.
inline engine::GameObject* MakeCapsule(TestWorld& world, engine::Vector3 position, float radius, float height,
                                       int direction = 1, const std::string& name = "capsule") {
  engine::GameObject* go = world.Create(name);
  go->transform()->SetPosition(position);
  go->AddComponentWith<engine::CapsuleCollider>([&](engine::CapsuleCollider& c) {
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(direction);
  });
  return go;
}

// A ground slab whose top face is at y = 0.
inline engine::GameObject* MakeGround(TestWorld& world) {
  // The slab is 1 m thick, so its centre lies half a metre down: -0.5 + 0.5 = 0.
  return MakeBox(world, {0, -0.5f, 0}, {40, 1, 40}, 0, nullptr, "ground");
}

// Called once the collider is there. Returns the body, so a test can push it or switch it between
// kinematic and dynamic later.
inline engine::Rigidbody* AddBody(engine::GameObject* go, float mass = 1.0f, bool kinematic = false) {
  return go->AddComponentWith<engine::Rigidbody>([&](engine::Rigidbody& rb) {
    rb.SetMass(mass);
    rb.SetIsKinematic(kinematic);
  });
}

}  // namespace mftest
