/*
 * Checks the name-to-clip lookup, where a clip is either registered ready-made or built by a maker
 * when its name is first asked for. The registry is reached through static calls, so the tests
 * share it and use different names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/platform/Log.h"

using namespace engine;

TEST(AudioClips, RegisteredClipsAreFoundByName) {
  auto mine = std::make_shared<const AudioClip>("beep", 22050, std::vector<int16_t>(2205, 1000));
  AudioClips::Register(mine);
  EXPECT_EQ(AudioClips::Get("beep"), mine);
  // 2205 samples at 22050 a second last 0.1 s.
  EXPECT_NEAR(mine->length(), 0.1f, 1e-6f);
}

TEST(AudioClips, AMakerRunsOnceOnFirstUseAndUnknownNamesWarnOnce) {
  int made = 0;
  AudioClips::RegisterMaker("hum", [&] {
    ++made;
    return std::make_shared<const AudioClip>("hum", 44100, std::vector<int16_t>(441, 500));
  });
  // This maker yields no clip, so its name is known but still has nothing to play.
  AudioClips::RegisterMaker("broken", [] { return std::shared_ptr<const AudioClip>(); });
  // Registering must not run the maker; the count rises at the first Get.
  EXPECT_EQ(made, 0);
  auto hum = AudioClips::Get("hum");
  ASSERT_NE(hum, nullptr);
  EXPECT_EQ(AudioClips::Get("hum"), hum);
  EXPECT_EQ(made, 1);

  LogCapture log;
  EXPECT_EQ(AudioClips::Get("trumpet"), nullptr);
  EXPECT_EQ(AudioClips::Get("trumpet"), nullptr);
  EXPECT_EQ(AudioClips::Get("broken"), nullptr);
  // Two lookups of the same unknown name give one warning, so a sound asked for repeatedly does
  // not flood the log.
  EXPECT_EQ(log.Count(LogLevel::Warning, "trumpet"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "broken"), 1);
}
