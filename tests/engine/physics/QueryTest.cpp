/*
 * Checks raycasts and sphere overlaps against small scenes whose expected distances can be worked
 * out by hand. Most tests place colliders along +z and ask which one a ray from the origin meets
 * first, by name or through the full RaycastHit. Changes to transforms, layers, sizes and enabled
 * state are queried before any world.Step(), because queries must see the present state and not
 * that of the last step. The last test instead builds a random heap and demands identical answers
 * from the two ways a ray can be resolved.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/platform/Screen.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using namespace engine;
using mftest::MakeBox;
using mftest::MakeCapsule;
using mftest::MakeSphere;

namespace {

// Slack for rounding in distances, points and normals. The heap test at the end uses none: there
// both results must be equal to the last bit.
constexpr float kTol = 1e-4f;
const Vector3 kForward{0, 0, 1};

class PhysicsQuery : public ::testing::Test {
 protected:
  // What a ray from the origin along +z hits first, or "" for nothing.
  std::string FirstAlongZ(float maxDistance = Mathf::Infinity, LayerMask mask = Physics::DefaultRaycastLayers) {
    RaycastHit hit;
    if (!Physics::Raycast(Vector3::zero(), kForward, hit, maxDistance, mask)) return "";
    // A miss gives "", so a collider that a test expects to find needs a name of its own.
    return hit.collider->gameObject()->name();
  }

  // GoogleTest builds a new fixture for each test, so exact counts such as colliderCount() == 3
  // are not upset by what another test made.
  mftest::TestWorld world;
};

}  // namespace

TEST_F(PhysicsQuery, RaycastReportsTheNearestHitWithItsPointNormalAndDistance) {
  // Made in the order far, near, middle, so the right answer is neither the first nor the last
  // collider created.
  MakeSphere(world, {0, 0, 15}, 0.5f, 0, "far");
  GameObject* nearBox = MakeBox(world, {0, 0, 5}, {1, 1, 1}, 0, nullptr, "near");
  MakeCapsule(world, {0, 0, 10}, 0.5f, 2.0f, 1, "middle");

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kForward), hit));
  EXPECT_EQ(hit.collider.get(), nearBox->GetComponent<Collider>());
  EXPECT_EQ(hit.transform(), nearBox->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // The box is 1 deep around z = 5, so its face is at 4.5; the normal points back towards the ray.
  EXPECT_NEAR(hit.distance, 4.5f, kTol);
  EXPECT_NEAR(hit.point.z, 4.5f, kTol);
  EXPECT_NEAR(hit.normal.z, -1.0f, kTol);

  // From beyond the box, looking back: the capsule is nearest.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 12.5f}, Vector3{0, 0, -2}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "middle");
  // The capsule's surface on this side is at z = 10.5, and 12.5 - 10.5 = 2. The direction is 2
  // long, so a distance counted in lengths of the direction would come out as 1.
  EXPECT_NEAR(hit.distance, 2.0f, kTol);
  EXPECT_NEAR(hit.normal.z, 1.0f, kTol);
}

TEST_F(PhysicsQuery, LayerMasksChooseWhatARaySees) {
  // Four boxes in one line, nearest first. The name that comes back is the nearest box the mask
  // lets through, so layers 0 and 31 together give "layer31" (z = 10) before "layer0" (z = 15).
  MakeBox(world, {0, 0, 2}, {1, 1, 1}, Physics::IgnoreRaycastLayer, nullptr, "ignored");
  MakeBox(world, {0, 0, 5}, {1, 1, 1}, 8, nullptr, "layer8");
  MakeBox(world, {0, 0, 10}, {1, 1, 1}, 31, nullptr, "layer31");
  MakeBox(world, {0, 0, 15}, {1, 1, 1}, 0, nullptr, "layer0");

  struct Case {
    const char* name;
    LayerMask mask;
    std::string expected;
  };
  LayerMask all = LayerMask::Everything();
  Case cases[] = {
      {"default sees every layer but Ignore Raycast", Physics::DefaultRaycastLayers, "layer8"},
      {"every layer", Physics::AllLayers, "ignored"},
      {"Ignore Raycast by its name", LayerMask::GetMask("Ignore Raycast"), "ignored"},
      {"every layer but 8", LayerMask{all.value & ~LayerMask::Of(8).value}, "ignored"},
      {"layer 0 only", LayerMask::Of(0), "layer0"},
      {"layers 0 and 31", LayerMask::Of(0) | LayerMask::Of(31), "layer31"},
      {"nothing", LayerMask::Nothing(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstAlongZ(Mathf::Infinity, c.mask), c.expected);
  }

  // The layer is read when the ray is cast, so moving an object to another layer counts at once.
  world.scene().Find("layer8")->SetLayer(3);
  EXPECT_EQ(FirstAlongZ(Mathf::Infinity, LayerMask::Of(3)), "layer8");
}

TEST_F(PhysicsQuery, MaximumLengthIsInclusiveAndBadRaysHitNothing) {
  MakeBox(world, {0, 0, 5}, {1, 1, 1}, 0, nullptr, "box");
  // The face is at 5 - 0.5 = 4.5: a ray of just that length still hits, one of 4.49 does not.
  EXPECT_EQ(FirstAlongZ(4.49f), "");
  EXPECT_EQ(FirstAlongZ(4.5f), "box");
  EXPECT_EQ(FirstAlongZ(), "box");
  EXPECT_EQ(FirstAlongZ(0.0f), "");
  EXPECT_EQ(FirstAlongZ(-1.0f), "");
  EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero()));
  // A short direction is still a direction: the maximum of 5 is in world units and reaches the
  // face at 4.5. Only a zero direction, as above, has nowhere to go.
  EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3{0, 0, 0.001f}, 5.0f));
}

TEST_F(PhysicsQuery, ARayFromInsideAColliderSeesWhatLiesBeyondIt) {
  // A soldier's detector sits inside its own collider; it must see the other soldier.
  MakeCapsule(world, {0, 1, 0}, 0.5f, 2.0f, 1, "self");
  MakeCapsule(world, {0, 1, 6}, 0.5f, 2.0f, 1, "other");
  RaycastHit hit;
  // At y = 1.5 the capsules are still at full radius: height 2 around y = 1, less a cap of 0.5 at
  // the top. The ray thus starts inside "self" and meets "other" at 6 - 0.5 = 5.5.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 1.5f, 0}, kForward, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "other");
  EXPECT_NEAR(hit.distance, 5.5f, kTol);
}

TEST_F(PhysicsQuery, StaticCollidersFollowTheirTransformWithoutAStep) {
  GameObject* box = MakeBox(world, {3, 0, 5}, {1, 1, 1}, 0, nullptr, "box");
  EXPECT_EQ(FirstAlongZ(), "");

  box->transform()->SetPosition({0, 0, 8});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit));
  EXPECT_NEAR(hit.distance, 7.5f, kTol);

  // A scale change rebuilds the shape; so does a new size.
  box->transform()->SetLocalScale({2, 2, 2});
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit));
  EXPECT_NEAR(hit.distance, 7.0f, kTol);
  Bounds bounds = box->GetComponent<Collider>()->bounds();
  EXPECT_EQ(bounds.center, (Vector3{0, 0, 8}));
  EXPECT_EQ(bounds.extents, (Vector3{1, 1, 1}));
  box->GetComponent<BoxCollider>()->SetSize({1, 1, 3});
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit));
  // Size and scale multiply: 3 * 2 = 6 deep, so the face is at 8 - 3 = 5.
  EXPECT_NEAR(hit.distance, 5.0f, kTol);

  // A collider on a child moves with its parent.
  GameObject* parent = world.Create("parent");
  GameObject* child = MakeBox(world, {0, 0, 0}, {1, 1, 1}, 0, parent->transform(), "child");
  child->transform()->SetLocalPosition({0, 0, 2});
  parent->transform()->SetPosition({0, 0, 1});
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit));
  EXPECT_EQ(hit.collider->gameObject(), child);
  // The child ends up at z = 1 + 2 = 3, in front of the big box, with its face at 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, kTol);
}

TEST_F(PhysicsQuery, DisabledOrDestroyedCollidersLeaveTheWorldAtOnce) {
  GameObject* front = MakeBox(world, {0, 0, 5}, {1, 1, 1}, 0, nullptr, "front");
  GameObject* holder = world.Create("holder");
  MakeBox(world, {0, 0, 10}, {1, 1, 1}, 0, holder->transform(), "held");
  MakeBox(world, {0, 0, 15}, {1, 1, 1}, 0, nullptr, "back");
  PhysicsWorld& physics = PhysicsWorld::Get();
  EXPECT_EQ(physics.colliderCount(), 3);

  Collider* collider = front->GetComponent<Collider>();
  collider->SetEnabled(false);
  EXPECT_EQ(FirstAlongZ(), "held");
  collider->SetEnabled(true);
  EXPECT_EQ(FirstAlongZ(), "front");
  front->SetActive(false);
  EXPECT_EQ(FirstAlongZ(), "held");
  front->SetActive(true);
  EXPECT_EQ(FirstAlongZ(), "front");

  // Destroy is carried out at the end of the frame; the world lets go at the request.
  Destroy(collider);
  EXPECT_EQ(FirstAlongZ(), "held");
  Destroy(holder);  // takes its child's collider along
  EXPECT_EQ(FirstAlongZ(), "back");
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 1.0f).empty());
  // Now the destroys are carried out; the answer must not change, and only "back" is left to
  // count.
  world.Step();
  EXPECT_EQ(FirstAlongZ(), "back");
  EXPECT_EQ(physics.colliderCount(), 1);
}

TEST_F(PhysicsQuery, OverlapSphereFindsEveryColliderWithinTheRadiusInCreationOrder) {
  // The names give the distance from the origin to the nearest surface, for instance 2.4 - 0.5 =
  // 1.9. Creation order differs from distance order, so a result sorted by distance would fail.
  GameObject* a = MakeBox(world, {2.4f, 0, 0}, {1, 1, 1}, 0, nullptr, "box face at 1.9");
  GameObject* b = MakeSphere(world, {0, 3.5f, 0}, 1.0f, 8, "sphere surface at 2.5");
  GameObject* c = MakeCapsule(world, {-2.5f, 0, 0}, 0.5f, 4.0f, 1, "capsule side at 2");
  // An explosion looks for colliders without a layer filter: the default takes in Ignore Raycast.
  MakeSphere(world, {0, 0, 3.1f}, 1.0f, Physics::IgnoreRaycastLayer, "sphere surface at 2.1");
  MakeBox(world, {0, 0, -10}, {1, 1, 1}, 0, nullptr, "far box");

  auto names = [](const std::vector<Ref<Collider>>& found) {
    std::vector<std::string> out;
    for (const auto& c : found) out.push_back(c->gameObject()->name());
    return out;
  };
  using V = std::vector<std::string>;
  // A sphere that just touches counts: the capsule's side is at 2.5 - 0.5 = 2.0.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero(), 2.0f)), (V{"box face at 1.9", "capsule side at 2"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero(), 2.6f)),
            (V{"box face at 1.9", "sphere surface at 2.5", "capsule side at 2", "sphere surface at 2.1"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero(), 2.6f, LayerMask::Of(8))), (V{"sphere surface at 2.5"}));
  EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 1.8f).empty());
  EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), -1.0f).empty());

  Destroy(c);
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero(), 2.6f)),
            (V{"box face at 1.9", "sphere surface at 2.5", "sphere surface at 2.1"}));
  (void)a;
  (void)b;
}

TEST_F(PhysicsQuery, HitsOnABodyNameTheColliderHitAndItsBody) {
  GameObject* root = world.Create("body");
  root->transform()->SetPosition({0, 0, 5});
  GameObject* part = MakeBox(world, {0, 0, 0}, {1, 1, 1}, 0, root->transform(), "part");
  part->transform()->SetLocalPosition({0, 0, 3});
  Rigidbody* rb = mftest::AddBody(root, 1.0f, true);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit));
  // The collider sits on the child and the body on its parent, so transform() and rigidbody() lead
  // to different objects. The part is at z = 5 + 3 = 8, its face at 7.5.
  EXPECT_EQ(hit.transform(), part->transform());
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.distance, 7.5f, kTol);

  // Without the body the collider stays, static.
  rb->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero(), kForward, hit));
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_NEAR(hit.distance, 7.5f, kTol);
}

TEST_F(PhysicsQuery, ACameraRayThroughThePointerFindsTheCellUnderIt) {
  GameObject* cam = world.Create("camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 10, -10});
  cam->transform()->LookAt(Vector3::zero());
  cam->AddComponent<Camera>();
  MakeBox(world, {0, 0, 0}, {1, 0.2f, 1}, 0, nullptr, "cell");
  MakeBox(world, {3, 0, 0}, {1, 0.2f, 1}, 0, nullptr, "other cell");

  // The point lies on the cell's top face (half of 0.2 above its centre), so the ray back through
  // its screen position must meet the cell at that very point, whatever the screen's size.
  Vector3 screen = Camera::main()->WorldToScreenPoint({3, 0.1f, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay(screen), hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "other cell");
  EXPECT_NEAR(hit.point.x, 3.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
}

TEST_F(PhysicsQuery, UnloadingTheSceneEmptiesTheWorld) {
  MakeBox(world, {0, 0, 5}, {1, 1, 1}, 0, nullptr, "old");
  mftest::AddBody(MakeBox(world, {0, 0, 8}), 1.0f);
  world.Step();
  // This reference is used on both sides of the scene load: the physics world outlives the scene,
  // only its contents go.
  PhysicsWorld& physics = PhysicsWorld::Get();
  EXPECT_EQ(physics.colliderCount(), 2);
  EXPECT_EQ(physics.bodyCount(), 1);

  world.engine().LoadEmptyScene("Next");
  EXPECT_EQ(physics.colliderCount(), 0);
  EXPECT_EQ(physics.bodyCount(), 0);
  EXPECT_EQ(FirstAlongZ(), "");
  MakeBox(world, {0, 0, 6}, {1, 1, 1}, 0, nullptr, "new");
  EXPECT_EQ(FirstAlongZ(), "new");
  world.Step();
  EXPECT_EQ(physics.colliderCount(), 1);
}

TEST_F(PhysicsQuery, ARayThroughFewCollidersFindsWhatTheBroadPhaseFinds) {
  // A heap of turned boxes, spheres and capsules on one layer, a few twins in the very same place
  // (a tie goes to the older one) and some inside others; rays from around and from within it.
  constexpr int kLayer = 6;
  // The fixed seed repeats the same heap and rays from run to run. A draw added or removed shifts
  // all the later ones, and with them the number of hits checked at the end.
  std::mt19937 random(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<Vector3> centers;
  for (int i = 0; i < 32; ++i) {
    const Vector3 at{uniform(-4, 4), uniform(0, 3), uniform(4, 16)};
    const Quaternion turn = Quaternion::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360));
    const Vector3 size{uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.1f, 0.5f)};
    centers.push_back(at);
    // Twins come at i = 7, 15, 23 and 31, which makes 36 colliders in all.
    for (int twin = 0; twin < (i % 8 == 7 ? 2 : 1); ++twin) {
      GameObject* go = i % 3 == 0   ? MakeBox(world, {}, size)
                       : i % 3 == 1 ? MakeSphere(world, {}, size.x * 0.4f)
                                    : MakeCapsule(world, {}, size.z, size.y + 0.5f, i % 2 ? 1 : 2);
      go->SetLayer(kLayer);
      go->transform()->SetPositionAndRotation(at, turn);
    }
  }
  // Hides the engine's Ray within this test; this one carries a length and keeps its direction
  // unnormalized.
  struct Ray {
    Vector3 from, direction;
    float length;
  };
  std::vector<Ray> rays;
  for (int i = 0; i < 400; ++i) {
    // Every fourth ray starts 0.05 beside a centre, within the shape made there; the others start
    // in front of the heap.
    Vector3 from = i % 4 == 0 ? centers[static_cast<size_t>(i) % centers.size()] + Vector3{0.05f, 0, 0}
                              : Vector3{uniform(-6, 6), uniform(0, 3), uniform(-2, 2)};
    // 7 and 32 share no factor, so the targets run through all the centres. The sideways shift
    // lets some rays miss.
    Vector3 to = centers[static_cast<size_t>(i * 7) % centers.size()] + Vector3{uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), 0};
    // One ray in five is cut to between 1 and 10, so that some end before their target.
    rays.push_back({from, to - from, i % 5 == 0 ? uniform(1, 10) : 50.0f});
  }
  auto castAll = [&] {
    std::vector<RaycastHit> hits;
    for (const Ray& r : rays) {
      // A fresh hit for each ray: a miss is stored too, with a null collider, so that hits[i]
      // belongs to rays[i].
      RaycastHit hit;
      Physics::Raycast(r.from, r.direction, hit, r.length, LayerMask::Of(kLayer));
      hits.push_back(hit);
    }
    return hits;
  };
  // Cast once, then move a few of them without a step: the rays must see where they are now.
  castAll();
  std::vector<GameObject*> heap;
  for (Transform* r : world.scene().roots())
    if (r->gameObject()->layer() == kLayer) heap.push_back(r->gameObject());
  for (size_t i = 0; i < heap.size(); i += 5) heap[i]->transform()->Translate({0.3f, -0.2f, 0.4f}, Space::World);
  // Must be cast before the boxes below are added, while the layer holds only the heap.
  const std::vector<RaycastHit> few = castAll();
  // Past the few-colliders threshold the same rays go through the broad phase.
  for (int i = 0; i < 80; ++i) MakeBox(world, {1000.0f + 3.0f * i, 0, 0}, {1, 1, 1}, kLayer);
  // The added boxes start at x = 1000, out of reach of rays at most 50 long; they raise the number
  // of colliders in the mask without changing what a ray can hit.
  const std::vector<RaycastHit> broad = castAll();
  int hits = 0;
  for (size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE(i);
    // Stops at the first ray that disagrees, as distance and normal mean little for different
    // colliders. Two misses agree by their null colliders.
    ASSERT_EQ(few[i].collider.get(), broad[i].collider.get());
    EXPECT_EQ(few[i].distance, broad[i].distance);
    EXPECT_EQ(few[i].normal, broad[i].normal);
    hits += few[i].collider.get() != nullptr;
  }
  // More than half of the 400 rays must hit, or the agreement would rest mostly on misses.
  EXPECT_GT(hits, 200);
}
