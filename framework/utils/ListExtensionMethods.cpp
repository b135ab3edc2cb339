/*
 * Sorts vectors by one axis and makes separately seeded generators for shuffling. The sorts work
 * on their own copy and return it, and the generators share one process-wide base and call
 * counter.
 */
#include "framework/utils/ListExtensionMethods.h"

#include <atomic>
#include <random>

namespace Template::ListExtensionMethods {
namespace {

// Spreads neighbouring inputs far apart; each step is reversible, so distinct inputs keep distinct
// results.
uint64_t SplitMix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

std::vector<engine::Vector3> SortBy(std::vector<engine::Vector3> data, int axis) {
  if (data.size() < 2) return data;
  // Stable, so vectors equal on this axis keep their given order even when their other components
  // differ.
  std::stable_sort(data.begin(), data.end(),
                   [axis](const engine::Vector3& a, const engine::Vector3& b) { return a[axis] < b[axis]; });
  return data;
}

}  // namespace

engine::RandomGenerator NewShuffleGenerator() {
  // One read of the device's entropy per process; a counter makes every later seed distinct.
  static const uint64_t base = [] {
    std::random_device device;
    // Two draws, the first shifted up by 32 bits, fill the 64-bit base.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  }();
  static std::atomic<uint64_t> calls{0};
  // The atomic increment gives concurrent callers different numbers; relaxed order is enough
  // because no other data depends on it.
  return engine::RandomGenerator(SplitMix64(base + calls.fetch_add(1, std::memory_order_relaxed)));
}

std::vector<engine::Vector3> SortListV3X(std::vector<engine::Vector3> data) { return SortBy(std::move(data), 0); }
std::vector<engine::Vector3> SortListV3Y(std::vector<engine::Vector3> data) { return SortBy(std::move(data), 1); }
std::vector<engine::Vector3> SortListV3Z(std::vector<engine::Vector3> data) { return SortBy(std::move(data), 2); }

}  // namespace Template::ListExtensionMethods
