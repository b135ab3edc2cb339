#pragma once
// What an analytics line carries besides its name: parameters in the order they were given,
// each a 32-bit integer or a text.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Template {

using AnalyticsValue = std::variant<int32_t, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace Template
