#include "framework/utils/FloatExtensionMethods.h"

#include <limits>

namespace Template::FloatExtensionMethods {

int RoundToInt(float f) {
  double d = f;
  if (std::isnan(d)) return 0;
  double r = std::round(d);                                                // halves away from zero...
  if (std::fabs(d - std::trunc(d)) == 0.5) r = 2.0 * std::round(d * 0.5);  // ...unless exact: to even
  // Converting an out-of-range double to int is undefined; the ends of the range stand for it.
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

}  // namespace Template::FloatExtensionMethods
