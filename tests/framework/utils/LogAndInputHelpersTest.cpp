/*
 * Checks three small helper groups: conditional and length-limited callbacks that hand back the
 * value they tested, the pointer position scaled to the screen, and the direction of a drag. The
 * input tests move the pointer on a FrameworkWorld and call Step before reading it, since the
 * helpers take the pointer from shared input state, not from a parameter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "framework/utils/InputExtensionMethods.h"
#include "framework/utils/InputNormalized.h"
#include "framework/utils/LogExtensions.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;
using engine::Vector2;
using engine::Vector3;

TEST(LogExtensions, LogWritesAnInformationLineAndReturnsTheText) {
  mftest::FrameworkWorld world;
  EXPECT_EQ(LogExtensions::Log("wave 3 started"), "wave 3 started");
  ASSERT_EQ(world.log().entries().size(), 1u);
  EXPECT_EQ(world.log().entries()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(world.log().entries()[0].message, "wave 3 started");
}

TEST(LogExtensions, ConditionsCallOnlyOnTheirSideAndPassTheirValueThrough) {
  struct Case {
    bool b;
    int ifCalls, elseCalls;
  };
  for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
    int ifCalls = 0, elseCalls = 0;
    EXPECT_EQ(LogExtensions::If(c.b, [&] { ++ifCalls; }), c.b);
    EXPECT_EQ(LogExtensions::Else(c.b, [&] { ++elseCalls; }), c.b);
    EXPECT_EQ(ifCalls, c.ifCalls);
    EXPECT_EQ(elseCalls, c.elseCalls);
    // Without a call there is nothing to call, and the value still comes back.
    EXPECT_EQ(LogExtensions::If(c.b, nullptr), c.b);
    EXPECT_EQ(LogExtensions::Else(c.b, {}), c.b);
  }

  struct MagnitudeCase {
    Vector3 v;
    float dist;
    bool within;
  };
  // The limit is inclusive: (3, 4, 0) has length 5, so it passes at 5.0 and fails at 4.999.
  const std::vector<MagnitudeCase> cases = {
      {{3, 4, 0}, 5.0f, true}, {{3, 4, 0}, 4.999f, false}, {{0, 0, 0}, 0.0f, true}, {{0, -2, 0}, 3.0f, true}};
  for (const auto& c : cases) {
    int calls = 0;
    EXPECT_EQ(LogExtensions::IfMagnitude(c.v, c.dist, [&] { ++calls; }), c.v);
    EXPECT_EQ(calls, c.within ? 1 : 0);
    // Leaving out the callback selects a form that returns the bool, while passing nullptr still
    // returns the vector.
    EXPECT_EQ(LogExtensions::IfMagnitude(c.v, c.dist), c.within);
    EXPECT_EQ(LogExtensions::IfMagnitude(c.v, c.dist, nullptr), c.v);
  }
}

TEST(InputNormalized, PointerPositionAsAFractionOfTheScreen) {
  mftest::FrameworkWorld world;
  engine::Screen::SetSize(540, 960);
  world.PointerMove({270, 240});
  world.Step();
  Vector2 p = InputNormalized::GetMousePos();
  EXPECT_FLOAT_EQ(p.x, 0.5f);
  EXPECT_FLOAT_EQ(p.y, 0.25f);
  // No Step follows the resize, so the same pointer must be divided by the new size at the call:
  // 270 / 1080 = 0.25 and 240 / 480 = 0.5.
  engine::Screen::SetSize(1080, 480);
  p = InputNormalized::GetMousePos();
  EXPECT_FLOAT_EQ(p.x, 0.25f);
  EXPECT_FLOAT_EQ(p.y, 0.5f);
  engine::Screen::SetSize(540, 960);
}

TEST(InputExtensionMethods, DragDirectionIsTheSignPerAxis) {
  mftest::FrameworkWorld world;
  world.PointerMove({100, 100});
  world.Step();
  struct Case {
    Vector2 click, direction;
  };
  // The sign is that of pointer minus click: a click at (50, 100) with the pointer at (100, 100)
  // gives (1, 0).
  const std::vector<Case> cases = {
      {{50, 100}, {1, 0}}, {{150, 150}, {-1, -1}}, {{100, 20}, {0, 1}}, {{100, 100}, {0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(InputExtensionMethods::GetDragDirection(c.click), c.direction);
}
