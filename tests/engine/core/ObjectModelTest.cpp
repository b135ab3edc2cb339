/*
 * Checks how scenes, objects, components and transforms behave: when callbacks run, what lookups
 * find, how destruction is delayed, and how world poses follow their parents. Most tests build a
 * small tree in the fixture's world, trigger something (closing a scope, stepping a frame,
 * activating, destroying), then compare the tagged calls that probes wrote into a shared list with
 * the exact order expected. That list is reached through a global pointer which the fixture sets
 * before a test and clears after it. The transform tests leave the list aside and compare numbers,
 * several of them bit by bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Points at the running test's list, and is null between tests. Components are created by the
// engine and hold no link to the fixture, so they reach the list through this.
std::vector<std::string>* g_calls = nullptr;

// With no list set the call is dropped, so a probe may still run its callbacks after TearDown.
void Record(const std::string& s) {
  if (g_calls) g_calls->push_back(s);
}

// Writes one "tag.Callback" entry per callback, so a whole run can be compared as a flat list of
// strings.
class Probe : public Behaviour {
 public:
  // Stays "?" on a probe added by plain AddComponent, as the lookup test does with its Both
  // objects.
  std::string tag = "?";
  int order = 0;
  int ExecutionOrder() const override { return order; }

 protected:
  void Awake() override { Record(tag + ".Awake"); }
  void OnEnable() override { Record(tag + ".OnEnable"); }
  void Start() override { Record(tag + ".Start"); }
  void Update() override { Record(tag + ".Update"); }
  void LateUpdate() override { Record(tag + ".LateUpdate"); }
  void OnDisable() override { Record(tag + ".OnDisable"); }
  void OnDestroy() override { Record(tag + ".OnDestroy"); }
};

// The fields are filled by the callback handed to AddComponentWith rather than after it returns.
// Awake may run during the add, and it would then record "?.Awake" if the tag were set later.
Probe* AddProbe(GameObject* go, const std::string& tag, int order = 0) {
  return go->AddComponentWith<Probe>([&](Probe& p) {
    p.tag = tag;
    p.order = order;
  });
}

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  // Must happen before the members go. They are destroyed in reverse order, calls first and world
  // second, so a probe that recorded while the world came down would otherwise write into a dead
  // vector.
  void TearDown() override { g_calls = nullptr; }
  mftest::TestWorld world;
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(ObjectModel, ConstructionScopeWakesInHierarchyOrderAfterFieldsAreSet) {
  {
    // Waking is held back until this scope closes at the inner brace, which is why the whole list
    // is compared after the block.
    ConstructionScope building(world.scene());
    GameObject* a = world.Create("a");
    GameObject* b = world.Create("b");
    GameObject* child = world.Create("a.child", a->transform());
    AddProbe(b, "b");
    AddProbe(child, "child");
    AddProbe(a, "a1");
    AddProbe(a, "a2");
    EXPECT_TRUE(calls.empty()) << "nothing wakes inside a construction scope";
  }
  // Probes were added as b, child, a1, a2 but wake as a1, a2, child, b: roots in the order
  // created, a parent before its child, components of one object in the order added. Each one gets
  // Awake and OnEnable together before the next one wakes.
  std::vector<std::string> expected = {"a1.Awake", "a1.OnEnable", "a2.Awake",   "a2.OnEnable",
                                       "child.Awake", "child.OnEnable", "b.Awake", "b.OnEnable"};
  EXPECT_EQ(calls, expected);
}

TEST_F(ObjectModel, AScopeWakesWhatItBuiltInTheOrderOfAWalkOfTheScene) {
  // Objects made in a scattered order, under objects that were there before, moved among their
  // siblings afterwards, one under an inactive parent (it does not wake).
  GameObject* before = world.Create("before");
  GameObject* hidden = world.Create("hidden");
  hidden->SetActive(false);
  for (int i = 0; i < 3; ++i) world.Create("old " + std::to_string(i), before->transform());
  std::vector<std::string> walked;
  {
    ConstructionScope building(world.scene());
    GameObject* late = world.Create("late");
    GameObject* inner = world.Create("inner", before->transform());
    GameObject* deep = world.Create("deep", inner->transform());
    GameObject* first = world.Create("first");
    GameObject* moved = world.Create("moved", before->transform());
    GameObject* unseen = world.Create("unseen", hidden->transform());
    // Under "before" the children go from old 0, old 1, old 2, inner, moved to old 0, moved, old
    // 1, old 2, inner, so moved wakes ahead of inner although it was made later.
    moved->transform()->SetSiblingIndex(1);
    // Puts first ahead of "before" among the roots, so it wakes before anything under "before".
    first->transform()->SetSiblingIndex(0);
    // Created as a root and earliest of all, late ends up deepest and so wakes last.
    late->transform()->SetParent(deep->transform());
    for (GameObject* go : {late, inner, deep, first, moved, unseen}) AddProbe(go, go->name());
    // The order a walk of the scene meets them in.
    world.scene().ForEachObject([&](GameObject& go) {
      // Collected while the scope is still open, from the tree alone, so the list owes nothing to
      // the wake calls. The walk has to pass over unseen as well for the two lists to match.
      if (go.GetComponent<Probe>()) walked.push_back(go.name() + ".Awake");
    });
  }
  std::vector<std::string> awoken;
  for (const std::string& c : calls)
    if (c.ends_with(".Awake")) awoken.push_back(c);
  EXPECT_EQ(awoken, walked);
  // Spells the order out too, since the comparison above would also hold if the walk and the
  // waking were wrong in the same way.
  EXPECT_EQ(awoken, (std::vector<std::string>{"first.Awake", "moved.Awake", "inner.Awake", "deep.Awake", "late.Awake"}));
}

// A component that makes an object while it wakes, as a board makes its cells.
class Maker : public Behaviour {
 public:
  // Picks how Awake makes its object: through Instantiate when true, by creating it and adding the
  // probe directly when false.
  bool viaTemplate = false;

 protected:
  void Awake() override {
    Record("maker.Awake");
    if (viaTemplate) {
      ObjectTemplate t{"made", [](Scene& scene, Transform* parent) {
                         GameObject* go = scene.CreateGameObject("made", parent);
                         AddProbe(go, "made");
                         return go;
                       }};
      Instantiate(t);
    } else {
      AddProbe(GameObject::Create("made"), "made");
    }
  }
};

// The new object must complete its own Awake and OnEnable inside the maker's Awake, not queue
// behind objects that the scene already holds.
TEST_F(ObjectModel, WhatAWakingStepMakesWakesBeforeTheRestOfTheScene) {
  for (bool viaTemplate : {false, true}) {
    SCOPED_TRACE(viaTemplate ? "Instantiate" : "Create and AddComponent");
    // Leaves the previous round's scene before the list is cleared, so calls its probes make on
    // the way out do not mix with this round's.
    world.engine().LoadEmptyScene("empty");
    calls.clear();
    world.engine().LoadSceneNow(SceneEntry{"s", [&](Scene& scene) {
                                             scene.CreateGameObject("maker")->AddComponentWith<Maker>(
                                                 [&](Maker& m) { m.viaTemplate = viaTemplate; });
                                             AddProbe(scene.CreateGameObject("later"), "later");
                                           }});
    // The maker has no OnEnable entry because Maker records nothing but its Awake.
    std::vector<std::string> expected = {"maker.Awake", "made.Awake", "made.OnEnable", "later.Awake", "later.OnEnable"};
    EXPECT_EQ(calls, expected);
  }
}

TEST_F(ObjectModel, StartRunsBeforeFirstUpdateAndUpdatesFollowExecutionOrder) {
  GameObject* go = world.Create("go");
  AddProbe(go, "late", 10);
  AddProbe(go, "early", -5);
  AddProbe(go, "plain");
  // Drops the Awake and OnEnable entries made while the probes were added, leaving just what the
  // frame produces.
  calls.clear();
  world.Step();
  // Lower order runs first: -5, then the default 0, then 10, whatever order they were added in.
  // Each phase finishes for all three probes before the next begins, so no Update comes ahead of
  // another probe's Start.
  std::vector<std::string> expected = {"early.Start",  "plain.Start",      "late.Start",        "early.Update",
                                       "plain.Update", "late.Update",      "early.LateUpdate", "plain.LateUpdate",
                                       "late.LateUpdate"};
  EXPECT_EQ(calls, expected);
}

// A component added under an inactive parent stays asleep, even though its own object is switched
// on.
TEST_F(ObjectModel, InactiveObjectWakesWhenFirstActivated) {
  GameObject* parent = world.Create("parent");
  parent->SetActive(false);
  GameObject* child = world.Create("child", parent->transform());
  Probe* p = AddProbe(child, "c");
  EXPECT_FALSE(p->IsAwake());
  // The child's own flag is untouched by its parent; activeInHierarchy is what takes the parent
  // into account.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_TRUE(p->IsAwake());
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  // Awake happens once in a component's life. Switching the parent off and on again adds just an
  // OnDisable and an OnEnable.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(ObjectModel, DestroyIsDeferredAndRefsEmptyAfterwards) {
  GameObject* go = world.Create("go");
  GameObject* child = world.Create("child", go->transform());
  Probe* p = AddProbe(child, "p");
  Ref<Probe> ref(p);
  Ref<GameObject> goRef(go);
  Destroy(go);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  // The raw pointer may still be used here because the object lives until the frame ends. After
  // the Step below, go, child and p dangle, and only the Refs may be asked.
  EXPECT_TRUE(go->IsDestroyRequested());
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_TRUE(ref.IsDestroyed());
  // Zero rather than one: the child was destroyed along with its parent.
  EXPECT_EQ(world.scene().objectCount(), 0u);
  // Started in the frame, updated, then disabled and destroyed at its end.
  EXPECT_EQ(calls.back(), "p.OnDestroy");
  // OnDisable comes directly before OnDestroy, so a component is switched off before it is torn
  // down.
  EXPECT_EQ(calls[calls.size() - 2], "p.OnDisable");
}

TEST_F(ObjectModel, DestroyingOneComponentLeavesTheObject) {
  GameObject* go = world.Create("go");
  Probe* a = AddProbe(go, "a");
  AddProbe(go, "b");
  Ref<Probe> ra(a);
  // Passing a component instead of its object removes that component alone, and again not before
  // the frame ends.
  Destroy(a);
  world.Step();
  EXPECT_FALSE(ra);
  // An ASSERT, since the next line dereferences the result and a null there would crash the whole
  // run.
  ASSERT_NE(go->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(go->GetComponent<Probe>()->tag, "b");
}

TEST_F(ObjectModel, SearchesByTypeHonourInactiveDescendants) {
  GameObject* root = world.Create("root");
  GameObject* hidden = world.Create("hidden", root->transform());
  GameObject* shown = world.Create("shown", root->transform());
  hidden->SetActive(false);
  AddProbe(hidden, "h");
  AddProbe(shown, "s");
  EXPECT_EQ(root->GetComponentInChildren<Probe>()->tag, "s");
  // Counting inactive objects changes the answer from s to h, because hidden was created first and
  // so comes first among the children.
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true)->tag, "h");
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(world.scene().FindObjectsOfType<Probe>().size(), 1u);
  // GetComponent looks at the object itself and not below it, and root carries no probe.
  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
}

namespace {
class IFirst {
 public:
  virtual ~IFirst() = default;
  virtual int First() const = 0;
};
class ISecond {
 public:
  virtual ~ISecond() = default;
  // Read through a looked-up pointer: with a wrong offset the value would come from some other
  // part of the object and not be 2.
  int secondField = 2;
};
// Adds nothing of its own; it gives Both a base class between itself and Probe to be looked up by.
class Special : public Probe {};
// The interfaces sit after the component part, so a match lies at an offset inside the object.
class Both : public Special, public IFirst, public ISecond {
 public:
  int First() const override { return 1; }
};
// Is never added to an object, so looking it up exercises the miss, which must give null.
class Unrelated : public Behaviour {};
}  // namespace

// A lookup finds the class, a base class or an implemented interface, in the order added, and
// gives the very pointer a dynamic_cast gives, on every object of a class alike.
TEST_F(ObjectModel, LookupsMatchClassesBasesAndInterfacesAsACastWould) {
  GameObject* a = world.Create("a");
  Probe* plain = AddProbe(a, "plain");
  Both* both = a->AddComponent<Both>();
  GameObject* b = world.Create("b", a->transform());
  Both* other = b->AddComponent<Both>();

  EXPECT_EQ(a->GetComponent<Probe>(), plain) << "the first in the order added";
  EXPECT_EQ(a->GetComponent<Special>(), both) << "a subclass matches its base";
  EXPECT_EQ(a->GetComponent<Both>(), both);
  // The cast goes sideways from the component part to the interface part, so the address differs
  // from both's own and the lookup has to apply the same shift.
  EXPECT_EQ(a->GetComponent<IFirst>(), dynamic_cast<IFirst*>(static_cast<Component*>(both)));
  ASSERT_NE(a->GetComponent<ISecond>(), nullptr);
  EXPECT_EQ(a->GetComponent<ISecond>()->secondField, 2);
  EXPECT_EQ(a->GetComponent<Unrelated>(), nullptr);
  EXPECT_EQ(a->GetComponent<Behaviour>(), plain);
  // The transform is itself a component and comes before the added ones. It is no Behaviour, or
  // the line above would have found it instead of plain.
  EXPECT_EQ(a->GetComponent<Component>(), static_cast<Component*>(a->transform()));
  EXPECT_EQ(a->GetComponents<Probe>(), (std::vector<Probe*>{plain, both}));
  // The second object of the class: the offset learnt on the first holds for it.
  EXPECT_EQ(b->GetComponent<IFirst>(), static_cast<IFirst*>(other));
  EXPECT_EQ(b->GetComponent<ISecond>(), static_cast<ISecond*>(other));
  EXPECT_EQ(b->GetComponent<Probe>(), static_cast<Probe*>(other));
  EXPECT_EQ(b->GetComponent<IFirst>()->First(), 1);
  // The search includes the starting object, and a's match comes before that of its child b.
  EXPECT_EQ(a->GetComponentsInChildren<IFirst>(),
            (std::vector<IFirst*>{static_cast<IFirst*>(both), static_cast<IFirst*>(other)}));
  EXPECT_EQ(world.scene().FindObjectOfType<ISecond>(), static_cast<ISecond*>(both));
  // The search upwards also starts at the object itself, so b's own component wins over the one on
  // a.
  EXPECT_EQ(b->GetComponentInParent<Special>(), static_cast<Special*>(other));
  EXPECT_EQ(a->transformAs<Transform>(), a->transform());
}

TEST_F(ObjectModel, TransformsComposeThroughParents) {
  GameObject* parent = world.Create("parent");
  GameObject* child = world.Create("child", parent->transform());
  parent->transform()->SetPosition({1, 2, 3});
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  child->transform()->SetLocalPosition({0, 0, 1});
  Vector3 p = child->transform()->position();
  // A quarter turn about y carries the child's offset (0, 0, 1) to (1, 0, 0); adding the parent's
  // (1, 2, 3) gives (2, 2, 3).
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 3.0f, 1e-5f);
  // Passing true keeps the world position: x stays 2 although the parent's turn and offset no
  // longer apply. The child then counts as a second root.
  child->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform()->position().x, 2.0f, 1e-5f);
  EXPECT_EQ(world.scene().roots().size(), 2u);
  child->transform()->SetSiblingIndex(0);
  EXPECT_EQ(world.scene().GetRootGameObjects().front(), child);
}

// The near-unit setters store what SetRotation would to float precision, and fall back to it for
// anything further from unit length; under a parent the world setter is the ordinary one.
TEST_F(ObjectModel, NearUnitRotationSettersMatchTheOrdinaryOnes) {
  Transform* parent = world.Create("parent")->transform();
  parent->SetLocalRotation(Quaternion::Euler(10, 20, 30));
  Transform* child = world.Create("child", parent)->transform();
  Transform* root = world.Create("root")->transform();
  const Quaternion unit = Quaternion::Euler(33, -71, 5);
  // Four cases: exactly unit, too long by 0.00004 (still near), three times too long, and zero,
  // which has no direction to normalise. The last two must take the ordinary path.
  const Quaternion inputs[] = {unit,
                               {unit.x * 1.00004f, unit.y * 1.00004f, unit.z * 1.00004f, unit.w * 1.00004f},
                               {unit.x * 3.0f, unit.y * 3.0f, unit.z * 3.0f, unit.w * 3.0f},
                               {0, 0, 0, 0}};
  for (const Quaternion& q : inputs) {
    SCOPED_TRACE(q.w);
    root->SetLocalRotation(q);
    // Copied out as a value, because the next setter overwrites the rotation on the same node.
    const Quaternion expected = root->localRotation();
    root->SetLocalRotationNearUnit(q);
    Quaternion got = root->localRotation();
    EXPECT_NEAR(got.x, expected.x, 2e-7f);
    EXPECT_NEAR(got.y, expected.y, 2e-7f);
    EXPECT_NEAR(got.z, expected.z, 2e-7f);
    EXPECT_NEAR(got.w, expected.w, 2e-7f);
    root->SetRotationNearUnit(q);
    EXPECT_EQ(root->localRotation(), got) << "a root's world rotation is its local one";
    child->SetRotation(q);
    const Quaternion viaParent = child->localRotation();
    child->SetRotationNearUnit(q);
    EXPECT_EQ(child->localRotation(), viaParent);
  }
}

// Reading only a node's world rotation or position (which recompute just those) gives, at every
// step, the bits a full recompute gives, however reads and changes interleave: a change above a
// node whose rotation or position alone was read reaches it, and a matrix read after partial
// reads is whole.
TEST_F(ObjectModel, PartialWorldReadsAgreeWithFullRecomputes) {
  // Builds five nodes, each the child of the one before. The third has an uneven, partly negative
  // scale, so the nodes below it inherit more than turns and offsets.
  auto chain = [&](const char* name) {
    std::vector<Transform*> nodes;
    const Vector3 eulers[] = {{10, 20, 30}, {0, 90, 0}, {-45, 0, 180}, {90, 0, 0}, {3, -7, 11}};
    for (const Vector3& e : eulers) {
      Transform* t = world.Create(name, nodes.empty() ? nullptr : nodes.back())->transform();
      t->SetLocalPosition({e.y * 0.01f, 0.3f, -0.0f});
      t->SetLocalRotation(Quaternion::Euler(e));
      if (nodes.size() == 2) t->SetLocalScale({1, 2, -0.5f});
      nodes.push_back(t);
    }
    return nodes;
  };
  // Two identical chains receive the same changes. In each step partial is asked just for the part
  // under test, while full computes a whole matrix first and serves as the reference.
  std::vector<Transform*> partial = chain("partial"), full = chain("full");
  // Compares bits because == treats 0.0 and -0.0 as equal and would hide a change of sign.
  auto same = [](Quaternion a, Quaternion b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) && std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
  };
  // Steps: (node to change, node to read, what to read: 0 rotation, 1 position, 2 matrix).
  const int steps[][3] = {{1, 4, 0}, {2, 3, 1}, {0, 3, 1}, {0, 4, 1}, {3, 4, 0}, {3, 4, 1}, {1, 2, 1}, {2, 4, 0},
                          {0, 1, 0}, {4, 4, 1}, {1, 4, 2}, {2, 3, 0}, {2, 3, 1}, {0, 4, 2}, {3, 2, 1}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    const int changed = steps[i][0], read = steps[i][1], what = steps[i][2];
    const Quaternion turn = Quaternion::Euler(static_cast<float>(i) * 7.0f, -5.0f, static_cast<float>(i));
    // At step 2, for example, the root of both chains becomes Euler(14, -5, 2), and node 3, whose
    // position was read one step earlier, must show it.
    for (auto* nodes : {&partial, &full}) (*nodes)[static_cast<size_t>(changed)]->SetLocalRotation(turn);
    partial[static_cast<size_t>(changed)]->SetLocalPosition({0.1f * static_cast<float>(i), -0.2f, 0.0f});
    full[static_cast<size_t>(changed)]->SetLocalPosition({0.1f * static_cast<float>(i), -0.2f, 0.0f});
    Transform* p = partial[static_cast<size_t>(read)];
    Transform* f = full[static_cast<size_t>(read)];
    // Read before f's rotation, so the reference chain is fully up to date down to this node.
    const Matrix4x4 fm = f->localToWorldMatrix();
    if (what == 0) {
      EXPECT_TRUE(same(p->rotation(), f->rotation())) << "step " << i;
    } else if (what == 1) {
      // Matrices are indexed column first, so m[3] holds the translation.
      for (int r = 0; r < 3; ++r)
        EXPECT_EQ(std::bit_cast<uint32_t>(p->position()[r]), std::bit_cast<uint32_t>(fm.m[3][r])) << "step " << i;
    } else {
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
          EXPECT_EQ(std::bit_cast<uint32_t>(p->localToWorldMatrix().m[c][r]), std::bit_cast<uint32_t>(fm.m[c][r])) << "step " << i;
    }
  }
  // Finally goes through all the nodes, since one that no step read could still hold an outdated
  // value.
  for (size_t n = 0; n < partial.size(); ++n) {
    EXPECT_TRUE(same(partial[n]->rotation(), full[n]->rotation())) << "node " << n;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::bit_cast<uint32_t>(partial[n]->localToWorldMatrix().m[c][r]),
                  std::bit_cast<uint32_t>(full[n]->localToWorldMatrix().m[c][r]))
            << "node " << n << " column " << c << " row " << r;
  }
}

// World matrices are the product of the local TRS matrices down the chain, to the bit (signed
// zeros included: the game's results must not move with how the product is computed), and a
// change to an ancestor reaches a descendant read without reading the ancestor first.
TEST_F(ObjectModel, WorldMatricesMatchTheProductOfLocalMatricesToTheBit) {
  struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
  };
  // Chosen for awkward products: negative zeros, a scale of 0 on one axis, and negative scales
  // that mirror.
  const Pose poses[] = {{{1, -2, 3}, {10, 20, 30}, {1, 1, 1}},
                        {{-0.0f, 0.5f, -7}, {0, 90, 0}, {2, 0.5f, -1}},
                        {{0.25f, 0, 0}, {-45, 0, 180}, {1, 0, 3}},
                        {{3, 3, -0.0f}, {90, 0, 0}, {-0.5f, -0.5f, 1}}};
  std::vector<Transform*> chain;
  for (const Pose& p : poses) {
    Transform* t = world.Create("node", chain.empty() ? nullptr : chain.back())->transform();
    t->SetLocalPosition(p.position);
    t->SetLocalRotation(Quaternion::Euler(p.euler));
    t->SetLocalScale(p.scale);
    chain.push_back(t);
  }
  auto expectChainExact = [&](const char* when) {
    Matrix4x4 expected = Matrix4x4::Identity();
    for (size_t i = 0; i < chain.size(); ++i) {
      Transform* t = chain[i];
      Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
      // The first node takes its local matrix as it is. Multiplying by the identity would add +0.0
      // terms, and -0.0 + 0.0 is +0.0, so a signed zero could be lost and the bits would differ.
      expected = i == 0 ? local : expected * local;
    }
    // Asks the last node alone; the loop above touched just local values, so the node has to
    // notice changes among its ancestors by itself.
    const Matrix4x4& got = chain.back()->localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::bit_cast<uint32_t>(got.m[c][r]), std::bit_cast<uint32_t>(expected.m[c][r]))
            << when << ": column " << c << " row " << r << " " << got.m[c][r] << " vs " << expected.m[c][r];
  };
  expectChainExact("built");
  const uint64_t version = chain.back()->worldVersion();
  EXPECT_EQ(chain.back()->worldVersion(), version) << "an unchanged chain is not recomputed";
  chain[1]->SetLocalRotation(Quaternion::Euler(0, -30, 5));
  expectChainExact("after a middle node turned");
  // The last node was not set itself, yet its version must rise because an ancestor turned.
  EXPECT_GT(chain.back()->worldVersion(), version);
  chain[0]->SetLocalPosition({-4, 0, 9});
  expectChainExact("after the root moved");
}
