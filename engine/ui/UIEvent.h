#pragma once
// A list of actions that a UI element invokes (a button's click, a panel's "on collect"), in the
// order they were added. A listener that throws is logged and the others still run; a listener
// bound to an engine object is skipped once that object is destroyed, so a destroyed screen
// never gets a click. Listeners added while it runs wait for the next invoke.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace engine::ui {

// Logs an exception escaping a UI listener (from inside the catch block).
void LogListenerFailure();

template <class... Args>
class UIEvent {
 public:
  using Id = uint64_t;

  Id AddListener(std::function<void(Args...)> fn) { return Push(nullptr, nullptr, {}, std::move(fn)); }
  // A callable that dies with `owner`.
  Id AddListener(Object* owner, std::function<void(Args...)> fn) {
    return Push(owner ? owner->Life() : nullptr, owner, {}, std::move(fn));
  }
  template <class C>
  Id AddListener(C* obj, void (C::*method)(Args...)) {
    Object* o = AsObject(obj);
    return Push(o ? o->Life() : nullptr, obj, Key::Of(method), [obj, method](Args... a) { (obj->*method)(a...); });
  }

  bool RemoveListener(Id id) {
    for (auto& l : _listeners)
      if (l.id == id && l.fn) return Kill(l);
    return false;
  }
  template <class C>
  bool RemoveListener(C* obj, void (C::*method)(Args...)) {
    Key k = Key::Of(method);
    for (auto& l : _listeners)
      if (l.fn && l.owner == obj && l.key == k) return Kill(l);
    return false;
  }
  void RemoveAllListeners() {
    for (auto& l : _listeners) l.fn = nullptr;
    Compact();
  }
  bool HasListeners() const {
    for (const auto& l : _listeners)
      if (l.fn && (!l.life || l.life->object)) return true;
    return false;
  }

  void Invoke(Args... args) {
    size_t n = _listeners.size();
    ++_depth;
    for (size_t i = 0; i < n; ++i) {
      if (!_listeners[i].fn || (_listeners[i].life && !_listeners[i].life->object)) continue;
      auto fn = _listeners[i].fn;  // it may remove itself while it runs
      try {
        fn(args...);
      } catch (...) {
        LogListenerFailure();
      }
    }
    --_depth;
    Compact();
  }

 private:
  // Identity of a member function, to find a listener again for removal.
  struct Key {
    const std::type_info* type = nullptr;
    unsigned char bytes[2 * sizeof(void*)] = {};
    template <class M>
    static Key Of(M method) {
      static_assert(sizeof(M) <= sizeof(bytes));
      Key k;
      k.type = &typeid(M);
      std::memcpy(k.bytes, &method, sizeof(M));
      return k;
    }
    bool operator==(const Key& o) const { return type == o.type && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0; }
  };
  struct Listener {
    Id id;
    std::shared_ptr<LifeBlock> life;
    const void* owner;
    Key key;
    std::function<void(Args...)> fn;
  };

  Id Push(std::shared_ptr<LifeBlock> life, const void* owner, Key key, std::function<void(Args...)> fn) {
    _listeners.push_back(Listener{++_nextId, std::move(life), owner, key, std::move(fn)});
    return _nextId;
  }
  bool Kill(Listener& l) {
    l.fn = nullptr;
    Compact();
    return true;
  }
  void Compact() {
    if (_depth == 0) std::erase_if(_listeners, [](const Listener& l) { return !l.fn; });
  }

  std::vector<Listener> _listeners;
  Id _nextId = 0;
  int _depth = 0;
};

}  // namespace engine::ui
