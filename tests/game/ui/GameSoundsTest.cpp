#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "game/ui/GameSounds.h"

using namespace engine;

namespace {

struct ClipCase {
  const char* name;
  float seconds;
};

// GoogleTest finds this by its name and uses it to show a failing case by its clip instead of as
// raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class GameSound : public ::testing::TestWithParam<ClipCase> {};

// Samples are widened to int before abs, so -32768 counts as 32768 rather than overflowing 16
// bits. An empty clip gives 0.
int Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

}  // namespace

TEST_P(GameSound, HasItsLengthAndALevelThatNeitherClipsNorVanishes) {
  game::GameSounds::Register(GetParam().name);
  auto clip = AudioClips::Get(GetParam().name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), GetParam().name);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), 1);
  // Half a sample of tolerance pins the exact sample count: 0.04 s must be 0.04 * 44100 = 1764
  // samples.
  EXPECT_NEAR(clip->length(), GetParam().seconds, 0.5f / 44100.0f);
  int peak = Peak(*clip);
  EXPECT_LT(peak, 32767) << "clipped";
  EXPECT_GT(peak, 32767 / 4) << "too quiet";
  // Made once and shared.
  EXPECT_EQ(AudioClips::Get(GetParam().name), clip);
}

// The last argument names each test after its clip; GoogleTest needs such names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clips, GameSound,
                         ::testing::Values(ClipCase{"click", 0.04f}, ClipCase{"coin", 0.45f}, ClipCase{"merge", 0.7f},
                                           ClipCase{"whoosh", 0.45f}, ClipCase{"shot", 0.35f},
                                           ClipCase{"rocket", 1.2f}, ClipCase{"footsteps", 0.8f},
                                           ClipCase{"refuse", 0.3f}, ClipCase{"sell", 0.6f}, ClipCase{"pop", 0.14f},
                                           ClipCase{"pick", 0.07f}, ClipCase{"drop", 0.12f}, ClipCase{"hit", 0.2f},
                                           ClipCase{"death", 0.9f}, ClipCase{"explosion", 1.6f},
                                           ClipCase{"throw", 0.3f}, ClipCase{"catch", 0.16f}, ClipCase{"win", 1.4f},
                                           ClipCase{"lose", 1.6f}, ClipCase{"wave_start", 0.95f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameSounds, FootstepsHaveDiedAwayBeforeTheLoopSeam) {
  auto clip = game::GameSounds::Make("footsteps");
  const auto& d = clip->data();
  int tail = 0;
  // 882 samples are 20 ms at 44100 Hz. The clip must be at least that long, or the unsigned
  // subtraction wraps.
  for (size_t i = d.size() - 882; i < d.size(); ++i) tail = std::max(tail, std::abs(static_cast<int>(d[i])));
  // The last 20 ms stay below 1% of the peak, so looping back to the start does not click.
  EXPECT_LT(tail, Peak(*clip) / 100);
}

TEST(GameSounds, EveryNameIsMadeAndARegisteredOneIsMadeOnFirstUse) {
  // The same number as the clip cases above: a new sound needs a case there and a new count here.
  EXPECT_EQ(game::GameSounds::Names().size(), 20u);
  for (const std::string& name : game::GameSounds::Names()) EXPECT_NE(game::GameSounds::Make(name), nullptr) << name;
  EXPECT_EQ(game::GameSounds::Make("trumpet"), nullptr);
  game::GameSounds::Register("whoosh");
  auto clip = AudioClips::Get("whoosh");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "whoosh");
}

// Voices add up in the mixer: the clips that sound together in play, started together or a
// little apart, stay below full scale, and so does any three of the loudest.
TEST(GameSounds, ClipsPlayedTogetherStayBelowFullScale) {
  auto mixPeak = [](const std::vector<std::string>& names, int offset) {
    std::vector<int> sum;
    for (size_t n = 0; n < names.size(); ++n) {
      auto clip = game::GameSounds::Make(names[n]);
      EXPECT_NE(clip, nullptr) << names[n];
      if (!clip) return 0;
      const size_t at = n * static_cast<size_t>(offset);
      if (sum.size() < at + clip->data().size()) sum.resize(at + clip->data().size(), 0);
      for (size_t i = 0; i < clip->data().size(); ++i) sum[at + i] += clip->data()[i];
    }
    int peak = 0;
    for (int v : sum) peak = std::max(peak, std::abs(v));
    return peak;
  };
  const std::vector<std::vector<std::string>> together = {
      {"merge", "coin", "pop"},          {"refuse", "click", "coin"},   {"sell", "drop", "coin"},
      {"pick", "drop", "merge"},         {"shot", "hit", "death"},      {"shot", "shot", "shot"},
      {"explosion", "rocket", "hit"},    {"throw", "catch", "shot"},    {"win", "coin", "explosion"},
      {"lose", "death", "shot"},         {"wave_start", "footsteps", "shot"},
      // As they fall in play: the rocket leaves, flies over the shots and bursts among the
      // enemies; a throw lands while its catcher is hit; the horn over a wave on the move; the
      // last death, its hit and the win or lose tune at once.
      {"rocket", "shot", "hit"},         {"explosion", "death", "death"}, {"explosion", "explosion", "hit"},
      {"throw", "catch", "hit"},         {"catch", "throw", "throw"},     {"wave_start", "footsteps", "footsteps"},
      {"win", "death", "hit"},           {"lose", "death", "hit"},
  };
  for (const auto& names : together)
    for (int offset : {0, 37, 441, 2205})
      EXPECT_LT(mixPeak(names, offset), 32767) << names[0] << " + " << names[1] << " + " << names[2] << " at "
                                               << offset;
  // The levels bound any mix of three: their sum stays below 1 for the three loudest.
  std::vector<float> levels;
  for (const std::string& name : game::GameSounds::Names()) levels.push_back(game::GameSounds::Level(name));
  std::sort(levels.rbegin(), levels.rend());
  EXPECT_LT(levels[0] + levels[1] + levels[2], 1.0f);
  for (const std::string& name : game::GameSounds::Names()) {
    auto clip = game::GameSounds::Make(name);
    EXPECT_NEAR(Peak(*clip) / 32767.0f, game::GameSounds::Level(name), 1.0f / 32767.0f) << name;
  }
}
