/*
 * Stills and recordings are made by a real offscreen renderer, then read back from disk to check
 * their pixels, sizes and names. A capture is only a request: the PNG appears once the world has
 * stepped. A recording runs as an engine subsystem that keeps frames as game time passes, and it
 * is flushed before its counters or its folder are read. Both fixtures write under the test
 * world's profile folder and use the renderer's count of drawn frames to show that on-demand
 * drawing skips the rest.
 */
#include <stb/stb_image.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/platform/Paths.h"
#include "engine/render/Screenshots.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;
using mftest::Rgb;

namespace {

class Screenshot : public mftest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip or a failed assertion in the base SetUp leaves only that function, so this one still
    // runs and must cope with a null world.
    dir = world ? world->profile() / "shots" : std::filesystem::path();
    if (world) world->engine().SetScreenshotDir(dir);
  }
  void TearDown() override {
    OffscreenTest::TearDown();
  }

  // A green bar over the top eighth of the screen, nothing else.
  void SubmitTopBar() {
    DrawList2D l;
    l.AddRect(Rect(0, kHeight * 7 / 8, kWidth, kHeight / 8), Color::green());
    Draw2DQueue::Submit(l);
  }

  // Where stills and recorded frames go. SetUp does not create it, so a test can tell from its
  // absence that nothing was written.
  std::filesystem::path dir;

 private:
};

}  // namespace

TEST_F(Screenshot, CaptureWritesTheFrameTheRightWayUp) {
  SubmitTopBar();
  ASSERT_TRUE(Screenshots::Capture("first"));
  world->Step();
  auto path = dir / "first.png";
  ASSERT_TRUE(std::filesystem::exists(path));
  int w = 0, h = 0, n = 0;
  // Asks for three channels whatever the file holds, so the offsets below can count three bytes a
  // pixel.
  unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The first row of a PNG is the top of the screen: the green bar.
  Rgb top{px[0], px[1], px[2]};
  // Start of the last row: h - 1 whole rows of w pixels, three bytes each. The colours are copied
  // out before the pixels are freed.
  size_t last = (static_cast<size_t>(h) - 1) * static_cast<size_t>(w) * 3;
  Rgb bottom{px[last], px[last + 1], px[last + 2]};
  stbi_image_free(px);
  EXPECT_PRED2(Near, top, (Rgb{0, 255, 0}));
  EXPECT_PRED2(Near, bottom, (Rgb{0, 0, 0}));
  EXPECT_EQ(world->log().Count(LogLevel::Info, "Screenshot written"), 1);
}

TEST_F(Screenshot, OnlyPlainNamesAndOnlyWithAFolder) {
  // Path separators of either kind, a leading dot and an empty name are all refused at the call,
  // with one error logged for each of the five.
  for (const char* bad : {"../escape", "a/b", "", ".hidden", "back\\slash"}) {
    EXPECT_FALSE(Screenshots::Capture(bad)) << bad;
  }
  EXPECT_EQ(world->log().Count(LogLevel::Error, "not a plain file name"), 5);
  // Without a folder even a good name is refused. The last check then shows that none of the
  // refusals created the old folder.
  world->engine().SetScreenshotDir({});
  EXPECT_FALSE(Screenshots::Capture("fine"));
  world->Step();
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(Screenshot, OnDemandDrawsOnlyTheFramesThatAreKept) {
  render->SetDrawOnDemand(true);
  // Counted from here, so frames drawn earlier do not matter. Three steps without a request add
  // none, and the step after a capture adds exactly one.
  int64_t drawn = render->framesDrawn();
  world->Step(3);
  EXPECT_EQ(render->framesDrawn(), drawn);
  Screenshots::Capture("kept");
  world->Step();
  EXPECT_EQ(render->framesDrawn(), drawn + 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "kept.png"));
}

TEST(ScreenshotNull, TheNullRendererSaysWhyNothingIsWritten) {
  mftest::TestWorld world;
  world.engine().SetScreenshotDir(world.profile() / "shots");
  // The request itself is valid and is accepted; that nothing can be drawn comes out at the step.
  // The second request has a step of its own, so it would show a repeated warning.
  EXPECT_TRUE(Screenshots::Capture("nothing"));
  world.Step();
  Screenshots::Capture("nothing");
  world.Step();
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "draws nothing"), 1) << "said once";
  EXPECT_FALSE(std::filesystem::exists(world.profile() / "shots" / "nothing.png"));
}

