/*
 * Steps small worlds through time and checks which state an animator layer is in, how the bones
 * are posed and which events are raised. A test sets parameters first and looks after the next
 * step, because transitions are taken while the world steps. The fixture holds a body with two
 * nested bones, an animator and an event probe; tests that need other states swap in a controller
 * of their own. The table-driven tests build a new definition for each row, so no parameter,
 * warning or fault carries over to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/IAnimationEventListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Records the events it hears and can, from inside the callback, disable the animator or destroy
// the object. To disable the animator it must sit on the same object, since it finds it with
// GetComponent.
class EventProbe : public Component, public IAnimationEventListener {
 public:
  std::vector<std::string> heard;
  bool disableAnimatorOnEvent = false;
  bool destroyObjectOnEvent = false;
  int* heardCount = nullptr;  // outlives the probe
  void OnAnimationEvent(const std::string& name) override {
    heard.push_back(name);
    // Counted outside the probe, and before the destruction below, because heard goes away with
    // the probe.
    if (heardCount) ++*heardCount;
    if (disableAnimatorOnEvent) GetComponent<Animator>()->SetEnabled(false);
    // Must stay the last statement: the probe belongs to this object, so no member may be touched
    // afterwards.
    if (destroyObjectOnEvent) DestroyImmediate(gameObject());
  }
};

// The single key at time 0 holds the bone at one yaw for the whole clip, so a test can expect an
// exact angle at whatever moment it looks.
std::shared_ptr<AnimationClip> Turn(const std::string& name, const std::string& bone, float yaw, float length = 1.0f,
                                    bool loop = true) {
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  clip->RotateEuler(bone, 0.0f, {0, yaw, 0});
  return clip;
}

// Idle <-> Aim on "aim"; any state -> Hit on "react", Hit back to Idle at its end; Aim -> Drop
// on "drop". Layer "Upper" (chest only) has Rest and Lean on "lean".
std::shared_ptr<const AnimatorController> TestController() {
  // Neither layer names a default state, so the first one added, Idle or Rest, is where it starts.
  AnimatorControllerDef def("Test");
  def.Bool("aim").Trigger("react").Trigger("drop").Float("speed").Int("mode").Bool("lean");
  auto& body = def.Layer("Body");
  body.State("Idle", Turn("Idle", "chest", 0));
  body.State("Aim", Turn("Aim", "chest", 90));
  body.State("Hit", Turn("Hit", "hips", 30, 0.5f, false));
  body.State("Drop", Turn("Drop", "chest", -45));
  body.Transition("Idle", "Aim").If("aim").Duration(0.25f);
  body.Transition("Aim", "Idle").IfNot("aim").Duration(0.25f);
  // With a duration of 0 there is no blend: the new state is current within the step that takes
  // the transition.
  body.Transition("Aim", "Drop").If("drop").Duration(0.0f);
  body.FromAny("Hit").If("react").Duration(0.0f);
  // Exit time counts in clip lengths, so 1.0 is 0.5 seconds after Hit starts.
  body.Transition("Hit", "Idle").ExitTime(1.0f).Duration(0.0f);
  auto& upper = def.Layer("Upper").Mask({"chest"}).Weight(1.0f);
  // Rest has no clip, so it leaves the chest to the Body layer even at full weight.
  upper.State("Rest");
  auto lean = std::make_shared<AnimationClip>("Lean", 1.0f, true);
  lean->RotateEuler("chest", 0, {20, 0, 0}).RotateEuler("hips", 0, {0, 0, 50});  // hips: outside the mask
  upper.State("Lean", lean);
  upper.Transition("Rest", "Lean").If("lean").Duration(0.5f);
  upper.Transition("Lean", "Rest").IfNot("lean").Duration(0.5f);
  auto c = AnimatorController::Create(def);
  // EXPECT, because ASSERT returns without a value and so cannot be used in a function that
  // returns one.
  EXPECT_TRUE(c);
  return c;
}

// Builds Body with hips below it and chest below hips. The pointers do not own their objects; they
// belong to the scene, so they dangle once a test destroys Body.
class AnimatorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ConstructionScope building(world.scene());
    body = world.Create("Body");
    hips = world.Create("hips", body->transform())->transform();
    chest = world.Create("chest", hips)->transform();
    animator = body->AddComponent<Animator>();
    // Set once the bones exist, since the controller's clips find them by name and their pose at
    // that moment becomes the rest pose.
    animator->SetController(TestController());
    probe = body->AddComponent<EventProbe>();
  }

  std::string State(int layer = 0) const { return std::string(animator->GetCurrentAnimatorStateInfo(layer).name); }
  // DeltaAngle brings the yaw into -180 to 180, so a turn of -45 reads as -45 and not as 315.
  float ChestYaw() const { return Mathf::DeltaAngle(0, chest->localEulerAngles().y); }

  mftest::TestWorld world;
  GameObject* body = nullptr;
  Transform* hips = nullptr;
  Transform* chest = nullptr;
  Animator* animator = nullptr;
  EventProbe* probe = nullptr;
};

}  // namespace

TEST_F(AnimatorFixture, BoolDrivesATransitionThatIsInTransitionUntilItsDurationHasPassed) {
  world.Step();
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(animator->IsInTransition(0));

  animator->SetBool("aim", true);
  world.Step();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Aim");
  // 0.2 seconds is short of the 0.25 the blend takes; the further 0.1 carries it past the end.
  world.StepSeconds(0.2);
  EXPECT_TRUE(animator->IsInTransition(0));
  world.StepSeconds(0.1);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(State(), "Aim");
  EXPECT_NEAR(ChestYaw(), 90.0f, 0.01f);

  animator->SetBool("aim", false);
  world.StepSeconds(0.3);
  EXPECT_EQ(State(), "Idle");
  EXPECT_NEAR(ChestYaw(), 0.0f, 0.01f);
}

TEST_F(AnimatorFixture, TriggerIsConsumedByTheTransitionItStarts) {
  world.Step();
  animator->SetTrigger("react");
  world.Step();
  EXPECT_EQ(State(), "Hit");
  EXPECT_FALSE(animator->GetBool("react"));
  // The non-looping Hit leaves at its end through its exit time, and does not restart itself.
  world.StepSeconds(0.4);
  EXPECT_EQ(State(), "Hit");
  world.StepSeconds(0.15);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorFixture, TriggerStaysSetUntilATransitionUsesItOrItIsReset) {
  world.Step();
  animator->SetTrigger("drop");  // Idle has no transition on "drop"
  world.StepSeconds(1.0);
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(animator->GetBool("drop"));

  animator->SetBool("aim", true);  // once in Aim, the waiting trigger is taken at once
  world.StepSeconds(0.3);
  EXPECT_EQ(State(), "Drop");
  EXPECT_FALSE(animator->GetBool("drop"));

  animator->SetTrigger("react");
  animator->ResetTrigger("react");
  // Any state can go to Hit on react, so staying in Drop shows that the reset cleared it.
  world.Step();
  EXPECT_EQ(State(), "Drop");
}

TEST_F(AnimatorFixture, TriggerSetDuringATransitionWaitsForItsEnd) {
  world.Step();
  animator->SetBool("aim", true);
  world.Step();
  animator->SetTrigger("react");
  world.Step();
  // Hit can be entered from any state, yet a running blend is not interrupted: the trigger stays
  // set and is used once Aim is reached.
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Aim");
  EXPECT_TRUE(animator->GetBool("react"));
  world.StepSeconds(0.3);
  EXPECT_EQ(State(), "Hit");
}

TEST(AnimatorConditions, NumberConditionsCompareWithTheirThreshold) {
  struct Case {
    AnimatorConditionMode mode;
    bool isInt;
    float value;
    float threshold;
    bool taken;
  };
  // Greater and Less are strict: 0.5 against 0.5 is not taken. Both number types are covered, each
  // with a value that meets its threshold exactly.
  const Case cases[] = {
      {AnimatorConditionMode::Greater, false, 0.6f, 0.5f, true}, {AnimatorConditionMode::Greater, false, 0.5f, 0.5f, false},
      {AnimatorConditionMode::Less, false, 0.4f, 0.5f, true},    {AnimatorConditionMode::Less, false, 0.5f, 0.5f, false},
      {AnimatorConditionMode::Greater, true, 3, 2, true},        {AnimatorConditionMode::Less, true, 2, 2, false},
      {AnimatorConditionMode::Equals, true, 2, 2, true},         {AnimatorConditionMode::Equals, true, 3, 2, false},
      {AnimatorConditionMode::NotEqual, true, 3, 2, true},       {AnimatorConditionMode::NotEqual, true, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " value " << c.value << " threshold "
                                    << c.threshold);
    mftest::TestWorld world;
    AnimatorControllerDef def("Numbers");
    c.isInt ? def.Int("n") : def.Float("n");
    auto& layer = def.Layer("Base");
    layer.State("A");
    layer.State("B");
    auto& t = layer.Transition("A", "B").Duration(0);
    t.conditions.push_back({c.mode, "n", c.threshold});
    GameObject* go = world.Create("Go");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(AnimatorController::Create(def));
    if (c.isInt) animator->SetInteger("n", static_cast<int>(c.value));
    else animator->SetFloat("n", c.value);
    world.Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("B"), c.taken);
  }
}

TEST_F(AnimatorFixture, CrossFadeBlendsThePosesAndAMaskedLayerDrivesOnlyItsBones) {
  world.Step();
  animator->SetBool("aim", true);
  world.Step();  // the transition starts with this step
  world.StepSeconds(0.125);
  EXPECT_NEAR(ChestYaw(), 45.0f, 4.0f);  // half-way, give or take a frame; the clip eases in and out

  world.StepSeconds(0.3);
  animator->SetBool("lean", true);
  world.StepSeconds(0.6);
  // The upper layer overrides the chest (its mask) with its lean, and leaves the hips alone
  // although its clip animates them.
  EXPECT_NEAR(chest->localEulerAngles().x, 20.0f, 0.01f);
  // An override replaces the turn below: Aim's 90 degrees are gone, not added to.
  EXPECT_NEAR(Mathf::DeltaAngle(0, chest->localEulerAngles().y), 0.0f, 0.01f);
  EXPECT_NEAR(hips->localEulerAngles().z, 0.0f, 0.01f);

  // At half weight the chest lies half-way between Aim's pose and the lean, the midpoint computed
  // below by Slerp.
  animator->SetLayerWeight(1, 0.5f);
  world.Step();
  Quaternion half = Quaternion::Slerp(Quaternion::Euler(0, 90, 0), Quaternion::Euler(20, 0, 0), 0.5f);
  EXPECT_LT(Quaternion::Angle(chest->localRotation(), half), 0.01f);
}

TEST_F(AnimatorFixture, BonesNoStateAnimatesReturnToTheirRestPose) {
  hips->SetLocalRotation(Quaternion::Euler(0, 0, 5));  // after binding: the rest pose was identity
  world.Step();
  EXPECT_NEAR(hips->localEulerAngles().z, 0.0f, 0.01f);
  animator->SetTrigger("react");
  world.Step();
  EXPECT_NEAR(hips->localEulerAngles().y, 30.0f, 0.01f);
  // Hit lasts 0.5 seconds, and Idle moves only the chest, so the hips must go back to rest without
  // a clip that turns them.
  world.StepSeconds(0.6);
  EXPECT_EQ(State(), "Idle");
  EXPECT_NEAR(hips->localEulerAngles().y, 0.0f, 0.01f);
}

TEST(AnimatorEvents, AnEventFiresOncePerPassOfItsMomentAtAnyFrameRate) {
  struct Case {
    const char* what;
    double frame;  // seconds
    float clipLength;
    bool loop;
    float moment;
    double run;  // seconds
    int expected;
  };
  // Moments are fractions of the clip. At 4 fps the step from 0.5 to 0.75 passes 0.6 without
  // landing on it; a step of 1/3 second over a 0.1 second clip is 3.33 passes and meets 0.5, 1.5
  // and 2.5. The clip that does not loop passes its moment at 0.45 seconds, once in a run of 2
  // seconds.
  const Case cases[] = {
      {"60 fps, one pass", 1.0 / 60, 1.0f, true, 0.5f, 1.25, 1},
      {"60 fps, two passes", 1.0 / 60, 1.0f, true, 0.5f, 2.25, 2},
      {"4 fps jumps over the moment", 0.25, 1.0f, true, 0.6f, 1.0, 1},
      {"a step of three passes fires three times", 1.0 / 3, 0.1f, true, 0.5f, 1.0 / 3, 3},
      {"a clip that does not loop fires once", 0.1, 0.5f, false, 0.9f, 2.0, 1},
      {"the start of a state", 1.0 / 60, 1.0f, true, 0.0f, 0.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mftest::TestWorld world;
    AnimatorControllerDef def("Events");
    auto& layer = def.Layer("Base");
    auto clip = std::make_shared<AnimationClip>("Clip", c.clipLength, c.loop);
    clip->RotateEuler("Go", 0, {0, 0, 0});
    layer.State("Shoot", clip).Event(c.moment, "Fire");
    GameObject* go = world.Create("Go");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(AnimatorController::Create(def));
    auto* probe = go->AddComponent<EventProbe>();
    double ran = 0;
    // The small margin absorbs rounding in the summed frames; without it a sum just short of the
    // run would add one step more.
    while (ran + 1e-9 < c.run) {
      world.engine().StepWith(c.frame);
      ran += c.frame;
    }
    EXPECT_EQ(static_cast<int>(probe->heard.size()), c.expected);
    for (const auto& h : probe->heard) EXPECT_EQ(h, "Fire");
  }
}

TEST_F(AnimatorFixture, DisabledAnimatorHoldsItsPoseAdvancesNothingAndRaisesNothing) {
  AnimatorControllerDef def("Shots");
  def.Bool("aim");
  auto& layer = def.Layer("Base");
  layer.State("Idle", Turn("Idle", "chest", 0)).Event(0.5f, "Fire");
  layer.State("Aim", Turn("Aim", "chest", 90));
  layer.Transition("Idle", "Aim").If("aim").Duration(0);
  animator->SetController(AnimatorController::Create(def));
  // A quarter of the clip, short of the event at half, so an event heard below would come from the
  // two seconds spent disabled.
  world.StepSeconds(0.25);
  float time = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  chest->SetLocalRotation(Quaternion::Euler(0, 10, 0));  // a pose the animator must not overwrite

  animator->SetEnabled(false);
  animator->SetBool("aim", true);
  world.StepSeconds(2.0);
  EXPECT_TRUE(probe->heard.empty());
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time);
  EXPECT_NEAR(ChestYaw(), 10.0f, 0.01f);

  animator->SetEnabled(true);  // it goes on from where it was, with what was set meanwhile
  // One step is enough because the parameter set while disabled was kept and the transition has no
  // blend.
  world.Step();
  EXPECT_EQ(State(), "Aim");
}

TEST_F(AnimatorFixture, AHandlerThatDisablesTheAnimatorStopsTheRestOfTheStep) {
  AnimatorControllerDef def("Burst");
  auto& layer = def.Layer("Base");
  layer.State("Burst", Turn("Burst", "chest", 0, 0.1f)).Event(0.5f, "Fire");
  animator->SetController(AnimatorController::Create(def));
  probe->disableAnimatorOnEvent = true;
  world.engine().StepWith(1.0 / 3);  // three passes in one step
  // The first call disables the animator, so the other two passes of the moment are dropped.
  EXPECT_EQ(probe->heard.size(), 1u);
}

TEST_F(AnimatorFixture, AHandlerMayDestroyTheAnimatorsObjectAtOnce) {
  AnimatorControllerDef def("Burst");
  auto& layer = def.Layer("Base");
  layer.State("Burst", Turn("Burst", "chest", 0, 0.1f)).Event(0.5f, "Fire");
  animator->SetController(AnimatorController::Create(def));
  int heard = 0;
  probe->heardCount = &heard;
  probe->destroyObjectOnEvent = true;
  world.engine().StepWith(1.0 / 3);  // three passes in one step; the first destroys everything
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(world.scene().Find("Body"), nullptr);
  world.Step();
}

TEST_F(AnimatorFixture, UnknownOrMistypedParametersWarnOncePerName) {
  for (int i = 0; i < 3; ++i) {
    // A bool call and a trigger call on the same unknown name, repeated three times, share one
    // warning.
    animator->SetBool("aimm", true);
    animator->SetTrigger("aimm");
    animator->SetFloat("other", 1.0f);
    animator->SetTrigger("aim");  // a bool
    world.Step();
  }
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "'aimm'"), 1);
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "'other'"), 1);
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "'aim' is a bool, not a trigger"), 1);
  EXPECT_FALSE(animator->GetBool("aim"));
  // Asked twice to show that a wrong layer also warns once; the answer is false rather than a
  // failure.
  EXPECT_FALSE(animator->IsInTransition(7));
  EXPECT_FALSE(animator->IsInTransition(7));
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "no layer 7"), 1);
}

TEST(AnimatorControllerCheck, FaultsAreReportedByPlaceAndGiveNoController) {
  struct Case {
    const char* fragment;
    void (*spoil)(AnimatorControllerDef&);
  };
  // Each row breaks the valid definition built below in exactly one place, which is why one fault
  // is expected.
  const Case cases[] = {
      {"no state 'Nowhere' to enter", [](AnimatorControllerDef& d) { d.layers[0].Transition("A", "Nowhere").If("b"); }},
      {"no state 'Gone' to leave", [](AnimatorControllerDef& d) { d.layers[0].Transition("Gone", "A").If("b"); }},
      {"no parameter 'c'", [](AnimatorControllerDef& d) { d.layers[0].Transition("A", "B").If("c"); }},
      {"condition IfNot does not fit 't', a trigger", [](AnimatorControllerDef& d) { d.layers[0].Transition("A", "B").IfNot("t"); }},
      {"condition Equals does not fit 'f', a float", [](AnimatorControllerDef& d) { d.layers[0].Transition("A", "B").Equals("f", 1); }},
      {"needs a condition or an exit time", [](AnimatorControllerDef& d) { d.layers[0].Transition("A", "B"); }},
      {"a second state of that name", [](AnimatorControllerDef& d) { d.layers[0].State("A"); }},
      {"a second parameter named 'b'", [](AnimatorControllerDef& d) { d.Bool("b"); }},
      {"the default state 'Z' does not exist", [](AnimatorControllerDef& d) { d.layers[0].Default("Z"); }},
      {"event 'Fire' must lie from 0 to 1", [](AnimatorControllerDef& d) { d.layers[0].states[0].Event(1.5f, "Fire"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    LogCapture log;
    AnimatorControllerDef def("Checked");
    def.Bool("b").Trigger("t").Float("f");
    auto& layer = def.Layer("Base");
    layer.State("A");
    layer.State("B");
    c.spoil(def);
    std::vector<std::string> faults;
    EXPECT_FALSE(AnimatorController::Create(def, &faults));
    ASSERT_EQ(faults.size(), 1u);
    // rfind from position 0 matches only at the start, so this tests the prefix without searching
    // the rest.
    EXPECT_EQ(faults[0].rfind("animator controller 'Checked': ", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find(c.fragment), std::string::npos) << faults[0];
    EXPECT_EQ(log.Count(LogLevel::Error, c.fragment), 1);
  }
}

TEST_F(AnimatorFixture, AnAdditiveLayerAddsItsTurnOntoThePoseBelow) {
  AnimatorControllerDef def("Additive");
  def.Trigger("react");
  def.Layer("Body").State("Aim", Turn("Aim", "chest", 90));
  auto& reaction = def.Layer("Reaction").Additive();
  reaction.State("Calm");
  auto jolt = std::make_shared<AnimationClip>("Jolt", 1.0f, true);
  jolt->RotateEuler("chest", 0, {-15, 0, 0}).Move("chest", 0, {0, 0, -0.1f});
  reaction.State("Jolt", jolt);
  reaction.FromAny("Jolt").If("react").Duration(0);
  animator->SetController(AnimatorController::Create(def));
  // Set before the first step: Jolt is entered from any state with no blend, so one step shows its
  // full pose.
  animator->SetTrigger("react");
  world.Step();
  // Body pose first, then the jolt about the chest's own axes; the move adds to the rest position.
  Quaternion expected = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(-15, 0, 0);
  EXPECT_LT(Quaternion::Angle(chest->localRotation(), expected), 0.01f);
  EXPECT_NEAR(chest->localPosition().z, -0.1f, 1e-5f);
  animator->SetLayerWeight(1, 0.5f);
  world.Step();
  // Half weight halves the added turn, -15 to -7.5 degrees, and the added move, -0.1 to -0.05.
  EXPECT_LT(Quaternion::Angle(chest->localRotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(-7.5f, 0, 0)), 0.01f);
  EXPECT_NEAR(chest->localPosition().z, -0.05f, 1e-5f);

  AnimatorControllerDef bad("FirstAdditive");
  // An additive layer needs a pose below it, which the first layer does not have.
  bad.Layer("Body").Additive().State("A");
  std::vector<std::string> faults;
  EXPECT_FALSE(AnimatorController::Create(bad, &faults));
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("the first layer cannot be additive"), std::string::npos);
}
