#pragma once
// The engine objects a service steps, in the order they registered: each once, held weakly (one
// destroyed without unregistering reads as empty and is skipped). Removal during a walk only
// empties the entry; the walk's end sweeps. Entries added during a walk wait for the next one.
//
//   _animators.ForEach([](Animator& a) { if (a.isActiveAndEnabled()) a.Step(dt); });

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class LiveList {
 public:
  void Add(T* item) {
    for (const auto& r : _items)
      if (r.get() == item) return;
    _items.emplace_back(item);
  }
  void Remove(T* item) {
    for (auto& r : _items)
      if (r.get() == item) r.Reset();
    if (!_walking) Sweep();
  }
  size_t count() const {
    return static_cast<size_t>(std::count_if(_items.begin(), _items.end(), [](const Ref<T>& r) { return bool(r); }));
  }
  template <class F>
  void ForEach(F&& fn) {
    _walking = true;
    const size_t n = _items.size();
    for (size_t i = 0; i < n; ++i)
      if (T* item = _items[i].get()) fn(*item);
    _walking = false;
    Sweep();
  }

 private:
  void Sweep() {
    std::erase_if(_items, [](const Ref<T>& r) { return !r; });
  }

  std::vector<Ref<T>> _items;
  bool _walking = false;
};

}  // namespace engine
