#pragma once
// A signal handler's identity and how to call it: the `_info` half of a subscription.
//
// Two forms:
//   HandlerInfo::Of<&Table::OnFinish>()   a member function; every info made for the same method
//                                         is equal, so UnSub finds what Sub stored
//   HandlerInfo::FromCallable<T>(fn)      a callable; its identity is this info and its copies
//
// Calling through an info costs one indirect call; nothing is allocated per call. A bus calls a
// run of consecutive entries of one method handler through one call of its `DispatchRun`, in
// which the method itself is called directly (and inlined where the compiler can).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "framework/signals/ISignal.h"
#include "framework/signals/SignalType.h"

namespace Template {

namespace detail {

// void (C::*)(P) or void (C::*)(const P&), const and noexcept variants included.
template <class M>
struct HandlerTraits {
  static constexpr bool valid = false;
};
#define MF_HANDLER_TRAITS(QUALIFIERS)                                                    \
  template <class C, class A>                                                            \
  struct HandlerTraits<void (C::*)(A) QUALIFIERS> {                                      \
    static constexpr bool valid = true;                                                  \
    static constexpr bool byValueOrConstRef =                                            \
        !std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>;          \
    using Class = C;                                                                     \
    using Payload = std::remove_cvref_t<A>;                                              \
  };
MF_HANDLER_TRAITS()
MF_HANDLER_TRAITS(const)
MF_HANDLER_TRAITS(noexcept)
MF_HANDLER_TRAITS(const noexcept)
#undef MF_HANDLER_TRAITS

// One address per method: the identity of a member-function handler.
template <auto Method>
inline constexpr char kHandlerKey = 0;

}  // namespace detail

// What a bus's dispatch reads of one subscription.
struct DispatchEntry;
// Calls the entries of `list` from `i` on while they belong to the handler of entry `i` (the
// same `key`), up to `end`, skipping those removed before Fire number `fire` and those whose
// subscriber is gone; returns the first entry it did not handle. If a handler throws, `failed`
// is set to that entry's index and the exception goes on. The list may grow during a call: it
// is indexed afresh every time.
using DispatchRun = size_t (*)(const std::vector<DispatchEntry>& list, size_t i, size_t end, uint64_t fire,
                               const void* payload, size_t& failed);

struct DispatchEntry {
  engine::LifeBlock* life;  // the subscriber's; never null (an entry that is never called has a dead one)
  DispatchRun run;
  const void* key;  // the handler's identity; for a callable, also the callable itself
  uint64_t removed;  // the Fire number at which it was unsubscribed, or the largest number
};

class HandlerInfo {
 public:
  // state: the callable of the callable form (null for methods); subscriber: the live object.
  using Invoke = void (*)(const void* state, engine::Object& subscriber, const void* payload);

  HandlerInfo() = default;

  template <auto Method>
  static HandlerInfo Of();

  template <class T>
  static HandlerInfo FromCallable(std::function<void(T)> fn);

  // An empty info is never called.
  explicit operator bool() const { return _invoke != nullptr; }
  SignalType payload() const { return _payload; }

  // A method handler can be called only on an object of its class.
  bool Accepts(const engine::Object* subscriber) const { return !_accepts || (subscriber && _accepts(subscriber)); }

  // The payload must be of type payload(); the subscriber alive and accepted.
  void Call(engine::Object& subscriber, const void* payload) const { _invoke(_state.get(), subscriber, payload); }
  Invoke invoker() const { return _invoke; }
  const void* state() const { return _state.get(); }
  // For a bus's dispatch: the runner of this handler's entries (one that calls nothing for an
  // empty info) and the identity it compares.
  DispatchRun runner() const { return _run; }
  const void* key() const { return _key; }

  friend bool operator==(const HandlerInfo& a, const HandlerInfo& b) { return a._key == b._key; }

 private:
  static size_t RunNothing(const std::vector<DispatchEntry>&, size_t i, size_t, uint64_t, const void*, size_t&) {
    return i + 1;
  }

  Invoke _invoke = nullptr;
  DispatchRun _run = &RunNothing;
  bool (*_accepts)(const engine::Object*) = nullptr;
  const void* _key = nullptr;
  std::shared_ptr<const void> _state;
  SignalType _payload;
};

// A callable bound to the object it belongs to, for SignalBus::Sub<T>(callback). Without an
// owner it is stored but never called. Keep it to unsubscribe: its copies share one identity.
template <class T>
struct SignalCallback {
  SignalCallback(engine::Object* owner, std::function<void(T)> fn)
      : owner(owner), info(HandlerInfo::FromCallable<T>(std::move(fn))) {}

  engine::Object* owner;
  HandlerInfo info;
};

// ---------------------------------------------------------------------------------------------

template <auto Method>
HandlerInfo HandlerInfo::Of() {
  using Traits = detail::HandlerTraits<decltype(Method)>;
  static_assert(Traits::valid, "a signal handler is a member function void (C::*)(Payload) or (const Payload&)");
  static_assert(Traits::byValueOrConstRef, "a handler takes its payload by value or by const reference");
  using C = typename Traits::Class;
  using P = typename Traits::Payload;
  static_assert(std::is_base_of_v<engine::Object, C>, "a handler's class is an engine object (a component)");
  static_assert(Signal<P>, "a handler's payload is a record deriving from Template::ISignal");

  HandlerInfo h;
  h._invoke = [](const void*, engine::Object& obj, const void* payload) {
    (static_cast<C&>(obj).*Method)(*static_cast<const P*>(payload));
  };
  h._run = [](const std::vector<DispatchEntry>& list, size_t i, size_t end, uint64_t fire, const void* payload,
               size_t& failed) {
    const void* key = &detail::kHandlerKey<Method>;
    const P& p = *static_cast<const P*>(payload);
    try {
      // Entry i is this handler's: the key is looked at from the next one on.
      do {
        const DispatchEntry& e = list[i];
        if (e.removed >= fire) {
          if (engine::Object* obj = e.life->object) (static_cast<C&>(*obj).*Method)(p);
        }
      } while (++i < end && list[i].key == key);
    } catch (...) {
      failed = i;
      throw;
    }
    return i;
  };
  h._accepts = [](const engine::Object* obj) { return dynamic_cast<const C*>(obj) != nullptr; };
  h._key = &detail::kHandlerKey<Method>;
  h._payload = SignalType::Of<P>();
  return h;
}

template <class T>
HandlerInfo HandlerInfo::FromCallable(std::function<void(T)> fn) {
  static_assert(Signal<T>, "a signal payload is a record deriving from Template::ISignal");
  HandlerInfo h;
  if (!fn) return h;
  auto state = std::make_shared<const std::function<void(T)>>(std::move(fn));
  h._invoke = [](const void* s, engine::Object&, const void* payload) {
    (*static_cast<const std::function<void(T)>*>(s))(*static_cast<const T*>(payload));
  };
  h._run = [](const std::vector<DispatchEntry>& list, size_t i, size_t, uint64_t fire, const void* payload,
               size_t& failed) {
    const DispatchEntry& e = list[i];
    failed = i;
    const auto& fn = *static_cast<const std::function<void(T)>*>(e.key);
    if (e.removed >= fire && e.life->object) fn(*static_cast<const T*>(payload));
    return i + 1;
  };
  h._key = state.get();
  h._state = std::move(state);
  h._payload = SignalType::Of<T>();
  return h;
}

}  // namespace Template
