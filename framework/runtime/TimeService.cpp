#include "framework/runtime/TimeService.h"

#include <algorithm>

namespace Template {

void TimeService::Register(IUpdater* updater) { _list.push_back(updater); }

void TimeService::UnRegister(IUpdater* updater) {
  auto it = std::find(_list.begin(), _list.end(), updater);
  if (it != _list.end()) _list.erase(it);
}

void TimeService::UpdateFromMono(float deltaTime) {
  float step = deltaTime;
  for (size_t i = 0; i < _list.size(); ++i) {
    if (_list[i]) _list[i]->OnUpdate(step);
  }
}

}  // namespace Template
