/*
 * Exercises small UI effects by pressing buttons, stepping frames and reading the resulting scale,
 * size, position, text and log. The fixture supplies a world with the injection object and a
 * canvas, and each test adds the component it needs. Most checks depend on world time, so the
 * steps between them are part of the test. The last test also runs a sample level flow, in which
 * signals go in through the bus and the finish signal comes back out to a listener.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/MonoDI.h"
#include "framework/ui/effects/Animation.h"
#include "framework/ui/effects/ButtonPunch.h"
#include "framework/ui/effects/Example.h"
#include "framework/ui/effects/PivotAncoredPosition.h"
#include "tests/support/FrameworkWorld.h"

using namespace engine;

namespace {

// Hears the level's end.
class FinishListener : public Template::Injected<FinishListener> {
 public:
  // Names OnFinish as the handler to subscribe, so the listener needs no call of its own to the
  // bus. The signals are kept in arrival order, which lets a test check both how many came and
  // what each one held.
  static void Declare(Template::Declarer<FinishListener>& d) { d.Sub<&FinishListener::OnFinish>(); }
  std::vector<Template::FinishSignal> heard;
  void OnFinish(Template::FinishSignal s) { heard.push_back(s); }
};

class EffectsTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  ui::Canvas* canvas = nullptr;

  void SetUp() override {
    world.Create("System")->AddComponent<Template::MonoDI>();
    canvas = ui::UIFactory::CreateCanvas(world.scene(), "Canvas");
  }
};

}  // namespace

TEST_F(EffectsTest, ASecondClickKillsTheRunningPunchAndStartsAgainFromRest) {
  ui::Button* button = ui::UIFactory::CreateButton("Button", canvas->transform(), {}, {300, 120}, "Go");
  auto* punch = button->gameObject()->AddComponent<Template::ButtonPunch>();
  world.Step();
  button->Press();
  // Keeps a handle to the first tween, because the second press puts a new one in punch->animation
  // and the old one could no longer be asked whether it is active.
  Tween first = punch->animation;
  world.Step(2);
  EXPECT_NE(button->transform()->localScale(), Vector3::one()) << "mid-punch";
  EXPECT_GT(button->transform()->localScale().x, 1.0f);
  // Pressed while the scale is above one. If the new punch took the current scale as its rest
  // value, repeated clicks would leave the button larger and larger; the check for exactly one
  // below rules that out.
  button->Press();
  EXPECT_FALSE(first.IsActive()) << "killed, not completed";
  EXPECT_TRUE(punch->animation.IsActive());
  EXPECT_EQ(button->transform()->localScale(), Vector3::one()) << "the new punch starts from rest";
  // Long enough for the whole punch to run out, after which the scale must be back at exactly one.
  world.StepSeconds(0.15);
  EXPECT_FALSE(punch->animation.IsActive());
  EXPECT_EQ(button->transform()->localScale(), Vector3::one());
}

TEST_F(EffectsTest, AButtonPunchWithoutAButtonSaysSoAndDoesNothing) {
  // The element has a RectTransform but no Button. The component must cope with that at its start,
  // reporting it once as a warning.
  ui::UIFactory::CreateElement("Plain", canvas->transform())->gameObject()->AddComponent<Template::ButtonPunch>();
  world.Step();
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "has no button"), 1);
}

TEST_F(EffectsTest, AnimationDrivesTheWidthFromItsRangeAtAHeightOfThirty) {
  ui::RectTransform* own = ui::UIFactory::CreateElement("Track", canvas->transform(), {}, {500, 40});
  ui::RectTransform* fill = ui::UIFactory::CreateElement("Fill", own, {}, {500, 40});
  auto* anim = own->gameObject()->AddComponentWith<Template::Animation>([&](Template::Animation& a) {
    // The fields are set inside the callback so that they are in place when the component starts:
    // the range of 0 gives the width of 0 checked after the first step.
    a.rectTransform = fill;
    a.currentRange = 0.0f;
  });
  world.Step();
  EXPECT_FLOAT_EQ(anim->size, 500.0f);
  EXPECT_TRUE(world.log().Contains("500")) << "the measured width is logged";
  EXPECT_EQ(fill->sizeDelta(), Vector2(0, 30));

  // The range is the value to animate: a tween drives it, the width follows each frame.
  Tweens::ToFloat(anim, [anim] { return anim->currentRange; }, [anim](float v) { anim->currentRange = v; }, 1.0f, 0.5f)
      .SetEase(Ease::Linear);
  // Halfway through a linear 0.5 s tween the range is about 0.5, and 0.5 * 500 is a width of 250.
  // The width moves at 1000 units a second, so the tolerance of 20 allows for 0.02 s of frame
  // timing. The extra step lets the component pick up the last value the tween wrote.
  world.StepSeconds(0.25);
  world.Step();
  EXPECT_NEAR(fill->sizeDelta().x, 250.0f, 20.0f);
  world.StepSeconds(0.4);
  EXPECT_EQ(fill->sizeDelta(), Vector2(500, 30));
}

TEST_F(EffectsTest, PivotAncoredPositionKeepsItsElementBesideTheContent) {
  ui::RectTransform* content = ui::UIFactory::CreateElement("Content", canvas->transform(), {}, {200, 50});
  ui::RectTransform* max = ui::UIFactory::CreateElement("Max", canvas->transform(), {}, {700, 50});
  ui::RectTransform* own = ui::UIFactory::CreateElement("Beside", canvas->transform(), {}, {50, 50});
  own->gameObject()->AddComponentWith<Template::PivotAncoredPosition>([&](Template::PivotAncoredPosition& p) {
    p.content = content;
    p.maxSize = max;
  });
  world.Step();
  EXPECT_EQ(own->anchoredPosition(), Vector2(800, 0));
  EXPECT_TRUE(world.log().Contains("500"));   // 200 + 300
  EXPECT_TRUE(world.log().Contains("1000"));  // 700 + 300

  // A stretched content narrower than its anchors has a negative width: the element goes to the
  // width of maxSize.
  content->SetSizeDelta({-40, 50});
  world.Step();
  EXPECT_EQ(own->anchoredPosition(), Vector2(700, 0));
}

TEST_F(EffectsTest, TheLevelFlowSampleShowsItsCanvasForTheLevelAndPublishesItsEnd) {
  GameObject* root = world.Create("Example");
  ui::Canvas* inner = ui::UIFactory::CreateCanvas(world.scene(), "Example Canvas");
  inner->transform()->SetParent(root->transform());
  ui::Text* text = ui::UIFactory::CreateText("Text", inner->transform(), {}, {400, 100}, "");
  // The listener is created before the sample, so it is in place before any finish signal can be
  // sent.
  auto* listener = world.Create("Listener")->AddComponent<FinishListener>();
  auto* example = root->AddComponentWith<Template::Example>([&](Template::Example& e) { e._text = text; });
  EXPECT_FALSE(inner->gameObject()->activeSelf()) << "hidden at its start";

  // Its own money signal, two frames after its start.
  world.Step();
  // The two log lines come one frame apart, so each Step must be checked on its own; stepping
  // twice at once would hide the order.
  EXPECT_TRUE(world.log().Contains("CallFromWaitRoutine1"));
  EXPECT_FALSE(world.log().Contains("CallFromWaitRoutine2"));
  world.Step();
  EXPECT_TRUE(world.log().Contains("CallFromWaitRoutine2"));
  EXPECT_EQ(world.log().Count(LogLevel::Info, "100"), 1);

  Template::MonoDI::Instance()->signalBus().Fire(Template::OnStartLevel{});
  EXPECT_TRUE(inner->gameObject()->activeSelf());
  EXPECT_EQ(text->text(), "Game Loop");

  // Called directly, without a step: the signal, the hidden canvas and the new text must all be
  // there when the call returns.
  example->OnWin();
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_TRUE(listener->heard[0].IsWin);
  EXPECT_EQ(listener->heard[0].AmountOfPoints, 20);
  EXPECT_TRUE(listener->heard[0].ShowPoints);
  EXPECT_FALSE(inner->gameObject()->activeSelf());
  EXPECT_EQ(text->text(), "Win");

  // A second ending is still published after the first, as the sample does not guard against it.
  // The points stay at 20, but a loss asks for them not to be shown.
  example->OnFail();
  ASSERT_EQ(listener->heard.size(), 2u);
  EXPECT_FALSE(listener->heard[1].IsWin);
  EXPECT_EQ(listener->heard[1].AmountOfPoints, 20);
  EXPECT_FALSE(listener->heard[1].ShowPoints);
  EXPECT_EQ(text->text(), "Lose");
}
