#include "framework/runtime/TimeService.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace Template {

void TimeService::Register(IUpdater* updater) {
  if (!updater) return;
  engine::Object* obj = engine::AsObject(updater);
  _list.push_back(Entry{updater, obj ? obj->Life() : nullptr});
}

void TimeService::UnRegister(IUpdater* updater) {
  // A dead entry never matches: its address may since belong to another updater.
  auto it = std::find_if(_list.begin(), _list.end(), [&](const Entry& e) { return e.updater == updater && !e.Dead(); });
  if (it != _list.end()) _list.erase(it);
}

void TimeService::UpdateFromMono(float deltaTime) {
  if (_passes == 0) std::erase_if(_list, [](const Entry& e) { return e.Dead(); });
  float step = deltaTime;
  ++_passes;
  for (size_t i = 0; i < _list.size(); ++i) {
    // Nothing of the entry is touched after the call: the updater may grow the list.
    if (_list[i].Dead()) continue;
    IUpdater* updater = _list[i].updater;
    try {
      updater->OnUpdate(step);
    } catch (...) {
      engine::Log::Exception(std::current_exception(), "an updater of a TimeService failed");
    }
  }
  --_passes;
}

}  // namespace Template
