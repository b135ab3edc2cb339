/*
 * Exercises the helpers that move, turn, reparent and destroy scene objects, and those that find
 * or add components. The recurring question is which space a helper works in, so several tests
 * place objects under parents whose offset, turn or scale makes world and local values differ.
 * Positions that pass through such parents are compared with a tolerance, while returned
 * references and pointers are compared by identity. Destruction is checked through engine::Ref
 * after a Step, not through raw pointers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "framework/utils/ComponentExtensionMethods.h"
#include "framework/utils/ExtensionMethods.h"
#include "framework/utils/LookAtMyTarget.h"
#include "framework/utils/SceneObjectExtensionMethods.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Two distinct empty types let a lookup for one fail while the other is attached.
struct Marker : engine::Component {};
struct Other : engine::Component {};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A child under a moved, turned and scaled parent, so world and local values all differ.
struct Rig {
  // Members initialise in declaration order: the world has to come first because it creates the
  // objects, and they must exist before p and c bind to their transforms.
  mftest::FrameworkWorld world;
  GameObject* parent = world.Create("parent");
  GameObject* child = world.Create("child", parent->transform());
  Transform& p = *parent->transform();
  Transform& c = *child->transform();
  // The child ends up at world (12, 22, 28): its local (1, 1, 1) is doubled, turned by 90 degrees
  // to (2, 2, -2) and added to (10, 20, 30).
  Rig() {
    p.SetPosition({10, 20, 30});
    p.SetRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({1, 1, 1});
    c.SetLocalEulerAngles({10, 20, 30});
  }
};

}  // namespace

TEST(ExtensionMethods, DistancesAndDirectionsWithCoincidingPointsGivingZero) {
  mftest::FrameworkWorld world;
  Transform& a = *world.Create("a")->transform();
  Transform& b = *world.Create("b")->transform();
  a.SetPosition({1, 2, 3});
  b.SetPosition({4, 6, 3});
  EXPECT_FLOAT_EQ(ExtensionMethods::GetDistanceTo(a, b), 5.0f);
  ExpectNear(ExtensionMethods::GetDirectionTo(a, b), {0.6f, 0.8f, 0});
  ExpectNear(ExtensionMethods::GetDirectionTo(a, Vector3{1, 2, -7}), {0, 0, -1});
  // Coinciding points have no direction, and dividing by their zero length would give NaN, so the
  // result has to be zero.
  EXPECT_EQ(ExtensionMethods::GetDirectionTo(a, Vector3{1, 2, 3}), Vector3::zero());
  b.SetPosition({1, 2, 3});
  EXPECT_EQ(ExtensionMethods::GetDirectionTo(a, b), Vector3::zero());
  ExpectNear(ExtensionMethods::GetDirectionTo(a, Vector3{1, 2, 3.001f}), {0, 0, 1});
}

TEST(ExtensionMethods, AxisSettersChangeOneComponentInTheirSpace) {
  struct Case {
    const char* name;
    void (*op)(Transform&, float);
    // Reads back the space the helper works in: AddX and SetPositionX are checked on the world
    // position, the scale and local setters on local values.
    Vector3 (Transform::*read)() const;
    int axis;
    bool adds;
  };
  const std::vector<Case> cases = {
      {"AddX", ExtensionMethods::AddX, &Transform::position, 0, true},
      {"AddY", ExtensionMethods::AddY, &Transform::position, 1, true},
      {"AddZ", ExtensionMethods::AddZ, &Transform::position, 2, true},
      {"SetPositionX", ExtensionMethods::SetPositionX, &Transform::position, 0, false},
      {"SetPositionY", ExtensionMethods::SetPositionY, &Transform::position, 1, false},
      {"SetPositionZ", ExtensionMethods::SetPositionZ, &Transform::position, 2, false},
      {"SetScaleX", ExtensionMethods::SetScaleX, &Transform::localScale, 0, false},
      {"SetScaleY", ExtensionMethods::SetScaleY, &Transform::localScale, 1, false},
      {"SetScaleZ", ExtensionMethods::SetScaleZ, &Transform::localScale, 2, false},
      {"SetLocalPositionX", ExtensionMethods::SetLocalPositionX, &Transform::localPosition, 0, false},
      {"SetLocalPositionY", ExtensionMethods::SetLocalPositionY, &Transform::localPosition, 1, false},
      {"SetLocalPositionZ", ExtensionMethods::SetLocalPositionZ, &Transform::localPosition, 2, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Rig rig;
    Vector3 before = (rig.c.*k.read)();
    k.op(rig.c, 3.0f);
    Vector3 expected = before;
    // The other two axes keep their earlier values. AddX takes world x from 12 to 15, while
    // SetLocalPositionX takes local x from 1 to 3.
    expected[k.axis] = k.adds ? before[k.axis] + 3.0f : 3.0f;
    ExpectNear((rig.c.*k.read)(), expected);
  }
}

TEST(ExtensionMethods, EulerSettersKeepTheOtherTwoWorldAngles) {
  struct Case {
    void (*op)(Transform&, float);
    float value;
    Vector3 expected;
  };
  const std::vector<Case> cases = {{ExtensionMethods::SetEulerAnglesX, 40, {40, 20, 30}},
                                   {ExtensionMethods::SetEulerAnglesY, 50, {10, 50, 30}},
                                   {ExtensionMethods::SetEulerAnglesZ, 60, {10, 20, 60}}};
  for (const auto& k : cases) {
    mftest::FrameworkWorld world;
    GameObject* parent = world.Create("parent");
    // The parent's turn of 5 degrees makes the child's local yaw differ from its world yaw, so a
    // setter that mixed the two spaces would miss the expected angles.
    parent->transform()->SetRotation(Quaternion::Euler(0, 5, 0));
    Transform& t = *world.Create("t", parent->transform())->transform();
    t.SetEulerAngles({10, 20, 30});
    k.op(t, k.value);
    ExpectNear(t.eulerAngles(), k.expected, 1e-3f);
  }
}

TEST(ExtensionMethods, ResetsWorkInWorldSpaceForPlacementAndLocallyForScaleAndReturnTheTransform) {
  {
    Rig rig;
    EXPECT_EQ(&ExtensionMethods::ResetPos(rig.c), &rig.c);
    ExpectNear(rig.c.position(), Vector3::zero());
    // The parent is away from the origin, so a world position of zero needs a non-zero local one;
    // a local reset would fail here.
    EXPECT_NE(rig.c.localPosition(), Vector3::zero());
    EXPECT_EQ(&ExtensionMethods::ResetRot(rig.c), &rig.c);
    EXPECT_NEAR(Quaternion::Angle(rig.c.rotation(), Quaternion::identity()), 0.0f, 1e-2f);
    EXPECT_EQ(&ExtensionMethods::ResetScale(rig.c), &rig.c);
    EXPECT_EQ(rig.c.localScale(), Vector3::one());
  }
  {
    Rig all;
    ExtensionMethods::Reset(all.c);
    ExpectNear(all.c.position(), Vector3::zero());
    EXPECT_NEAR(Quaternion::Angle(all.c.rotation(), Quaternion::identity()), 0.0f, 1e-2f);
    EXPECT_EQ(all.c.localScale(), Vector3::one());
  }
  {
    Rig posRot;
    // A scale other than one, so that a reset of the scale as well would show.
    posRot.c.SetLocalScale({3, 3, 3});
    EXPECT_EQ(&ExtensionMethods::ResetPosRot(posRot.c), &posRot.c);
    ExpectNear(posRot.c.position(), Vector3::zero());
    EXPECT_NEAR(Quaternion::Angle(posRot.c.rotation(), Quaternion::identity()), 0.0f, 1e-2f);
    EXPECT_EQ(posRot.c.localScale(), (Vector3{3, 3, 3}));
  }
}

TEST(ExtensionMethods, AddChildrenKeepsWorldPlacementAndOrder) {
  mftest::FrameworkWorld world;
  Transform& parent = *world.Create("parent")->transform();
  parent.SetPosition({5, 0, 0});
  parent.SetRotation(Quaternion::Euler(0, 45, 0));
  parent.SetLocalScale({2, 1, 1});
  GameObject* a = world.Create("a");
  GameObject* b = world.Create("b");
  a->transform()->SetPosition({1, 2, 3});
  b->transform()->SetPosition({-4, 0, 1});
  // The list order, not the order of creation, decides the child index: b becomes child 0.
  ExtensionMethods::AddChildren(parent, std::vector<GameObject*>{b, a});
  ASSERT_EQ(parent.childCount(), 2);
  EXPECT_EQ(parent.GetChild(0), b->transform());
  EXPECT_EQ(parent.GetChild(1), a->transform());
  ExpectNear(a->transform()->position(), {1, 2, 3});
  ExpectNear(b->transform()->position(), {-4, 0, 1});

  Marker* m = world.Create("m")->AddComponent<Marker>();
  // A component can be passed in place of its object; its transform is what gets the new parent.
  ExtensionMethods::AddChildren(parent, {m});
  EXPECT_EQ(m->transform()->parent(), &parent);
}

TEST(ExtensionMethods, ResetChildPositionsZeroesChildrenAndWithRecursionTheirChildren) {
  for (bool recursive : {false, true}) {
    mftest::FrameworkWorld world;
    GameObject* root = world.Create("root");
    GameObject* child = world.Create("child", root->transform());
    GameObject* grandchild = world.Create("grandchild", child->transform());
    root->transform()->SetPosition({5, 0, 0});
    child->transform()->SetLocalPosition({1, 0, 0});
    grandchild->transform()->SetLocalPosition({0, 2, 0});
    ExtensionMethods::ResetChildPositions(*root->transform(), recursive);
    ExpectNear(root->transform()->position(), {5, 0, 0});
    // The reset is in world space: a local one would leave the child at the root's (5, 0, 0).
    ExpectNear(child->transform()->position(), Vector3::zero());
    // Without recursion the grandchild keeps its offset of (0, 2, 0) from the moved child. With
    // recursion the child has to be placed before the grandchild, as moving it from (6, 0, 0)
    // afterwards would drag the grandchild to (-6, 0, 0).
    ExpectNear(grandchild->transform()->position(), recursive ? Vector3::zero() : Vector3{0, 2, 0});
  }
}

TEST(ExtensionMethods, SetChildLayersLeavesTheOwnObjectAndRefusesUnknownNames) {
  for (bool recursive : {false, true}) {
    mftest::FrameworkWorld world;
    GameObject* root = world.Create("root");
    GameObject* child = world.Create("child", root->transform());
    GameObject* grandchild = world.Create("grandchild", child->transform());
    ExtensionMethods::SetChildLayers(*root->transform(), "Water", recursive);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(child->layer(), engine::LayerMask::NameToLayer("Water"));
    EXPECT_EQ(grandchild->layer(), recursive ? engine::LayerMask::NameToLayer("Water") : 0);

    // An unknown name is rejected once for the whole call: the layers stay as they were, and one
    // error is logged even though two objects lie below the root.
    ExtensionMethods::SetChildLayers(*root->transform(), "No Such Layer", true);
    EXPECT_EQ(child->layer(), engine::LayerMask::NameToLayer("Water"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "No Such Layer"), 1);
  }
}

TEST(LookAtMyTarget, TurnsByTheFractionTowardsTheTargetAndHoldsWithoutADirection) {
  mftest::FrameworkWorld world;
  Transform& t = *world.Create("looker")->transform();
  t.SetPosition({1, 0, 1});
  LookAtMyTarget::LookAtThis(t, Vector3{11, 0, 1}, 0.5f);  // the target is 90 degrees to the right
  // The fraction scales the turn: half of 90 degrees leaves a yaw of 45.
  EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
  LookAtMyTarget::LookAtThis(t, Vector3{11, 0, 1}, 1.0f);
  ExpectNear(t.forward(), {1, 0, 0});
  Quaternion held = t.rotation();
  // A target at the looker's own position gives no direction, so the rotation stays as held.
  LookAtMyTarget::LookAtThis(t, t.position(), 1.0f);
  EXPECT_EQ(t.rotation(), held);
  LookAtMyTarget::LookAtThis(t, Vector3{1, 0, 11}, 0.0f);
  EXPECT_NEAR(Quaternion::Angle(t.rotation(), held), 0.0f, 1e-3f);
}

TEST(ComponentExtensionMethods, AddGetOrAddAndHasWorkOnTheComponentsObject) {
  mftest::FrameworkWorld world;
  GameObject* go = world.Create("holder");
  Marker* marker = go->AddComponent<Marker>();
  EXPECT_FALSE(ComponentExtensionMethods::HasComponent<Other>(*marker));
  Other* added = ComponentExtensionMethods::GetOrAddComponent<Other>(*marker);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->gameObject(), go);
  // A second call finds the component from the first and adds nothing, whereas AddComponent below
  // attaches another, which makes the count 2.
  EXPECT_EQ(ComponentExtensionMethods::GetOrAddComponent<Other>(*marker), added);
  EXPECT_TRUE(ComponentExtensionMethods::HasComponent<Other>(*marker));
  Other* second = ComponentExtensionMethods::AddComponent<Other>(*marker);
  EXPECT_NE(second, added);
  EXPECT_EQ(go->GetComponents<Other>().size(), 2u);

  GameObject* bare = world.Create("bare");
  EXPECT_FALSE(SceneObjectExtensionMethods::HasComponent<Marker>(*bare));
  Marker* m = SceneObjectExtensionMethods::GetOrAddComponent<Marker>(*bare);
  EXPECT_EQ(SceneObjectExtensionMethods::GetOrAddComponent<Marker>(*bare), m);
  EXPECT_TRUE(SceneObjectExtensionMethods::HasComponent<Marker>(*bare));
  EXPECT_EQ(bare->GetComponents<Marker>().size(), 1u);
}

TEST(SceneObjectExtensionMethods, DestroyChildrensTakesEveryChildWithItsSubtree) {
  mftest::FrameworkWorld world;
  GameObject* parent = world.Create("parent");
  // engine::Ref turns false once its object is destroyed, which a raw pointer could not report.
  engine::Ref<GameObject> a = world.Create("a", parent->transform());
  engine::Ref<GameObject> b = world.Create("b", parent->transform());
  engine::Ref<GameObject> grandchild = world.Create("grandchild", b->transform());
  SceneObjectExtensionMethods::DestroyChildrens(*parent->transform());
  // The checks wait for a Step, so destruction need not take effect inside the call itself.
  world.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(grandchild);
  EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST(SceneObjectExtensionMethods, MoveChildrensMovesEveryChildInOrderKeepingWorldPlacement) {
  mftest::FrameworkWorld world;
  Transform& from = *world.Create("from")->transform();
  Transform& to = *world.Create("to")->transform();
  from.SetPosition({1, 1, 1});
  to.SetPosition({-3, 0, 2});
  to.SetRotation(Quaternion::Euler(0, 30, 0));
  std::vector<Transform*> kids;
  // Three children, since a loop that advanced its index while the source list shrank would leave
  // the middle one behind.
  for (int i = 0; i < 3; ++i) {
    kids.push_back(world.Create("kid", &from)->transform());
    kids.back()->SetLocalPosition({static_cast<float>(i), 0, 0});
  }
  SceneObjectExtensionMethods::MoveChildrens(from, to);
  EXPECT_EQ(from.childCount(), 0);
  ASSERT_EQ(to.childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(to.GetChild(i), kids[static_cast<size_t>(i)]);
    // Child i started at local (i, 0, 0) under a parent at (1, 1, 1), so its world position must
    // still be (1 + i, 1, 1) below the offset and turned target.
    ExpectNear(kids[static_cast<size_t>(i)]->position(), {1.0f + static_cast<float>(i), 1, 1});
  }
}
