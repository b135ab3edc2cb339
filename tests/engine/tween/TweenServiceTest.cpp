/*
 * Exercises the tween API end to end: tweens are started on transforms, plain variables and
 * callbacks, a test world is stepped frame by frame, and the resulting values, callback counts and
 * log entries are compared. The fixture gives its tests a fresh world, and a tween moves on only
 * while that world steps, or at once when a test completes it by hand. Expected numbers rest on a
 * clock of 60 frames a second, so half a second is 30 updates. Callbacks capture test locals by
 * reference, so the world must not be stepped once those locals are gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Quaternion;
using engine::RotateMode;
using engine::Transform;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;
namespace Tweens = engine::Tweens;

// Frames of the test world's fixed clock in `seconds`.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }

// Compares rotations as rotations, in degrees, rather than as Euler triples, because different
// triples can mean the same turn: 270 and -90 about one axis must count as equal here.
float AngleTo(Quaternion q, Vector3 euler) { return Quaternion::Angle(q, Quaternion::Euler(euler)); }

class TweenTest : public ::testing::Test {
 protected:
  Transform* Make(const std::string& name = "thing", Transform* parent = nullptr) {
    return world.Create(name, parent)->transform();
  }
  // Time passes in whole frames, and rounding decides how many: 0.45 s is 27 frames and 0.05 s is
  // 3, so the two together make exactly the 30 frames of 0.5 s.
  void Seconds(double s) { world.Step(Frames(s)); }

  mftest::TestWorld world;
};

TEST_F(TweenTest, MoveFollowsItsEaseAndLandsExactlyOnTheEnd) {
  struct Case {
    const char* name;
    bool setEase;
    Ease ease;
    float atHalf;
  };
  const Case cases[] = {
      {"linear", true, Ease::Linear, 5.0f},
      {"the default ease is out-quad", false, Ease::Linear, 7.5f},
      {"in-quad", true, Ease::InQuad, 2.5f},
      {"out-back overshoots", true, Ease::OutBack, 10.876975f},
  };
  std::vector<Transform*> things;
  std::vector<Tween> tweens;
  int completions = 0;
  for (const auto& c : cases) {
    Transform* t = Make(c.name);
    things.push_back(t);
    Tween h = Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    // The ease is set through the handle after the tween was made, and only where the case asks
    // for it, so the second case keeps whatever ease a new tween starts with.
    if (c.setEase) h.SetEase(c.ease);
    tweens.push_back(h);
  }
  Seconds(0.5);
  for (size_t i = 0; i < things.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(things[i]->position().x, cases[i].atHalf, 1e-3f);
    EXPECT_TRUE(tweens[i].IsActive());
  }
  Seconds(0.5);
  for (size_t i = 0; i < things.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The comparison is exact on purpose: the last frame has to write the end value itself, not an
    // eased value that lands close to it.
    EXPECT_EQ(things[i]->position(), Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(tweens[i].IsActive());
  }
  EXPECT_EQ(completions, 4);
}

// Both tweens get the same end of 110 under a parent at x = 100. The world move must leave a local
// x of 110 - 100 = 10, and the local move a world x of 100 + 110 = 210.
TEST_F(TweenTest, MoveIsInWorldSpaceAndLocalMoveInTheParentsSpace) {
  Transform* parent = Make("parent");
  parent->SetPosition({100.0f, 0.0f, 0.0f});
  Transform* a = Make("a", parent);
  Transform* b = Make("b", parent);
  Tweens::Move(a, {110.0f, 0.0f, 0.0f}, 0.5f);
  Tweens::LocalMove(b, {110.0f, 0.0f, 0.0f}, 0.5f);
  Seconds(0.5);
  EXPECT_NEAR(a->localPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(b->position().x, 210.0f, 1e-4f);
}

// From 0 to 270 degrees the short way is -90, so half-way is -45; the full turn goes through all
// 270 and is at 135. The third transform starts at 180 and turns back to 0, passing 90. The
// half-way checks tell the modes apart, since both modes end at the same rotation.
TEST_F(TweenTest, RotationsTakeTheShortWayOrTurnThroughTheGivenAngles) {
  Transform* shortest = Make("shortest");
  Transform* fullTurn = Make("full turn");
  Transform* back = Make("back");
  Transform* look = Make("look");
  back->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
  Quaternion lookRight = Quaternion::LookRotation(Vector3::right());
  Tweens::LocalRotate(shortest, {0.0f, 270.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  Tweens::LocalRotate(fullTurn, {0.0f, 270.0f, 0.0f}, 1.0f, RotateMode::FullTurn).SetEase(Ease::Linear);
  Tweens::Rotate(back, {0.0f, 0.0f, 0.0f}, 1.0f, RotateMode::FullTurn).SetEase(Ease::Linear);
  Tweens::RotateQuaternion(look, lookRight, 1.0f);
  Seconds(0.5);
  EXPECT_LT(AngleTo(shortest->localRotation(), {0.0f, -45.0f, 0.0f}), 0.05f);
  EXPECT_LT(AngleTo(fullTurn->localRotation(), {0.0f, 135.0f, 0.0f}), 0.05f);
  EXPECT_LT(AngleTo(back->rotation(), {0.0f, 0.0f, 90.0f}), 0.05f);
  Seconds(0.5);
  EXPECT_LT(AngleTo(shortest->localRotation(), {0.0f, 270.0f, 0.0f}), 0.01f);
  EXPECT_LT(AngleTo(fullTurn->localRotation(), {0.0f, 270.0f, 0.0f}), 0.01f);
  EXPECT_LT(AngleTo(back->rotation(), {0.0f, 0.0f, 0.0f}), 0.01f);
  // The target is normalised before the exact comparison because the transform normalises what it
  // is given; the raw quaternion could differ in its last bits.
  EXPECT_EQ(look->rotation(), lookRight.normalized());
}

// An elasticity of 1 lets the scale swing below its start, while 0 keeps it at or above. The start
// values have no exact binary form, so an end reached by adding and subtracting offsets could miss
// by a rounding error; the final equality demands the start itself.
TEST_F(TweenTest, PunchSwingsOutAndBackAndEndsExactlyWhereItBegan) {
  struct Case {
    float elasticity;
    bool passesStart;
  };
  for (Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.elasticity);
    Transform* t = Make();
    const Vector3 start{0.1f, 0.7f, -3.3f};
    t->SetLocalScale(start);
    // 4 oscillations a second over 0.5 s: two swings.
    Tween h = Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, 4, c.elasticity);
    float highest = start.x, lowest = start.x;
    // The scale is sampled after each step, the one that ends the tween included. The loop relies
    // on the tween ending by itself, so an endless one would hang the test.
    while (h.IsActive()) {
      world.Step();
      highest = std::max(highest, t->localScale().x);
      lowest = std::min(lowest, t->localScale().x);
    }
    EXPECT_NEAR(highest, start.x + 0.2f, 0.01f);
    if (c.passesStart) {
      EXPECT_LT(lowest, start.x - 0.1f);
    } else {
      EXPECT_GE(lowest, start.x);
    }
    EXPECT_EQ(t->localScale(), start);
  }
}

TEST_F(TweenTest, AKilledPunchStaysWhereItWasAndARestartFromRestEndsAtRest) {
  // A button's punch, clicked again before it ends: reset, kill, punch again.
  Transform* button = Make("button");
  Tween punch = Tweens::PunchScale(button, {0.05f, 0.05f, 0.05f}, 0.1f, 10, 1.0f);
  // The punch lasts 0.1 s, which is 6 frames, so two steps leave it part-way with the scale off
  // its resting value.
  world.Step(2);
  Vector3 midway = button->localScale();
  EXPECT_GT(midway.x, 1.0f);
  punch.Kill();
  world.Step(10);
  EXPECT_EQ(button->localScale(), midway);
  // A punch comes to rest at the scale it found when it began. Without this reset the second punch
  // would start from the leftover mid-punch scale and settle there, leaving the button slightly
  // too large.
  button->SetLocalScale(Vector3::one());
  punch = Tweens::PunchScale(button, {0.05f, 0.05f, 0.05f}, 0.1f, 10, 1.0f);
  Seconds(0.2);
  EXPECT_FALSE(punch.IsActive());
  EXPECT_EQ(button->localScale(), Vector3::one());
}

// Every frame's offset from the start of a position shake.
std::vector<Vector3> ShakeOffsets(mftest::TestWorld& world, float duration, Vector3 strength, float randomness,
                                  bool snapping, bool fadeOut, Vector3 start = {1.0f, 2.0f, 3.0f}) {
  Transform* t = world.Create("shaken")->transform();
  t->SetLocalPosition(start);
  Tween h = Tweens::ShakePosition(t, duration, strength, 10, randomness, snapping, fadeOut);
  std::vector<Vector3> offsets;
  // Stepping before sampling gives one entry per frame the tween lived, and the last entry is the
  // state after it ended. Callers rely on both: 1 s yields 60 entries, and the last must be zero.
  while (h.IsActive()) {
    world.Step();
    offsets.push_back(t->localPosition() - start);
  }
  return offsets;
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesAndEndsExactlyWhereItBegan) {
  auto offsets = ShakeOffsets(world, 1.0f, {0.7f, 0.7f, 0.7f}, 90.0f, false, true);
  ASSERT_EQ(offsets.size(), 60u);
  // With fade-out the offsets shrink: compare the widest of the first and the last fifth.
  float firstFifth = 0.0f, lastFifth = 0.0f;
  // The strength bounds the length of the whole offset, not each axis by itself: 0.7 on three
  // independent axes could reach about 1.21. A fifth of 60 frames is 12, hence the indices below
  // 12 and from 48 on.
  for (size_t i = 0; i < offsets.size(); ++i) {
    float m = offsets[i].magnitude();
    EXPECT_LE(m, 0.7f + 1e-4f) << i;
    if (i < 12) firstFifth = std::max(firstFifth, m);
    if (i >= 48) lastFifth = std::max(lastFifth, m);
  }
  EXPECT_GT(firstFifth, 0.5f);
  EXPECT_LT(lastFifth, 0.25f);
  EXPECT_EQ(offsets.back(), Vector3::zero());
}

TEST_F(TweenTest, ShakeOptionsShapeTheOffsets) {
  // Randomness 0: back and forth on one line.
  auto line = ShakeOffsets(world, 0.5f, {1.0f, 1.0f, 1.0f}, 0.0f, false, false);
  // The cross product with a unit axis has the length of an offset's distance from that line,
  // whichever way along the line the offset points. Back and forth therefore both give zero, and
  // so does the zero offset at the end.
  Vector3 axis = line[2].normalized();
  for (const Vector3& o : line) EXPECT_LT(Vector3::Cross(axis, o).magnitude(), 1e-4f);
  // Snapping: whole units only.
  for (const Vector3& o : ShakeOffsets(world, 0.5f, {3.0f, 3.0f, 3.0f}, 90.0f, true, true)) {
    // The default start of (1, 2, 3) is made of whole numbers, so subtracting it leaves whole
    // offsets whole and the comparison can be exact.
    EXPECT_EQ(o.x, std::round(o.x));
    EXPECT_EQ(o.y, std::round(o.y));
    EXPECT_EQ(o.z, std::round(o.z));
  }
  // An axis of strength 0 stays still; the others still move by their full strength at first.
  float reach = 0.0f;
  for (const Vector3& o : ShakeOffsets(world, 0.5f, {1.0f, 1.0f, 0.0f}, 90.0f, false, false)) {
    EXPECT_EQ(o.z, 0.0f);
    reach = std::max(reach, o.magnitude());
  }
  EXPECT_GT(reach, 0.9f);
}

// Each run builds its own world with its own seed instead of sharing a fixture's, and that world
// is gone before the next is made. Equal seeds must give the same offsets bit for bit, and another
// seed must give others, which shows that the seed really reaches the shake.
TEST(TweenShake, ASeededRunRepeats) {
  auto run = [](uint64_t seed) {
    mftest::TestWorld world(seed);
    return ShakeOffsets(world, 0.5f, {1.0f, 1.0f, 1.0f}, 90.0f, false, true);
  };
  auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(TweenTest, RotationShakeEndsExactlyAtItsStartRotation) {
  Transform* camera = Make("camera");
  camera->SetLocalRotation(Quaternion::Euler(30.0f, 10.0f, 0.0f));
  // The start is read back from the transform rather than taken from the Euler angles, so the
  // final comparison is against the value the transform really held.
  const Quaternion start = camera->localRotation();
  Tween h = Tweens::ShakeRotation(camera, 0.2f, 1.0f, 10, 90.0f, true);
  float widest = 0.0f;
  while (h.IsActive()) {
    world.Step();
    widest = std::max(widest, Quaternion::Angle(camera->localRotation(), start));
  }
  EXPECT_GT(widest, 0.5f);
  // Three axes at 1 degree each combine to about √3, or 1.73 degrees, which leaves room below the
  // limit of 2.
  EXPECT_LT(widest, 2.0f);  // 1 degree on each axis at most
  // The transform renormalises every rotation it is given, so "exactly" is to a rounding error.
  EXPECT_LT(Quaternion::Angle(camera->localRotation(), start), 1e-3f);
}

TEST_F(TweenTest, KillWithoutCompletionStopsWhereItIsAndRunsNoCompletion) {
  Transform* t = Make();
  int completions = 0, updates = 0;
  Tween h = Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completions; })
                .OnUpdate([&] { ++updates; });
  Seconds(0.5);
  // Thirty frames have run by now, so the linear move is at 5 and the update callback has fired 30
  // times. The second that follows must change neither.
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  Seconds(1.0);
  EXPECT_NEAR(t->position().x, 5.0f, 1e-3f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(updates, 30);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndCompletesOnce) {
  Transform* t = Make();
  int completions = 0;
  Tween h = Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
  Seconds(0.25);
  h.Kill(true);
  EXPECT_EQ(t->position(), Vector3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(completions, 1);
  // The tween has already ended, so asking again for completion, by either call, must not run the
  // callback a second time.
  h.Complete();
  h.Kill(true);
  Seconds(1.0);
  EXPECT_EQ(completions, 1);

  // An endless back-and-forth completes at its end value; one not yet started reads its start.
  Transform* pulse = Make("pulse");
  int pulseDone = 0;
  Tween endless = Tweens::Scale(pulse, 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++pulseDone; });
  // No frame has passed since this tween was made, so completing it has to read the start and
  // apply the end in one go. Having no last loop does not matter: it stops at the end value 1.1.
  endless.Complete();
  EXPECT_EQ(pulse->localScale(), Vector3(1.1f, 1.1f, 1.1f));
  EXPECT_EQ(pulseDone, 1);
  EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, AHandleReadsInactiveOnceItsTweenEndsAndNeverReachesALaterTween) {
  int fired = 0;
  Tween first = Tweens::DelayedCall(0.0f, [&] { ++fired; });
  world.Step();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(first.IsActive());
  // The freed slot goes to the next tween; the old handle must not reach it.
  Tween second = Tweens::DelayedCall(1.0f, [&] { ++fired; });
  // These calls go through the old handle. If one of them reached the second tween, the kill, the
  // pause or the delay of 5 s would keep it from firing within the next second, and the final
  // count would stay at 1 instead of 2.
  first.Kill();
  first.Pause();
  first.SetDelay(5.0f);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(first == second);
  Seconds(1.0);
  EXPECT_EQ(fired, 2);
  // The empty handle is inactive and inert.
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Kill(true);
  none.SetEase(Ease::InBack).OnComplete([] {});
}

// The world goes on stepping while scaled time stands still. SetUpdate(true) puts a tween on real
// time, so its 0.5 s pass after 27 + 3 frames, while the scaled call and the move gain nothing,
// even over two more seconds.
TEST_F(TweenTest, ARealTimeDelayedCallEndsWhileTheTimeScaleIsZero) {
  engine::Time::SetTimeScale(0.0f);
  Transform* t = Make();
  bool realFired = false, gameFired = false;
  Tweens::DelayedCall(0.5f, [&] { realFired = true; }).SetUpdate(true);
  Tweens::DelayedCall(0.5f, [&] { gameFired = true; });
  Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 0.5f);
  Seconds(0.45);
  EXPECT_FALSE(realFired);
  Seconds(0.05);
  EXPECT_TRUE(realFired);
  Seconds(2.0);
  EXPECT_FALSE(gameFired);
  EXPECT_EQ(t->position().x, 0.0f);
  // The scaled tweens have used up none of their time so far, so they need their full 0.5 s from
  // here.
  engine::Time::SetTimeScale(1.0f);
  Seconds(0.5);
  EXPECT_TRUE(gameFired);
  EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTest, ADelayHoldsTheTweenAndItsStartIsReadWhenTheDelayEnds) {
  Transform* t = Make();
  int updates = 0;
  Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] { ++updates; });
  Seconds(0.25);
  EXPECT_EQ(t->position().x, 0.0f);
  EXPECT_EQ(updates, 0);
  // Moving the target during the delay shows when the start is read. The delay ends at 0.5 s, and
  // at 1.0 s the move is half done: 4 + (10 - 4) · 0.5 = 7. A start read at creation would give 5.
  t->SetPosition({4.0f, 0.0f, 0.0f});
  Seconds(0.75);
  EXPECT_NEAR(t->position().x, 7.0f, 1e-3f);
  Seconds(0.5);
  EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float at125, at225;  // x after 1.25 s and 2.25 s
    bool activeAfter;
  };
  const Case cases[] = {
      {"restart twice", 2, LoopType::Restart, 2.5f, 10.0f, false},
      {"back and forth twice ends at the start", 2, LoopType::Yoyo, 7.5f, 0.0f, false},
      {"back and forth endlessly", -1, LoopType::Yoyo, 7.5f, 2.5f, true},
      {"restart endlessly", -1, LoopType::Restart, 2.5f, 2.5f, true},
  };
  std::vector<Transform*> things;
  std::vector<Tween> tweens;
  for (const auto& c : cases) {
    Transform* t = Make(c.name);
    things.push_back(t);
    tweens.push_back(Tweens::LocalMove(t, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type));
  }
  Seconds(1.25);
  for (size_t i = 0; i < things.size(); ++i) EXPECT_NEAR(things[i]->localPosition().x, cases[i].at125, 1e-3f) << cases[i].name;
  Seconds(1.0);
  for (size_t i = 0; i < things.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(things[i]->localPosition().x, cases[i].at225, 1e-3f);
    EXPECT_EQ(tweens[i].IsActive(), cases[i].activeAfter);
  }
}

// The given end is added to the start for each component: position 2 + 1 = 3, scale (2 + 1, 2 + 0,
// 2 + 0) and value 5 - 1 = 4. Read as absolute ends, they would give 1, (1, 0, 0) and -1.
TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
  Transform* t = Make();
  t->SetLocalPosition({2.0f, 0.0f, 0.0f});
  t->SetLocalScale({2.0f, 2.0f, 2.0f});
  float value = 5.0f;
  Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.5f).SetRelative();
  Tweens::Scale(t, {1.0f, 0.0f, 0.0f}, 0.5f).SetRelative();
  Tweens::ToFloat(nullptr, [&] { return value; }, [&](float v) { value = v; }, -1.0f, 0.5f).SetRelative();
  Seconds(0.5);
  EXPECT_EQ(t->localPosition(), Vector3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(t->localScale(), Vector3(3.0f, 2.0f, 2.0f));
  EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenTest, ADestroyedTargetDropsItsTweensSilently) {
  engine::GameObject* go = world.Create("doomed");
  engine::GameObject* owner = world.Create("owner");
  int completions = 0, updates = 0, sets = 0, calls = 0;
  Tween move = Tweens::Move(go->transform(), {10.0f, 0.0f, 0.0f}, 1.0f)
                   .OnComplete([&] { ++completions; })
                   .OnUpdate([&] { ++updates; });
  // A value tween whose target is a component of the doomed object.
  Tweens::ToFloat(go->transform(), [] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f)
      .OnComplete([&] { ++completions; });
  // A free call linked to an owner.
  Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetLink(owner->transform());
  world.Step(10);
  engine::Destroy(go);
  engine::Destroy(owner);
  // The objects live to the end of the frame; their tweens go with them.
  world.Step();
  EXPECT_FALSE(move.IsActive());
  Seconds(2.0);
  // Ten frames ran before the destruction and one more in the frame that carries it out, so both
  // counters stop at 11. The log must stay empty too: losing a target is no error.
  EXPECT_EQ(updates, 11);
  EXPECT_EQ(sets, 11);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(world.engine().Get<engine::TweenService>().activeCount(), 0);
  EXPECT_TRUE(world.log().entries().empty());
}

// Each failing tween throws from a different place: a completion, an update callback and a setter.
// The counters stop at the throwing call, 3 and 2, which shows that the tween is not called again,
// while the plain move beside them still reaches its end.
TEST_F(TweenTest, ACallbackOrSetterThatThrowsIsLoggedAndEndsOnlyItsOwnTween) {
  Transform* t = Make();
  int updates = 0, sets = 0;
  Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("completion failed"); });
  Tween noisy = Tweens::DelayedCall(1.0f, [] {}).OnUpdate([&] {
    if (++updates == 3) throw std::runtime_error("update failed");
  });
  Tween badSetter = Tweens::ToFloat(nullptr, [] { return 0.0f; }, [&](float) {
    if (++sets == 2) throw std::logic_error("setter failed");
  }, 1.0f, 1.0f);
  Tween fine = Tweens::Move(t, {1.0f, 0.0f, 0.0f}, 0.5f);
  Seconds(0.5);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "completion failed"), 1);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "update failed"), 1);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "setter failed"), 1);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(sets, 2);
  EXPECT_FALSE(noisy.IsActive());
  EXPECT_FALSE(badSetter.IsActive());
  EXPECT_FALSE(fine.IsActive());
  EXPECT_EQ(t->position().x, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  Transform* t = Make();
  int later = 0, selfKilledDone = 0, moveDone = 0;
  Tween move = Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++moveDone; });
  // The handle is declared before the tween so that the callback can capture it by reference. It
  // is assigned before the world steps, and so it is valid by the time the callback uses it.
  Tween self;
  self = Tweens::DelayedCall(1.0f, [&] { ++selfKilledDone; }).OnUpdate([&] { self.Kill(); });
  Tween first;
  first = Tweens::DelayedCall(0.1f, [&] {
    move.Kill();
    first.Kill();  // already ending: nothing happens
    Tweens::DelayedCall(0.0f, [&] { ++later; });
  });
  // Six frames bring the 0.1 s call to its end on the last of them. Its callback then kills a
  // running tween, kills itself and adds a new one, all while the service is walking its tweens.
  world.Step(Frames(0.1));
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(later, 0);  // made inside the walk: starts next frame
  world.Step();
  EXPECT_EQ(later, 1);
  Seconds(1.0);
  EXPECT_EQ(moveDone, 0);
  EXPECT_EQ(selfKilledDone, 0);
}

// Starts a 0.2 s fade and a 0.2 s wait together, as a screen's timeline does.
class Timeline : public engine::Behaviour {
 public:
  bool fadeDone = false;
  bool resumed = false;
  // Holds what fadeDone was at the moment the wait ended. Reading fadeDone afterwards would not
  // reveal the order, since by then the fade may have finished in the same frame.
  bool fadeDoneAtResume = false;

 protected:
  void Start() override {
    // The fade and the wait start in the same call with the same length, so a screen that acts
    // after the wait can count on the fade being complete.
    engine::Tweens::Scale(transform(), 0.0f, 0.2f).OnComplete([this] { fadeDone = true; });
    StartRoutine(Wait());
  }
  engine::Routine Wait() {
    co_await engine::WaitSeconds{0.2f};
    resumed = true;
    fadeDoneAtResume = fadeDone;
  }
};

TEST_F(TweenTest, ATweenMadeInAFrameMovesInThatFrameAndEndsBeforeAnEqualWait) {
  auto* timeline = world.Create("screen")->AddComponent<Timeline>();
  // One step runs Start and must already move the tween made there, so the scale is below 1 after
  // the first frame.
  world.Step();
  EXPECT_LT(timeline->transform()->localScale().x, 1.0f);
  while (!timeline->resumed) world.Step();
  EXPECT_TRUE(timeline->fadeDoneAtResume);
}

TEST_F(TweenTest, AnIntTweenCountsUpThroughItsUpdateCallbackAndLandsOnTheEnd) {
  // The win screen's count-up: the start is read through a getter that answers 0.
  int counter = -1;
  std::string label = "0 <sprite=4>";
  std::vector<int> seen;
  // The getter and the setter need not refer to the same variable: the count starts from the
  // getter's 0, although the counter itself holds -1. The setter must run before the update
  // callback, which builds the label from the counter.
  Tweens::ToInt(nullptr, [] { return 0; }, [&](int v) { counter = v; }, 2500, 2.5f)
      .SetEase(Ease::OutQuint)
      .OnUpdate([&] {
        label = std::to_string(counter) + "<sprite=4>";
        seen.push_back(counter);
      });
  Seconds(1.25);
  // Out-quint at half is 1 - 0.5⁵ = 0.96875, and 2500 times that is 2421.875.
  EXPECT_NEAR(counter, 2422, 2);  // out-quint at half: 96.875 %
  Seconds(1.25);
  EXPECT_EQ(label, "2500<sprite=4>");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.size(), 150u);
}

TEST_F(TweenTest, AFadeMovesOnlyAlphaAndAnAxisMoveOnlyItsAxis) {
  Color image = Color::white();
  Vector2 anchored{5.0f, 0.0f};
  Color tint = Color::black();
  // The alpha tween takes the colour through its getter again on each update and replaces only
  // alpha, and the Y-constrained tween treats its vector likewise. Red 0.3 and x = 7, written
  // half-way by other code, therefore survive to the end.
  Tweens::ToAlpha(nullptr, [&] { return image; }, [&](Color c) { image = c; }, 0.0f, 1.0f);
  Tweens::ToVector2(nullptr, [&] { return anchored; }, [&](Vector2 v) { anchored = v; }, {0.0f, -130.0f}, 1.0f,
                    engine::AxisConstraint::Y);
  Tweens::ToColor(nullptr, [&] { return tint; }, [&](Color c) { tint = c; }, Color(0.2f, 0.4f, 0.6f, 0.8f), 1.0f);
  Seconds(0.5);
  image.r = 0.3f;   // someone recolours the image mid-fade
  anchored.x = 7.0f;  // and lays the element out again
  Seconds(0.5);
  EXPECT_EQ(image, Color(0.3f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(anchored, Vector2(7.0f, -130.0f));
  EXPECT_EQ(tint, Color(0.2f, 0.4f, 0.6f, 0.8f));
}

// Seven characters in 0.35 s are 0.05 s each, so two show after 0.1 s. The other text counts as
// three characters, the sprite being one, at 0.1 s each. The setter is called only when the text
// changes, so each prefix is recorded once although the tweens run for many frames.
TEST_F(TweenTest, TheTypewriterTypesAtASteadyRateAndKeepsTagsWhole) {
  std::vector<std::string> level, amount;
  Tweens::Typewriter(nullptr, [&](const std::string& s) { level.push_back(s); }, "LEVEL 1", 7 * 0.05f);
  Tweens::Typewriter(nullptr, [&](const std::string& s) { amount.push_back(s); }, "<sprite=4>12", 0.3f);
  Seconds(0.1);
  EXPECT_EQ(level.back(), "LE");
  EXPECT_EQ(amount.back(), "<sprite=4>");
  Seconds(0.3);
  EXPECT_EQ(level, (std::vector<std::string>{"", "L", "LE", "LEV", "LEVE", "LEVEL", "LEVEL ", "LEVEL 1"}));
  EXPECT_EQ(amount, (std::vector<std::string>{"", "<sprite=4>", "<sprite=4>1", "<sprite=4>12"}));
}

TEST_F(TweenTest, ZeroLengthTweensLandAtOnceAndBadArgumentsAreRefused) {
  Transform* t = Make();
  int done = 0;
  // A zero-length tween with endless loops could never use up its loops, so it must land and
  // complete once instead of repeating.
  Tweens::Scale(t, 0.0f, 0.0f).SetLoops(-1).OnComplete([&] { ++done; });
  world.Step();
  EXPECT_EQ(t->localScale(), Vector3::zero());
  EXPECT_EQ(done, 1);

  // A negative duration counts as zero: the move lands in the next step and leaves a warning.
  Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, -2.0f);
  world.Step();
  EXPECT_EQ(t->localPosition().x, 1.0f);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "duration"), 1);

  // A refused tween gives back an empty handle and logs an error, and chained calls on that handle
  // do nothing, so callers need no check of their own. The final step shows that nothing half-made
  // is left behind in the service.
  Tween none = Tweens::Move(nullptr, Vector3::one(), 1.0f).SetEase(Ease::InBack);
  Tween noSetter = Tweens::ToFloat(nullptr, [] { return 0.0f; }, nullptr, 1.0f, 1.0f);
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(noSetter.IsActive());
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "is null"), 2);
  world.Step();
}

TEST_F(TweenTest, PauseHoldsATweenAndPlayGoesOnFromThere) {
  Transform* t = Make();
  Tween h = Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  Seconds(0.5);
  h.Pause();
  // A paused tween is still active, so IsActive alone does not tell whether it moves. The half
  // second spent paused is not counted: after another 0.25 s of play the move is at 7.5.
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  Seconds(0.5);
  EXPECT_NEAR(t->position().x, 5.0f, 1e-3f);
  h.Play();
  Seconds(0.25);
  EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);
}

TEST_F(TweenTest, KillingATargetsTweensLeavesTheOthers) {
  Transform* a = Make("a");
  Transform* b = Make("b");
  int completions = 0;
  Tweens::Move(a, Vector3::one(), 1.0f).OnComplete([&] { ++completions; });
  Tweens::Scale(a, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  Tween other = Tweens::Move(b, Vector3::one(), 1.0f);
  // The result is the number of tweens ended. Neither has been stepped yet, but with completion
  // both jump to their ends and run their callbacks; the second call finds none left.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(a->localScale(), Vector3(2.0f, 2.0f, 2.0f));
  EXPECT_EQ(Tweens::Kill(a), 0);
  EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenTest, LoadingASceneKillsEveryTweenWithoutCompletingIt) {
  int fired = 0;
  // Running on real time does not protect a tween from a scene change.
  Tweens::DelayedCall(0.5f, [&] { ++fired; }).SetUpdate(true);
  Tweens::Move(Make(), Vector3::one(), 0.5f).OnComplete([&] { ++fired; });
  world.Step();
  world.engine().LoadEmptyScene("Next");
  Seconds(1.0);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(world.engine().Get<engine::TweenService>().activeCount(), 0);
}

}  // namespace
