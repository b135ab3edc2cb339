#pragma once
// A multicast event: listeners are added, removed, and invoked in the order they were added.
// A listener bound to an engine object is skipped once that object is destroyed. A listener that
// throws is logged with its trace and the others still run: a raiser never fails for them.
//
// Subscribe() returns a Subscription: the listener stays while the handle lives and is removed
// when it dies, so a component that keeps the handle as a member needs no flag and no Remove in
// OnDestroy. The handle may outlive the event (it then does nothing) or die first.
//
//   engine::Subscription _onThrow;                                  // a member
//   _onThrow = thrower->OnThrow.Subscribe(this, &Table::DestroyCurrent);

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"

namespace engine {

namespace detail {
// What a subscription reaches of its event: the listener list, shared with the event.
class EventListeners {
 public:
  virtual ~EventListeners() = default;
  virtual void RemoveListener(uint64_t id) = 0;
};
}  // namespace detail

// One listener of one event, removed when the handle is destroyed, reset or assigned over.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventListeners> event, uint64_t id) : _event(std::move(event)), _id(id) {}
  Subscription(Subscription&& other) noexcept : _event(std::move(other._event)), _id(other._id) { other._event.reset(); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _event = std::move(other._event);
      _id = other._id;
      other._event.reset();
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the listener now (nothing if the event is gone or it was removed already).
  void Reset() {
    if (auto event = _event.lock()) event->RemoveListener(_id);
    _event.reset();
  }
  // Whether the handle still names a listener of a living event.
  bool active() const { return !_event.expired(); }

 private:
  std::weak_ptr<detail::EventListeners> _event;
  uint64_t _id = 0;
};

template <class... Args>
class Event {
 public:
  using Id = uint64_t;

  Event() = default;
  // An event belongs to its owner: a copy would share or lose the listeners, so there is none.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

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

  // The same listeners, each held by the returned handle.
  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) { return Scoped(Add(std::move(fn))); }
  template <class C>
  [[nodiscard]] Subscription Subscribe(C* obj, void (C::*method)(Args...)) {
    return Scoped(Add(obj, method));
  }
  [[nodiscard]] Subscription Subscribe(Object* owner, std::function<void(Args...)> fn) {
    return Scoped(Add(owner, std::move(fn)));
  }

  bool Remove(Id id) { return _state->Remove(id); }

  template <class C>
  bool Remove(C* obj, void (C::*method)(Args...)) {
    const void* key = MethodKey(method);
    auto& listeners = _state->listeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
      if (it->fn && it->owner == obj && it->key == key) return _state->Kill(*it);
    return false;
  }

  void Clear() {
    for (auto& l : _state->listeners) l.fn = nullptr;
    _state->Compact();
  }

  bool HasListeners() const {
    for (const auto& l : _state->listeners)
      if (l.fn && (!l.life || l.life->object)) return true;
    return false;
  }

  // Listeners added during the call are not called this time; removed ones are not called.
  void Invoke(Args... args) {
    // Held for the call: a listener may destroy the event's owner, and with it the event.
    std::shared_ptr<State> state = _state;
    size_t n = state->listeners.size();
    ++state->depth;
    for (size_t i = 0; i < n; ++i) {
      auto& l = state->listeners[i];
      if (!l.fn) continue;
      if (l.life && !l.life->object) continue;
      auto fn = l.fn;  // the listener may remove itself while it runs
      try {
        fn(args...);
      } catch (...) {
        Log::Exception(std::current_exception(), "an event listener");
      }
    }
    --state->depth;
    state->Compact();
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

  struct State : detail::EventListeners {
    std::vector<Listener> listeners;
    Id nextId = 0;
    int depth = 0;

    bool Remove(Id id) {
      for (auto& l : listeners)
        if (l.id == id && l.fn) return Kill(l);
      return false;
    }
    void RemoveListener(uint64_t id) override { Remove(id); }
    bool Kill(Listener& l) {
      l.fn = nullptr;
      Compact();
      return true;
    }
    void Compact() {
      if (depth > 0) return;
      std::erase_if(listeners, [](const Listener& l) { return !l.fn; });
    }
  };

  Id Push(std::shared_ptr<LifeBlock> life, const void* owner, const void* key, std::function<void(Args...)> fn) {
    Id id = ++_state->nextId;
    _state->listeners.push_back(Listener{id, std::move(life), owner, key, std::move(fn)});
    return id;
  }

  Subscription Scoped(Id id) { return Subscription(_state, id); }

  std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
