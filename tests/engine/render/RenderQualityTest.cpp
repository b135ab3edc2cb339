// The render quality chosen from the renderer, and what each level draws offscreen.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;

namespace {

TEST(RenderQuality, AutoIsLowOnlyOnACpuRenderer) {
  struct Case {
    const char* renderer;
    RenderQualityLevel asked;
    RenderQualityLevel level;
    int samples;
    bool soft;
  };
  // Under Auto the renderer's name decides, and an empty name counts as a GPU. An explicit level
  // wins over the name: llvmpipe asked for High gets High, and a GPU asked for Low gets Low.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQualityLevel::Auto, RenderQualityLevel::Low, 0, false},
      {"softpipe", RenderQualityLevel::Auto, RenderQualityLevel::Low, 0, false},
      {"Software Rasterizer", RenderQualityLevel::Auto, RenderQualityLevel::Low, 0, false},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
       RenderQualityLevel::Auto, RenderQualityLevel::Low, 0, false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderQualityLevel::Auto, RenderQualityLevel::High, 4, true},
      {"", RenderQualityLevel::Auto, RenderQualityLevel::High, 4, true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RenderQualityLevel::High, RenderQualityLevel::High, 4, true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", RenderQualityLevel::Low, RenderQualityLevel::Low, 0,
       false},
  };
  for (const Case& c : cases) {
    // The 4 is the number of samples asked for; High keeps it and Low turns it into 0.
    RenderQuality q = ResolveRenderQuality(c.asked, c.renderer, 4);
    EXPECT_EQ(q.level, c.level) << c.renderer;
    EXPECT_EQ(q.samples, c.samples) << c.renderer;
    EXPECT_EQ(q.softShadows, c.soft) << c.renderer;
  }
  EXPECT_TRUE(ResolveRenderQuality(RenderQualityLevel::Auto, "LLVMPIPE", 4).cpuRenderer) << "any case";
  EXPECT_EQ(ResolveRenderQuality(RenderQualityLevel::High, "x", 1).samples, 0) << "one sample is no multisampling";
}

TEST(RenderQuality, ParsesTheFlagsWords) {
  EXPECT_EQ(ParseRenderQualityLevel("low"), RenderQualityLevel::Low);
  EXPECT_EQ(ParseRenderQualityLevel("high"), RenderQualityLevel::High);
  EXPECT_EQ(ParseRenderQualityLevel("auto"), RenderQualityLevel::Auto);
  // Unlike the renderer's name, the words are matched with their case. Anything unknown gives no
  // value rather than falling back to Auto.
  EXPECT_FALSE(ParseRenderQualityLevel("High").has_value());
  EXPECT_FALSE(ParseRenderQualityLevel("").has_value());
  RenderQuality low = ResolveRenderQuality(RenderQualityLevel::Low, "", 4);
  // The name passed here only fills the text: the level was resolved from an empty name and does
  // not change.
  EXPECT_EQ(low.Describe("llvmpipe"), "low (llvmpipe): no multisampling, one-tap shadows");
  RenderQuality high = ResolveRenderQuality(RenderQualityLevel::High, "", 4);
  EXPECT_EQ(high.Describe(""), "high (unknown renderer): 4x multisampling, soft shadows");
}

// A soft light's shadow on a floor, drawn at each level: both shade it fully, both leave the
// open floor lit, and only High spends samples.
class QualityLevels : public ::testing::TestWithParam<RenderQualityLevel> {};

TEST_P(QualityLevels, DrawTheShadowOfASoftLight) {
  mftest::TestWorld world;
  std::string why;
  auto backend = EglOffscreenBackend::Create(96, 96, 4, &why, GetParam());
  if (!backend) GTEST_SKIP() << "EGL cannot create an offscreen OpenGL ES 3 context here: " << why;
  // Read before the backend is moved into the render system, which leaves the local pointer empty.
  const RenderQuality quality = backend->quality();
  EXPECT_EQ(quality.softShadows, GetParam() == RenderQualityLevel::High);
  if (GetParam() == RenderQualityLevel::Low) {
    EXPECT_EQ(quality.samples, 0);
  }
  auto& render = world.engine().Get<RenderSystem>();
  render.SetBackend(std::move(backend));

  Camera* cam = world.Create("camera")->AddComponent<Camera>();
  cam->backgroundColor = Color::black();
  cam->orthographic = true;
  cam->transform()->SetPosition({0, 10, 0});
  cam->transform()->SetEulerAngles({90, 0, 0});
  Light* light = world.Create("light")->AddComponent<Light>();
  light->color = Color::white();
  light->transform()->SetForward(Vector3(1, -1, 0));
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 1.0f;
  // Sky and ground are equal, so the ambient term is 0.2 whichever way a surface faces.
  RenderSettings::SetAmbientSkyColor({0.2f, 0.2f, 0.2f});
  RenderSettings::SetAmbientGroundColor({0.2f, 0.2f, 0.2f});
  auto box = [&](Vector3 at, Vector3 scale) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, "box");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* r = go->GetComponent<MeshRenderer>();
    r->SetMaterial(std::make_shared<Material>("Standard"));
    r->material()->SetFloat("_Glossiness", 0.0f);
    return r;
  };
  // The floor's top lies at y = 0, the height of both probe points. It casts no shadow, so the
  // small box is the only caster.
  box({0, -0.5f, 0}, {20, 1, 20})->shadowCastingMode = ShadowCastingMode::Off;
  // The box spans x from -2.5 to -1.5 and y from 0.5 to 1.5. Light falling at 45 degrees towards
  // +x moves a shadow by its height, so it covers x from -2 to 0. The probe at -0.7 is well inside
  // it and not hidden under the box from above; the one at 2 is well clear.
  box({-2, 1, 0}, {1, 1, 1});
  Vector3 shade = cam->WorldToScreenPoint({-0.7f, 0, 0}), open = cam->WorldToScreenPoint({2, 0, 0});

  world.Step();
  Bitmap img;
  ASSERT_TRUE(render.ReadPixels(img));
  // One channel is enough, as the light and the ambient colour are both grey. Both probes have z =
  // 0 and so lie on the middle row of the image.
  auto red = [&](Vector3 p) {
    return img.rgba[(static_cast<size_t>(p.y) * static_cast<size_t>(img.width) + static_cast<size_t>(p.x)) * 4];
  };
  // The floor receives 0.2 + cos(45 degrees) = 0.907, and 0.907 * 255 is about 231. In the shadow,
  // 0.2 * 255 = 51 remains.
  EXPECT_NEAR(red(open), 231, 4) << "ambient 0.2 plus the light at 45 degrees";
  EXPECT_NEAR(red(shade), 51, 4) << "only the ambient term in the shadow";
  // The ambient colours are static and would otherwise carry over into later tests.
  RenderSettings::Reset();
}

INSTANTIATE_TEST_SUITE_P(RenderQuality, QualityLevels,
                         ::testing::Values(RenderQualityLevel::Low, RenderQualityLevel::High),
                         [](const auto& info) { return info.param == RenderQualityLevel::Low ? "Low" : "High"; });

}  // namespace