namespace {

class Recording : public Screenshot {
 protected:
  // Starts a recording at `fps` into a fresh folder; only the kept frames are drawn.
  FrameRecorder& Record(double fps) {
    // The folder is made first, since SetUp only names it and FramesOnDisk lists it later.
    std::filesystem::create_directories(dir);
    auto made = std::make_unique<FrameRecorder>(dir, fps);
    // The reference is taken before the pointer is moved. The engine owns the recorder from then
    // on, so the reference is good only while the world lives.
    FrameRecorder& recorder = *made;
    world->engine().AddSubsystem(std::move(made));
    render->SetDrawOnDemand(true);
    return recorder;
  }

  // The numbered frames in the folder; the numbers must run from 0 without a gap.
  int64_t FramesOnDisk() {
    int64_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      // At least six digits and then the extension: in "000000.png" the first non-digit is at 6,
      // which is 10 - 4. "00001.png" is too short and "title.png" has letters, so neither counts.
      if (name.size() >= 10 && name.ends_with(".png") && name.find_first_not_of("0123456789") == name.size() - 4) ++count;
    }
    // With two files named 0 and 7 the count is 2, so number 1 is looked for and reported as a
    // gap.
    for (int64_t n = 0; n < count; ++n)
      EXPECT_TRUE(std::filesystem::exists(dir / FrameRecorder::FrameName(n))) << "gap at " << n;
    return count;
  }

  static std::pair<int, int> SizeOf(const std::filesystem::path& png) {
    int w = 0, h = 0, n = 0;
    // Reads only the header, which is enough for the size, and decodes no pixels.
    EXPECT_TRUE(stbi_info(png.string().c_str(), &w, &h, &n)) << png;
    return {w, h};
  }
};

}  // namespace

TEST(FrameRecorderRate, FramesForAGameTime) {
  // The fixed clock sums 1/60 s steps: 1200 of them fall a hair short of 20.
  double twentySeconds = 0;
  for (int i = 0; i < 1200; ++i) twentySeconds += static_cast<float>(1.0 / 60.0);
  struct Case {
    double seconds, fps;
    int64_t frames;
  };
  // Only whole frames count: 2.5 s at 1 a second gives 2, and 1/60 s at 15 gives 0.25 and so 0. A
  // negative time gives 0 rather than a negative count.
  for (Case c : {Case{20, 15, 300}, Case{twentySeconds, 15, 300}, Case{0, 15, 0}, Case{1.0 / 60.0, 15, 0},
                 Case{1.0 / 15.0, 15, 1}, Case{10, 30, 300}, Case{2.5, 1, 2}, Case{-1, 15, 0}})
    EXPECT_EQ(FrameRecorder::FramesFor(c.seconds, c.fps), c.frames) << c.seconds << " s at " << c.fps;
  // Numbers are padded to six digits and simply grow longer beyond that, which is why FramesOnDisk
  // accepts longer names.
  EXPECT_EQ(FrameRecorder::FrameName(0), "000000.png");
  EXPECT_EQ(FrameRecorder::FrameName(1234567), "1234567.png");
}

TEST_F(Recording, KeepsAFramePerMomentAndDrawsOnlyThose) {
  FrameRecorder& recorder = Record(15);
  int64_t drawn = render->framesDrawn();
  world->Step(120);  // two seconds at 60 frames a second
  // Flush comes before the counters and the folder are looked at, here and in the other recording
  // tests.
  recorder.Flush();
  EXPECT_EQ(recorder.framesWritten(), 30);
  EXPECT_EQ(FramesOnDisk(), 30);
  EXPECT_EQ(render->framesDrawn() - drawn, 30) << "one drawn frame in four";
  EXPECT_EQ(SizeOf(dir / "000029.png"), std::make_pair(kWidth, kHeight));
  EXPECT_EQ(recorder.failures(), 0);
  // The recorder goes with the world, so its reference must not be used after this.
  world.reset();  // the recorder says what it wrote as the run ends
}

