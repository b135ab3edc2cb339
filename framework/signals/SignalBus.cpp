#include "framework/signals/SignalBus.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Log.h"

namespace Template {
namespace {

// The life block of entries that are kept but never called (no owner, or no handler): it never
// holds an object, so the dispatch loop needs no test of its own for them.
engine::LifeBlock g_neverCalled;

}  // namespace

SignalBus::List& SignalBus::ListFor(SignalType type) {
  size_t i = type.index();
  if (i >= _dictionary.size()) _dictionary.resize(i + 1);
  if (!_dictionary[i]) _dictionary[i] = std::make_unique<List>();
  return *_dictionary[i];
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
  List& list = ListFor(type);
  ActualPointerToMethod& entry = list.entries.emplace_back(obj, std::move(info));
  const std::shared_ptr<engine::LifeBlock>& life = entry.life();
  const bool callable = life && entry.info();
  list.hot.push_back(Hot{callable ? life.get() : &g_neverCalled, entry.info().runner(), entry.info().key(), kNever});
  return *this;
}

SignalBus& SignalBus::UnSub(SignalType type, const engine::Object* obj, const HandlerInfo& info) {
  if (!type) return *this;
  List& list = ListFor(type);
  if (list.firing > 0) {
    // The Fires under way still call it; the list is compacted when they are over.
    for (size_t i = 0; i < list.entries.size(); ++i) {
      Hot& h = list.hot[i];
      if (h.removed == kNever && list.entries[i].IsSame(obj, info)) {
        h.removed = _fires;
        list.marked = true;
      }
    }
    return *this;
  }
  size_t kept = 0;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    if (list.entries[i].IsSame(obj, info)) continue;
    if (kept != i) {
      list.entries[kept] = std::move(list.entries[i]);
      list.hot[kept] = list.hot[i];
    }
    ++kept;
  }
  list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(kept), list.entries.end());
  list.hot.resize(kept);
  return *this;
}

void SignalBus::FireErased(SignalType type, const void* data) {
  List& list = ListFor(type);
  const uint64_t fire = ++_fires;
  // Entries appended from here on are past `count`. A handler may grow `hot`, so the runners index
  // it afresh for every entry; the list itself never moves.
  const size_t count = list.hot.size();
  ++list.firing;
  size_t i = 0, failed = 0;
  while (i < count) {
    // Outside the loop: the loop stays a plain walk, and a failure resumes at the next entry.
    try {
      while (i < count) i = list.hot[i].run(list.hot, i, count, fire, data, failed);
    } catch (...) {
      LogFailure(list, failed);
      i = failed + 1;
    }
  }
  if (--list.firing == 0 && list.marked) Compact(list);
}

void SignalBus::LogFailure(const List& list, size_t i) {
  // Entries are only marked during a Fire, never erased, so the failing one is still there; its
  // subscriber may have died in its own handler.
  const ActualPointerToMethod& entry = list.entries[i];
  std::string where = "a handler of " + entry.info().payload().Name();
  if (auto* c = dynamic_cast<engine::Component*>(entry.subscriber())) where += " on '" + c->name() + "'";
  engine::Log::Exception(std::current_exception(), where + " failed");
}

void SignalBus::Compact(List& list) {
  size_t kept = 0;
  for (size_t i = 0; i < list.hot.size(); ++i) {
    if (list.hot[i].removed != kNever) continue;
    if (kept != i) {
      list.entries[kept] = std::move(list.entries[i]);
      list.hot[kept] = list.hot[i];
    }
    ++kept;
  }
  list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(kept), list.entries.end());
  list.hot.resize(kept);
  list.marked = false;
}

void SignalBus::Clear() {
  for (const auto& owned : _dictionary) {
    if (!owned) continue;
    List& list = *owned;
    if (list.firing > 0) {
      for (Hot& h : list.hot)
        if (h.removed == kNever) h.removed = _fires;
      list.marked = true;
    } else {
      list.hot.clear();
      list.entries.clear();
    }
  }
}

size_t SignalBus::Count(SignalType type) const {
  size_t i = type.index();
  if (i >= _dictionary.size() || !_dictionary[i]) return 0;
  const auto& hot = _dictionary[i]->hot;
  return static_cast<size_t>(std::count_if(hot.begin(), hot.end(), [](const Hot& h) { return h.removed == kNever; }));
}

}  // namespace Template
