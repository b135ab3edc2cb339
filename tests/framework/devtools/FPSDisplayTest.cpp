#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/ImmediateGUI.h"
#include "framework/devtools/FPSDisplay.h"
#include "tests/framework/devtools/LateProbe.h"
#include "tests/support/FrameworkWorld.h"

using engine::DrawList2D;
using Template::FPSDisplay;

namespace {

// An FPSDisplay, and what the immediate labels of the last frame would draw.
struct Display {
  mftest::FrameworkWorld world;
  FPSDisplay& fps;
  DrawList2D labels;
  explicit Display(bool debug)
      : fps(*world.Create("fps")->AddComponentWith<FPSDisplay>([&](FPSDisplay& f) { f.debug = debug; })) {
    world.Create("probe")->AddComponent<devtoolstest::LateProbe>()->onLateUpdate = [this] {
      labels = {};
      engine::ui::ImmediateGUI::BuildList(labels);
    };
  }
};

}  // namespace

TEST(FPSDisplay, WithDebugOffItNeitherMeasuresNorDraws) {
  Display d(false);
  d.world.Step(10);
  EXPECT_EQ(d.fps.deltaTime, 0.0f);
  EXPECT_TRUE(d.labels.vertices.empty());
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
  ASSERT_FALSE(d.labels.vertices.empty());
  const float h = static_cast<float>(engine::Screen::height());
  float left = 1e9f, bottom = 1e9f, top = 0;
  for (const auto& v : d.labels.vertices) {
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
  d.world.Step(5);
  EXPECT_TRUE(d.labels.vertices.empty());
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
