#pragma once
// A multicast event: listeners are added, removed, and invoked in the order they were added.
// A listener bound to an engine object is skipped once that object is destroyed. A listener that
// throws is logged with its trace and the others still run: a raiser never fails for them.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Id = uint64_t;

  // Adds a free callable; the returned id removes it.
  Id Add(std::function<void(Args...)> fn) { return Push(nullptr, {}, nullptr, std::move(fn)); }

  // Adds a member function of an engine object; Remove(obj, method) finds it again, and it is
  // skipped once obj is destroyed.
  template <class C>
  Id Add(C* obj, void (C::*method)(Args...)) {
    Object* o = AsObject(obj);
    return Push(o ? o->Life() : nullptr, obj, MethodKey(method), [obj, method](Args... a) { (obj->*method)(a...); });
  }

  // Adds a callable owned by an engine object: skipped once the owner is destroyed.
  Id Add(Object* owner, std::function<void(Args...)> fn) {
    return Push(owner ? owner->Life() : nullptr, owner, nullptr, std::move(fn));
  }

  bool Remove(Id id) {
    for (auto& l : _listeners)
      if (l.id == id && l.fn) return Kill(l);
    return false;
  }

  template <class C>
  bool Remove(C* obj, void (C::*method)(Args...)) {
    const void* key = MethodKey(method);
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
      if (it->fn && it->owner == obj && it->key == key) return Kill(*it);
    return false;
  }

  void Clear() {
    for (auto& l : _listeners) l.fn = nullptr;
    Compact();
  }

  bool HasListeners() const {
    for (const auto& l : _listeners)
      if (l.fn && (!l.life || l.life->object)) return true;
    return false;
  }

  // Listeners added during the call are not called this time; removed ones are not called.
  void Invoke(Args... args) {
    size_t n = _listeners.size();
    ++_depth;
    for (size_t i = 0; i < n; ++i) {
      auto& l = _listeners[i];
      if (!l.fn) continue;
      if (l.life && !l.life->object) continue;
      auto fn = l.fn;  // the listener may remove itself while it runs
      try {
        fn(args...);
      } catch (...) {
        Log::Exception(std::current_exception(), "an event listener");
      }
    }
    --_depth;
    Compact();
  }

  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Listener {
    Id id;
    std::shared_ptr<LifeBlock> life;
    const void* owner;
    const void* key;
    std::function<void(Args...)> fn;
  };

  template <class M>
  static const void* MethodKey(M method) {
    // Member pointers of one class compare by value; keep one copy per distinct value.
    static std::vector<std::unique_ptr<M>> keys;
    for (auto& k : keys)
      if (*k == method) return k.get();
    keys.push_back(std::make_unique<M>(method));
    return keys.back().get();
  }

  Id Push(std::shared_ptr<LifeBlock> life, const void* owner, const void* key, std::function<void(Args...)> fn) {
    Id id = ++_nextId;
    _listeners.push_back(Listener{id, std::move(life), owner, key, std::move(fn)});
    return id;
  }

  bool Kill(Listener& l) {
    l.fn = nullptr;
    Compact();
    return true;
  }

  void Compact() {
    if (_depth > 0) return;
    std::erase_if(_listeners, [](const Listener& l) { return !l.fn; });
  }

  std::vector<Listener> _listeners;
  Id _nextId = 0;
  int _depth = 0;
};

}  // namespace engine