TEST_F(Recording, ARateAboveTheFrameRateRepeatsFramesSoTheTimeStaysTrue) {
  FrameRecorder& recorder = Record(120);
  int64_t drawn = render->framesDrawn();
  // 30 steps at 60 a second are 0.5 s, and at 120 a second that needs 60 files. Only 30 pictures
  // are drawn, so each is written under two numbers.
  world->Step(30);  // half a second
  recorder.Flush();
  EXPECT_EQ(recorder.framesWritten(), 60);
  EXPECT_EQ(FramesOnDisk(), 60);
  EXPECT_EQ(render->framesDrawn() - drawn, 30);
}

TEST_F(Recording, ANewRecordingReplacesAnEarlierOneAndTouchesNothingElse) {
  std::filesystem::create_directories(dir);
  for (const char* name : {"000000.png", "000007.png", "9999999.png", "notes.txt", "title.png", "00001.png"})
    ASSERT_TRUE(WriteFileAtomically(dir / name, "x"));
  FrameRecorder& recorder = Record(15);
  // The three are 000000, 000007 and 9999999, names a recorder could have given. They are gone
  // before the first step, since the count is checked right after the start.
  EXPECT_EQ(world->log().Count(LogLevel::Info, "removed 3 frames of an earlier recording"), 1);
  world->Step(8);  // two frames
  recorder.Flush();
  EXPECT_EQ(FramesOnDisk(), 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "title.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "00001.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "000007.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "9999999.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "notes.txt"));
}

TEST_F(Recording, EveryFrameHasTheFirstFramesSize) {
  FrameRecorder& recorder = Record(15);
  world->Step(4);
  // The window is resized: the render step draws at half the size from now on.
  std::string why;
  auto smaller = EglOffscreenBackend::Create(kWidth / 2, kHeight / 2, 0, &why);
  ASSERT_TRUE(smaller) << why;
  render->SetBackend(std::move(smaller));
  render->SetDrawOnDemand(true);
  world->Step(3);
  DrawList2D bar;  // the top eighth of the smaller screen
  bar.AddRect(Rect(0, kHeight / 2 * 7 / 8, kWidth / 2, kHeight / 16), Color::green());
  Draw2DQueue::Submit(bar);
  // The eighth step makes the second frame due, 8/60 s * 15 = 2, so the bar has to be queued just
  // before it to be in the kept picture.
  world->Step();
  recorder.Flush();
  ASSERT_EQ(recorder.framesWritten(), 2);
  EXPECT_EQ(SizeOf(dir / "000001.png"), std::make_pair(kWidth, kHeight));
  // Scaled, not cropped: the green bar still spans the top of the picture.
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((dir / "000001.png").string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  // The last pixel of the top row. A small picture merely placed in a corner of the large one
  // could not fill both the top and the right edge.
  Rgb topRight{px[(w - 1) * 3], px[(w - 1) * 3 + 1], px[(w - 1) * 3 + 2]};
  stbi_image_free(px);
  EXPECT_PRED2(Near, topRight, (Rgb{0, 255, 0}));
}

TEST_F(Recording, AFrameThatCannotBeWrittenIsTakenByTheNext) {
  FrameRecorder& recorder = Record(15);
  // A folder where the first frame's file should go: that write fails.
  std::filesystem::create_directories(dir / "000000.png");
  world->Step(4);
  recorder.Flush();
  EXPECT_EQ(recorder.framesWritten(), 0);
  EXPECT_EQ(recorder.failures(), 1);
  std::filesystem::remove(dir / "000000.png");
  // Eight steps in all make two frames due, and none is on disk yet. The recorder catches up with
  // both from the one picture it has now.
  world->Step(4);
  recorder.Flush();
  EXPECT_EQ(recorder.framesWritten(), 2) << "the second frame's picture under both numbers";
  EXPECT_EQ(FramesOnDisk(), 2);
  EXPECT_EQ(world->log().Count(LogLevel::Error, "could not be written"), 1) << "said once";
}
