/*
 * Tests the list and queue helpers: moving items, random picks, shuffling, sorting by distance or
 * axis, and filling a queue. Tests that involve chance either seed the shared random source and
 * replay it, or count results over many runs. Misuse is tested by swapping in an assertion handler
 * that throws, so that a failed precondition can be expected like any exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/Log.h"
#include "framework/utils/ListExtensionMethods.h"
#include "framework/utils/QueueExtensionMethods.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;
using engine::Vector3;
using Strings = std::vector<std::string>;

namespace {

// Turns the helpers' assertions into exceptions a test can expect, without failing the test.
class ThrowingAsserts {
 public:
  // The old handler is kept as the new one is installed and put back by the destructor, so the
  // swap ends with the test's scope even when a check leaves it early.
  ThrowingAsserts() : _previous(engine::SetAssertHandler(&Throw)) {}
  ~ThrowingAsserts() { engine::SetAssertHandler(_previous); }

 private:
  // Throwing leaves the helper at the point of the assertion, so the code after it does not run on
  // the bad arguments.
  static void Throw(const char*, const char* message, const char*, int) { throw std::logic_error(message); }
  engine::AssertHandler _previous;
};

}  // namespace

TEST(ListExtensionMethods, MoveTakesOutThenInsertsCountingPositionsBeforeTheMove) {
  struct Case {
    int from, to;
    Strings expected;
  };
  // The target is a gap counted in the list before the item is taken out. For 1 -> 3, b goes in
  // front of d: once b is out that gap is position 2, giving a, c, b, d. A target of 4 means the
  // end, and both 2 -> 2 and 1 -> 2 leave the item where it was.
  const std::vector<Case> cases = {
      {1, 3, {"a", "c", "b", "d"}}, {3, 1, {"a", "d", "b", "c"}}, {0, 4, {"b", "c", "d", "a"}},
      {3, 0, {"d", "a", "b", "c"}}, {2, 2, {"a", "b", "c", "d"}}, {1, 2, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    Strings list{"a", "b", "c", "d"};
    ListExtensionMethods::Move(list, c.from, c.to);
    EXPECT_EQ(list, c.expected) << c.from << " -> " << c.to;
  }
  Strings list{"a", "b", "c", "d"};
  // This form looks the item up by value and then moves it; c is found at position 2 and goes to
  // the front.
  ListExtensionMethods::Move(list, std::string("c"), 0);
  EXPECT_EQ(list, (Strings{"c", "a", "b", "d"}));

  std::vector<int> numbers{10, 20, 30, 40};
  ListExtensionMethods::Move(numbers, 1, 3);  // the index form, not the item 1
  EXPECT_EQ(numbers, (std::vector<int>{10, 30, 20, 40}));
}

TEST(ListExtensionMethods, MisuseAssertsAndLeavesTheListAlone) {
  ThrowingAsserts asserts;
  Strings list{"a", "b", "c", "d"};
  // With four items the source may be 0 to 3 and the target 0 to 4, so these calls test one step
  // past each end. The list is compared after all five failures, which shows that the checks come
  // before any change.
  EXPECT_THROW(ListExtensionMethods::Move(list, 4, 0), std::logic_error);
  EXPECT_THROW(ListExtensionMethods::Move(list, -1, 0), std::logic_error);
  EXPECT_THROW(ListExtensionMethods::Move(list, 0, 5), std::logic_error);
  EXPECT_THROW(ListExtensionMethods::Move(list, 2, -1), std::logic_error);
  EXPECT_THROW(ListExtensionMethods::Move(list, std::string("x"), 0), std::logic_error);
  EXPECT_EQ(list, (Strings{"a", "b", "c", "d"}));
  Strings empty;
  EXPECT_THROW(ListExtensionMethods::GetRandomItem(empty), std::logic_error);
  EXPECT_THROW(ListExtensionMethods::RemoveRandomItem(empty), std::logic_error);
}

TEST(ListExtensionMethods, RandomItemsComeFromTheSharedSource) {
  const Strings list{"a", "b", "c", "d", "e"};
  engine::Random::InitState(11);
  // Range leaves out its upper bound, so this is an index from 0 to 4. Seeding again with the same
  // number makes the helper draw the same one, which ties it to the shared source and to a single
  // draw over the list's size.
  int index = engine::Random::Range(0, 5);
  engine::Random::InitState(11);
  EXPECT_EQ(ListExtensionMethods::GetRandomItem(list), list[static_cast<size_t>(index)]);

  engine::Random::InitState(11);
  Strings taken = list;
  std::string removed = ListExtensionMethods::RemoveRandomItem(taken);
  EXPECT_EQ(removed, list[static_cast<size_t>(index)]);
  EXPECT_EQ(taken.size(), 4u);
  // The letters are all different, so none may be left once the picked one is removed.
  EXPECT_EQ(std::count(taken.begin(), taken.end(), removed), 0);

  std::map<std::string, int> counts;
  for (int i = 0; i < 500; ++i) ++counts[ListExtensionMethods::GetRandomItem(list)];
  EXPECT_EQ(counts.size(), 5u) << "every index, the last one included, can come out";
}

TEST(ListExtensionMethods, ShuffleIsUniformOverPermutations) {
  // Six orders of three, each expected 1000 times in 6000 shuffles. A shuffle that draws k from
  // one place too few (a cyclic shuffle) would give only two of them.
  engine::RandomGenerator random(2024);
  std::map<std::vector<int>, int> counts;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> list{1, 2, 3};
    ListExtensionMethods::ShuffleList(list, random);
    ++counts[list];
  }
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, n] : counts) {
    // The standard deviation of such a count is about 29, the root of 6000 * 1/6 * 5/6. The bounds
    // of 120 either way are about four of these, enough to catch a real bias.
    EXPECT_GT(n, 880);
    EXPECT_LT(n, 1120);
  }
}

TEST(ListExtensionMethods, ShuffleWithoutAGeneratorDiffersFromCallToCallAndLeavesTheSharedSourceAlone) {
  std::vector<int> sorted(20);
  for (int i = 0; i < 20; ++i) sorted[static_cast<size_t>(i)] = i;
  engine::Random::InitState(5);
  // Notes what the shared source gives next, then seeds it back to the same point. If either
  // shuffle drew from it, the number read afterwards would differ.
  int expectedNext = engine::Random::Range(0, 1000000);
  engine::Random::InitState(5);
  std::vector<int> a = sorted, b = sorted;
  ListExtensionMethods::ShuffleList(a);
  ListExtensionMethods::ShuffleList(b);
  EXPECT_EQ(engine::Random::Range(0, 1000000), expectedNext);
  // Twenty items have 20! orders, so two equal results would point to a repeated seed and not to
  // chance.
  EXPECT_NE(a, b);
  // Sorting the shuffled list back must give the original, which shows that nothing was lost or
  // doubled.
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, sorted);
}

TEST(ListExtensionMethods, SortByDistanceIsAscendingAndStable) {
  mftest::FrameworkWorld world;
  auto* far = world.Create("far");
  auto* nearA = world.Create("nearA");
  auto* mid = world.Create("mid");
  auto* nearB = world.Create("nearB");
  far->transform()->SetPosition({10, 0, 0});
  nearA->transform()->SetPosition({0, 1, 0});
  mid->transform()->SetPosition({0, 0, -5});
  nearB->transform()->SetPosition({-1, 0, 0});  // as near as nearA
  const std::vector<engine::GameObject*> objects{far, nearA, mid, nearB};
  // The distances from the origin are 10, 1, 5 and 1 in list order. nearA and nearB tie and keep
  // the order they came in, although other items stood between them.
  auto sorted = ListExtensionMethods::SortByDistance(objects, Vector3::zero());
  EXPECT_EQ(sorted, (std::vector<engine::GameObject*>{nearA, nearB, mid, far}));
  EXPECT_EQ(objects[0], far) << "the input list is not changed";

  // Components sort by their objects' positions.
  std::vector<engine::Transform*> transforms{mid->transform(), nearB->transform()};
  // Measured from (0, 0, -6), mid is 1 away and nearB about 6.1. Sorted from the origin the two
  // would come out the other way round, so the reference point must have been used.
  auto byTransform = ListExtensionMethods::SortByDistance(transforms, Vector3{0, 0, -6});
  EXPECT_EQ(byTransform.front(), mid->transform());
}

TEST(ListExtensionMethods, SortListV3SortsOnOneAxisStablyAndKeepsShortListsAsTheyAre) {
  const std::vector<Vector3> data{{3, 1, 0}, {1, 2, 9}, {2, 1, 5}, {1, 0, 1}};
  // Two vectors have x = 1 and stay in input order, although their y and z would sort them the
  // other way. In the y sort below, the two with y = 1 do the same.
  EXPECT_EQ(ListExtensionMethods::SortListV3X(data),
            (std::vector<Vector3>{{1, 2, 9}, {1, 0, 1}, {2, 1, 5}, {3, 1, 0}}));
  EXPECT_EQ(ListExtensionMethods::SortListV3Y(data),
            (std::vector<Vector3>{{1, 0, 1}, {3, 1, 0}, {2, 1, 5}, {1, 2, 9}}));
  EXPECT_EQ(ListExtensionMethods::SortListV3Z(data),
            (std::vector<Vector3>{{3, 1, 0}, {1, 0, 1}, {2, 1, 5}, {1, 2, 9}}));

  // A list moved in comes back as that same list (same storage), sorted or not.
  std::vector<Vector3> one{{5, 5, 5}};
  // The address is taken before the move, since the moved-from vector can no longer be asked for
  // it. Equal addresses mean that the elements were sorted in place and the buffer was handed back
  // without a copy.
  const Vector3* storage = one.data();
  std::vector<Vector3> back = ListExtensionMethods::SortListV3X(std::move(one));
  EXPECT_EQ(back.data(), storage);
  std::vector<Vector3> many = data;
  storage = many.data();
  back = ListExtensionMethods::SortListV3Z(std::move(many));
  EXPECT_EQ(back.data(), storage);
  EXPECT_TRUE(ListExtensionMethods::SortListV3Y({}).empty());
}

TEST(QueueExtensionMethods, ToQueueEnqueuesInListOrder) {
  std::queue<std::string> queue;
  // An item already waiting shows that the list is added behind what the queue holds and does not
  // replace it.
  queue.push("first");
  QueueExtensionMethods::ToQueue(queue, Strings{"a", "b", "c"});
  Strings drained;
  // A std::queue cannot be iterated, so its order is read by taking the front and popping until it
  // is empty.
  while (!queue.empty()) {
    drained.push_back(queue.front());
    queue.pop();
  }
  EXPECT_EQ(drained, (Strings{"first", "a", "b", "c"}));
}
