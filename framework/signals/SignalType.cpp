/*
 * Numbers payload types from one shared atomic counter, where uniqueness is all that matters, and
 * demangles their names for logs.
 */
#include "framework/signals/SignalType.h"

#include <atomic>
#include <boost/core/demangle.hpp>

namespace Template {

size_t SignalType::NextIndex() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::string SignalType::Name() const {
  if (!_info) return "(no type)";
  return boost::core::demangle(_info->name());
}

}  // namespace Template
