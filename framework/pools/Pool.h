#pragma once
// One process-wide pool per object type: park objects that are not needed, take them back later
// instead of making new ones. Main thread only. Objects come out oldest first.
//
//   auto* box = Template::Pool<PoolObjectMono>::GetFromPool([&] { return MakeBox(); });
//   Template::Pool<PoolObjectMono>::SetInPool(box);
//
// T implements IPoolObject. Engine objects are passed as T* and held weakly; other types as
// std::shared_ptr<T> (PoolHandle.h). The pool neither makes nor destroys objects: owners clear it
// (ForceClearAll) when their scene ends.

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "framework/pools/IPoolObject.h"
#include "framework/pools/PoolHandle.h"
#include "framework/pools/PoolRegistry.h"

namespace Template {

template <class T>
class Pool {
  static_assert(std::is_base_of_v<IPoolObject, T>, "a pooled type implements Template::IPoolObject");
  using Handle = PoolHandle<T>;

 public:
  using Arg = typename Handle::Arg;

  // A parked object, told OnExitPool; or, when none is parked, what onMissing makes (returned as
  // it is, without OnExitPool).
  static Arg GetFromPool(const std::function<Arg()>& onMissing) {
    auto& pool = State();
    while (!pool.empty()) {
      typename Handle::Stored oldest = std::move(pool.front());
      pool.erase(pool.begin());
      if (T* obj = Handle::Get(oldest)) {
        obj->OnExitPool();
        return Handle::Out(oldest);
      }
    }
    return onMissing ? onMissing() : Arg{};
  }

  // Tells obj OnEnterPool (every time) and parks it unless it is parked already.
  static void SetInPool(Arg obj) {
    T* raw = Handle::Raw(obj);
    if (!raw) return;
    raw->OnEnterPool();
    auto& pool = State();
    std::erase_if(pool, [](const auto& s) { return !Handle::Get(s); });
    bool parked = std::any_of(pool.begin(), pool.end(), [&](const auto& s) { return Handle::Same(s, raw); });
    if (!parked) pool.push_back(Handle::Store(obj));
  }

  // Forgets every parked object, telling them nothing.
  static void ForceClearAll() { State().clear(); }

  // Parked objects still alive.
  static size_t Count() {
    auto& pool = State();
    return static_cast<size_t>(std::count_if(pool.begin(), pool.end(), [](const auto& s) { return Handle::Get(s) != nullptr; }));
  }

 private:
  static std::vector<typename Handle::Stored>& State() {
    static std::vector<typename Handle::Stored> pool = [] {
      PoolRegistry::Add(&Pool::ForceClearAll);
      return std::vector<typename Handle::Stored>{};
    }();
    return pool;
  }
};

}  // namespace Template
