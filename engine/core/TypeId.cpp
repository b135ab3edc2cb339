/*
 * Hands out type numbers from a counter and fills the cast table on demand, growing it as higher
 * numbers appear.
 */
#include "engine/core/TypeId.h"

#include <atomic>

namespace engine::detail {

TypeId NextTypeId() {
  static std::atomic<TypeId> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

int32_t LearnCast(TypeId exact, TypeId target, const Component* from, const void* to) {
  auto& rows = castRows;
  if (rows.size() <= exact) rows.resize(exact + 1);
  auto& row = rows[exact];
  if (row.size() <= target) row.resize(target + 1, kCastUnknown);
  // A component at address 1000 whose target part lies at 1016 stores 16.
  int32_t offset = to ? static_cast<int32_t>(static_cast<const char*>(to) - reinterpret_cast<const char*>(from))
                      : kCastNone;
  row[target] = offset;
  return offset;
}

}  // namespace engine::detail
