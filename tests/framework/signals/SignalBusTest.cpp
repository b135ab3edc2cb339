/*
 * Drives a SignalBus with small behaviours living in a test world and checks which handlers ran,
 * in what order and with what payload. Handlers append a short mark to one shared list, and a test
 * compares that list with the expected one after firing. The cases cover order, failing handlers,
 * payload copies, unsubscribing, destroyed subscribers, refused handlers, and lists changed while
 * a Fire is running. Since the list is global, it must be emptied before each part whose calls are
 * compared separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "framework/signals/SignalBus.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;

namespace {

// The base class makes this an aggregate with two parts, so Ping{{}, 7} gives the base empty
// braces and value 7.
struct Ping : ISignal {
  int value = 0;
};
struct Pong : ISignal {};

// Holds the marks in call order, across all subscriber classes. The fixture empties it before each
// test; a test without the fixture, or with several rounds, does so itself.
std::vector<std::string> g_calls;

// The sign after the tag tells which handler ran: ':' by value, '&' by reference, '!' after
// changing its copy.
class Listener : public engine::Behaviour {
 public:
  std::string tag;
  void OnPing(Ping p) { g_calls.push_back(tag + ":" + std::to_string(p.value)); }
  void OnPingByRef(const Ping& p) { g_calls.push_back(tag + "&" + std::to_string(p.value)); }
  // Changes its own copy only.
  void OnPingGreedy(Ping p) {
    p.value += 100;
    g_calls.push_back(tag + "!" + std::to_string(p.value));
  }
  void OnPingFails(Ping) {
    // Recorded before the throw, so a test can tell a handler that failed from one that was never
    // called.
    g_calls.push_back(tag + ":fails");
    throw std::runtime_error("handler boom");
  }
  void OnPong(Pong) { g_calls.push_back(tag + ":pong"); }
};

// A behaviour that is not a Listener, so Listener's handlers do not fit it.
class Other : public engine::Behaviour {};

class SignalBusTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }

  Listener* Make(const std::string& tag) {
    return world.Create(tag)->AddComponentWith<Listener>([&](Listener& l) { l.tag = tag; });
  }

  // Must stay above a, b and c: members are initialised in order of declaration, and Make uses the
  // world.
  mftest::FrameworkWorld world;
  SignalBus bus;
  Listener* a = Make("a");
  Listener* b = Make("b");
  Listener* c = Make("c");
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(SignalBusTest, CallsHandlersInSubscriptionOrderAndChains) {
  // The order b, a, c differs from the order of creation, so only subscription order can give the
  // expected list.
  bus.Sub<&Listener::OnPing>(b).Sub<&Listener::OnPingByRef>(a).Sub<&Listener::OnPing>(c).Sub<&Listener::OnPong>(a);
  bus.Fire(Ping{{}, 7}).Fire(Pong{});
  EXPECT_EQ(g_calls, (Strings{"b:7", "a&7", "c:7", "a:pong"}));
}

TEST_F(SignalBusTest, FailingHandlerIsLoggedWithItsTraceAndTheOthersStillRun) {
  bus.Sub<&Listener::OnPing>(a).Sub<&Listener::OnPingFails>(b).Sub<&Listener::OnPing>(c);
  bus.Fire(Ping{{}, 1});
  EXPECT_EQ(g_calls, (Strings{"a:1", "b:fails", "c:1"}));
  ASSERT_EQ(world.log().Count(engine::LogLevel::Error), 1);
  const std::string& text = world.log().entries().back().message;
  EXPECT_NE(text.find("std::runtime_error: handler boom"), std::string::npos) << text;
  EXPECT_NE(text.find("'b'"), std::string::npos) << "names the subscriber: " << text;
  EXPECT_NE(text.find("\n  #0 "), std::string::npos) << "carries a stack trace: " << text;
}

TEST_F(SignalBusTest, EveryHandlerGetsItsOwnCopyOfThePayload) {
  bus.Sub<&Listener::OnPingGreedy>(a).Sub<&Listener::OnPingGreedy>(b).Sub<&Listener::OnPingByRef>(c);
  Ping sent{{}, 5};
  bus.Fire(sent);
  // Both copies start from 5 and become 105; a shared payload would give b 205 and c the changed
  // value as well.
  EXPECT_EQ(g_calls, (Strings{"a!105", "b!105", "c&5"}));
  EXPECT_EQ(sent.value, 5);
}

// The publisher fires an object of its own, and a handler changes where it lives: by changing it
// in place, or by growing the vector that holds it (which frees it: a use after free without the
// bus's copy, reported under the address sanitizer). Every handler still reads what was fired.
class Publisher : public engine::Behaviour {
 public:
  std::vector<Ping> pings;  // pings[0] is what gets fired
  void OnPingChanges(const Ping& p) {
    g_calls.push_back("changes&" + std::to_string(p.value));
    // The fired object now reads -1, yet the handlers after this one must still see 5.
    pings[0].value = -1;
  }
  void OnPingGrows(const Ping& p) {
    g_calls.push_back("grows&" + std::to_string(p.value));
    // A size beyond the capacity forces the vector to move, which frees the object that was passed
    // to Fire.
    pings.resize(pings.capacity() + 64);
  }
};

TEST_F(SignalBusTest, EveryHandlerReadsThePayloadAsItWasFired) {
  const struct {
    const char* name;
    HandlerInfo first;
    Strings expected;
  } cases[] = {
      {"the publisher's object changed", HandlerInfo::Of<&Publisher::OnPingChanges>(), {"changes&5", "a&5", "b:5"}},
      {"the publisher's object freed", HandlerInfo::Of<&Publisher::OnPingGrows>(), {"grows&5", "a&5", "b:5"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    g_calls.clear();
    auto* publisher = world.Create("publisher")->AddComponent<Publisher>();
    publisher->pings = {Ping{{}, 5}};
    publisher->pings.shrink_to_fit();
    SignalBus local;
    // The publisher is subscribed first, so its change is done before the by-reference and
    // by-value handlers read the payload.
    local.Sub(SignalType::Of<Ping>(), publisher, k.first).Sub<&Listener::OnPingByRef>(a).Sub<&Listener::OnPing>(b);
    // Fires the vector's own element, not a temporary; otherwise the handler's change could not
    // touch what was fired.
    local.Fire(publisher->pings[0]);
    EXPECT_EQ(g_calls, k.expected);
  }
}

TEST_F(SignalBusTest, DoubleSubscriptionIsCalledTwiceAndOneUnSubRemovesBoth) {
  bus.Sub<&Listener::OnPing>(a).Sub<&Listener::OnPing>(b).Sub<&Listener::OnPing>(a);
  bus.Fire(Ping{});
  EXPECT_EQ(g_calls, (Strings{"a:0", "b:0", "a:0"}));
  bus.UnSub<&Listener::OnPing>(a);
  g_calls.clear();
  bus.Fire(Ping{});
  EXPECT_EQ(g_calls, (Strings{"b:0"}));
}

TEST_F(SignalBusTest, UnSubMatchesTheVerySubscriberAndHandlerOnly) {
  bus.Sub<&Listener::OnPing>(a).Sub<&Listener::OnPingByRef>(a).Sub<&Listener::OnPing>(b);
  bus.UnSub<&Listener::OnPing>(a);
  // An entry needs both the subscriber and the handler to match: a keeps its by-reference entry
  // and b its own.
  bus.UnSub<&Listener::OnPing>(c);  // never subscribed: nothing happens
  bus.Fire(Ping{});
  EXPECT_EQ(g_calls, (Strings{"a&0", "b:0"}));
}

TEST_F(SignalBusTest, DestroyedSubscriberIsSkippedAtEveryLaterFire) {
  bus.Sub<&Listener::OnPing>(a).Sub<&Listener::OnPing>(b);
  // Takes effect at the world's next step, after which a must not be used. The bus is not told and
  // has to notice by itself.
  engine::Destroy(a->gameObject());
  world.Step();  // frees it
  bus.Fire(Ping{{}, 1}).Fire(Ping{{}, 2});
  EXPECT_EQ(g_calls, (Strings{"b:1", "b:2"}));
  EXPECT_EQ(bus.Count<Ping>(), 2u) << "the dead entry stays until unsubscribed";
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0);
}

TEST_F(SignalBusTest, ClearAndDisposeForgetEverything) {
  bus.Sub<&Listener::OnPing>(a).Sub<&Listener::OnPong>(b);
  bus.Clear();
  bus.Fire(Ping{}).Fire(Pong{});
  bus.Sub<&Listener::OnPing>(c);
  bus.Dispose();
  bus.Fire(Ping{});
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(bus.Count<Ping>(), 0u);
}

TEST_F(SignalBusTest, CallbacksAreCalledForTheirOwnerAndFoundAgainByTheirCopies) {
  int calls = 0;
  // The lambda has no identity to compare, so unsubscribing below relies on the copy being
  // recognised as the same callback.
  SignalCallback<Ping> owned(a, [&](Ping p) { calls += p.value; });
  bus.Sub(owned).Fire(Ping{{}, 3});
  EXPECT_EQ(calls, 3);
  SignalCallback<Ping> copy = owned;
  bus.UnSub(copy).Fire(Ping{{}, 3});
  EXPECT_EQ(calls, 3);

  SignalCallback<Ping> ownerless(nullptr, [&](Ping) { ++calls; });
  bus.Sub(ownerless).Fire(Ping{});
  EXPECT_EQ(calls, 3) << "a callable without an owner is stored but never called";
  // The first callback was unsubscribed, so the one entry counted is the ownerless one.
  EXPECT_EQ(bus.Count<Ping>(), 1u);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning, "without an owner"), 1);
}

TEST_F(SignalBusTest, RefusesHandlersThatCannotBeCalledSafely) {
  Other* other = world.Create("other")->AddComponent<Other>();
  // This form takes signal, subscriber and handler separately, so they can disagree: here a Ping
  // handler is offered for Pong, and below a Listener handler for an Other. Each refusal logs one
  // error and adds no entry.
  bus.Sub(SignalType::Of<Pong>(), a, HandlerInfo::Of<&Listener::OnPing>());
  bus.Sub(SignalType::Of<Ping>(), other, HandlerInfo::Of<&Listener::OnPing>());
  bus.Fire(Ping{}).Fire(Pong{});
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(bus.Count<Ping>() + bus.Count<Pong>(), 0u);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "not subscribed"), 2);
}

// A dispatch runs over the list as it was when its Fire began.
class Mutator : public engine::Behaviour {
 public:
  SignalBus* bus = nullptr;
  Listener* other = nullptr;
  enum class Does { Subscribe, Unsubscribe, Clear, SubscribeAndRefire } does = Does::Subscribe;
  bool done = false;
  void OnPing(Ping p) {
    g_calls.push_back("m:" + std::to_string(p.value));
    if (done) return;
    // Set before acting, because SubscribeAndRefire calls this handler again from the nested Fire;
    // without it the nesting would never end.
    done = true;
    switch (does) {
      case Does::Subscribe: bus->Sub<&Listener::OnPing>(other); break;
      case Does::Unsubscribe: bus->UnSub<&Listener::OnPing>(other); break;
      case Does::Clear: bus->Clear(); break;
      case Does::SubscribeAndRefire:
        bus->Sub<&Listener::OnPing>(other);
        bus->Fire(Ping{{}, p.value + 1});
        break;
    }
  }
};

TEST_F(SignalBusTest, ChangesDuringAFireTakeEffectFromTheNextFire) {
  struct Case {
    Mutator::Does does;
    // Whether b is already on the list when the first Fire starts. It is then added after a and m,
    // so m acts before b's turn.
    bool otherSubscribedFirst;
    Strings first, second;
  };
  // In the Clear row b:1 still appears, since the running Fire keeps its list; the second Fire
  // then finds nothing to call.
  const Case cases[] = {
      {Mutator::Does::Subscribe, false, {"a:1", "m:1"}, {"a:2", "m:2", "b:2"}},
      {Mutator::Does::Unsubscribe, true, {"a:1", "m:1", "b:1"}, {"a:2", "m:2"}},
      {Mutator::Does::Clear, true, {"a:1", "m:1", "b:1"}, {}},
      // The nested Fire began after the subscription, so it calls b; the outer one does not.
      {Mutator::Does::SubscribeAndRefire, false, {"a:1", "m:1", "a:2", "m:2", "b:2"}, {"a:2", "m:2", "b:2"}},
  };
  for (const Case& k : cases) {
    // A new bus for each row, so subscriptions left by one row cannot show up in the next.
    SignalBus local;
    auto* m = world.Create("m")->AddComponentWith<Mutator>([&](Mutator& mm) {
      mm.bus = &local;
      mm.other = b;
      mm.does = k.does;
    });
    local.Sub<&Listener::OnPing>(a).Sub<&Mutator::OnPing>(m);
    if (k.otherSubscribedFirst) local.Sub<&Listener::OnPing>(b);
    g_calls.clear();
    local.Fire(Ping{{}, 1});
    EXPECT_EQ(g_calls, k.first) << static_cast<int>(k.does);
    g_calls.clear();
    local.Fire(Ping{{}, 2});
    EXPECT_EQ(g_calls, k.second) << static_cast<int>(k.does);
  }
}

// Consecutive entries of one handler are dispatched together; within such a run a failure, a
// destroyed subscriber, and a subscription that moves the list all behave as between handlers.
class RunMember : public engine::Behaviour {
 public:
  std::string tag;
  SignalBus* bus = nullptr;
  RunMember* grows = nullptr;  // subscribes it 64 more times, once
  bool fails = false;
  void OnPing(Ping p) {
    g_calls.push_back(tag + ":" + std::to_string(p.value));
    if (grows) {
      RunMember* more = grows;
      // Cleared before subscribing, so later calls add nothing and the second Fire's count stays
      // predictable.
      grows = nullptr;
      for (int k = 0; k < 64; ++k) bus->Sub<&RunMember::OnPing>(more);
    }
    // Comes after the mark, so a failing member still shows up among the calls.
    if (fails) throw std::runtime_error("run boom");
  }
};

TEST_F(SignalBusTest, ARunOfOneHandlerSurvivesFailuresDeathsAndAGrowingList) {
  SignalBus local;
  std::vector<RunMember*> m;
  for (const char* tag : {"r0", "r1", "r2", "r3", "r4"}) {
    m.push_back(world.Create(tag)->AddComponentWith<RunMember>([&](RunMember& r) {
      r.tag = tag;
      r.bus = &local;
    }));
  }
  m[1]->fails = true;
  m[2]->grows = m[4];
  for (RunMember* r : m) local.Sub<&RunMember::OnPing>(r);
  // Destroyed at once and after subscribing, which leaves a dead entry in the middle of the run,
  // between r2 and r4.
  engine::DestroyImmediate(m[3]->gameObject());
  local.Fire(Ping{{}, 1});
  // r1 fails and the run goes on, r3 is skipped, and r4 is called once, because the 64 entries
  // added by r2 came after this Fire began.
  EXPECT_EQ(g_calls, (Strings{"r0:1", "r1:1", "r2:1", "r4:1"}));
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "run boom"), 1);
  g_calls.clear();
  local.Fire(Ping{{}, 2});
  // Four live members from the start plus the 64 added entries. r4 has its own entry and all the
  // added ones, hence 65 calls.
  ASSERT_EQ(g_calls.size(), 4u + 64u);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r4:2"), 65);
  // r1 stays subscribed after failing, so the second Fire adds one more error.
  EXPECT_EQ(world.log().Count(engine::LogLevel::Error, "run boom"), 2);
}

TEST(ActualPointerToMethodTest, IsSameComparesSubscriberIdentityAndHandler) {
  mftest::FrameworkWorld world;
  auto* x = world.Create("x")->AddComponent<Listener>();
  auto* y = world.Create("y")->AddComponent<Listener>();
  // Tests directly the entry that pairs a subscriber with a handler, without a bus.
  ActualPointerToMethod entry(x, HandlerInfo::Of<&Listener::OnPing>());
  EXPECT_TRUE(entry.IsSame(x, HandlerInfo::Of<&Listener::OnPing>()));
  EXPECT_FALSE(entry.IsSame(y, HandlerInfo::Of<&Listener::OnPing>()));
  EXPECT_FALSE(entry.IsSame(x, HandlerInfo::Of<&Listener::OnPingByRef>()));
  EXPECT_FALSE(entry.IsSame(nullptr, HandlerInfo::Of<&Listener::OnPing>()));

  // This test has no fixture to empty the list for it.
  g_calls.clear();
  x->tag = "x";
  entry.CallAll(Ping{{}, 4});
  entry.CallAll(Pong{});  // not its payload: ignored
  // With no subscriber, or with an empty handler on the next line, the call does nothing, so x:4
  // remains the only mark.
  ActualPointerToMethod(nullptr, HandlerInfo::Of<&Listener::OnPing>()).CallAll(Ping{});
  ActualPointerToMethod(x, HandlerInfo()).CallAll(Ping{});
  EXPECT_EQ(g_calls, (Strings{"x:4"}));
}
