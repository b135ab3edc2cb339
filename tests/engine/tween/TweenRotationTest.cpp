// Rotations and shakes take their sines and cosines from short polynomials (TweenMath.h) rather
// than the maths library: these pin their results to the library's, and to the paths the shakes
// took before, within float precision.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenMath.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Ease;
using engine::Quaternion;
using engine::Transform;
using engine::Tween;
using engine::Vector3;
namespace Tweens = engine::Tweens;
namespace Mathf = engine::Mathf;

// Largest component difference of two rotations, taken on the same side of the sphere.
float Gap(Quaternion a, Quaternion b) {
  if (Quaternion::Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z), std::fabs(a.w - b.w)});
}

}  // namespace

TEST(TweenMath, SinCosAndEulerAgreeWithTheLibrary) {
  float worst = 0.0f;
  for (int i = -4000; i <= 4000; ++i) {
    const float x = static_cast<float>(i) * (Mathf::PI / 4000.0f);  // -pi..pi, both ends included
    float s, c;
    engine::tween_detail::SinCos(x, s, c);
    worst = std::max({worst, std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))});
    // Four lanes at once, the way Euler rotations take them.
    const engine::tween_detail::Float4 lanes{x, -0.5f * x, 0.01f * x, 0.0f};
    engine::tween_detail::Float4 s4, c4;
    engine::tween_detail::SinCos(lanes, s4, c4);
    for (int lane = 0; lane < 4; ++lane) {
      worst = std::max(worst, std::fabs(s4[lane] - std::sin(lanes[lane])));
      worst = std::max(worst, std::fabs(c4[lane] - std::cos(lanes[lane])));
    }
  }
  EXPECT_LT(worst, 3e-7f);
  for (float x : {4.0f, -7.5f, 100.0f}) {  // beyond a half turn: the library's own
    float s, c;
    engine::tween_detail::SinCos(x, s, c);
    EXPECT_EQ(s, std::sin(x));
    EXPECT_EQ(c, std::cos(x));
  }
  const Vector3 angles[] = {{0, 0, 0}, {1, -2, 0.5f}, {30, 10, 0}, {-90, 45, 180}, {170, -350, 359}, {720, 30, -1000}};
  for (Vector3 e : angles) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    EXPECT_LT(Gap(engine::tween_detail::EulerRotation(e), Quaternion::Euler(e)), 5e-7f);
  }
  // The shake's four-lane product against operator*, lane for lane (a wrong shuffle or sign
  // shows as an error of the size of the rotations themselves).
  const Quaternion left[] = {Quaternion::Euler(30, 10, 0), Quaternion::Euler(-90, 45, 180), {0.1f, -0.7f, 0.3f, 0.6f}};
  const Quaternion right[] = {Quaternion::Euler(1, -2, 0.5f), Quaternion::Euler(170, -35, 9), {-0.5f, 0.5f, 0.5f, 0.5f}};
  for (Quaternion p : left) {
    for (Quaternion q : right) {
      const Quaternion got = engine::tween_detail::Multiply(p, engine::tween_detail::Float4{q.x, q.y, q.z, q.w});
      const Quaternion want = p * q;
      EXPECT_NEAR(got.x, want.x, 2e-7f);
      EXPECT_NEAR(got.y, want.y, 2e-7f);
      EXPECT_NEAR(got.z, want.z, 2e-7f);
      EXPECT_NEAR(got.w, want.w, 2e-7f);
    }
  }
}

