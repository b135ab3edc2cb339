#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "game/ui/GameSounds.h"

using namespace engine;

namespace {

struct ClipCase {
  const char* name;
  float seconds;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class GameSound : public ::testing::TestWithParam<ClipCase> {};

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
  EXPECT_NEAR(clip->length(), GetParam().seconds, 0.5f / 44100.0f);
  int peak = Peak(*clip);
  EXPECT_LT(peak, 32767) << "clipped";
  EXPECT_GT(peak, 32767 / 4) << "too quiet";
  // Made once and shared.
  EXPECT_EQ(AudioClips::Get(GetParam().name), clip);
}

INSTANTIATE_TEST_SUITE_P(Clips, GameSound,
                         ::testing::Values(ClipCase{"click", 0.04f}, ClipCase{"coin", 0.45f}, ClipCase{"merge", 0.7f},
                                           ClipCase{"whoosh", 0.45f}, ClipCase{"shot", 0.35f},
                                           ClipCase{"rocket", 1.2f}, ClipCase{"footsteps", 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameSounds, FootstepsHaveDiedAwayBeforeTheLoopSeam) {
  auto clip = game::GameSounds::Make("footsteps");
  const auto& d = clip->data();
  int tail = 0;
  for (size_t i = d.size() - 882; i < d.size(); ++i) tail = std::max(tail, std::abs(static_cast<int>(d[i])));
  // The last 20 ms stay below 1% of the peak, so looping back to the start does not click.
  EXPECT_LT(tail, Peak(*clip) / 100);
}

TEST(GameSounds, EveryNameIsMadeAndARegisteredOneIsMadeOnFirstUse) {
  EXPECT_EQ(game::GameSounds::Names().size(), 7u);
  for (const std::string& name : game::GameSounds::Names()) EXPECT_NE(game::GameSounds::Make(name), nullptr) << name;
  EXPECT_EQ(game::GameSounds::Make("trumpet"), nullptr);
  game::GameSounds::Register("whoosh");
  auto clip = AudioClips::Get("whoosh");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "whoosh");
}
