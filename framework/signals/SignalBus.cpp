#include "framework/signals/SignalBus.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace Template {

SignalBus::List& SignalBus::ListFor(SignalType type) {
  size_t i = type.index();
  if (i >= _dictionary.size()) _dictionary.resize(i + 1);
  return _dictionary[i];
}

SignalBus& SignalBus::Sub(SignalType type, engine::Object* obj, HandlerInfo info) {
  if (!type) {
    engine::Log::Error("SignalBus.Sub: no payload type given; the handler is not subscribed");
    return *this;
  }
  if (info && info.payload() != type) {
    engine::Log::Error("SignalBus.Sub: a handler of " + info.payload().Name() + " cannot be subscribed to " +
                       type.Name() + "; it is not subscribed");
    return *this;
  }
  if (info && obj && !info.Accepts(obj)) {
    engine::Log::Error("SignalBus.Sub: the handler for " + type.Name() +
                       " is a method of another class than the subscriber's; it is not subscribed");
    return *this;
  }
  if (info && !obj) {
    engine::Log::Warning("SignalBus.Sub: a handler of " + type.Name() +
                         " was subscribed without an owner object; it will never be called");
  }
  ListFor(type).slots.push_back(Slot{ActualPointerToMethod(obj, std::move(info)), _fires});
  return *this;
}

SignalBus& SignalBus::UnSub(SignalType type, const engine::Object* obj, const HandlerInfo& info) {
  if (!type) return *this;
  List& list = ListFor(type);
  if (list.firing > 0) {
    // The Fires under way still call it; the list is compacted when they are over.
    for (Slot& s : list.slots) {
      if (s.removed == kNever && s.entry.IsSame(obj, info)) {
        s.removed = _fires;
        list.marked = true;
      }
    }
  } else {
    std::erase_if(list.slots, [&](const Slot& s) { return s.entry.IsSame(obj, info); });
  }
  return *this;
}

void SignalBus::FireErased(SignalType type, const void* data) {
  size_t index = type.index();
  ListFor(type);
  uint64_t fire = ++_fires;
  // Entries appended from here on are past `count`; a handler may also grow the dictionary, so
  // the list and its slots are looked up again after every call.
  size_t count = _dictionary[index].slots.size();
  ++_dictionary[index].firing;
  for (size_t i = 0; i < count; ++i) {
    const Slot& s = _dictionary[index].slots[i];
    if (s.added >= fire || s.removed < fire) continue;
    s.entry.CallAll(data);
  }
  List& list = _dictionary[index];
  if (--list.firing == 0 && list.marked) Compact(list);
}

void SignalBus::Compact(List& list) {
  std::erase_if(list.slots, [](const Slot& s) { return s.removed != kNever; });
  list.marked = false;
}

void SignalBus::Clear() {
  for (List& list : _dictionary) {
    if (list.firing > 0) {
      for (Slot& s : list.slots)
        if (s.removed == kNever) s.removed = _fires;
      list.marked = true;
    } else {
      list.slots.clear();
    }
  }
}

size_t SignalBus::Count(SignalType type) const {
  size_t i = type.index();
  if (i >= _dictionary.size()) return 0;
  const auto& slots = _dictionary[i].slots;
  return static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.removed == kNever; }));
}

}  // namespace Template
