/*
 * Moves the pointer over a canvas and checks that the cursor element follows it, and that its
 * open-hand child is shown while the button is up and hidden while it is pressed. Input is sent
 * first and takes effect in the frames stepped afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "framework/di/MonoDI.h"
#include "game/board/HandFollower.h"
#include "tests/support/GameWorld.h"

namespace ui = engine::ui;

TEST(HandFollowerTest, TheCursorFollowsThePointerAndShowsTheOpenHandWhileUp) {
  mftest::GameWorld world;
  world.Create("System")->AddComponent<Template::MonoDI>();
  ui::Canvas* canvas = ui::UIFactory::CreateCanvas(world.scene(), "Canvas");
  ui::RectTransform* cursor = ui::UIFactory::CreateElement("Cursor", canvas->transform());
  ui::RectTransform* open = ui::UIFactory::CreateElement("Up", cursor);
  cursor->gameObject()->AddComponentWith<game::HandFollower>([&](game::HandFollower& f) {
    f.handDown.Reset(open);
    f._canvas.Reset(canvas);
  });
  world.PointerMove({120, 340});
  world.Step(2);
  // Half a pixel of tolerance allows for rounding between screen and canvas coordinates.
  EXPECT_NEAR(cursor->position().x, 120.0f, 0.5f);
  EXPECT_NEAR(cursor->position().y, 340.0f, 0.5f);
  EXPECT_TRUE(open->gameObject()->activeSelf());
  world.PointerDown({200, 300});
  world.Step(2);
  // The press also moved the pointer, so hiding the hand and following are checked in the same
  // frames.
  EXPECT_FALSE(open->gameObject()->activeSelf());
  EXPECT_NEAR(cursor->position().x, 200.0f, 0.5f);
  world.PointerUp({200, 300});
  world.Step(2);
  EXPECT_TRUE(open->gameObject()->activeSelf());
}
