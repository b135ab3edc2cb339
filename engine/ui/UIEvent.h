#pragma once
// The list of actions a UI element invokes (a button's click, a panel's "on collect"): the
// engine's Event under the names UI code uses. Listeners run in the order they were added; one
// that throws is logged and the others still run; one bound to an engine object is skipped once
// that object is destroyed, so a destroyed screen never gets a click; listeners added while it
// runs wait for the next invoke.

#include <functional>

#include "engine/core/Event.h"

namespace engine::ui {

template <class... Args>
class UIEvent : public Event<Args...> {
 public:
  using typename Event<Args...>::Id;

  Id AddListener(std::function<void(Args...)> fn) { return this->Add(std::move(fn)); }
  // A callable that dies with `owner`.
  Id AddListener(Object* owner, std::function<void(Args...)> fn) { return this->Add(owner, std::move(fn)); }
  template <class C>
  Id AddListener(C* obj, void (C::*method)(Args...)) {
    return this->Add(obj, method);
  }
  bool RemoveListener(Id id) { return this->Remove(id); }
  template <class C>
  bool RemoveListener(C* obj, void (C::*method)(Args...)) {
    return this->Remove(obj, method);
  }
  void RemoveAllListeners() { this->Clear(); }
};

}  // namespace engine::ui
