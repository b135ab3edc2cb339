/*
 * Exercises a pool kept per type and a pool kept per key object, using a shared log to check both
 * results and hook calls. Pooled objects append "enter" or "exit" plus their name to that log, so
 * one list comparison shows which hooks ran and in what order. The pools are static and outlive a
 * test, which is why the fixture empties them and the log on both sides of a test. The two pools
 * treat a miss differently: the per-type pool hands out what its callback returns without an exit
 * call, while the keyed pool's callback must park an object, which then leaves through OnExitPool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "framework/pools/Pool.h"
#include "framework/pools/PoolWithSO.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;

namespace {

std::vector<std::string> g_calls;

class Pooled : public engine::Behaviour, public IPoolObject {
 public:
  void OnEnterPool() override { g_calls.push_back("enter " + name()); }
  void OnExitPool() override { g_calls.push_back("exit " + name()); }
};

// A plain object, held by shared ownership while parked.
struct Bullet : IPoolObject {
  std::string id;
  void OnEnterPool() override { g_calls.push_back("enter " + id); }
  void OnExitPool() override { g_calls.push_back("exit " + id); }
};

// Keys compared by identity: equal contents, different pools.
struct Config {
  int level = 1;
};

using KeyedPool = PoolWithSO<Config, Pooled>;

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    Pool<Pooled>::ForceClearAll();
    Pool<Bullet>::ForceClearAll();
    KeyedPool::ForceClearAll();
  }
  // Runs while `world` still exists, so the static pools let go of their entries before the parked
  // components are torn down with it.
  void TearDown() override { SetUp(); }

  Pooled* Make(const std::string& name) { return world.Create(name)->AddComponent<Pooled>(); }

  mftest::FrameworkWorld world;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(PoolTest, EmptyPoolHandsOutTheNewObjectAsMadeAndParkedOnesOldestFirst) {
  Pooled* made = Pool<Pooled>::GetFromPool([&] { return Make("new"); });
  EXPECT_EQ(made->name(), "new");
  EXPECT_TRUE(g_calls.empty()) << "no OnExitPool for a new object";

  Pooled* a = Make("A");
  Pooled* b = Make("B");
  Pool<Pooled>::SetInPool(a);
  Pool<Pooled>::SetInPool(b);
  Pool<Pooled>::SetInPool(a);  // already parked: told again, not added again
  EXPECT_EQ(Pool<Pooled>::Count(), 2u);
  // With two live entries parked this callback must not run; if it did, the returned pointer would
  // differ from `a` or `b`.
  auto never = [&]() -> Pooled* { return Make("never"); };
  EXPECT_EQ(Pool<Pooled>::GetFromPool(never), a);
  EXPECT_EQ(Pool<Pooled>::GetFromPool(never), b);
  EXPECT_EQ(g_calls, (Strings{"enter A", "enter B", "enter A", "exit A", "exit B"}));
}

TEST_F(PoolTest, AfterForceClearAllANewObjectIsMade) {
  Pooled* a = Make("A");
  Pool<Pooled>::SetInPool(a);
  Pool<Pooled>::ForceClearAll();
  Pooled* got = Pool<Pooled>::GetFromPool([&] { return Make("fresh"); });
  EXPECT_EQ(got->name(), "fresh");
  EXPECT_EQ(g_calls, (Strings{"enter A"})) << "clearing tells the parked objects nothing";
}

TEST_F(PoolTest, ParkedObjectDestroyedMeanwhileIsNeverHandedOut) {
  Pooled* a = Make("A");
  Pooled* b = Make("B");
  Pool<Pooled>::SetInPool(a);
  Pool<Pooled>::SetInPool(b);
  // A was parked first and would be next in line, so getting B below shows that the dead entry was
  // passed over.
  engine::Destroy(a->gameObject());
  world.Step();
  EXPECT_EQ(Pool<Pooled>::GetFromPool([&] { return Make("fresh"); }), b);
  // B has already left the pool, so after this C is the single entry that can be handed out.
  engine::Destroy(b->gameObject());
  world.Step();
  Pool<Pooled>::SetInPool(Make("C"));  // prunes nothing live
  EXPECT_EQ(Pool<Pooled>::GetFromPool([&] { return Make("fresh"); })->name(), "C");
}

TEST_F(PoolTest, PlainObjectsAreHeldWhileParked) {
  auto first = std::make_shared<Bullet>();
  first->id = "b1";
  // Kept for the identity check, because the move below leaves the pool as the owner of the
  // bullet.
  Bullet* raw = first.get();
  Pool<Bullet>::SetInPool(std::move(first));
  std::shared_ptr<Bullet> back = Pool<Bullet>::GetFromPool([] { return std::make_shared<Bullet>(); });
  EXPECT_EQ(back.get(), raw);
  EXPECT_EQ(g_calls, (Strings{"enter b1", "exit b1"}));
}

TEST_F(PoolTest, KeyedPoolHandsOutTheMadeObjectThroughOnExitPool) {
  auto key = std::make_shared<Config>();
  int made = 0;
  // Returns nothing: the keyed pool finds the new object only because it is parked under the same
  // key.
  auto make = [&] {
    ++made;
    KeyedPool::SetInPool(key, Make("made" + std::to_string(made)));
  };
  Pooled* first = KeyedPool::GetFromPool(key, make);
  EXPECT_EQ(first->name(), "made1");
  EXPECT_EQ(g_calls, (Strings{"enter made1", "exit made1"}));
  // The record exists but is empty now: onMissing runs again.
  Pooled* second = KeyedPool::GetFromPool(key, make);
  EXPECT_EQ(second->name(), "made2");
  // `second` stays out, so the next get finds `first` parked and `made` remains 2.
  KeyedPool::SetInPool(key, first);
  EXPECT_EQ(KeyedPool::GetFromPool(key, make), first);
  EXPECT_EQ(made, 2);
}

TEST_F(PoolTest, KeysWithEqualContentsAreDifferentPools) {
  auto one = std::make_shared<Config>();
  auto two = std::make_shared<Config>();
  Pooled* a = Make("A");
  KeyedPool::SetInPool(one, a);
  // The callback parks under `two`; A remains under `one`, hence the count of 1 below.
  Pooled* fromTwo = KeyedPool::GetFromPool(two, [&] { KeyedPool::SetInPool(two, Make("B")); });
  EXPECT_EQ(fromTwo->name(), "B");
  EXPECT_EQ(KeyedPool::Count(one), 1u);
  KeyedPool::ForceClearAll();
  EXPECT_EQ(KeyedPool::Count(one), 0u);
}

TEST_F(PoolTest, KeyedGetFailsWithAnErrorWhenOnMissingParksNothing) {
  auto key = std::make_shared<Config>();
  int calls = 0;
  Pooled* got = KeyedPool::GetFromPool(key, [&] { ++calls; });
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(calls, 1) << "no record for the key: onMissing once, then the call fails";
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "must park an object"), 1);

  // A record whose objects were all destroyed counts as empty.
  Pooled* a = Make("A");
  // This time a record exists for the key, but its one entry is dead by the time of the get.
  KeyedPool::SetInPool(key, a);
  engine::Destroy(a->gameObject());
  world.Step();
  calls = 0;
  EXPECT_EQ(KeyedPool::GetFromPool(key, [&] { ++calls; }), nullptr);
  EXPECT_EQ(calls, 1);
}
