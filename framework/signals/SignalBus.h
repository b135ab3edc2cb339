#pragma once
// A typed publish/subscribe channel. Handlers are kept per payload type in subscription order;
// Fire calls each of them synchronously. Main thread only.
//
// The payload as fired: Fire copies it once, on its own stack, before the first handler runs, and
// every handler reads that copy (a by-value handler gets its own copy of it). So no handler sees
// what an earlier one did to the publisher's object, and a payload that lives in a container a
// handler grows is never read after it was freed. A payload type that does not allocate when
// copied costs no allocation per Fire.
//
//   bus.Sub<&MoneyView::OnFinishLevel>(view);   // usually done by the container from `Sub` marks
//   bus.Fire(FinishSignal{{}, true, 120, true});
//
// Changes during a Fire: a dispatch runs over the list as it was when that Fire began. A handler
// subscribed meanwhile is first called by the next Fire; one unsubscribed meanwhile is still
// called by the Fires already under way, and by no later one. Removal marks the entry and the
// list is compacted when its outermost Fire ends, so no Fire copies the list or allocates.
//
// Cost: a Fire is one indexed load for the list, then per entry one 32-byte record (the
// subscriber's life block, the runner of its handler, the handler's identity, the removal mark)
// and a liveness load. Consecutive entries of one method handler (components of one class,
// started one after another) are called by one indirect call to that handler's runner, which
// calls the method directly; a callable costs one indirect call of its own. The rest of a
// subscription (its owning handles) lives in a parallel array that only Sub, UnSub and a failing
// handler's log line touch.
//
// A subscriber is held weakly: once it is destroyed its entries are skipped (they stay until
// unsubscribed or cleared). A failing handler is logged with its stack trace and the dispatch
// goes on; the publisher does not learn of it.
//
// The bus is an engine object (not a component) so that fields can hold it as engine::Ref.

#include <cstdint>
#include <limits>
#include <memory>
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

  // Calls every handler of T in subscription order with the payload as it is now.
  template <class T>
  SignalBus& Fire(const T& data) {
    static_assert(Signal<T>, "a signal payload is a record deriving from Template::ISignal");
    const T fired(data);
    FireErased(SignalType::Of<T>(), &fired);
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

  // What a Fire reads of one entry (HandlerInfo.h). A Fire numbered f calls the entries that were
  // in the list when it began (the first `count`) and have removed >= f.
  using Hot = DispatchEntry;
  struct List {
    std::vector<Hot> hot;
    std::vector<ActualPointerToMethod> entries;  // parallel to hot: owns what it points at
    int firing = 0;       // Fires of this type under way
    bool marked = false;  // holds entries removed during a Fire
  };

  List& ListFor(SignalType type);
  void FireErased(SignalType type, const void* data);
  void LogFailure(const List& list, size_t i);
  void Compact(List& list);

  // Indexed by SignalType::index(); a list never moves, so a Fire keeps its own while handlers
  // subscribe to types never seen before.
  std::vector<std::unique_ptr<List>> _dictionary;
  uint64_t _fires = 0;
};

}  // namespace Template
