/*
 * Checks what the injection forms put into fields of different kinds: single references, vectors
 * and List. Seeker declares the points, and InjectionForms::Build lays out a scene of tagged
 * parts, some of them inactive, around it. The tests call Build first, because seeker is null
 * until then, and compare the tags that arrived. The end of the file checks the type helpers,
 * mostly at compile time.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "framework/di/SceneObjectUtils.h"
#include "framework/di/TypeHelperExtensions.h"
#include "tests/framework/di/DiTestSupport.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;
using namespace ditest;

namespace {

class Part : public engine::Behaviour {
 public:
  std::string tag;
};
class SpecialPart : public Part {};
class OnlyWhenHidden : public engine::Behaviour {};
class Lonely : public engine::Behaviour {};
class Missing : public engine::Behaviour {};

class Seeker : public Injected<Seeker> {
 public:
  static void Declare(Declarer<Seeker>& d) {
    // The form and the type of the field together decide the result, so each form is declared with
    // a single reference, a vector and a List.
    d.Get<&Seeker::getOne>()
        .Get<&Seeker::getAll>()
        .Get<&Seeker::getList>()
        .Get<&Seeker::getService>()
        .Get<&Seeker::getMissing>()
        .GetChild<&Seeker::childHidden>()
        .GetChild<&Seeker::childAll>()
        .GetChild<&Seeker::childHiddenAll>()
        .GetChild<&Seeker::childList>()
        .Find<&Seeker::findLonely>()
        .Find<&Seeker::findHidden>()
        .Find<&Seeker::findAll>()
        .Find<&Seeker::findList>();
  }
  engine::Ref<Part> getOne;
  std::vector<engine::Ref<Part>> getAll;
  List<Part> getList;
  engine::Ref<IService> getService;
  engine::Ref<Missing> getMissing;
  engine::Ref<OnlyWhenHidden> childHidden;
  std::vector<engine::Ref<Part>> childAll;
  std::vector<engine::Ref<OnlyWhenHidden>> childHiddenAll;
  List<Part> childList;
  engine::Ref<Lonely> findLonely;
  engine::Ref<OnlyWhenHidden> findHidden;
  std::vector<engine::Ref<Part>> findAll;
  List<Part> findList;
};

std::vector<std::string> Tags(const std::vector<engine::Ref<Part>>& parts) {
  std::vector<std::string> out;
  // Order is kept, so comparing tags also checks the search order. An empty reference becomes a
  // visible entry instead of being dereferenced.
  for (const auto& p : parts) out.push_back(p ? p->tag : "(empty)");
  return out;
}

class InjectionForms : public ::testing::Test {
 protected:
  Part* AddPart(engine::GameObject* go, const std::string& tag) {
    return go->AddComponentWith<Part>([&](Part& p) { p.tag = tag; });
  }

  void Build() {
    // The scope lasts until Build returns. The seeker is added before "after" and "lonely" exist,
    // yet the tests expect both in its results, so injection has to wait for the finished scene.
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
    AddPart(scene.CreateGameObject("before"), "before");
    engine::GameObject* holder = scene.CreateGameObject("holder");
    AddPart(holder, "h1");
    holder->AddComponentWith<SpecialPart>([](SpecialPart& p) { p.tag = "h-special"; });
    AddPart(holder, "h2");
    holder->AddComponent<ServiceA>();
    engine::GameObject* child = scene.CreateGameObject("child", holder->transform());
    AddPart(child, "child");
    AddPart(scene.CreateGameObject("grandchild", child->transform()), "grandchild");
    engine::GameObject* hidden = scene.CreateGameObject("hidden", holder->transform());
    AddPart(hidden, "hidden");
    hidden->AddComponent<OnlyWhenHidden>();
    // This object lies below the holder and separates the child forms: its component is expected
    // in the single childHidden but not in the childHiddenAll array.
    hidden->SetActive(false);
    // getMissing starts out pointing at a component on another object. The test expecting it empty
    // therefore shows that a failed Get clears the field rather than leaving the old value.
    seeker = holder->AddComponentWith<Seeker>([&](Seeker& s) { s.getMissing = scene.CreateGameObject("decoy")->AddComponent<Missing>(); });
    AddPart(scene.CreateGameObject("after"), "after");
    scene.CreateGameObject("lonely")->AddComponent<Lonely>();
    engine::GameObject* off = scene.CreateGameObject("off");
    AddPart(off, "off");
    off->AddComponent<OnlyWhenHidden>();
    // With this second inactive object at the top of the scene, findHidden has two candidates and
    // must still come back empty.
    off->SetActive(false);
  }

  mftest::FrameworkWorld world;
  engine::Scene& scene = world.scene();
  Seeker* seeker = nullptr;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(InjectionForms, GetLooksOnTheOwnObject) {
  Build();
  ASSERT_TRUE(seeker->getOne);
  // The holder carries three matching parts, h1, h-special and h2, and a single reference takes
  // the first one added.
  EXPECT_EQ(seeker->getOne->tag, "h1");
  EXPECT_EQ(Tags(seeker->getAll), (Strings{"h1", "h-special", "h2"})) << "subclasses match too";
  EXPECT_EQ(seeker->getService->Id(), "A") << "and interfaces";
  EXPECT_FALSE(seeker->getMissing);
}

TEST_F(InjectionForms, GetChildSingleSeesInactiveDescendantsButTheArrayDoesNot) {
  Build();
  EXPECT_TRUE(seeker->childHidden);
  EXPECT_TRUE(seeker->childHiddenAll.empty());
  // The result begins with the holder's own parts, so the child search includes the object it
  // starts from. The inactive "hidden" part is absent.
  EXPECT_EQ(Tags(seeker->childAll), (Strings{"h1", "h-special", "h2", "child", "grandchild"}));
}

TEST_F(InjectionForms, FindSearchesTheActiveScene) {
  Build();
  EXPECT_TRUE(seeker->findLonely);
  EXPECT_FALSE(seeker->findHidden) << "only active objects";
  EXPECT_EQ(Tags(seeker->findAll), (Strings{"before", "h1", "h-special", "h2", "child", "grandchild", "after"}));
}

TEST_F(InjectionForms, ListPointsAreLeftAloneWithAnError) {
  Build();
  EXPECT_TRUE(seeker->getList.empty());
  EXPECT_TRUE(seeker->childList.empty());
  EXPECT_TRUE(seeker->findList.empty());
  // The two wordings add up to the three List fields. The total of 3 below also shows that the
  // empty getMissing and findHidden log no error.
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "No support for list"), 2);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "Not support for list"), 1);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 3);
}

TEST_F(InjectionForms, SceneObjectUtilsFindListsActiveComponentsInHierarchyOrder) {
  Build();
  std::vector<Part*> parts = SceneObjectUtils::Find<Part>();
  Strings tags;
  for (Part* p : parts) tags.push_back(p->tag);
  EXPECT_EQ(tags, (Strings{"before", "h1", "h-special", "h2", "child", "grandchild", "after"}));
  // A search by the derived type is narrower: of the seven active parts only h-special qualifies.
  EXPECT_EQ(SceneObjectUtils::Find<SpecialPart>().size(), 1u);
  EXPECT_TRUE(SceneObjectUtils::Find<ServiceB>().empty());
}

// Compile-time facts; a failure stops the build.
static_assert(std::is_same_v<TypeHelperExtensions::EnumeratedType<std::vector<engine::Ref<Part>>>, Part>);
static_assert(std::is_same_v<TypeHelperExtensions::EnumeratedType<List<Part>>, Part>);
static_assert(std::is_same_v<TypeHelperExtensions::EnumeratedType<Part[3]>, Part>);
static_assert(std::is_same_v<TypeHelperExtensions::EnumeratedType<std::vector<int>>, int>);
// A single reference is unwrapped like a collection, whereas a bare Part in the next assertion has
// no element type and gives void.
static_assert(std::is_same_v<TypeHelperExtensions::EnumeratedType<engine::Ref<Part>>, Part>);
static_assert(std::is_void_v<TypeHelperExtensions::EnumeratedType<Part>>);
static_assert(IsInterface<IService> && IsInterface<IInitSystem>);
static_assert(!IsInterface<Part> && !IsInterface<SignalBus> && !IsInterface<Ping>);

TEST(TypeHelperExtensionsTest, GetEnumeratedTypeNamesTheElementOrNothing) {
  // The pointer is dereferenced to compare the type_info objects themselves, since equal types
  // need not share one type_info address. Null is the answer for a type without elements.
  EXPECT_EQ(*TypeHelperExtensions::GetEnumeratedType<List<Part>>(), typeid(Part));
  EXPECT_EQ(TypeHelperExtensions::GetEnumeratedType<Part>(), nullptr);
}
