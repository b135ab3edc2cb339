#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct ClipCase {
  const char* name;
  float seconds;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class BuiltInClip : public ::testing::TestWithParam<ClipCase> {};

int Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

}  // namespace

TEST_P(BuiltInClip, HasItsLengthAndALevelThatNeitherClipsNorVanishes) {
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

INSTANTIATE_TEST_SUITE_P(Clips, BuiltInClip,
                         ::testing::Values(ClipCase{"click", 0.04f}, ClipCase{"coin", 0.45f}, ClipCase{"merge", 0.7f},
                                           ClipCase{"whoosh", 0.45f}, ClipCase{"shot", 0.35f},
                                           ClipCase{"rocket", 1.2f}, ClipCase{"footsteps", 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClips, FootstepsHaveDiedAwayBeforeTheLoopSeam) {
  auto clip = AudioClips::Get("footsteps");
  const auto& d = clip->data();
  int tail = 0;
  for (size_t i = d.size() - 882; i < d.size(); ++i) tail = std::max(tail, std::abs(static_cast<int>(d[i])));
  // The last 20 ms stay below 1% of the peak, so looping back to the start does not click.
  EXPECT_LT(tail, Peak(*clip) / 100);
}

TEST(AudioClips, EveryBuiltInNameIsCoveredAndUnknownNamesWarnOnce) {
  EXPECT_EQ(AudioClips::BuiltInNames().size(), 7u);
  for (const std::string& name : AudioClips::BuiltInNames()) EXPECT_NE(AudioClips::Get(name), nullptr) << name;
  LogCapture log;
  EXPECT_EQ(AudioClips::Get("trumpet"), nullptr);
  EXPECT_EQ(AudioClips::Get("trumpet"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning, "trumpet"), 1);
}

TEST(AudioClips, RegisteredClipsAreFoundByName) {
  auto mine = std::make_shared<const AudioClip>("beep", 22050, std::vector<int16_t>(2205, 1000));
  AudioClips::Register(mine);
  EXPECT_EQ(AudioClips::Get("beep"), mine);
  EXPECT_NEAR(mine->length(), 0.1f, 1e-6f);
}
