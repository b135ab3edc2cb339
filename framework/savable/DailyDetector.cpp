#include "framework/savable/DailyDetector.h"

#include <cmath>

#include "framework/savable/SavableAPI.h"

namespace Template {

DailyDetector::DailyDetector(SavableAPI& savable, std::uint16_t saveId) : _savable(savable), _saveId(saveId) {}

std::int32_t DailyDetector::GetCurrentDay(LocalMoment now) {
  const LocalMoment stored{_savable.GetLong(_saveId, now.Ticks)};
  const auto seconds = LocalMoment::SecondsBetween(stored, now);
  if (!seconds) return 0;
  // Rounded from single precision, so a gap within a float's step of a half day rounds as the
  // half does; nearbyint rounds ties to even in the default mode. The calendar's range keeps
  // the result within ±3.7 million days.
  const float days = static_cast<float>(*seconds / 86'400.0);
  return static_cast<std::int32_t>(std::nearbyint(days));
}

void DailyDetector::SetCurrentDay(LocalMoment now) { _savable.SaveLong(_saveId, now.Ticks); }

}  // namespace Template
