#include <stb/stb_image.h>

#include <filesystem>

#include "engine/render/Screenshots.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;
using mftest::Rgb;

namespace {

class Screenshot : public mftest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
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
  unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The first row of a PNG is the top of the screen: the green bar.
  Rgb top{px[0], px[1], px[2]};
  size_t last = (static_cast<size_t>(h) - 1) * static_cast<size_t>(w) * 3;
  Rgb bottom{px[last], px[last + 1], px[last + 2]};
  stbi_image_free(px);
  EXPECT_PRED2(Near, top, (Rgb{0, 255, 0}));
  EXPECT_PRED2(Near, bottom, (Rgb{0, 0, 0}));
  EXPECT_EQ(world->log().Count(LogLevel::Info, "Screenshot written"), 1);
}

TEST_F(Screenshot, OnlyPlainNamesAndOnlyWithAFolder) {
  for (const char* bad : {"../escape", "a/b", "", ".hidden", "back\\slash"}) {
    EXPECT_FALSE(Screenshots::Capture(bad)) << bad;
  }
  EXPECT_EQ(world->log().Count(LogLevel::Error, "not a plain file name"), 5);
  world->engine().SetScreenshotDir({});
  EXPECT_FALSE(Screenshots::Capture("fine"));
  world->Step();
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(Screenshot, OnDemandDrawsOnlyTheFramesThatAreKept) {
  render->SetDrawOnDemand(true);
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
  EXPECT_TRUE(Screenshots::Capture("nothing"));
  world.Step();
  Screenshots::Capture("nothing");
  world.Step();
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "draws nothing"), 1) << "said once";
  EXPECT_FALSE(std::filesystem::exists(world.profile() / "shots" / "nothing.png"));
}
