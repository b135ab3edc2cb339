#include "framework/savable/LocalMoment.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/platform/Log.h"

namespace Template {
namespace {
// Days from 1 January of the year 1 to 1 January 1970.
constexpr std::int64_t kDaysToUnixEpoch = 719'162;
}  // namespace

LocalMoment LocalMoment::Now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  // The offset of local time from UTC at this moment, daylight saving included.
  const std::int64_t offsetTicks = static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond;
  const std::int64_t unixTicks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch()).count();
  return {kDaysToUnixEpoch * TicksPerDay + unixTicks + offsetTicks};
}

LocalMoment LocalMoment::FromCivil(int year, unsigned month, unsigned day, int hour, int minute, double second) {
  using namespace std::chrono;
  const year_month_day civil = std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
  MF_ASSERT(civil.ok(), "not a date of the calendar");
  const sys_days date = civil;
  const std::int64_t days = date.time_since_epoch().count() + kDaysToUnixEpoch;
  const std::int64_t ticks = days * TicksPerDay + (std::int64_t{hour} * 3600 + std::int64_t{minute} * 60) * TicksPerSecond +
                             static_cast<std::int64_t>(std::llround(second * TicksPerSecond));
  return {ticks};
}

LocalMoment LocalMoment::PlusSeconds(double seconds) const {
  // Saturates rather than wrapping: a moment pushed past either end stays out of range.
  const double ticks = std::round(seconds * TicksPerSecond);
  std::int64_t sum;
  if (ticks >= 9.2e18 || ticks <= -9.2e18 || __builtin_add_overflow(Ticks, static_cast<std::int64_t>(ticks), &sum))
    return {ticks > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min()};
  return {sum};
}

std::optional<double> LocalMoment::SecondsBetween(LocalMoment earlier, LocalMoment later) {
  // Both in range, so the difference cannot overflow and is exact before the division.
  if (!earlier.IsValid() || !later.IsValid()) return std::nullopt;
  return static_cast<double>(later.Ticks - earlier.Ticks) / static_cast<double>(TicksPerSecond);
}

}  // namespace Template
