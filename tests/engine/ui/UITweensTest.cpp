/*
 * Runs UI tweens in a headless scene by stepping its world, then checks the values they leave on
 * images, groups and labels. The checks sit either midway, where a linear ease makes the value
 * predictable, or well past the duration, where the end value must be exact.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using namespace engine::ui;

TEST(UITweens, FadeKeepsTheColourAndAxisMovesKeepTheOtherAxis) {
  mftest::UITestScene ui;
  ui::Image* image = UIFactory::CreateImage("img", ui.root(), {10, 20}, {100, 100});
  image->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
  UITweens::Fade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
  UITweens::AnchorPosY(image->gameObject()->transformAs<RectTransform>(), 120.0f, 0.5f).SetEase(Ease::Linear);
  ui.world.Step(15);
  // Fifteen steps cover about half of the 0.5 s tween, so alpha is near 0.5; the tolerance allows
  // for a step's difference. The 20 further steps carry both tweens past their end.
  EXPECT_NEAR(image->color().a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(image->color().g, 0.5f);
  ui.world.Step(20);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  Vector2 p = image->gameObject()->transformAs<RectTransform>()->anchoredPosition();
  EXPECT_FLOAT_EQ(p.x, 10.0f);
  EXPECT_FLOAT_EQ(p.y, 120.0f);
}

TEST(UITweens, GroupFadeFillAndTypewriterLandOnTheirEnds) {
  mftest::UITestScene ui;
  auto* group = ui.canvas->gameObject()->AddComponent<CanvasGroup>();
  ui::Image* image = UIFactory::CreateImage("img", ui.root(), {}, {100, 100});
  image->SetFillAmount(0.0f);
  RichTextLabel* label = UIFactory::CreateLabel("label", ui.root(), {}, {400, 100}, "");
  UITweens::Fade(group, 0.25f, 0.2f);
  UITweens::FillAmount(image, 1.0f, 0.2f);
  UITweens::Typewriter(label, "<color=#ff0000>AB</color><sprite=4>", 0.3f);
  ui.world.Step(6);
  // Position 0 means the partly typed text already starts with the complete opening tag.
  EXPECT_EQ(label->text().find("<color=#ff0000>"), 0u) << "a tag appears whole or not at all";
  ui.world.Step(20);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  EXPECT_EQ(label->text(), "<color=#ff0000>AB</color><sprite=4>");
}

TEST(UITweens, ADestroyedElementDropsItsTween) {
  mftest::UITestScene ui;
  ui::Image* image = UIFactory::CreateImage("img", ui.root(), {}, {100, 100});
  Tween t = UITweens::Fade(image, 0.0f, 1.0f);
  ui.world.Step(2);
  Destroy(image->gameObject());
  ui.world.Step(2);
  // Only four steps of a 1 s tween have run, so it is inactive because its target was destroyed,
  // not because it finished.
  EXPECT_FALSE(t.IsActive());
}
