#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/TestWorld.h"

using engine::Event;
using engine::Subscription;

namespace {

// A listener that keeps its handle as a member, as components do.
class Counter : public engine::Behaviour {
 public:
  int heard = 0;
  engine::Subscription subscription;
  void Hear(int n) { heard += n; }
};

}  // namespace

TEST(SubscriptionTest, TheListenerLastsAsLongAsItsHandle) {
  Event<int> event;
  int heard = 0;
  {
    Subscription s = event.Subscribe([&](int n) { heard += n; });
    event.Invoke(2);
    EXPECT_TRUE(s.active());
    // Moving the handle keeps the one listener.
    Subscription moved = std::move(s);
    EXPECT_FALSE(s.active());
    event.Invoke(3);
  }
  EXPECT_FALSE(event.HasListeners());
  event.Invoke(100);
  EXPECT_EQ(heard, 5);

  // Assigning over a handle removes the listener it held; Reset removes it at once.
  int first = 0, second = 0;
  Subscription s = event.Subscribe([&](int) { ++first; });
  s = event.Subscribe([&](int) { ++second; });
  event.Invoke(0);
  s.Reset();
  event.Invoke(0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(SubscriptionTest, AHandleThatOutlivesItsEventDoesNothingWhenItDies) {
  Subscription s;
  int heard = 0;
  {
    auto event = std::make_unique<Event<int>>();
    s = event->Subscribe([&](int n) { heard += n; });
    event->Invoke(1);
  }
  EXPECT_FALSE(s.active());
  s.Reset();  // the event is gone: nothing to remove, nothing touched
  EXPECT_EQ(heard, 1);
}

TEST(SubscriptionTest, AHandleDroppedWhileItsEventRunsStopsOnlyLaterCalls) {
  Event<> event;
  std::vector<int> calls;
  Subscription second;
  Subscription first = event.Subscribe([&] {
    calls.push_back(1);
    second.Reset();  // the next listener of this very call
  });
  second = event.Subscribe([&] { calls.push_back(2); });
  Subscription third = event.Subscribe([&] { calls.push_back(3); });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 3, 1, 3}));
}

TEST(SubscriptionTest, AComponentsHandleEndsItsListenerWithItAndSurvivesItsEventsOwner) {
  mftest::TestWorld world;
  Event<int> event;
  Counter* counter = world.Create("Listener")->AddComponent<Counter>();
  counter->subscription = event.Subscribe(counter, &Counter::Hear);
  event.Invoke(4);
  EXPECT_EQ(counter->heard, 4);
  engine::Destroy(counter->gameObject());
  world.Step();  // destroyed and freed: the handle went with it
  EXPECT_FALSE(event.HasListeners());
  event.Invoke(1);  // nothing left to call

  // The other way round: the event's owner goes first, the listener's handle stays behind.
  auto owned = std::make_unique<Event<int>>();
  Counter* late = world.Create("Late")->AddComponent<Counter>();
  late->subscription = owned->Subscribe(late, &Counter::Hear);
  owned->Invoke(1);
  owned.reset();
  EXPECT_EQ(late->heard, 1);
  EXPECT_FALSE(late->subscription.active());
  // Its handle dies with it and reaches for no freed list (ASan would say).
  engine::Destroy(late->gameObject());
  world.Step();
  EXPECT_EQ(world.scene().Find("Late"), nullptr);
}
