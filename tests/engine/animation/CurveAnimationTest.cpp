/*
 * Checks how curves are evaluated and how CurveAnimation plays them onto a transform or a
 * component's float. A clip holds curves bound by object path; the component writes their values
 * when it starts, as the world steps and when its time is set. The clips here use curves one
 * second long, so the expected values follow directly from the elapsed time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/CurveAnimation.h"
#include "engine/animation/IAnimatedFloats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// level starts at -1, outside the 0 to 1 of the curves, so an unwritten value stands out. A null
// answer tells the caller that the name is unknown.
class Gauge : public Component, public IAnimatedFloats {
 public:
  float level = -1.0f;
  float* AnimatedFloat(std::string_view name) override { return name == "level" ? &level : nullptr; }
};

std::shared_ptr<CurveClip> Clip(CurveWrap wrap) {
  auto clip = std::make_shared<CurveClip>();
  clip->name = "test";
  clip->wrap = wrap;
  return clip;
}

}  // namespace

TEST(AnimationCurve, InterpolatesBetweenKeysAndHoldsOutsideThem) {
  AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(0.0f), 10.0f);
  // Half-way from time 1 to 3 gives half-way from 10 to 20; at 2.5 it is 10 + 10 * 1.5 / 2 = 17.5.
  EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 15.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 17.5f);
  EXPECT_FLOAT_EQ(line.Evaluate(9.0f), 20.0f);
  // The length is the time of the last key, 3, not the span of 2 between the keys.
  EXPECT_FLOAT_EQ(line.length(), 3.0f);

  // Eased: half-way at the middle, slower than the line near both ends.
  AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);

  // Keys added out of order are sorted; each key is met exactly, and the middle key of a rise is
  // passed through without a stop.
  AnimationCurve rise;
  rise.AddKey(2.0f, 4.0f).AddKey(0.0f, 0.0f).AddKey(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(rise.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(rise.Evaluate(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(rise.Evaluate(2.0f), 4.0f);
  EXPECT_GT(rise.Evaluate(1.05f), 1.0f);
  EXPECT_LT(rise.Evaluate(0.95f), 1.0f);
}

TEST(CurveAnimation, PlaysOnceAndStopsOnItsLastValues) {
  mftest::TestWorld world;
  GameObject* go = world.Create("Box");
  auto clip = Clip(CurveWrap::Once);
  clip->Bind("", CurveProperty::LocalScale, AnimationCurve::Linear(0, 0, 1, 2));
  // The callback sets the clip before the component starts, which is why the next line can expect
  // values without a step.
  auto* anim = go->AddComponentWith<CurveAnimation>([&](CurveAnimation& a) { a.clip = clip; });
  EXPECT_EQ(go->transform()->localScale(), Vector3::zero()) << "the first values are written when it starts";
  world.StepSeconds(0.5);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-3f);
  EXPECT_TRUE(anim->isPlaying());
  // 1.1 seconds in all, past the end of the one-second clip; its last value, 2, stays on all three
  // axes.
  world.StepSeconds(0.6);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
}

TEST(CurveAnimation, LoopsAndPingPongsAFloatOfAChildAndOneAxisOfAnother) {
  mftest::TestWorld world;
  GameObject* root = world.Create("Root");
  GameObject* child = world.Create("Child", root->transform());
  auto* gauge = child->AddComponent<Gauge>();
  auto loop = Clip(CurveWrap::Loop);
  loop->BindFloat("Child", "level", AnimationCurve::Linear(0, 0, 1, 1));
  auto* anim = root->AddComponentWith<CurveAnimation>([&](CurveAnimation& a) { a.clip = loop; });
  world.StepSeconds(1.25);
  EXPECT_NEAR(gauge->level, 0.25f, 1e-3f) << "wrapped to the start";

  auto pingPong = Clip(CurveWrap::PingPong);
  pingPong->Bind("Child", CurveProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 1));
  anim->Play(pingPong);
  world.StepSeconds(1.25);
  // After 1.25 seconds the way back has taken 0.25 off the top: 1 - 0.25 = 0.75.
  EXPECT_NEAR(child->transform()->localPosition().y, 0.75f, 1e-3f) << "on its way back";
  EXPECT_EQ(child->transform()->localPosition().x, 0.0f);
  EXPECT_NEAR(gauge->level, 0.25f, 1e-3f) << "the previous clip no longer writes";

  // Scrubbing writes the values at once.
  anim->SetTime(0.5f);
  EXPECT_NEAR(child->transform()->localPosition().y, 0.5f, 1e-4f);
}

TEST(CurveAnimation, WarnsOnceOfWhatItCannotFindAndSkipsWhatWasDestroyed) {
  mftest::TestWorld world;
  GameObject* root = world.Create("Root");
  GameObject* child = world.Create("Child", root->transform());
  child->AddComponent<Gauge>();
  auto clip = Clip(CurveWrap::Loop);
  clip->BindFloat("Missing", "level", AnimationCurve::Linear(0, 0, 1, 1))
      .BindFloat("Child", "nothing", AnimationCurve::Linear(0, 0, 1, 1))
      .BindFloat("Child", "level", AnimationCurve::Linear(0, 0, 1, 1))
      .Bind("Child", CurveProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 1, 2));
  root->AddComponentWith<CurveAnimation>([&](CurveAnimation& a) { a.clip = clip; });
  // Thirty steps, so a warning repeated on each frame would be counted.
  world.Step(30);
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "no object at 'Missing'"), 1);
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "float named 'nothing'"), 1);
  // The two bindings that failed do not stop the others of the same clip.
  EXPECT_GT(child->transform()->localScale().x, 1.0f);

  // Its component and then the object itself go while the clip plays: nothing is written to them.
  Destroy(child->GetComponent<Gauge>());
  world.Step(5);
  Destroy(child);
  world.Step(5);
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}
