// The preferences fuzz target, run as a plain test: over its seeds, some hand-made hostile files
// and a few thousand changed seeds. A broken property of the target throws std::logic_error; the
// test names the input.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "fuzz/TextMutator.h"

// libFuzzer's entry point comes with no header, so it is declared here by hand; C linkage and the
// exact name are what tie this declaration to the target's definition.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each seed's bytes unchanged. The order of a directory listing is unspecified,
// so the same index may name a different seed on another file system.
std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const auto& entry : fs::directory_iterator(fs::path(MF_SOURCE_DIR) / "fuzz" / "corpus" / "preferences")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    seeds.push_back(s.str());
  }
  return seeds;
}

// FAIL() returns from this helper only, not from the test that called it, so a caller that wants
// to stop must ask HasFailure() itself.
void RunTarget(const std::string& input) {
  try {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  } catch (const std::exception& e) {
    FAIL() << e.what() << "\n  input (" << input.size() << " bytes): " << input;
  }
}

class PreferencesFuzzShort : public ::testing::Test {
 protected:
  PreferencesFuzzShort() : _previous(engine::Log::SetSink([](const engine::LogEntry&) {})) {}
  ~PreferencesFuzzShort() override {
    // The silent sink stays in place until the end, so whatever the reload and the two resets log
    // is still dropped.
    engine::Preferences::Reload();
    engine::Paths::ResetProfileDir();
    engine::Preferences::SetWriteInterval(engine::Preferences::kDefaultWriteInterval);
    engine::Log::SetSink(std::move(_previous));
  }

 private:
  engine::Log::Sink _previous;
};

}  // namespace

TEST_F(PreferencesFuzzShort, TheSeedsAndThousandsOfChangedSeedsLoadAndWriteBackWhole) {
  const std::vector<std::string> seeds = Seeds();
  ASSERT_GE(seeds.size(), 3u) << "the seed corpus is missing";
  // The integers are 2^64 - 1, 2^63 (one above the signed 64-bit maximum) and -2^63 (the minimum
  // itself). The others cover an empty file, a repeated key, escaped control characters and a
  // surrogate pair, arrays nested 20000 deep, and a UTF-8 byte order mark.
  const std::vector<std::string> hostile = {
      "",
      "{\"a\": 18446744073709551615, \"b\": 9223372036854775808, \"c\": -9223372036854775808}",
      "{\"a\": 1, \"a\": 2}",
      "{\"\\u0000\": 1, \"\\n\": 2, \"\\ud83d\\ude00\": 3}",
      std::string(20000, '[') + std::string(20000, ']'),
      "\xEF\xBB\xBF{\"a\": 1}",
  };
  for (const std::string& seed : seeds) RunTarget(seed);
  for (const std::string& input : hostile) RunTarget(input);
  std::mt19937 rng(20261224);
  // The modulo needs at least one seed, which the assertion at the top ensures. A failure here or
  // in the loops above ends the run, so the reported input is not buried under later ones.
  for (int i = 0; i < 3000 && !HasFailure(); ++i) RunTarget(mffuzz::MutateText(seeds[rng() % seeds.size()], seeds, rng));
}
