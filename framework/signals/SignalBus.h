#pragma once
// A typed publish/subscribe channel. Handlers are kept per payload type in subscription order;
// Fire calls each of them synchronously with its own copy of the payload. Main thread only.
//
//   bus.Sub<&MoneyView::OnFinishLevel>(view);   // usually done by the container from `Sub` marks
//   bus.Fire(FinishSignal{{}, true, 120, true});
//
// Changes during a Fire: a dispatch runs over the list as it was when that Fire began. A handler
// subscribed meanwhile is first called by the next Fire; one unsubscribed meanwhile is still
// called by the Fires already under way, and by no later one. Removal marks the entry and the
// list is compacted when its outermost Fire ends, so no Fire copies or allocates.
//
// A subscriber is held weakly: once it is destroyed its entries are skipped (they stay until
// unsubscribed or cleared). A failing handler is logged with its stack trace and the dispatch
// goes on; the publisher does not learn of it.
//
// The bus is an engine object (not a component) so that fields can hold it as engine::Ref.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "framework/signals/ActualPointerToMethod.h"
#include "framework/signals/HandlerInfo.h"
#include "framework/signals/ISignal.h"
#include "framework/signals/SignalType.h"

namespace Template {

class SignalBus final : public engine::Object {
 public:
  SignalBus() = default;
  ~SignalBus() override = default;

  // A callable with its owner (the owner is the subscriber; without one it is never called).
  template <class T>
  SignalBus& Sub(const SignalCallback<T>& callback) {
    return Sub(SignalType::Of<T>(), callback.owner, callback.info);
  }
  // A member function on a subscriber: bus.Sub<&Foo::OnBar>(foo).
  template <auto Method, class C>
  SignalBus& Sub(C* subscriber) {
    return Sub(HandlerInfo::Of<Method>().payload(), subscriber, HandlerInfo::Of<Method>());
  }
  // Appends an entry to the list of `type`. The handler must take that payload and accept the
  // subscriber's class; a mismatch is refused with an error, since calling it would be unsound.
  SignalBus& Sub(SignalType type, engine::Object* obj, HandlerInfo info);

  // Removes every entry of `type` with the very same subscriber and an equal handler identity.
  SignalBus& UnSub(SignalType type, const engine::Object* obj, const HandlerInfo& info);
  template <class T>
  SignalBus& UnSub(const SignalCallback<T>& callback) {
    return UnSub(SignalType::Of<T>(), callback.owner, callback.info);
  }
  template <auto Method, class C>
  SignalBus& UnSub(C* subscriber) {
    return UnSub(HandlerInfo::Of<Method>().payload(), subscriber, HandlerInfo::Of<Method>());
  }

  // Calls every handler of T in subscription order, each with a fresh copy of `data`.
  template <class T>
  SignalBus& Fire(const T& data) {
    static_assert(Signal<T>, "a signal payload is a record deriving from Template::ISignal");
    FireErased(SignalType::Of<T>(), &data);
    return *this;
  }

  // Forgets every subscription of every type. Dispose does the same.
  void Clear();
  void Dispose() { Clear(); }

  // Entries of `type` that later Fires would visit (live or with a destroyed subscriber).
  size_t Count(SignalType type) const;
  template <class T>
  size_t Count() const {
    return Count(SignalType::Of<T>());
  }

 private:
  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

  // Fire numbers bracket an entry's life: a Fire numbered f calls the entries with
  // added < f <= removed, which is the list as it was when that Fire began.
  struct Slot {
    ActualPointerToMethod entry;
    uint64_t added;
    uint64_t removed = kNever;
  };
  struct List {
    std::vector<Slot> slots;
    int firing = 0;       // Fires of this type under way
    bool marked = false;  // holds entries removed during a Fire
  };

  List& ListFor(SignalType type);
  void FireErased(SignalType type, const void* data);
  void Compact(List& list);

  std::vector<List> _dictionary;  // indexed by SignalType::index()
  uint64_t _fires = 0;
};

}  // namespace Template
