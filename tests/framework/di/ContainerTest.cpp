/*
 * Exercises the dependency injection container from the first wake of a scene to its destruction.
 * MakeSystem puts a MonoDI and chosen services on a system object, and components derived from
 * Injected declare what they want filled or subscribed. Their hooks and handlers write to the
 * shared g_events list, whose order most of the checks compare. Scenes are mostly built inside a
 * ConstructionScope, so objects wake together when it ends, while an object added after that wakes
 * at once. The container is set up at the first request for it, which gathers candidates and
 * initialises services before any start hook runs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/InjectCameraInCanvas.h"
#include "tests/framework/di/DiTestSupport.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;
using namespace ditest;
using Strings = std::vector<std::string>;

namespace {

// The event list is global and outlives a test, so SetUp empties it. The world is declared before
// scene because scene's initialiser reads from it.
class DiTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  mftest::FrameworkWorld world;
  engine::Scene& scene = world.scene();
};

std::string Set(bool b) { return b ? "set" : "unset"; }

// ---- hook order and the injection queue ----------------------------------------------------------

class Created : public Injected<Created> {
 public:
  // Created declares no fields of its own, so the bus that every Injected component receives
  // serves as the sign that injection has reached it.
  bool injected() const { return static_cast<bool>(_signalBus); }

 protected:
  void OnSyncStart() override { Note("created.OnSyncStart bus " + Set(injected())); }
  void OnSyncAfterStart() override { Note("created.OnSyncAfterStart"); }
};

class Creator : public Injected<Creator> {
 public:
  engine::Ref<Created> made;
  bool destroyMadeAtOnce = false;
  bool viaTemplate = false;

 protected:
  // Makes another injected component from inside a start hook, when the container is already busy.
  // The new one can only be queued, so its bus is still unset when control comes back here.
  void OnSyncStart() override {
    Note("creator.OnSyncStart");
    engine::GameObject* go;
    if (viaTemplate) {
      engine::ObjectTemplate t{"made", [](engine::Scene& scene, engine::Transform* parent) {
                                 engine::GameObject* built = scene.CreateGameObject("made", parent);
                                 built->AddComponent<Created>();
                                 return built;
                               }};
      go = engine::Instantiate(t);  // wakes as its scope ends, while this component is being started
    } else {
      go = engine::GameObject::Create("made");
      go->AddComponent<Created>();  // wakes now, while this component is being started
    }
    made = go->GetComponent<Created>();
    Note("creator made it, bus " + Set(made->injected()));
    // Destroys the object while its component is still waiting in the queue, so the container
    // meets a dead entry when its turn comes.
    if (destroyMadeAtOnce) engine::DestroyImmediate(go);
  }
  // The reference is tested before the call, because with destroyMadeAtOnce there is no component
  // left to ask.
  void OnSyncAfterStart() override { Note("creator.OnSyncAfterStart, made's bus " + Set(made && made->injected())); }
  // The part before the co_await runs during the start itself, so its note falls among the start
  // events. The second note comes with the next frame.
  engine::Routine OnSyncLastCallRoutine() override {
    Note("creator.LastCall begins");
    co_await engine::WaitFrame{};
    Note("creator.LastCall ends");
  }
};

class Later : public Injected<Later> {
 protected:
  void OnSyncStart() override { Note("later.OnSyncStart"); }
};

// Both ways of making an object start it right after its creator, before the rest of the scene,
// even while the scene is still waking.
TEST_F(DiTest, ComponentWokenDuringAnotherStartWaitsThenStartsBeforeTheWakeReturns) {
  for (bool viaTemplate : {false, true}) {
    SCOPED_TRACE(viaTemplate ? "Instantiate" : "Create and AddComponent");
    g_events.clear();
    world.engine().LoadSceneNow(engine::SceneEntry{"s", [&](engine::Scene& s) {
                                                     MakeSystem<>(s);
                                                     s.CreateGameObject("creator")->AddComponentWith<Creator>(
                                                         [&](Creator& c) { c.viaTemplate = viaTemplate; });
                                                     s.CreateGameObject("later")->AddComponent<Later>();
                                                   }});
    // The creator finishes both hooks and the first part of its routine before the queued
    // component gets its turn. That component then starts completely, with its bus set, ahead of
    // the component that was placed later in the scene. The list is the same for both ways of
    // making the object.
    Strings expected = {"creator.OnSyncStart",
                        "creator made it, bus unset",
                        "creator.OnSyncAfterStart, made's bus unset",
                        "creator.LastCall begins",
                        "created.OnSyncStart bus set",
                        "created.OnSyncAfterStart",
                        "later.OnSyncStart"};
    EXPECT_EQ(g_events, expected);
    EXPECT_FALSE(MonoDI::Instance()->IsInjecting());
    world.Step();
    EXPECT_EQ(g_events.back(), "creator.LastCall ends");
  }
}

TEST_F(DiTest, QueuedComponentDestroyedBeforeItsTurnIsSkipped) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
    scene.CreateGameObject("creator")->AddComponentWith<Creator>([](Creator& c) { c.destroyMadeAtOnce = true; });
    scene.CreateGameObject("later")->AddComponent<Later>();
  }
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "created.OnSyncStart bus set"), 0);
  // The last event shows that the queue carried on past the destroyed entry and was not stopped by
  // it.
  EXPECT_EQ(g_events.back(), "later.OnSyncStart");
}

// ---- the In rule -----------------------------------------------------------------------------------

class Needs : public Injected<Needs> {
 public:
  // Each field is one case of the In rule: an interface, a singleton, an exact class, a base
  // class, a singleton's base class, the bus, the container and an array. The test below decides
  // which of them get filled.
  static void Declare(Declarer<Needs>& d) {
    d.In<&Needs::service>()
        .In<&Needs::single>()
        .In<&Needs::derived>()
        .In<&Needs::base>()
        .In<&Needs::singleBase>()
        .In<&Needs::bus>()
        .In<&Needs::container>()
        .In<&Needs::services>();
  }
  engine::Ref<IService> service;
  engine::Ref<Single> single;
  engine::Ref<DerivedService> derived;
  engine::Ref<BaseService> base;
  engine::Ref<SingleMono> singleBase;
  engine::Ref<SignalBus> bus;
  engine::Ref<MonoDI> container;
  std::vector<engine::Ref<IService>> services;
  engine::Ref<SignalBus> signalBus() const { return _signalBus; }
};

TEST_F(DiTest, InTakesTheFirstCandidateOfExactlyTheClassOrImplementingTheInterface) {
  Needs* needs = nullptr;
  BaseService* preset = nullptr;
  {
    engine::ConstructionScope building(scene);
    // The singleton comes first in the scene, yet system-object components are earlier candidates.
    scene.CreateGameObject("single")->AddComponent<Single>();
    MakeSystem<ServiceA, ServiceB, DerivedService>(scene);
    // This component is neither on the system object nor a singleton, so it is no candidate. It is
    // put into the field by hand before injection, and finding it still there shows that
    // DerivedService did not match its base class and that a failed match does not clear the
    // field.
    preset = scene.CreateGameObject("elsewhere")->AddComponent<BaseService>();
    needs = scene.CreateGameObject("needs")->AddComponentWith<Needs>([&](Needs& n) { n.base = preset; });
  }
  MonoDI* di = MonoDI::Instance();
  ASSERT_TRUE(needs->service);
  EXPECT_EQ(needs->service->Id(), "A") << "earlier candidate wins, system object before singletons";
  EXPECT_TRUE(needs->single);
  EXPECT_TRUE(needs->derived);
  EXPECT_EQ(needs->base.get(), preset) << "no match for a base class: the field keeps its value";
  EXPECT_FALSE(needs->singleBase) << "a singleton's base class never matches";
  EXPECT_EQ(needs->bus.get(), &di->signalBus());
  EXPECT_EQ(needs->signalBus().get(), &di->signalBus());
  EXPECT_EQ(needs->container.get(), di);
  EXPECT_TRUE(needs->services.empty()) << "an array point never matches";
  // Several points found no match above, the two base classes and the array among them, and none
  // of that counts as an error.
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(DiTest, CandidatesAreSystemBehavioursThenActiveSingletonsThenTheBus) {
  engine::Component *a, *child, *single;
  {
    engine::ConstructionScope building(scene);
    engine::GameObject* system = MakeSystem<ServiceA>(scene);
    system->AddComponent<engine::Camera>();  // an engine component: not a candidate
    child = scene.CreateGameObject("child", system->transform())->AddComponent<ServiceB>();
    engine::GameObject* off = scene.CreateGameObject("off", system->transform());
    off->AddComponent<ServiceB>();
    // This object sits under the system object just as child does, but being inactive it must be
    // missing from the list below.
    off->SetActive(false);
    single = scene.CreateGameObject("single")->AddComponent<Single>();
    engine::GameObject* sleeping = scene.CreateGameObject("sleeping");
    sleeping->AddComponent<Single>();
    sleeping->SetActive(false);
    a = system->GetComponent<ServiceA>();
  }
  MonoDI* di = MonoDI::Instance();
  ASSERT_NE(di, nullptr);
  std::vector<engine::Object*> got;
  for (const InjectionCandidate& c : di->candidates()) got.push_back(c.get());
  // The container is a behaviour on the system object, so it heads its own list, followed by its
  // neighbour and then the active child. The camera, the inactive child's service and the sleeping
  // singleton are absent. Comparing pointers checks both identity and order.
  std::vector<engine::Object*> expected = {di, a, child, single, &di->signalBus()};
  EXPECT_EQ(got, expected);
}

class NeedsSingle : public Injected<NeedsSingle> {
 public:
  static void Declare(Declarer<NeedsSingle>& d) { d.In<&NeedsSingle::single>(); }
  engine::Ref<Single> single;
};

TEST_F(DiTest, SingletonInactiveAtInitIsNeverACandidate) {
  engine::GameObject* sleeping;
  NeedsSingle* first;
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
    sleeping = scene.CreateGameObject("sleeping");
    sleeping->AddComponent<Single>();
    sleeping->SetActive(false);
    first = scene.CreateGameObject("first")->AddComponent<NeedsSingle>();
  }
  EXPECT_FALSE(first->single);
  sleeping->SetActive(true);  // wakes and is injected itself, but stays out of the list
  // No construction scope is open here, so the component wakes and is injected before AddComponent
  // returns and its field can be checked straight away. It stays empty because waking the
  // singleton did not rebuild the list.
  auto* second = scene.CreateGameObject("second")->AddComponent<NeedsSingle>();
  EXPECT_FALSE(second->single);
  EXPECT_EQ(MonoDI::Instance()->candidates().size(), 2u) << "the container and its bus";
}

// The component qualifies twice, once as a behaviour of the system object and once as a singleton
// of the scene, and the list does not merge the two. The misplacement is logged once.
TEST_F(DiTest, SingletonOnTheSystemObjectIsAnErrorAndACandidateTwice) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<Single>(scene);
    scene.CreateGameObject("needs")->AddComponent<NeedsSingle>();
  }
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "SingleMono"), 1);
  auto* single = scene.Find("System")->GetComponent<Single>();
  int seen = 0;
  for (const InjectionCandidate& c : MonoDI::Instance()->candidates()) seen += c.get() == single;
  EXPECT_EQ(seen, 2);
}

TEST_F(DiTest, DestroyedCandidateIsNeverHandedOut) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<ServiceA>(scene);
    scene.CreateGameObject("first")->AddComponent<Needs>();
  }
  // The service was a candidate when the list was made. After the step it is gone, so a component
  // woken later must find its field empty, while the bus is still handed to it.
  engine::Destroy(scene.Find("System")->GetComponent<ServiceA>());
  world.Step();
  auto* later = scene.CreateGameObject("later")->AddComponent<Needs>();
  EXPECT_FALSE(later->service);
  EXPECT_TRUE(later->bus);
}

// ---- the container's life ------------------------------------------------------------------------

class Counter : public Injected<Counter> {
 public:
  static void Declare(Declarer<Counter>& d) { d.Sub<&Counter::OnPing>(); }
  void OnPing(Ping) { Note("ping " + name()); }

 protected:
  void OnSyncStart() override { Note("start " + name()); }
};

// The name is captured by value, so the entry stays usable after the string passed in is gone.
engine::SceneEntry CounterScene(const std::string& name) {
  return {name, [name](engine::Scene& s) {
            // The injected component comes first: the container is found before its object wakes.
            s.CreateGameObject(name + ".counter")->AddComponent<Counter>();
            MakeSystem<InitService>(s, name + ".system");
          }};
}

TEST_F(DiTest, ServicesAreInitialisedBeforeAnyHookOncePerSceneAndEachSceneHasItsOwnBus) {
  world.engine().LoadSceneNow(CounterScene("one"));
  world.Step();
  world.engine().LoadSceneNow(CounterScene("two"));
  MonoDI* second = MonoDI::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject()->name(), "two.system");
  second->signalBus().Fire(Ping{});
  // Each scene's service is initialised before its counter starts, although the counter was
  // created first. The ping fired on the second bus reaches two.counter alone, so nothing of the
  // first scene is subscribed there.
  Strings expected = {"init one.system", "start one.counter", "init two.system", "start two.counter",
                      "ping two.counter"};
  EXPECT_EQ(g_events, expected);
}

TEST_F(DiTest, InstanceIsEmptyWithoutAContainerAndAComponentThereIsLeftAlone) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
  }
  ASSERT_NE(MonoDI::Instance(), nullptr);
  engine::Destroy(scene.Find("System"));
  world.Step();
  EXPECT_EQ(MonoDI::Instance(), nullptr);
  // Counter notes its own start, so an empty event list proves that the hook was not run for a
  // component without a container. One warning tells of it.
  auto* lonely = scene.CreateGameObject("lonely")->AddComponent<Counter>();
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "without a MonoDI"), 1);
  (void)lonely;
}

// ---- start hooks -----------------------------------------------------------------------------------

class SelfDeactivating : public Injected<SelfDeactivating> {
 public:
  int when = 0;  // 0 never, 1 in OnSyncStart, 2 in OnSyncAfterStart
  bool routineBegan = false;

 protected:
  void OnSyncStart() override {
    if (when == 1) gameObject()->SetActive(false);
  }
  void OnSyncAfterStart() override {
    if (when == 2) gameObject()->SetActive(false);
  }
  engine::Routine OnSyncLastCallRoutine() override {
    // Set before the first co_await, so it turns true as soon as the routine is started and the
    // test needs no frame step.
    routineBegan = true;
    co_await engine::WaitFrame{};
  }
};

TEST_F(DiTest, LastCallRoutineStartsOnlyWhileTheObjectIsActive) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
  }
  for (int when : {0, 1, 2}) {
    // The callback sets the field before the component wakes, and the whole start has run when
    // this call returns. Deactivating in either hook must stop the routine, so the active state
    // has to be looked at after the second hook.
    auto* c = scene.CreateGameObject("c")->AddComponentWith<SelfDeactivating>([&](SelfDeactivating& s) { s.when = when; });
    EXPECT_EQ(c->routineBegan, when == 0) << "deactivated in hook " << when;
  }
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0) << "no routine is even tried";
}

class Failing : public Injected<Failing> {
 protected:
  void OnSyncStart() override {
    Note("failing.OnSyncStart");
    throw std::runtime_error("start boom");
  }
  void OnSyncAfterStart() override { Note("failing.OnSyncAfterStart"); }
};

TEST_F(DiTest, FailingHookIsLoggedAndLaterComponentsAreStillStarted) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
    scene.CreateGameObject("failing")->AddComponent<Failing>();
    scene.CreateGameObject("later")->AddComponent<Later>();
  }
  scene.CreateGameObject("latest")->AddComponent<Later>();
  // The failing component's second hook is absent: an exception ends that component's start but
  // not the queue. The last two entries come from two objects of the same class, one built with
  // the scene and one added after the failure.
  EXPECT_EQ(g_events, (Strings{"failing.OnSyncStart", "later.OnSyncStart", "later.OnSyncStart"}));
  ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1);
  const std::string& text = world.log().entries().front().message;
  EXPECT_NE(text.find("OnSyncStart of 'failing'"), std::string::npos) << text;
  EXPECT_NE(text.find("start boom"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  #0 "), std::string::npos) << text;
  // A container left marked as injecting would queue later components and not start them, so the
  // mark must be cleared even when a hook throws.
  EXPECT_FALSE(MonoDI::Instance()->IsInjecting());
}

class ThrowingInit : public engine::Behaviour, public IInitSystem {
 public:
  void OnInit() override { throw std::runtime_error("init boom"); }
};
// Wakes an injected component while the candidate list is still being built.
class SpawningInit : public engine::Behaviour, public IInitSystem {
 public:
  void OnInit() override { engine::GameObject::Create("spawned")->AddComponent<Created>(); }
};

TEST_F(DiTest, FailingServiceIsLoggedAndComponentsWokenDuringInitWaitForTheFullList) {
  {
    engine::ConstructionScope building(scene);
    // ThrowingInit comes first, so the spawning service runs only if the exception is caught for
    // each service separately.
    MakeSystem<ThrowingInit, SpawningInit>(scene);
    scene.CreateGameObject("later")->AddComponent<Later>();
  }
  // The spawned component woke during initialisation, so it is queued ahead of later. Its bus is
  // set even though the bus is the last candidate, which shows that it waited for the complete
  // list.
  EXPECT_EQ(g_events, (Strings{"created.OnSyncStart bus set", "created.OnSyncAfterStart", "later.OnSyncStart"}));
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "init boom"), 1);
  EXPECT_FALSE(MonoDI::Instance()->IsInjecting());
}

// The first request may come from anything, not only from an injected component's wake.
TEST_F(DiTest, ComponentWokenDuringInitIsStartedWhenTheFirstRequestReturns) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<SpawningInit>(scene);
  }
  EXPECT_TRUE(g_events.empty()) << "no injected component has woken: the container is still asleep";
  // This call is the first request. It initialises the services, one of which wakes an injected
  // component, and must also empty the queue before returning, as nothing else would start that
  // component.
  MonoDI* di = MonoDI::Instance();
  ASSERT_NE(di, nullptr);
  EXPECT_EQ(g_events, (Strings{"created.OnSyncStart bus set", "created.OnSyncAfterStart"}));
  EXPECT_FALSE(di->IsInjecting());
}

// ---- handlers on the bus ---------------------------------------------------------------------------

class Rude : public Injected<Rude> {
 public:
  static void Declare(Declarer<Rude>& d) { d.Sub<&Rude::OnPing>(); }
  void OnPing(Ping) { Note("ping rude"); }

 protected:
  void OnDestroy() override {}  // forgets the base step: its handler stays on the bus
};

TEST_F(DiTest, DestroyedComponentsAreOffTheBusOrSkippedIfTheyKeptTheirHandlers) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
    scene.CreateGameObject("polite")->AddComponent<Counter>();
    scene.CreateGameObject("rude")->AddComponent<Rude>();
    scene.CreateGameObject("stays")->AddComponent<Counter>();
  }
  SignalBus& bus = MonoDI::Instance()->signalBus();
  bus.Fire(Ping{});
  engine::Destroy(scene.Find("polite"));
  engine::Destroy(scene.Find("rude"));
  world.Step();
  g_events.clear();
  bus.Fire(Ping{});
  EXPECT_EQ(g_events, (Strings{"ping stays"}));
  // Three handlers were subscribed. Destroying polite removed its own, which leaves 2, but the
  // call to rude's handler is held back because its component is dead.
  EXPECT_EQ(bus.Count<Ping>(), 2u) << "the rude one's entry stays, skipped";
}

// Own declarations first, then the base's; a field with several markers keeps the first of
// In, Get, GetChild, Find.
class Basic : public Injected<Basic> {
 public:
  static void Declare(Declarer<Basic>& d) { d.Sub<&Basic::OnBase>().Get<&Basic::local>(); }
  void OnBase(Ping) { Note("base handler"); }
  engine::Ref<ServiceA> local;
};
class Refined : public Injected<Refined, Basic> {
 public:
  // The field is inherited, so &Refined::local names the same member that Basic marks with Get.
  // The class table then holds two markers for one field and has to choose.
  static void Declare(Declarer<Refined>& d) { d.Sub<&Refined::OnOwn>().In<&Refined::local>(); }
  void OnOwn(Ping) { Note("own handler"); }
};

TEST_F(DiTest, ClassTablesListOwnDeclarationsBeforeTheBasesAndKeepTheStrongestMarker) {
  Refined* refined;
  Basic* basic;
  {
    engine::ConstructionScope building(scene);
    engine::GameObject* system = MakeSystem<ServiceA>(scene);
    system->GetComponent<ServiceA>()->id = "system";
    engine::GameObject* holder = scene.CreateGameObject("holder");
    // The two services carry different ids, so the one found on the holder can be told from the
    // system object's.
    holder->AddComponentWith<ServiceA>([](ServiceA& s) { s.id = "local"; });
    refined = holder->AddComponent<Refined>();
    basic = holder->AddComponent<Basic>();
  }
  EXPECT_EQ(refined->local->Id(), "system") << "In beats the base's Get";
  EXPECT_EQ(basic->local->Id(), "local");
  g_events.clear();
  MonoDI::Instance()->signalBus().Fire(Ping{});
  // Refined subscribed first and gives its own handler and then the base's, and Basic adds the
  // third entry. Order on the bus follows the order of declaration.
  EXPECT_EQ(g_events, (Strings{"own handler", "base handler", "base handler"}));
  EXPECT_EQ(Refined::Table().points.size(), 2u) << "local and _signalBus, each once";
}

class Undeclared : public Counter {};  // skips Injected<Undeclared, Counter>

TEST_F(DiTest, ClassWithoutTheHelperIsReportedAndGetsItsBasesDeclarations) {
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
    scene.CreateGameObject("u1")->AddComponent<Undeclared>();
    scene.CreateGameObject("u2")->AddComponent<Undeclared>();
  }
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "without Template::Injected<"), 1) << "once per class";
  g_events.clear();
  // Both objects answer through the handler that Counter declares, so a class that skips the
  // helper still works with its base's table.
  MonoDI::Instance()->signalBus().Fire(Ping{});
  EXPECT_EQ(g_events, (Strings{"ping u1", "ping u2"}));
}

// ---- the camera holder -----------------------------------------------------------------------------

class NeedsCamera : public Injected<NeedsCamera> {
 public:
  static void Declare(Declarer<NeedsCamera>& d) { d.In<&NeedsCamera::handler>(); }
  engine::Ref<CameraHandler> handler;
};

TEST_F(DiTest, CameraHandlerHoldsItsObjectsCameraAndIsAScenesingleton) {
  engine::Camera* camera;
  NeedsCamera* needs;
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
    engine::GameObject* go = scene.CreateGameObject("camera");
    camera = go->AddComponent<engine::Camera>();
    go->AddComponent<CameraHandler>();
    needs = scene.CreateGameObject("needs")->AddComponent<NeedsCamera>();
  }
  // The handler is not on the system object, so finding it through In shows that it is listed as a
  // scene singleton.
  ASSERT_TRUE(needs->handler);
  EXPECT_EQ(needs->handler->Camera.get(), camera);
}

}  // namespace

TEST_F(DiTest, InjectCameraInCanvasHandsTheSceneCameraToItsCanvas) {
  engine::Camera* camera;
  engine::ui::Canvas* canvas;
  {
    engine::ConstructionScope building(scene);
    MakeSystem<>(scene);
    engine::GameObject* go = scene.CreateGameObject("camera");
    camera = go->AddComponent<engine::Camera>();
    go->AddComponent<CameraHandler>();
    engine::GameObject* ui = scene.CreateGameObject("ui");
    canvas = ui->AddComponent<engine::ui::Canvas>();
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    // The test does not set the canvas's camera itself, so the match below has to come from this
    // component, which wakes when the scope ends.
    ui->AddComponent<InjectCameraInCanvas>();
  }
  EXPECT_EQ(canvas->worldCamera(), camera);
}
