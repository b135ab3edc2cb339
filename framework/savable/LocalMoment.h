#pragma once
// A moment of the device's local wall clock, as the savable store keeps it: a signed count of
// 100 ns ticks since 00:00 on 1 January of the year 1 (proleptic Gregorian), no time zone.

#include <cstdint>
#include <functional>
#include <optional>

namespace Template {

struct LocalMoment {
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
  // 23:59:59.9999999 on 31 December 9999: the last moment the calendar here covers.
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

  std::int64_t Ticks = 0;

  // The device's local wall clock now.
  static LocalMoment Now();
  // A date of the proleptic Gregorian calendar (asserted) and a time of that day.
  static LocalMoment FromCivil(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, double second = 0);

  bool IsValid() const { return Ticks >= 0 && Ticks <= MaxTicks; }
  LocalMoment PlusSeconds(double seconds) const;

  // Seconds from `earlier` to `later`; nothing when either lies outside the calendar's range.
  static std::optional<double> SecondsBetween(LocalMoment earlier, LocalMoment later);
};

// Where the detectors take "now" from; tests pass a clock they set.
using LocalClock = std::function<LocalMoment()>;

}  // namespace Template
