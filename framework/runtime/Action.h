#pragma once
// A callable without arguments, bound to the owner it acts for. The owner decides whether the
// call may happen:
//   Action(this, &Foo::Show), Action(this, [this] { ... })
//       an engine object, held weakly: the call is made while the owner lives. Once it has been
//       destroyed the call cannot be made safely (its memory is gone) and is dropped.
//   Action(sharedState, [state] { ... })
//       shared state that the action keeps alive until it has run: the call always happens.
//   Action::Bare(fn)
//       no owner: the action is dropped without being called.
// A lambda alone does not convert to an Action, so an owner cannot be forgotten by accident.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace Template {

class Action {
 public:
  Action() = default;
  Action(engine::Object* owner, std::function<void()> fn)
      : _ownerLife(owner ? owner->Life() : nullptr), _fn(std::move(fn)) {}
  template <class C>
    requires std::is_base_of_v<engine::Object, C>
  Action(C* owner, void (C::*method)())
      : Action(owner, owner && method ? std::function<void()>([owner, method] { (owner->*method)(); })
                                      : std::function<void()>()) {}
  template <class T>
  Action(std::shared_ptr<T> owner, std::function<void()> fn) : _keepAlive(std::move(owner)), _fn(std::move(fn)) {}

  static Action Bare(std::function<void()> fn) {
    Action a;
    a._fn = std::move(fn);
    return a;
  }

  explicit operator bool() const { return static_cast<bool>(_fn); }
  bool HasOwner() const { return _ownerLife || _keepAlive; }
  // True for an engine-object owner that has been destroyed since.
  bool IsOwnerDestroyed() const { return _ownerLife && !_ownerLife->object; }
  engine::Object* owner() const { return _ownerLife ? _ownerLife->object : nullptr; }

  // Calls the function; the caller has checked the owner. Failures propagate.
  void Invoke() const { _fn(); }

 private:
  std::shared_ptr<engine::LifeBlock> _ownerLife;
  std::shared_ptr<void> _keepAlive;
  std::function<void()> _fn;
};

}  // namespace Template
