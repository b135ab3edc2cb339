/*
 * Loads the showcase scene into a headless game world and drives it by simulated frames and
 * pointer clicks. The particle count serves as evidence that a merge happened: one burst is 70
 * live particles, whether the scene, a tapped cell or the button set it off. The last test swaps
 * in an offscreen renderer and is skipped where no such context can be created.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backends/EglOffscreenBackend.h"
#include "game/showcase/ShowcaseScene.h"
#include "tests/support/GameWorld.h"

using namespace engine;

TEST(Showcase, RunsHeadlessAndBurstsItsSparks) {
  mftest::GameWorld world;
  world.engine().LoadSceneNow(SceneEntry{"showcase", &game::BuildShowcase});
  auto* sparks = world.scene().FindObjectOfType<ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  // Particles die again, so the highest count over the run is kept. Exactly 70 means that one
  // burst came and no second one overlapped it.
  int most = 0;
  for (int i = 0; i < 90; ++i) {
    world.Step();
    most = std::max(most, sparks->particleCount());
  }
  EXPECT_EQ(most, 70) << "one merge burst in the first second and a half";
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
  EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
}

TEST(Showcase, ATapOnACellBurstsSparksThere) {
  mftest::GameWorld world;
  world.engine().LoadSceneNow(SceneEntry{"showcase", &game::BuildShowcase});
  world.Step();
  GameObject* corner = nullptr;
  // The loop ends with the board's last child in corner; an empty board leaves it null, which the
  // next check catches.
  for (Transform* t : world.scene().Find("Board")->transform()->children()) corner = t->gameObject();
  ASSERT_NE(corner, nullptr);
  Vector3 cell = corner->transform()->position();
  // The tap aims 0.075 above the cell's origin, while the burst is expected 0.3 above it.
  Vector3 at = Camera::main()->WorldToScreenPoint(cell + Vector3(0, 0.075f, 0));
  world.Click({at.x, at.y});
  auto* sparks = world.scene().FindObjectOfType<ParticleSystem>();
  EXPECT_EQ(sparks->particleCount(), 70);
  EXPECT_NEAR(Vector3::Distance(sparks->transform()->position(), cell + Vector3(0, 0.3f, 0)), 0.0f, 1e-4f);
}

TEST(Showcase, TheMergeButtonMergesAndPunchesTheMoney) {
  mftest::GameWorld world;
  world.engine().LoadSceneNow(SceneEntry{"showcase", &game::BuildShowcase});
  world.Step();
  auto* button = world.scene().Find("Merge")->GetComponent<ui::Button>();
  auto* money = world.scene().Find("Money")->GetComponent<ui::RichTextLabel>();
  Vector3 corners[4];
  button->gameObject()->transformAs<ui::RectTransform>()->GetWorldCorners(corners);
  // Corners 0 and 2 lie on one diagonal, so their average is the button's centre wherever its
  // pivot is.
  Vector2 centre = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
  world.Click(centre);
  auto* sparks = world.scene().FindObjectOfType<ParticleSystem>();
  EXPECT_EQ(sparks->particleCount(), 70);
  EXPECT_EQ(money->text(), "<sprite=4> 1275");
  EXPECT_NE(money->transform()->localScale(), Vector3::one()) << "punched";
}

TEST(Showcase, WritesItsScreenshotsThroughTheOffscreenRenderer) {
  mftest::GameWorld world;
  std::string why;
  auto backend = EglOffscreenBackend::Create(540, 960, 0, &why);
  if (!backend) GTEST_SKIP() << "EGL cannot create an offscreen OpenGL ES 3 context here: " << why;
  auto& render = world.engine().Get<RenderSystem>();
  render.SetBackend(std::move(backend));
  // Without this the frames between the screenshots would be drawn too, and framesDrawn() would
  // not stay at 3.
  render.SetDrawOnDemand(true);
  auto dir = world.profile() / "shots";
  world.engine().SetScreenshotDir(dir);
  world.engine().LoadSceneNow(SceneEntry{"showcase", &game::BuildShowcase});
  world.StepSeconds(3.1);
  world.engine().SetScreenshotDir({});
  for (const char* name : {"showcase_start", "showcase_burst", "showcase_later"})
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(name) + ".png"))) << name;
  EXPECT_EQ(render.framesDrawn(), 3) << "only the kept frames were drawn";
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}
