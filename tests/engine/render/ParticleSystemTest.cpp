/*
 * Steps particle systems through a test world and checks their live counts, play state, motion and
 * bounds. Most tests take a system from MakeBurst, which stays idle until Play(); the stream and
 * seed tests set up their own and let it start by itself. A burst is counted only after a step
 * that follows Play(), while stopping with a clear shows at once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// The burst comes at time 0 of a 0.5 s duration. With a lifetime of 1 s the sparks outlive the
// duration; with 0.2 s, as in the stop action test, the duration outlasts them.
ParticleSystem* MakeBurst(mftest::TestWorld& world, int count, float lifetime, const char* name = "burst",
                          Transform* parent = nullptr) {
  return world.Create(name, parent)->AddComponentWith<ParticleSystem>([&](ParticleSystem& p) {
    p.duration = 0.5f;
    p.startLifetime = lifetime;
    p.bursts = {{0.0f, count}};
    p.playOnAwake = false;
  });
}

}  // namespace

TEST(ParticleSystem, BurstSpawnsItsCountAndDiesAfterItsLifetime) {
  mftest::TestWorld world;
  ParticleSystem* ps = MakeBurst(world, 25, 1.0f);
  world.Step();
  EXPECT_EQ(ps->particleCount(), 0) << "not played yet";
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  world.Step();
  EXPECT_EQ(ps->particleCount(), 25);
  world.StepSeconds(0.9);
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_TRUE(ps->isPlaying()) << "past its duration of 0.5 s but with sparks still alive";
  world.StepSeconds(0.15);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->isStopped());
  // Played again, it bursts again.
  ps->Play();
  world.Step();
  EXPECT_EQ(ps->particleCount(), 25);
}

TEST(ParticleSystem, PlayAndStopReachChildrenOnlyWhenAsked) {
  mftest::TestWorld world;
  ParticleSystem* parent = MakeBurst(world, 5, 1.0f, "parent");
  ParticleSystem* child = MakeBurst(world, 7, 1.0f, "child", parent->transform());
  parent->Play(false);
  world.Step();
  EXPECT_EQ(parent->particleCount(), 5);
  EXPECT_EQ(child->particleCount(), 0);
  parent->Stop();
  parent->Play(true);
  world.Step();
  // Only the child is counted: the parent's first five sparks may still be living out their 1 s
  // after the plain Stop().
  EXPECT_EQ(child->particleCount(), 7);
  EXPECT_TRUE(parent->IsAlive(true));
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(parent->IsAlive(true));
}

TEST(ParticleSystem, StopEndsEmissionAndTheLastSparksLiveOut) {
  mftest::TestWorld world;
  auto* ps = world.Create("stream")->AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
    p.looping = true;
    // One second spans four loops, and with a lifetime of 10 s no spark dies in it, so the count
    // is everything emitted.
    p.duration = 0.25f;
    p.rateOverTime = 30.0f;
    p.startLifetime = 10.0f;
  });
  world.StepSeconds(1.0);
  EXPECT_NEAR(ps->particleCount(), 30, 1) << "played on awake, 30 a second across the loops";
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  int left = ps->particleCount();
  world.StepSeconds(0.5);
  EXPECT_EQ(ps->particleCount(), left);
  EXPECT_TRUE(ps->IsAlive());
}

TEST(ParticleSystem, GravityCapAndSeedAreHonoured) {
  mftest::TestWorld world;
  auto make = [&](uint32_t seed) {
    return world.Create("sparks")->AddComponentWith<ParticleSystem>([seed](ParticleSystem& p) {
      // No spark starts faster than 4 units a second, so even one shot straight up ends near 4 -
      // 9.81 = -5.81. The check below allows 0.2 above that.
      p.startSpeed = FloatRange(1.0f, 4.0f);
      p.startLifetime = 5.0f;
      p.shape = ParticleShape::Sphere;
      p.gravityModifier = 1.0f;
      p.maxParticles = 12;
      p.bursts = {{0.0f, 50}};
      p.randomSeed = seed;
    });
  };
  ParticleSystem* a = make(7);
  ParticleSystem* b = make(7);
  ParticleSystem* c = make(8);
  world.StepSeconds(1.0);
  ASSERT_EQ(a->particleCount(), 12) << "no more than maxParticles";
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position) << "the same seed, the same sparks";
    // One second of gravity takes 9.81 units a second off every spark's upward speed.
    EXPECT_LT(a->particles()[i].velocity.y, 4.0f - 9.81f + 0.2f);
  }
  EXPECT_NE(a->particles()[0].position, c->particles()[0].position);
}

TEST(ParticleSystem, StopActionDestroysTheEffectOnceItIsDone) {
  mftest::TestWorld world;
  ParticleSystem* ps = MakeBurst(world, 3, 0.2f);
  ps->stopAction = ParticleSystemStopAction::Destroy;
  // The object is destroyed along with ps, so the last check goes through a Ref, which tests false
  // once its object is gone.
  Ref<GameObject> effect = ps->gameObject();
  world.StepSeconds(0.5);
  EXPECT_TRUE(effect) << "never played, never finished";
  ps->Play();
  // Long enough for both the 0.5 s duration and the 0.2 s lifetime to run out.
  world.StepSeconds(0.6);
  EXPECT_FALSE(effect);
}

TEST(ParticleSystem, ColourAndSizeChangeOverLife) {
  mftest::TestWorld world;
  ParticleSystem* ps = MakeBurst(world, 1, 1.0f);
  ps->startSize = 2.0f;
  ps->sizeOverLifetimeEnd = 0.0f;
  ps->colorOverLifetime = Gradient::Between(Color::white(), Color(1, 0, 0, 0));
  ps->Play();
  world.StepSeconds(0.5);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  // The fraction comes from the spark's own age, so the checks hold whichever step spawned it. At
  // half its life the size is 1 and green and alpha are 0.5.
  float life = p.age / p.lifetime;
  EXPECT_NEAR(p.size, 2.0f * (1.0f - life), 1e-4f);
  EXPECT_NEAR(p.color.g, 1.0f - life, 1e-4f);
  EXPECT_NEAR(p.color.a, 1.0f - life, 1e-4f);
}

// An idle system (nothing alive, nothing to emit) skips its step: its bounds are still an empty
// box where it stands now, and a burst still grows them around its sparks.
TEST(ParticleSystem, AnIdleSystemIsBoundedAtItsPlace) {
  mftest::TestWorld world;
  ParticleSystem* ps = MakeBurst(world, 10, 1.0f);
  world.Step();
  ps->transform()->SetPosition({2, 3, 4});
  // No step runs between the move and this read, so the bounds must follow the transform without
  // one.
  EXPECT_EQ(ps->bounds().center, Vector3(2, 3, 4));
  EXPECT_EQ(ps->bounds().size(), Vector3::zero());
  ps->Play();
  world.StepSeconds(0.3);
  ASSERT_EQ(ps->particleCount(), 10);
  EXPECT_GT(ps->bounds().size().magnitude(), 0.1f);
  for (const Particle& p : ps->particles()) {
    EXPECT_LE(ps->bounds().min().x, p.position.x);
    EXPECT_GE(ps->bounds().max().x, p.position.x);
  }
  world.StepSeconds(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->transform()->SetPosition({-1, 0, 0});
  world.Step();
  EXPECT_EQ(ps->bounds().center, Vector3(-1, 0, 0)) << "idle again, at its new place";
}
