#include "framework/signals/ActualPointerToMethod.h"

#include "engine/core/Component.h"
#include "engine/platform/Log.h"

namespace Template {

ActualPointerToMethod::ActualPointerToMethod(engine::Object* obj, HandlerInfo info)
    : _life(obj ? obj->Life() : nullptr), _info(std::move(info)) {}

void ActualPointerToMethod::CallAll(const void* data) const {
  engine::LifeBlock* life = _life.get();
  if (!life || !_info) return;
  engine::Object* obj = life->object;
  if (!obj) return;
  // Copies: the handler may grow the list that holds this entry and move it.
  HandlerInfo::Invoke invoke = _info.invoker();
  const void* state = _info.state();
  SignalType type = _info.payload();
  try {
    invoke(state, *obj, data);
  } catch (...) {
    // The life block outlives a move of the entry (the list still holds it); the subscriber
    // may have died in its own handler.
    std::string where = "a handler of " + type.Name();
    if (auto* c = dynamic_cast<engine::Component*>(life->object)) where += " on '" + c->name() + "'";
    engine::Log::Exception(std::current_exception(), where + " failed");
  }
}

bool ActualPointerToMethod::IsSame(const engine::Object* obj, const HandlerInfo& info) const {
  const engine::LifeBlock* theirs = obj ? obj->Life().get() : nullptr;
  return _life.get() == theirs && _info == info;
}

}  // namespace Template
