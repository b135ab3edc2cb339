/*
 * Drives a click hint through the signal bus and checks when its view becomes visible and when its
 * animator runs. SetUp builds the scene once per test, wires the hint to its view and animator,
 * then steps one frame so the tests begin with a started, hidden hint. A start signal shows the
 * view at once, while the animator follows half a second of world time later; a stop signal hides
 * the view and cancels a start still pending.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/MonoDI.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/ui/ClickTutoralUi.h"
#include "tests/support/FrameworkWorld.h"

using Template::ClickTutoralUi;

namespace {

class ClickHintTest : public ::testing::Test {
 protected:
  mftest::FrameworkWorld world;
  ClickTutoralUi* hint = nullptr;
  engine::ui::RectTransform* view = nullptr;
  engine::Animator* animator = nullptr;

  void SetUp() override {
    {
      engine::ConstructionScope scope(world.scene());
      engine::GameObject* system = world.Create("System");
      system->AddComponent<Template::MonoDI>();
      system->AddComponent<Template::WaitSystem>();
      engine::ui::Canvas* canvas = engine::ui::UIFactory::CreateCanvas(world.scene(), "Canvas");
      view = engine::ui::UIFactory::CreateElement("Hint", canvas->transform(), {}, {100, 100});
      animator = world.Create("Pulse", view)->AddComponent<engine::Animator>();
      hint = world.Create("Click Hint", canvas->transform())->AddComponentWith<ClickTutoralUi>([&](ClickTutoralUi& c) {
        c._view.Reset(view);
        c._animator1.Reset(animator);
      });
    }
    world.Step();
  }
  // Reads the animator's own active flag, not its parents', so hiding the view above it is not
  // enough to make this false: the animator itself must be off too.
  bool Animating() const { return animator->gameObject()->activeSelf() && animator->enabled(); }
  template <class S>
  void Fire(S s) {
    Template::MonoDI::Instance()->signalBus().Fire(s);
  }
};

}  // namespace

TEST_F(ClickHintTest, ItStartsHiddenAndAPositionedStartShowsAtOnceAndAnimatesHalfASecondLater) {
  EXPECT_FALSE(view->gameObject()->activeSelf());
  EXPECT_FALSE(Animating());
  Fire(ClickTutoralUi::ClickTutorialAnchorPositionSignal{{}, true, {120, -40, 0}});
  EXPECT_EQ(view->anchoredPosition(), engine::Vector2(120, -40));
  EXPECT_TRUE(view->gameObject()->activeSelf());
  // The two steps bracket the half-second delay: still off at 0.4 s, running at 0.55 s.
  world.StepSeconds(0.4);
  EXPECT_FALSE(Animating());
  world.StepSeconds(0.15);
  EXPECT_TRUE(Animating());
  Fire(ClickTutoralUi::ClickTutorialSignal{{}, false});
  EXPECT_FALSE(view->gameObject()->activeSelf());
  EXPECT_FALSE(Animating());
}

TEST_F(ClickHintTest, AHintStoppedBeforeItsAnimationStartsStaysStopped) {
  Fire(ClickTutoralUi::ClickTutorialSignal{{}, true});
  world.StepSeconds(0.2);
  Fire(ClickTutoralUi::ClickTutorialSignal{{}, false});
  EXPECT_FALSE(hint->IsStartPending());
  world.StepSeconds(1.0);
  EXPECT_FALSE(view->gameObject()->activeSelf());
  EXPECT_FALSE(Animating()) << "the delayed start switched a stopped hint back on";

  // A second start restarts the wait rather than adding one: the animation starts 0.5 s after it.
  Fire(ClickTutoralUi::ClickTutorialSignal{{}, true});
  world.StepSeconds(0.3);
  Fire(ClickTutoralUi::ClickTutorialSignal{{}, true});
  // This is 0.65 s after the first start but 0.35 s after the second, so an animation running here
  // would mean the first wait was still alive. The next step reaches 0.55 s after the second
  // start.
  world.StepSeconds(0.35);
  EXPECT_FALSE(Animating());
  world.StepSeconds(0.2);
  EXPECT_TRUE(Animating());
}
