/*
 * Plays clips of known length on sources in a test world and steps it frame by frame to see when
 * they fall silent. Play and Stop show on the source at once, while the playing position moves on
 * with the steps, at 1/60 s each. The counts of playing sounds and of voices come from the shared
 * AudioSystem, which the sources of a world play through. One test swaps in a real output device
 * and checks that the log stays free of warnings and errors.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A silent-looking but non-empty clip of an exact length, so frame counts are easy to predict.
std::shared_ptr<const AudioClip> ClipOf(double seconds) {
  // Adding 0.5 rounds to the nearest sample; a product that falls just under a whole number would
  // otherwise lose one.
  auto n = static_cast<size_t>(seconds * 44100.0 + 0.5);
  return std::make_shared<const AudioClip>("test", 44100, std::vector<int16_t>(n, 100));
}

// The clip may be null, which the test without a clip uses. The world's object holds the source,
// so the pointer is good until that object is destroyed.
AudioSource* MakeSource(mftest::TestWorld& world, std::shared_ptr<const AudioClip> clip, bool loop = false) {
  auto* source = world.Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(std::move(clip));
  source->SetLoop(loop);
  return source;
}

// Frames stepped after Play (in the frame before) until the source reports it has stopped.
int FramesUntilSilent(mftest::TestWorld& world, AudioSource* source, int limit = 1000) {
  // The limit ends the count for a source that never stops, such as a loop, so a failure shows as
  // a wrong number and not as a hang.
  int frames = 0;
  while (source->isPlaying() && frames < limit) {
    world.Step();
    ++frames;
  }
  return frames;
}

}  // namespace

TEST(AudioSource, PlaysFromTheStartAndStops) {
  mftest::TestWorld world;
  AudioSource* source = MakeSource(world, ClipOf(0.35));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  world.Step(6);
  EXPECT_NEAR(source->time(), 6.0f / 60.0f, 1e-4f);

  source->Play();  // again: from the beginning
  EXPECT_TRUE(source->isPlaying());
  // No step lies between Play and this line, so the position is exactly zero.
  EXPECT_EQ(source->time(), 0.0f);

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  world.Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
}

// Starts the sound from inside a frame's Update, as game code would, so that the frame it starts
// in is not counted as heard. The flag keeps later updates from restarting the clip, which would
// make it play forever.
class PlayOnFirstUpdate : public Behaviour {
 public:
  Ref<AudioSource> source;

 protected:
  void Update() override {
    if (!_played) source->Play();
    _played = true;
  }

 private:
  bool _played = false;
};

// The clock is real time: a paused game (time scale 0) still hears its sounds end.
class AudioClockTest : public ::testing::TestWithParam<float> {};

TEST_P(AudioClockTest, OneShotPlaysForItsLengthInRealTime) {
  mftest::TestWorld world;
  Time::SetTimeScale(GetParam());
  AudioSource* source = MakeSource(world, ClipOf(0.5));
  // The source is set before the component wakes, so the first Update already has it.
  source->gameObject()->AddComponentWith<PlayOnFirstUpdate>([&](PlayOnFirstUpdate& p) { p.source = source; });
  world.Step();
  ASSERT_TRUE(source->isPlaying());
  // 0.5 s at 1/60 s a frame: heard through the 30 frames after the one it started in.
  EXPECT_EQ(FramesUntilSilent(world, source), 30);
  EXPECT_EQ(AudioSystem::Instance().playingCount(), 0);
}

// The three time scales must give the same 30 frames: normal, paused and triple speed.
INSTANTIATE_TEST_SUITE_P(TimeScales, AudioClockTest, ::testing::Values(1.0f, 0.0f, 3.0f));

TEST(AudioSource, LoopPlaysUntilStoppedAndEndsItsPassWhenUnlooped) {
  mftest::TestWorld world;
  AudioSource* source = MakeSource(world, ClipOf(0.1), true);
  source->Play();
  // Two seconds are twenty passes of the 0.1 s clip, and the position below must still lie within
  // one pass.
  world.StepSeconds(2.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->time(), 0.1f);

  // Turning the loop off lets the current pass finish instead of cutting it. A whole pass is 6
  // frames, and the upper bound of 7 leaves one spare.
  source->SetLoop(false);
  int frames = FramesUntilSilent(world, source);
  EXPECT_GE(frames, 1);
  EXPECT_LE(frames, 7);  // at most what is left of one 0.1 s pass

  source->SetLoop(true);
  source->Play();
  // 30 frames are 0.5 s, five times the clip, so the source is playing only because it loops
  // again.
  world.Step(30);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, DisablingOrDestroyingSilencesAndAnInactiveSourceRefusesToPlay) {
  mftest::TestWorld world;
  AudioSource* a = MakeSource(world, ClipOf(0.8), true);
  AudioSource* b = MakeSource(world, ClipOf(0.8), true);
  a->Play();
  b->Play();
  EXPECT_EQ(AudioSystem::Instance().playingCount(), 2);

  a->SetEnabled(false);
  EXPECT_FALSE(a->isPlaying());
  // A disabled source refuses to play and says so in the log, leaving the state unchanged.
  a->Play();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "cannot play"), 1);

  b->gameObject()->SetActive(false);
  EXPECT_FALSE(b->isPlaying());
  b->gameObject()->SetActive(true);
  b->Play();
  Destroy(b->gameObject());
  // Destruction takes effect in the step, and the voice has to go with its source.
  world.Step();
  EXPECT_EQ(AudioSystem::Instance().playingCount(), 0);
}

TEST(AudioSource, WithoutAClipPlaysNothingAndWarnsOnce) {
  mftest::TestWorld world;
  AudioSource* source = MakeSource(world, nullptr);
  source->Play();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  // Two attempts, one warning: the source remembers that it has complained.
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "has no clip"), 1);
}

TEST(AudioSource, VoicesAreReusedAfterTheirSourcesGo) {
  mftest::TestWorld world;
  for (int round = 0; round < 3; ++round) {
    std::vector<AudioSource*> sources;
    // 0.04 s is 2.4 frames, longer than the single step below, so the sounds end because their
    // sources are destroyed and not because they ran out.
    for (int i = 0; i < 20; ++i) sources.push_back(MakeSource(world, ClipOf(0.04)));
    for (AudioSource* s : sources) s->Play();
    EXPECT_EQ(AudioSystem::Instance().playingCount(), 20);
    EXPECT_EQ(AudioSystem::Instance().voiceCount(), 20);
    for (AudioSource* s : sources) Destroy(s->gameObject());
    world.Step();
    EXPECT_EQ(AudioSystem::Instance().playingCount(), 0);
    // No voice may be left over, or the next round would count more than 20.
    EXPECT_EQ(AudioSystem::Instance().voiceCount(), 0);
  }
}

// The real OpenAL path, on OpenAL Soft's own null output (there is no sound card here): the
// device opens on its worker, is adopted within a few frames, and playing more sounds than it
// has sources, loops included, raises no error.
TEST(AudioSystemDevice, OpenALOutputPlaysWithoutErrors) {
  // Has to be set before the audio system is made, since the library reads it when it opens its
  // output.
  setenv("ALSOFT_DRIVERS", "null", 1);
  mftest::TestWorld world;
  world.engine().AddSubsystem(std::make_unique<AudioSystem>(AudioSystem::Output::Device));
  AudioSystem& audio = AudioSystem::Instance();
  AudioSource* loop = MakeSource(world, ClipOf(0.8), true);
  loop->Play();  // before the device is there: heard once it is
  // Waits by the wall clock, because the device opens on another thread while stepped frames take
  // almost no real time. The deadline keeps a device that never opens from hanging the test.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (audio.openingDevice() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    world.Step();
  }
  if (std::string_view(audio.backendName()) != "OpenAL") GTEST_SKIP() << "OpenAL Soft has no null output here";
  EXPECT_TRUE(world.log().Contains("playing through OpenAL"));

  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    // Lengths run from 0.05 s to 1.05 s in steps of 0.2 s. With one start a frame, short sounds
    // end while later ones begin, so device sources are taken and given back in mixed order.
    sources.push_back(MakeSource(world, ClipOf(0.05 + 0.2 * (i % 6))));
    sources.back()->SetVolume(0.5f);
    sources.back()->Play();
    world.Step();
  }
  EXPECT_TRUE(loop->isPlaying());
  // 1.5 s outlasts the longest one-shot of 1.05 s, so the replay below starts all 40 again within
  // one frame.
  world.StepSeconds(1.5);
  loop->Stop();
  for (AudioSource* s : sources) s->Play();
  world.Step(5);
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}

TEST(AudioSource, StopAllSilencesLoopsAndOneShotsAndLaterPlaysStartAgain) {
  mftest::TestWorld world;
  AudioSource* loop = MakeSource(world, ClipOf(0.5), true);
  AudioSource* once = MakeSource(world, ClipOf(2.0));
  AudioSource* idle = MakeSource(world, ClipOf(2.0));
  loop->Play();
  once->Play();
  world.Step(3);
  AudioSystem& audio = AudioSystem::Instance();
  // The count covers the sounds that were silenced: the loop and the one-shot, but not the idle
  // source.
  EXPECT_EQ(audio.StopAll(), 2);
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FALSE(idle->isPlaying());
  // After 3 and 60 frames the 2 s one-shot would be at about 1.05 s, so its silence comes from
  // StopAll and not from reaching its end.
  world.Step(60);
  EXPECT_EQ(audio.playingCount(), 0) << "a stopped loop does not come back by itself";
  EXPECT_EQ(audio.voiceCount(), 2) << "the voices stay with their sources";
  loop->Play();
  EXPECT_TRUE(loop->isPlaying());
  // 45 frames are 0.75 s, past the end of the 0.5 s clip, which shows that the source still loops
  // after being stopped.
  world.Step(45);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_EQ(audio.StopAll(), 1);
}
