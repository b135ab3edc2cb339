#pragma once
// Pools per key object: for each pair of key type Q and object type T, one pool per key (one per
// configuration asset, say). Keys are compared by identity, never by value. Main thread only.
//
// Engine objects (keys or parked objects) are passed as pointers and held weakly, other types as
// std::shared_ptr (PoolHandle.h).

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/pools/IPoolObject.h"
#include "framework/pools/PoolHandle.h"
#include "framework/pools/PoolRegistry.h"

namespace Template {

template <class Q, class T>
class PoolWithSO {
  static_assert(std::is_base_of_v<IPoolObject, T>, "a pooled type implements Template::IPoolObject");
  using Key = PoolHandle<Q>;
  using Handle = PoolHandle<T>;

 public:
  using KeyArg = typename Key::Arg;
  using Arg = typename Handle::Arg;

  struct PoolObj {
    typename Key::Stored Id;
    std::vector<typename Handle::Stored> List;
  };

  // The oldest object parked under `id`, told OnExitPool. When there is none, onMissing must park
  // at least one under `id` (with SetInPool), which then comes out the same way, OnExitPool
  // included. If it parks none, the call fails: an error is logged and null returned.
  static Arg GetFromPool(const KeyArg& id, const std::function<void()>& onMissing) {
    const Q* key = Key::Raw(id);
    if (!Find(key) && onMissing) onMissing();
    PoolObj* record = Find(key);
    if (record && !TakeLive(*record, false) && onMissing) onMissing();
    record = Find(key);
    if (record) {
      if (Arg obj = TakeLive(*record, true)) return obj;
    }
    engine::Log::Error("PoolWithSO.GetFromPool: nothing is parked under the key after onMissing; it must park an object with SetInPool");
    return Arg{};
  }

  // Tells obj OnEnterPool (every time) and parks it under `id` unless it is parked there already.
  static void SetInPool(const KeyArg& id, Arg obj) {
    T* raw = Handle::Raw(obj);
    const Q* key = Key::Raw(id);
    if (!raw || !key) return;
    raw->OnEnterPool();
    PoolObj* record = Find(key);
    if (!record) {
      State().push_back(PoolObj{Key::Store(id), {Handle::Store(obj)}});
      return;
    }
    auto& list = record->List;
    std::erase_if(list, [](const auto& s) { return !Handle::Get(s); });
    if (std::none_of(list.begin(), list.end(), [&](const auto& s) { return Handle::Same(s, raw); }))
      list.push_back(Handle::Store(obj));
  }

  // Forgets every key and every parked object, telling them nothing.
  static void ForceClearAll() { State().clear(); }

  // Live objects parked under `id`.
  static size_t Count(const KeyArg& id) {
    PoolObj* record = Find(Key::Raw(id));
    if (!record) return 0;
    return static_cast<size_t>(
        std::count_if(record->List.begin(), record->List.end(), [](const auto& s) { return Handle::Get(s) != nullptr; }));
  }

 private:
  static std::vector<PoolObj>& State() {
    static std::vector<PoolObj> pool = [] {
      PoolRegistry::Add(&PoolWithSO::ForceClearAll);
      return std::vector<PoolObj>{};
    }();
    return pool;
  }

  // The first record of exactly this key; records of destroyed keys go (they match nothing).
  static PoolObj* Find(const Q* key) {
    auto& pool = State();
    std::erase_if(pool, [](const PoolObj& r) { return !Key::Get(r.Id); });
    if (!key) return nullptr;
    for (PoolObj& r : pool)
      if (Key::Same(r.Id, key)) return &r;
    return nullptr;
  }

  // Drops destroyed objects from the front; with `take`, removes and returns the first live one
  // (told OnExitPool). Without, only tells whether there is one.
  static Arg TakeLive(PoolObj& record, bool take) {
    auto& list = record.List;
    while (!list.empty() && !Handle::Get(list.front())) list.erase(list.begin());
    if (list.empty()) return Arg{};
    if (!take) return Handle::Out(list.front());
    typename Handle::Stored oldest = std::move(list.front());
    list.erase(list.begin());
    Handle::Get(oldest)->OnExitPool();
    return Handle::Out(oldest);
  }
};

}  // namespace Template
