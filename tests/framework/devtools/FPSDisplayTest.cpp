#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/ImmediateGUI.h"
#include "framework/devtools/FPSDisplay.h"
#include "tests/support/TestWorld.h"

using engine::DrawList2D;
using Template::FPSDisplay;

namespace {

// The immediate-label list the last frames submitted for drawing, or null.
const DrawList2D* LabelList() {
  for (const DrawList2D& list : engine::Draw2DQueue::Lists())
    if (list.sortingOrder == engine::ui::ImmediateGUI::kSortingOrder) return &list;
  return nullptr;
}

struct Display {
  mftest::TestWorld world;
  FPSDisplay& fps;
  explicit Display(bool debug)
      : fps(*world.Create("fps")->AddComponentWith<FPSDisplay>([&](FPSDisplay& f) { f.debug = debug; })) {
    engine::Draw2DQueue::Clear();
  }
};

}  // namespace

TEST(FPSDisplay, WithDebugOffItNeitherMeasuresNorDraws) {
  Display d(false);
  d.world.Step(10);
  EXPECT_EQ(d.fps.deltaTime, 0.0f);
  EXPECT_EQ(LabelList(), nullptr);
}

TEST(FPSDisplay, SmoothsTowardsTheFrameTimeFromLargeRatesAndDrawsInTheTopLeft) {
  Display d(true);
  // A tenth of the way from 0 to 1/60 s.
  d.world.Step();
  EXPECT_FLOAT_EQ(d.fps.deltaTime, 1.0f / 600.0f);
  EXPECT_EQ(d.fps.Readout(), "1.7 ms (600 fps)");
  d.world.Step();
  EXPECT_EQ(d.fps.Readout(), "3.2 ms (316 fps)");
  d.world.Step(300);
  EXPECT_EQ(d.fps.Readout(), "16.7 ms (60 fps)");

  // Black-blue text along the top edge, a fiftieth of the screen high, from the left.
  engine::Draw2DQueue::Clear();
  d.world.Step();
  const DrawList2D* list = LabelList();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->vertices.empty());
  const float h = static_cast<float>(engine::Screen::height());
  float left = 1e9f, bottom = 1e9f, top = 0;
  for (const auto& v : list->vertices) {
    left = std::min(left, v.position.x);
    bottom = std::min(bottom, v.position.y);
    top = std::max(top, v.position.y);
    EXPECT_EQ(v.color, engine::Color(0, 0, 0.5f, 1));
  }
  EXPECT_LT(left, 5.0f);
  EXPECT_LE(top, h);
  // Descenders may reach a little below the row.
  EXPECT_GE(bottom, h - 2 * (h * 2 / 100));

  // Switched off, the next frame has no readout and the time stays where it was.
  d.fps.debug = false;
  float kept = d.fps.deltaTime;
  engine::Draw2DQueue::Clear();
  d.world.Step(5);
  EXPECT_EQ(LabelList(), nullptr);
  EXPECT_EQ(d.fps.deltaTime, kept);
}

TEST(FPSDisplay, ReadoutGivesMillisecondsToATenthAndWholeFramesPerSecond) {
  FPSDisplay fps;
  struct Case {
    float deltaTime;
    const char* text;
  };
  const std::vector<Case> cases = {
      {1.0f / 60.0f, "16.7 ms (60 fps)"},
      {1.0f / 30.0f, "33.3 ms (30 fps)"},
      {0.05f, "50.0 ms (20 fps)"},
      {0.25f, "250.0 ms (4 fps)"},
      {0.0004f, "0.4 ms (2500 fps)"},
  };
  for (const auto& c : cases) {
    fps.deltaTime = c.deltaTime;
    EXPECT_EQ(fps.Readout(), c.text);
  }
}
