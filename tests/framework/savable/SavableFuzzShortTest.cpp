// The savable loader's fuzz target, run as a plain test: over the seed corpus, then over a few
// thousand inputs made from the seeds by the kinds of change a fuzzer makes. A broken property
// of the target throws std::logic_error; the test names the input that broke it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/savable/SavableFormat.h"
#include "tests/framework/savable/SavableTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;
using savabletest::Bytes;

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  for (const auto& entry : fs::directory_iterator(fs::path(MF_SOURCE_DIR) / "fuzz" / "corpus" / "savable")) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

std::string Hex(const Bytes& b) {
  std::ostringstream out;
  for (std::uint8_t x : b) out << std::hex << (x >> 4) << (x & 15);
  return out.str();
}

// One to four of: a bit flipped, a byte set to a value that matters to the format, bytes
// inserted or erased, the end cut, a 16-bit count forged, a piece of another seed spliced in.
Bytes Mutate(Bytes b, const std::vector<Bytes>& seeds, std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % (n == 0 ? 1 : n)); };
  static constexpr std::uint8_t kBytes[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xC3, 0xE0, 0xED, 0xF0, 0xF4, 0xFF};
  static constexpr std::uint16_t kCounts[] = {0, 1, 2, 3, 12, 127, 128, 4096, 4097, 0x8000, 0xFFFF};
  const int changes = 1 + static_cast<int>(rng() % 4);
  for (int c = 0; c < changes; ++c) {
    switch (rng() % 7) {
      case 0:
        if (!b.empty()) b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!b.empty()) b[pick(b.size())] = kBytes[pick(std::size(kBytes))];
        break;
      case 2: {
        const std::size_t at = pick(b.size() + 1), n = 1 + pick(16);
        for (std::size_t i = 0; i < n; ++i) b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng()));
        break;
      }
      case 3:
        if (!b.empty()) {
          const std::size_t at = pick(b.size()), n = std::min(b.size() - at, 1 + pick(16));
          b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        break;
      case 4:
        b.resize(pick(b.size() + 1));
        break;
      case 5:
        if (b.size() >= 2) {
          const std::size_t at = pick(b.size() - 1);
          const std::uint16_t v = kCounts[pick(std::size(kCounts))];
          b[at] = static_cast<std::uint8_t>(v);
          b[at + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        break;
      default: {
        const Bytes& other = seeds[pick(seeds.size())];
        if (other.empty()) break;
        const std::size_t from = pick(other.size()), n = 1 + pick(other.size() - from);
        const std::size_t at = pick(b.size() + 1);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + static_cast<std::ptrdiff_t>(from),
                 other.begin() + static_cast<std::ptrdiff_t>(from + n));
      }
    }
  }
  return b;
}

void RunTarget(const Bytes& input) {
  try {
    LLVMFuzzerTestOneInput(input.data(), input.size());
  } catch (const std::exception& e) {
    FAIL() << e.what() << "\n  input (" << input.size() << " bytes): " << Hex(input);
  }
}

class SavableFuzzShort : public ::testing::Test {
 protected:
  SavableFuzzShort() : _previous(engine::Log::SetSink([](const engine::LogEntry&) {})) {}
  ~SavableFuzzShort() override { engine::Log::SetSink(std::move(_previous)); }

 private:
  engine::Log::Sink _previous;
};

}  // namespace

TEST_F(SavableFuzzShort, TheSeedsAndThousandsOfChangedSeedsKeepEveryProperty) {
  const std::vector<Bytes> seeds = Seeds();
  ASSERT_GE(seeds.size(), 5u) << "the seed corpus is missing";
  for (const Bytes& seed : seeds) RunTarget(seed);
  std::mt19937 rng(20240517);
  for (int i = 0; i < 4000 && !HasFailure(); ++i) RunTarget(Mutate(seeds[rng() % seeds.size()], seeds, rng));
}
