#include "framework/savable/MissingDetector.h"

#include <algorithm>

#include "framework/runtime/TimeService.h"
#include "framework/savable/IMissingHandler.h"
#include "framework/savable/SavableAPI.h"

namespace Template {

MissingDetector::MissingDetector(SavableAPI& savableApi, TimeService& timeService, std::uint16_t saveId, LocalClock clock)
    : _savableApi(savableApi), _timeService(timeService), _id(saveId), _clock(std::move(clock)) {
  _timeService.Register(this);
}

MissingDetector::~MissingDetector() { _timeService.UnRegister(this); }

void MissingDetector::Register(IMissingHandler* handler) { _list.push_back(handler); }

void MissingDetector::UnRegister(IMissingHandler* handler) {
  auto it = std::find(_list.begin(), _list.end(), handler);
  if (it != _list.end()) _list.erase(it);
}

void MissingDetector::OnUpdate(float& /*deltaTime*/) {
  const LocalMoment now = _clock();
  const LocalMoment stored{_savableApi.GetLong(_id, now.Ticks)};
  // A negative gap (the clock was set back) is not reported, nor is one from a stored moment
  // outside the calendar; the moment is replaced all the same.
  if (auto seconds = LocalMoment::SecondsBetween(stored, now); seconds && *seconds > 1.0) FireMissingEvent(*seconds);
  _savableApi.SaveLong(_id, now.Ticks);
}

void MissingDetector::FireMissingEvent(double secondsMissing) {
  // The length is read at every turn: a handler may register or unregister others meanwhile.
  for (std::size_t i = 0; i < _list.size(); ++i)
    if (_list[i]) _list[i]->OnMissing(secondsMissing);
}

}  // namespace Template
