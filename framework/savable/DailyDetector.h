#pragma once
// Counts whole days since a moment kept in a savable store (the long table, under its id).

#include <cstdint>

#include "framework/savable/LocalMoment.h"

namespace Template {

class SavableAPI;

class DailyDetector {
 public:
  // The store must outlive the detector.
  DailyDetector(SavableAPI& savable, std::uint16_t saveId);

  // Days from the stored moment to `now`, rounded to the nearest, ties to even (1.5 and 2.5 both
  // give 2). With no moment stored yet, `now` is entered and the result is 0; a stored moment
  // outside the calendar's range also gives 0.
  std::int32_t GetCurrentDay(LocalMoment now);
  void SetCurrentDay(LocalMoment now);

 private:
  SavableAPI& _savable;
  std::uint16_t _saveId;
};

}  // namespace Template
