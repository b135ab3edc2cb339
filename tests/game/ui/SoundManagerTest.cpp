/*
 * Checks how the integer stored under "sound" decides the answer of IsSound: a missing key or 1
 * gives true, while 0, 2 and -1 give false.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "game/ui/SoundManager.h"
#include "tests/support/GameWorld.h"

TEST(SoundManagerTest, SoundIsOnUnlessTheStoredValueIsOtherThanOne) {
  mftest::GameWorld world;
  EXPECT_TRUE(game::SoundManager::IsSound());  // no key: on
  const struct {
    int stored;
    bool on;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    engine::Preferences::SetInt("sound", c.stored);
    EXPECT_EQ(game::SoundManager::IsSound(), c.on) << c.stored;
  }
}
