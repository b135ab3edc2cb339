/*
 * Finds ids by testing whole blocks of 64 for a hit, then scanning singly for the exact position
 * in the block that hit or in the ids left over.
 */
#include "framework/savable/SavableAPIUtils.h"

namespace Template {
namespace {
constexpr std::size_t kBlock = 64;

// An unsigned accumulator (not a bool) is what lets GCC vectorise this at -O2.
bool BlockHas(const std::uint16_t* block, std::uint16_t id) {
  unsigned hit = 0;
  for (std::size_t k = 0; k < kBlock; ++k) hit |= block[k] == id;
  return hit != 0;
}
}  // namespace

std::ptrdiff_t SavableAPIUtils::FindFirst(const std::uint16_t* ids, std::size_t n, std::uint16_t id) {
  std::size_t i = 0;
  while (i + kBlock <= n && !BlockHas(ids + i, id)) i += kBlock;
  for (; i < n; ++i)
    if (ids[i] == id) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

std::ptrdiff_t SavableAPIUtils::FindLast(const std::uint16_t* ids, std::size_t n, std::uint16_t id) {
  // With n = 100 the block 36 to 99 is tested first, then ids 35 down to 0 singly.
  std::size_t end = n;
  while (end >= kBlock && !BlockHas(ids + end - kBlock, id)) end -= kBlock;
  for (std::size_t i = end; i > 0; --i)
    if (ids[i - 1] == id) return static_cast<std::ptrdiff_t>(i - 1);
  return -1;
}

}  // namespace Template
