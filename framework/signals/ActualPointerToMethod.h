#pragma once
// One subscription: the subscriber and the handler to call on it. Immutable after creation.
// The subscriber is held weakly, so an entry whose subscriber was destroyed without being
// unsubscribed reads as empty and is skipped; it never touches freed memory.

#include <memory>

#include "engine/core/Object.h"
#include "framework/signals/HandlerInfo.h"

namespace Template {

class ActualPointerToMethod {
 public:
  // obj may be null (a callable without an owner): such an entry is kept but never called.
  ActualPointerToMethod(engine::Object* obj, HandlerInfo info);

  // Calls the handler on the subscriber with the payload, unless either is empty or the subscriber
  // has been destroyed. (The bus's dispatch takes the same steps inline, over its own compact
  // copy of what they read.) A failing handler is logged with its stack trace; CallAll returns normally.
  // `data` must be of the handler's payload type. The entry itself may be moved by the handler
  // (a subscription that grows the list): CallAll touches nothing of it after the call begins.
  void CallAll(const void* data) const;
  template <class T>
  void CallAll(const T& data) const {
    if (_info.payload() == SignalType::Of<T>()) CallAll(static_cast<const void*>(&data));
  }

  // The very same subscriber (identity, not value) and an equal handler identity.
  bool IsSame(const engine::Object* obj, const HandlerInfo& info) const;

  // The subscriber if it is alive, else null.
  engine::Object* subscriber() const { return _life ? _life->object : nullptr; }
  // The subscriber's life block; null for an entry without one.
  const std::shared_ptr<engine::LifeBlock>& life() const { return _life; }
  const HandlerInfo& info() const { return _info; }

 private:
  // The subscriber's life block: its identity (the block is never reused while we hold it) and
  // its liveness (cleared when the object dies).
  std::shared_ptr<engine::LifeBlock> _life;
  HandlerInfo _info;
};

}  // namespace Template