// Every frame of a rotation is the slerp of its eased time, overshooting eases included.
TEST(TweenRotation, EveryFrameIsTheSlerpOfItsEasedTime) {
  const Quaternion start = Quaternion::Euler(10, 20, 30);
  const struct {
    Ease ease;
    Vector3 end;
  } cases[] = {
      {Ease::Linear, {0, 170, 0}},       // nearly a half turn of the object: a quarter of the sphere
      {Ease::OutQuad, {-40, 5, 200}},    // the short way goes through -end
      {Ease::OutBack, {15, 25, 30}},     // overshoots past the end and back
      {Ease::OutElastic, {80, -60, 10}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(engine::EaseName(k.ease));
    mftest::TestWorld world;
    Transform* t = world.Create("turned")->transform();
    t->SetLocalRotation(start);
    const Quaternion end = Quaternion::Euler(k.end);
    Tween h = Tweens::LocalRotateQuaternion(t, end, 0.5f).SetEase(k.ease);
    float worst = 0.0f;
    for (int frame = 1; h.IsActive(); ++frame) {
      world.Step();
      const float e = engine::EaseValue(k.ease, std::min(1.0f, static_cast<float>(frame) / 30.0f));
      worst = std::max(worst, Gap(t->localRotation(), Quaternion::SlerpUnclamped(start, end, e).normalized()));
    }
    EXPECT_LT(worst, 1e-6f);
    EXPECT_EQ(t->localRotation(), end.normalized()) << "lands on exactly the rotation it was given";
  }
}

// Every frame of a full turn is Quaternion::Euler of its eased angles; half-angles past a half
// turn (ends beyond 360 degrees) take the lane-by-lane path.
TEST(TweenRotation, EveryFrameOfAFullTurnIsTheEulerRotationOfItsEasedAngles) {
  const Vector3 start{10, 20, 30};
  const struct {
    Ease ease;
    Vector3 end;
  } cases[] = {
      {Ease::Linear, {0, 270, 30}},
      {Ease::OutBack, {-720, 15, 90}},  // overshoots, beyond a whole turn
      {Ease::InOutSine, {400, -30, 1000}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(engine::EaseName(k.ease));
    mftest::TestWorld world;
    Transform* t = world.Create("turned")->transform();
    t->SetLocalEulerAngles(start);
    const Vector3 from = t->localEulerAngles();
    Tween h = Tweens::LocalRotate(t, k.end, 0.5f, engine::RotateMode::FullTurn).SetEase(k.ease);
    float worst = 0.0f;
    for (int frame = 1; h.IsActive(); ++frame) {
      world.Step();
      const float e = engine::EaseValue(k.ease, std::min(1.0f, static_cast<float>(frame) / 30.0f));
      worst = std::max(worst, Gap(t->localRotation(), Quaternion::Euler(Vector3::LerpUnclamped(from, k.end, e)).normalized()));
    }
    EXPECT_LT(worst, 1e-6f);
    EXPECT_EQ(t->localRotation(), Quaternion::Euler(k.end).normalized()) << "lands on exactly its end";
  }
}

// Seeded shakes keep the path they took with the library's sines (recorded from that build):
// the same random draws, offsets equal to float precision.
TEST(TweenShake, SeededShakesKeepTheirRecordedPath) {
  struct Pin {
    int frame;
    float x, y, z, w;
  };
  const std::vector<Pin> anyDirection = {
      {1, -0.0335314f, -0.1958660f, -0.0226312f, 0}, {9, -0.2695733f, 0.3988178f, -0.0072763f, 0},
      {17, 0.2053751f, -0.0697463f, 0.1477919f, 0},  {21, 0.0134903f, 0.3016071f, -0.0575132f, 0},
      {29, 0.0120416f, -0.0038172f, 0.0379529f, 0}};
  const std::vector<Pin> inAPlane = {
      {1, -0.0337481f, -0.0985661f, 0, 0}, {9, -0.2080778f, 0.2918215f, 0, 0}, {13, -0.2929916f, -0.0866022f, 0, 0},
      {21, 0.0756418f, 0.3467381f, 0, 0},  {25, -0.9524133f, -0.1524049f, 0, 0}};
  const std::vector<Pin> rotation = {{1, 0.2517004f, 0.0681324f, -0.0275172f, 0.9650118f},
                                     {9, 0.2130480f, 0.1181936f, -0.0083333f, 0.9698306f},
                                     {17, 0.2925217f, 0.0755280f, -0.0207726f, 0.9530452f},
                                     {29, 0.2599869f, 0.0833872f, -0.0212270f, 0.9617707f}};
  const Vector3 home{1, 2, 3};
  enum class Kind { AnyDirection, InAPlane, Rotation };
  for (Kind kind : {Kind::AnyDirection, Kind::InAPlane, Kind::Rotation}) {
    SCOPED_TRACE(static_cast<int>(kind));
    mftest::TestWorld world(7);
    Transform* t = world.Create("shaken")->transform();
    t->SetLocalPosition(home);
    t->SetLocalRotation(Quaternion::Euler(30.0f, 10.0f, 0.0f));
    Tween h;
    const std::vector<Pin>* pins = nullptr;
    switch (kind) {
      case Kind::AnyDirection:
        h = Tweens::ShakePosition(t, 0.5f, Vector3{1.0f, 1.0f, 1.0f}, 10, 90.0f, false, true);
        pins = &anyDirection;
        break;
      case Kind::InAPlane:
        h = Tweens::ShakePosition(t, 0.5f, Vector3{1.0f, 0.5f, 0.0f}, 10, 150.0f, false, false);
        pins = &inAPlane;
        break;
      case Kind::Rotation:
        h = Tweens::ShakeRotation(t, 0.5f, Vector3{20.0f, 10.0f, 5.0f}, 10, 90.0f, true);
        pins = &rotation;
        break;
    }
    size_t next = 0;
    for (int frame = 1; h.IsActive() && next < pins->size(); ++frame) {
      world.Step();
      const Pin& p = (*pins)[next];
      if (frame != p.frame) continue;
      ++next;
      SCOPED_TRACE(frame);
      if (kind == Kind::Rotation) {
        EXPECT_LT(Gap(t->localRotation(), Quaternion{p.x, p.y, p.z, p.w}), 2e-6f);
      } else {
        const Vector3 o = t->localPosition() - home;
        EXPECT_NEAR(o.x, p.x, 2e-6f);
        EXPECT_NEAR(o.y, p.y, 2e-6f);
        EXPECT_NEAR(o.z, p.z, 2e-6f);
      }
    }
    EXPECT_EQ(next, pins->size());
  }
}

// A rotation shake is its start rotation turned by the Euler angles a position shake with the same
// draws moves by: the seeded position shake gives the offsets, Quaternion::Euler the reference.
// Strengths of a few degrees take the shortest series for every frame (the camera's shake);
// larger ones the general path.
TEST(TweenShake, ARotationShakeTurnsByThePositionShakesOffsetsInDegrees) {
  for (Vector3 strength : {Vector3{1.0f, 1.0f, 1.0f}, Vector3{5.0f, -3.0f, 1.0f}, Vector3{20.0f, 10.0f, 5.0f}}) {
    SCOPED_TRACE(testing::Message() << strength.x << " " << strength.y << " " << strength.z);
    std::vector<Vector3> offsets;
    {
      mftest::TestWorld world(11);
      Transform* t = world.Create("moved")->transform();
      Tween h = Tweens::ShakePosition(t, 0.5f, strength, 10, 90.0f, false, true);
      while (h.IsActive()) {
        world.Step();
        offsets.push_back(t->localPosition());
      }
    }
    mftest::TestWorld world(11);
    Transform* t = world.Create("turned")->transform();
    const Quaternion start = Quaternion::Euler(30.0f, 10.0f, 0.0f);
    t->SetLocalRotation(start);
    Tween h = Tweens::ShakeRotation(t, 0.5f, strength, 10, 90.0f, true);
    float worst = 0.0f;
    size_t frame = 0;
    for (; h.IsActive() && frame < offsets.size(); ++frame) {
      world.Step();
      worst = std::max(worst, Gap(t->localRotation(), (start * Quaternion::Euler(offsets[frame])).normalized()));
    }
    EXPECT_EQ(frame, offsets.size()) << "the same legs over the same frames";
    EXPECT_GT(offsets.size(), 20u);
    EXPECT_LT(worst, 1e-6f);
  }
}
