#pragma once
// A list of actions that a UI element invokes (a button's click, a panel's "on collect"), in the
// order they were added. A listener that is a member of an engine object is skipped once that
// object is destroyed, so a destroyed screen never gets a click.

#include <functional>

#include "engine/core/Event.h"

namespace engine::ui {

template <class... Args>
class UIEvent {
 public:
  using Id = typename Event<Args...>::Id;

  Id AddListener(std::function<void(Args...)> fn) { return _event.Add(std::move(fn)); }
  template <class C>
  Id AddListener(C* obj, void (C::*method)(Args...)) {
    return _event.Add(obj, method);
  }
  // A callable that dies with `owner`.
  Id AddListener(Object* owner, std::function<void(Args...)> fn) { return _event.Add(owner, std::move(fn)); }
  bool RemoveListener(Id id) { return _event.Remove(id); }
  template <class C>
  bool RemoveListener(C* obj, void (C::*method)(Args...)) {
    return _event.Remove(obj, method);
  }
  void RemoveAllListeners() { _event.Clear(); }
  bool HasListeners() const { return _event.HasListeners(); }
  void Invoke(Args... args) { _event.Invoke(args...); }

 private:
  Event<Args...> _event;
};

}  // namespace engine::ui
