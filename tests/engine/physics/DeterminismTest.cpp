/*
 * Checks that the physics simulation repeats itself exactly. PileScene builds a scene from random
 * numbers, and RecordPoses seeds the generator, loads that scene, steps the engine and writes down
 * each body's pose after every frame. The test records three times, twice in one engine and once
 * in a new one, and compares the numbers without tolerance. This works only while the draws come
 * in the same order and the bodies are listed in the same order in each recording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr uint64_t kSeed = 7;

// A ground, a random pile of boxes, balls and capsules dropped onto it, and a kinematic chain
// of three limbs that is let go later.
SceneEntry PileScene() {
  return {"pile", [](Scene& scene) {
            GameObject* ground = scene.CreateGameObject("ground");
            ground->transform()->SetPosition({0, -0.5f, 0});
            ground->AddComponentWith<BoxCollider>([](BoxCollider& c) { c.SetSize({20, 1, 20}); });
            // Each piece starts 0.7 m above the one before, from y = 1 to 8.7, so they land one
            // after another and pile up.
            for (int i = 0; i < 12; ++i) {
              GameObject* go = scene.CreateGameObject("piece" + std::to_string(i));
              go->transform()->SetPositionAndRotation(
                  {Random::Range(-0.6f, 0.6f), 1.0f + 0.7f * static_cast<float>(i), Random::Range(-0.6f, 0.6f)},
                  Random::rotation());
              // Four pieces of each shape.
              switch (i % 3) {
                case 0:
                  go->AddComponentWith<BoxCollider>([](BoxCollider& c) { c.SetSize({0.6f, 0.4f, 0.5f}); });
                  break;
                case 1:
                  go->AddComponentWith<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.3f); });
                  break;
                default:
                  go->AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) {
                    c.SetRadius(0.15f);
                    c.SetHeight(0.8f);
                  });
              }
              // Drawn from the same generator as the poses, so adding, removing or moving a draw
              // changes all pieces after it.
              float mass = Random::Range(0.5f, 2.0f);
              go->AddComponentWith<Rigidbody>([&](Rigidbody& rb) { rb.SetMass(mass); });
            }
            Rigidbody* previous = nullptr;
            for (int i = 0; i < 3; ++i) {
              GameObject* limb = scene.CreateGameObject("limb" + std::to_string(i));
              // Centres 1 m apart and limbs 1 m long along x, so neighbours meet end to end, at x
              // = 4 and x = 5.
              limb->transform()->SetPosition({3.5f + static_cast<float>(i), 2, 0});
              limb->AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) {
                c.SetDirection(0);
                c.SetRadius(0.15f);
                c.SetHeight(1.0f);
              });
              auto* rb = limb->AddComponentWith<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
              // The first limb has nothing before it to hang on; the others are joined at their
              // near end, 0.5 m from the centre.
              if (previous) {
                limb->AddComponentWith<CharacterJoint>([&](CharacterJoint& j) {
                  j.SetConnectedBody(previous);
                  j.SetAnchor({-0.5f, 0, 0});
                });
              }
              previous = rb;
            }
          }};
}

// Every body's pose, frame after frame; the chain is let go at frame 60.
std::vector<float> RecordPoses(Engine& engine, int frames) {
  // Needed before every load, since the scene draws while it is built. Without it a second
  // recording in the same engine would get a different pile.
  Random::InitState(kSeed);
  Scene& scene = engine.LoadSceneNow(PileScene());
  std::vector<float> poses;
  for (int frame = 0; frame < frames; ++frame) {
    if (frame == 60)
      for (Rigidbody* rb : scene.FindObjectsOfType<Rigidbody>())
        if (rb->isKinematic()) {
          // Dynamic first, then the push, because a kinematic body does not answer to forces. The
          // pile is dynamic from the start, so the test above picks out the chain alone.
          rb->SetIsKinematic(false);
          rb->AddForce({0, 0, 1}, ForceMode::Impulse);
        }
    engine.Step();
    for (Rigidbody* rb : scene.FindObjectsOfType<Rigidbody>()) {
      Vector3 p = rb->transform()->position();
      Quaternion q = rb->transform()->rotation();
      // Seven numbers per body; the ground has no Rigidbody and so is not recorded.
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  return poses;
}

}  // namespace

TEST(PhysicsDeterminism, TheSameSceneReplaysTheSamePosesFrameForFrame) {
  constexpr int kFrames = 240;
  std::vector<float> first, again, fresh;
  {
    mftest::TestWorld world(kSeed);
    first = RecordPoses(world.engine(), kFrames);
    // The same engine, after its world has been emptied by the scene change.
    again = RecordPoses(world.engine(), kFrames);
  }
  {
    mftest::TestWorld world(kSeed);
    fresh = RecordPoses(world.engine(), kFrames);
  }
  // 12 pieces and 3 limbs make 15 bodies, 105 numbers a frame and 25200 in all.
  ASSERT_EQ(first.size(), static_cast<size_t>(kFrames) * 15 * 7);
  // The pile did move: the first frame's poses are not the last's.
  size_t perFrame = first.size() / kFrames;
  EXPECT_NE(std::vector<float>(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(perFrame)),
            std::vector<float>(first.end() - static_cast<std::ptrdiff_t>(perFrame), first.end()));
  for (size_t i = 0; i < first.size(); ++i) {
    // Stops at the first difference, and the index gives its frame: 250 / 105 is frame 2.
    ASSERT_EQ(first[i], again[i]) << "after a reload, frame " << i / perFrame;
    ASSERT_EQ(first[i], fresh[i]) << "in a new engine, frame " << i / perFrame;
  }
}
