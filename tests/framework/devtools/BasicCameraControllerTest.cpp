#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "framework/devtools/BasicCameraController.h"
#include "tests/support/FrameworkWorld.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// A camera 10 m up looking straight down, so its up is the world's +z and its right +x.
struct DragCamera {
  mftest::FrameworkWorld world;
  engine::GameObject* go = world.Create("camera");
  Template::BasicCameraController& controller = *go->AddComponent<Template::BasicCameraController>();
  DragCamera() {
    go->transform()->SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(90, 0, 0));
    controller.Speed = 2.0f;
  }
  Vector3 position() const { return go->transform()->position(); }

  // Presses at `from`, then moves the pointer by `perFrame` pixels on each of `frames` frames,
  // holding the button down the whole time.
  void Drag(Vector2 from, Vector2 perFrame, int frames) {
    world.PointerMove(from);
    world.PointerDown(from);
    world.Step();
    Vector2 at = from;
    for (int i = 0; i < frames; ++i) {
      at += perFrame;
      world.PointerMove(at);
      world.Step();
    }
  }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(BasicCameraController, MovesTheSameDistancePerSecondAgainstTheDragWhateverItsLength) {
  struct Case {
    const char* name;
    Vector2 perFrame;  // pixels
    float timeScale;
    Vector3 moved;     // over one second of frames, at Speed 2
  };
  const std::vector<Case> cases = {
      // Up the screen with the camera looking down: along its up on the ground, backwards.
      {"a short drag up", {0, 1}, 1.0f, {0, 0, -2}},
      {"a long drag up", {0, 40}, 1.0f, {0, 0, -2}},
      {"a drag right", {12, 0}, 1.0f, {-2, 0, 0}},
      {"a diagonal drag (equal screen fractions)", {9, 16}, 1.0f, {-1.4142f, 0, -1.4142f}},
      {"at half the time scale", {0, 40}, 0.5f, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DragCamera cam;
    engine::Time::SetTimeScale(c.timeScale);
    cam.Drag({100, 100}, c.perFrame, 60);
    engine::Time::SetTimeScale(1.0f);
    ExpectNear(cam.position(), Vector3{0, 10, 0} + c.moved);
  }
}

TEST(BasicCameraController, StandsStillWhileThePointerIsHeldStillOrUp) {
  DragCamera cam;
  // Held down without moving: a zero direction.
  cam.Drag({200, 300}, {0, 0}, 30);
  ExpectNear(cam.position(), {0, 10, 0});

  // Moving with the button up.
  cam.world.PointerUp({200, 300});
  cam.world.Step();
  for (int i = 1; i <= 10; ++i) {
    cam.world.PointerMove({200.0f + 20.0f * i, 300});
    cam.world.Step();
  }
  ExpectNear(cam.position(), {0, 10, 0});

  // A new press far from where the pointer last was starts a new drag there: no jump.
  cam.world.PointerMove({20, 900});
  cam.world.PointerDown({20, 900});
  cam.world.Step();
  ExpectNear(cam.position(), {0, 10, 0});
}

TEST(BasicCameraController, KeepsToTheGroundPlaneWhenTheCameraIsTilted) {
  DragCamera cam;
  // Tilted 45 degrees: its up leans towards the sky, and a drag up the screen still only moves
  // it over the ground.
  cam.go->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
  cam.Drag({100, 100}, {0, 5}, 60);
  ExpectNear(cam.position(), {0, 10, -2});
}
