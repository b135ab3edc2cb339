#pragma once
// Random picks, moves, shuffles and sorts on lists (std::vector). "Random" is the engine's
// shared source unless a generator is given. Misuse (an empty list, an index out of range, an
// item that is not there) is a programmer error and asserts.

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace Template::ListExtensionMethods {

// A copy of the element at a random index 0..count-1.
template <class T>
T GetRandomItem(const std::vector<T>& list) {
  MF_ASSERT(!list.empty(), "GetRandomItem needs a list with at least one element");
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// The element at a random index, taken out of the list.
template <class T>
T RemoveRandomItem(std::vector<T>& list) {
  MF_ASSERT(!list.empty(), "RemoveRandomItem needs a list with at least one element");
  auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
  T item = std::move(list[index]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  return item;
}

// Takes the element at oldIndex out, then inserts it at newIndex - 1 when it moves towards the
// end (so newIndex counts positions of the list before the move), else at newIndex:
// [a, b, c, d] from 1 to 3 gives [a, c, b, d]; from 3 to 1 gives [a, d, b, c].
template <class T>
void Move(std::vector<T>& list, int oldIndex, int newIndex) {
  const int count = static_cast<int>(list.size());
  const int insertAt = oldIndex < newIndex ? newIndex - 1 : newIndex;
  MF_ASSERT(oldIndex >= 0 && oldIndex < count, "Move: oldIndex is outside the list");
  MF_ASSERT(insertAt >= 0 && insertAt < count, "Move: newIndex is outside the list");
  T item = std::move(list[static_cast<size_t>(oldIndex)]);
  list.erase(list.begin() + oldIndex);
  list.insert(list.begin() + insertAt, std::move(item));
}

// The same, from the first index of `item`. On a list of ints, Move(list, 1, 3) is the index
// form above.
template <class T>
void Move(std::vector<T>& list, const std::type_identity_t<T>& item, int newIndex) {
  auto it = std::find(list.begin(), list.end(), item);
  MF_ASSERT(it != list.end(), "Move: the item is not in the list");
  Move(list, static_cast<int>(it - list.begin()), newIndex);
}

// A uniform shuffle in place (Fisher-Yates from the end) with the given generator.
template <class T>
void ShuffleList(std::vector<T>& list, engine::RandomGenerator& random) {
  size_t n = list.size();
  while (n > 1) {
    auto k = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
    --n;
    using std::swap;
    swap(list[k], list[n]);
  }
}

// A generator of its own, seeded afresh for every call, so shuffles neither repeat one another
// nor take draws from the shared source (which keeps seeded runs reproducible).
engine::RandomGenerator NewShuffleGenerator();

template <class T>
void ShuffleList(std::vector<T>& list) {
  engine::RandomGenerator random = NewShuffleGenerator();
  ShuffleList(list, random);
}

// A new list of the objects (scene objects or components) in ascending order of the distance of
// their world position from `mesureFrom`; equal distances keep their order.
template <class T>
std::vector<T*> SortByDistance(const std::vector<T*>& objects, engine::Vector3 mesureFrom) {
  std::vector<std::pair<float, T*>> keyed;
  keyed.reserve(objects.size());
  for (T* o : objects) {
    MF_ASSERT(o != nullptr, "SortByDistance: the list holds a null object");
    keyed.emplace_back(engine::Vector3::Distance(o->transform()->position(), mesureFrom), o);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T*> sorted;
  sorted.reserve(keyed.size());
  for (auto& k : keyed) sorted.push_back(k.second);
  return sorted;
}

// The vectors in ascending order of x (y, z); equal keys keep their order. The list is taken by
// value and sorted in place, so a caller that moves its list in gets that same list back.
std::vector<engine::Vector3> SortListV3X(std::vector<engine::Vector3> data);
std::vector<engine::Vector3> SortListV3Y(std::vector<engine::Vector3> data);
std::vector<engine::Vector3> SortListV3Z(std::vector<engine::Vector3> data);

}  // namespace Template::ListExtensionMethods
