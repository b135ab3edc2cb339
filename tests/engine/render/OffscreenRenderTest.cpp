// Pixels drawn by the offscreen OpenGL ES 3 backend for small known scenes.

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;
using mftest::Rgb;

namespace {

// Adds a fixed lighting setup and small scene builders to the offscreen fixture. With black
// ambient light and no shadows to start with, the colour of a lit pixel can be worked out by hand
// from the one light, and a test turns on only what it is about.
class OffscreenRender : public mftest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function only, so the skip has to be looked
    // at again here.
    if (IsSkipped()) return;
    RenderSettings::SetAmbientSkyColor(Color::black());
    RenderSettings::SetAmbientGroundColor(Color::black());
    QualitySettings::SetShadows(ShadowQuality::Disable);
  }
  // Render and quality settings are static and outlive the world, so they go back to their
  // defaults before the next test. GoogleTest runs this after a skipped SetUp too.
  void TearDown() override {
    RenderSettings::Reset();
    QualitySettings::Reset();
    OffscreenTest::TearDown();
  }

  // A camera at z = -5 looking down +z at the origin, a blue background.
  Camera* MakeCamera(Color background = Color::blue()) {
    Camera* cam = world->Create("camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -5});
    cam->backgroundColor = background;
    return cam;
  }

  // A white light shining along +z, turned `degrees` about y.
  Light* MakeLight(float degrees = 0.0f) {
    Light* light = world->Create("light")->AddComponent<Light>();
    light->transform()->SetEulerAngles({0, degrees, 0});
    light->color = Color::white();
    light->shadows = LightShadows::None;
    return light;
  }

  // Each box gets a material of its own, so recolouring one leaves the others alone. Gloss is zero
  // because the expected colours count only the ambient term and the cosine of the light's angle.
  MeshRenderer* MakeBox(Color color, Vector3 at = Vector3::zero(), const char* shader = "Standard") {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, "box");
    go->transform()->SetPosition(at);
    auto* r = go->GetComponent<MeshRenderer>();
    r->SetMaterial(std::make_shared<Material>(shader));
    r->material()->SetColor(color);
    r->material()->SetFloat("_Glossiness", 0.0f);
    return r;
  }

  static constexpr int kMid = kWidth / 2;
};

// The light runs along +z straight onto the face with normal -z, so the cosine is 1 and the red
// comes out at its full 255. The two pixels near opposite corners lie outside the box and show the
// background.
TEST_F(OffscreenRender, RedBoxInFrontOfBlueBackground) {
  MakeCamera();
  MakeLight();
  MeshRenderer* box = MakeBox(Color::red());
  Bitmap img = Frame();
  EXPECT_PRED2(Near, At(img, kMid, kMid), (Rgb{255, 0, 0})) << At(img, kMid, kMid);
  EXPECT_PRED2(Near, At(img, 2, 2), (Rgb{0, 0, 255})) << At(img, 2, 2);
  EXPECT_PRED2(Near, At(img, kWidth - 3, kHeight - 3), (Rgb{0, 0, 255}));
  EXPECT_TRUE(box->isVisible());
}

// Three boxes are each kept out in a different way, and each stands at its own spot so that one
// drawn by mistake shows up at its own pixel.
TEST_F(OffscreenRender, CullingMaskDisabledRenderersAndInactiveObjectsAreNotDrawn) {
  Camera* cam = MakeCamera();
  MakeLight();
  cam->cullingMask = LayerMask::Everything();
  // Clears bit 8 alone, so the camera still sees the other layers, including layer 0 that the box
  // moves to later.
  cam->cullingMask.value &= ~(1u << 8);
  MeshRenderer* hidden = MakeBox(Color::red(), {-1.2f, 0, 0});
  hidden->gameObject()->SetLayer(8);
  MeshRenderer* disabled = MakeBox(Color::red(), {1.2f, 0, 0});
  disabled->SetEnabled(false);
  MeshRenderer* inactive = MakeBox(Color::red(), {0, 1.2f, 0});
  inactive->gameObject()->SetActive(false);
  Bitmap img = Frame();
  // The points lie on the front faces: a unit cube centred on z = 0 has its near face at z = -0.5.
  // The image rows run bottom-up like the screen coordinates, so a projected point can be used as
  // a pixel directly.
  Vector3 left = cam->WorldToScreenPoint({-1.2f, 0, -0.5f});
  Vector3 right = cam->WorldToScreenPoint({1.2f, 0, -0.5f});
  Vector3 up = cam->WorldToScreenPoint({0, 1.2f, -0.5f});
  for (Vector3 p : {left, right, up})
    EXPECT_PRED2(Near, At(img, static_cast<int>(p.x), static_cast<int>(p.y)), (Rgb{0, 0, 255}));
  EXPECT_FALSE(hidden->isVisible());

  // Back on a visible layer the same pixel turns red, which shows that the blue found before came
  // from the mask and not from a badly placed sample.
  hidden->gameObject()->SetLayer(0);
  img = Frame();
  EXPECT_PRED2(Near, At(img, static_cast<int>(left.x), static_cast<int>(left.y)), (Rgb{255, 0, 0}));
}

TEST_F(OffscreenRender, DirectionalLightAndAmbientShadeTheFace) {
  // The face towards the camera has normal -z; the light turned by an angle lights it by cos.
  struct Case {
    float degrees;
    float ambient;
    int expectedRed;
  };
  MakeCamera();
  Light* light = MakeLight();
  MakeBox(Color::red());
  // Red is 255 * (cos(angle) + ambient). At 60 degrees that is 0.5 * 255 = 128, with ambient 0.2
  // it is 0.7 * 255 = 179, and at 90 degrees only 0.2 * 255 = 51 is left.
  for (Case c : {Case{0, 0, 255}, Case{60, 0, 128}, Case{60, 0.2f, 179}, Case{90, 0.2f, 51}}) {
    SCOPED_TRACE(testing::Message() << "light at " << c.degrees << " degrees, ambient " << c.ambient);
    light->transform()->SetEulerAngles({0, c.degrees, 0});
    // Sky and ground get the same colour, so the ambient term does not depend on which way the
    // face points.
    RenderSettings::SetAmbientSkyColor({c.ambient, c.ambient, c.ambient});
    RenderSettings::SetAmbientGroundColor({c.ambient, c.ambient, c.ambient});
    Rgb px = At(Frame(), kMid, kMid);
    EXPECT_NEAR(px.r, c.expectedRed, 3) << px;
    EXPECT_LE(px.g, 2);
  }
}

TEST_F(OffscreenRender, EveryCameraDrawsInDepthOrderInsideItsRectangle) {
  Camera* full = MakeCamera(Color::red());
  Camera* right = MakeCamera(Color::green());
  // The right half of the view, from x = 48 to 96. Pixel 10 lies outside it and pixel 86 inside.
  right->rect = Rect(0.5f, 0, 0.5f, 1);
  right->depth = 1;
  Bitmap img = Frame();
  EXPECT_PRED2(Near, At(img, 10, kMid), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, At(img, kWidth - 10, kMid), (Rgb{0, 255, 0}));
  // Drawn first, the small camera is painted over by the full one.
  right->depth = -1;
  // Both depths are now set outright, -1 before 0, and the full camera's red background covers the
  // green at pixel 86.
  full->depth = 0;
  img = Frame();
  EXPECT_PRED2(Near, At(img, kWidth - 10, kMid), (Rgb{255, 0, 0}));
}

// For the rows that blend with their keyword on, alpha 0.5 gives 0.5 * 255 = 128 red plus 128 of
// the blue behind. Fade gets there through the SrcAlpha factor, transparent by multiplying the
// colour by alpha in the shader and then adding it with One. In the cutout rows alpha 0.5 passes a
// cutoff of 0.4 and fails 0.6, where the background stays.
TEST_F(OffscreenRender, BlendModesFromPropertiesAndKeywords) {
  // A half-transparent red unlit box over the blue background, set up as the render-mode
  // switch of the utilities sets materials up.
  struct Case {
    const char* name;
    BlendFactor src, dst;
    int zWrite;
    // Null means that none of the three keywords is on.
    const char* keyword;
    int queue;
    float cutoff;
    Rgb expected;
  };
  const Case cases[] = {
      {"opaque", BlendFactor::One, BlendFactor::Zero, 1, nullptr, -1, 0.5f, {255, 0, 0}},
      {"cutout kept", BlendFactor::One, BlendFactor::Zero, 1, "_ALPHATEST_ON", 2450, 0.4f, {255, 0, 0}},
      {"cutout discarded", BlendFactor::One, BlendFactor::Zero, 1, "_ALPHATEST_ON", 2450, 0.6f, {0, 0, 255}},
      {"fade", BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0, "_ALPHABLEND_ON", 3000, 0.5f, {128, 0, 128}},
      {"transparent", BlendFactor::One, BlendFactor::OneMinusSrcAlpha, 0, "_ALPHAPREMULTIPLY_ON", 3000, 0.5f,
       {128, 0, 128}},
      // The premultiplying factors without their keyword add full red onto half the blue.
      {"premultiplied factors only", BlendFactor::One, BlendFactor::OneMinusSrcAlpha, 0, nullptr, 3000, 0.5f,
       {255, 0, 0}},
  };
  MakeCamera();
  MeshRenderer* box = MakeBox({1, 0, 0, 0.5f}, Vector3::zero(), "Unlit");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& m = box->material();
    m->SetInt("_SrcBlend", static_cast<int>(c.src));
    m->SetInt("_DstBlend", static_cast<int>(c.dst));
    m->SetInt("_ZWrite", c.zWrite);
    m->SetFloat("_Cutoff", c.cutoff);
    // All rows share one box and one material, so the keyword of the row before must go first or
    // two modes would mix.
    for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) m->DisableKeyword(k);
    if (c.keyword) m->EnableKeyword(c.keyword);
    m->SetRenderQueue(c.queue);
    Rgb px = At(Frame(), kMid, kMid);
    EXPECT_PRED2(Near, px, c.expected) << px;
  }
}

TEST_F(OffscreenRender, SpritesBlendTheirTextureAndColour) {
  MakeCamera();
  // One row of two texels, white on the left and opaque red on the right.
  TextureId tex = TextureStore::Create(Bitmap{2, 1, {255, 255, 255, 255, 255, 0, 0, 255}});
  auto* sprite = world->Create("sprite")->AddComponent<SpriteRenderer>();
  sprite->texture = tex;
  sprite->size = {4, 4};
  // The tint multiplies the texel, then its alpha blends the result. White gives (0, 1, 0), which
  // at half strength over blue is (0, 128, 128); red times green gives black, which leaves (0, 0,
  // 128).
  sprite->SetColor({0, 1, 0, 0.5f});
  Bitmap img = Frame();
  EXPECT_PRED2(Near, At(img, kMid - 20, kMid), (Rgb{0, 128, 128})) << "white texel, half green over blue";
  EXPECT_PRED2(Near, At(img, kMid + 20, kMid), (Rgb{0, 0, 128})) << "the red texel times green is black";
  // Mirrored, the red texel lies on the left, so the left pixel now shows what the right one did.
  sprite->flipX = true;
  img = Frame();
  EXPECT_PRED2(Near, At(img, kMid - 20, kMid), (Rgb{0, 0, 128}));
}

TEST_F(OffscreenRender, OwnMaterialRecoloursOneRendererAndSharedOnesChangeTogether) {
  MakeCamera();
  MakeLight();
  // Unlit, so the pixels show the material colour itself and the light plays no part.
  auto shared = std::make_shared<Material>("Unlit");
  shared->SetColor(Color::red());
  MeshRenderer* a = MakeBox(Color::red(), {-1.2f, 0, 0});
  MeshRenderer* b = MakeBox(Color::red(), {1.2f, 0, 0});
  // Replaces the material that MakeBox gave the box. From here both boxes draw with the same
  // object until one of them asks for its own.
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  Camera* cam = Camera::main();
  Vector3 pa = cam->WorldToScreenPoint({-1.2f, 0, -0.5f}), pb = cam->WorldToScreenPoint({1.2f, 0, -0.5f});
  // Steps and draws a frame on each call, then samples both boxes. The points stay valid because
  // neither the camera nor the boxes move.
  auto colours = [&] {
    Bitmap img = Frame();
    return std::pair{At(img, int(pa.x), int(pa.y)), At(img, int(pb.x), int(pb.y))};
  };
  // Asking for material() gives this renderer its own copy of the shared one, so the green reaches
  // neither the shared material nor the other box.
  a->material()->SetColor(Color::green());
  auto [ca, cb] = colours();
  EXPECT_PRED2(Near, ca, (Rgb{0, 255, 0}));
  EXPECT_PRED2(Near, cb, (Rgb{255, 0, 0})) << "the other tile kept the shared colour";
  shared->SetColor(Color::white());
  std::tie(ca, cb) = colours();
  EXPECT_PRED2(Near, ca, (Rgb{0, 255, 0})) << "an instance no longer follows the shared material";
  EXPECT_PRED2(Near, cb, (Rgb{255, 255, 255}));
}

// The green list is submitted before the red one but has sorting order 5 against the default 0, so
// it must end up on top where both cover pixel (15, 15).
TEST_F(OffscreenRender, ScreenListsDrawOverTheSceneInSortingOrder) {
  MakeCamera();
  DrawList2D top;
  top.sortingOrder = 5;
  top.AddRect(Rect(10, 10, 20, 20), Color::green());
  DrawList2D under;
  under.AddRect(Rect(10, 10, 40, 40), Color::red());
  // A clipped rectangle: only the part inside the clip shows.
  DrawList2D clipped;
  clipped.AddRect(Rect(60, 60, 30, 30), Color::white());
  // The clip belongs to the command that AddRect has just appended, not to the whole list. The
  // rectangle spans 60 to 90 but the clip ends at 70, so pixel 65 is white and pixel 80 shows the
  // background.
  clipped.commands.back().clip = true;
  clipped.commands.back().clipRect = Rect(60, 60, 10, 10);
  Draw2DQueue::Submit(top);
  Draw2DQueue::Submit(under);
  Draw2DQueue::Submit(clipped);
  Bitmap img = Frame();
  EXPECT_PRED2(Near, At(img, 15, 15), (Rgb{0, 255, 0}));
  EXPECT_PRED2(Near, At(img, 40, 40), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, At(img, 55, 55), (Rgb{0, 0, 255}));
  EXPECT_PRED2(Near, At(img, 65, 65), (Rgb{255, 255, 255}));
  EXPECT_PRED2(Near, At(img, 80, 80), (Rgb{0, 0, 255}));
  EXPECT_TRUE(Draw2DQueue::Lists().empty()) << "the render step clears the queue";
  // Nothing was submitted for the next frame: the rectangles are gone.
  EXPECT_PRED2(Near, At(Frame(), 15, 15), (Rgb{0, 0, 255}));
}

TEST_F(OffscreenRender, TexturedListsSampleTheirTexturesBottomRowFirst) {
  // Two texels, the bottom one red and the top one green (rows run bottom-up).
  TextureId tex = TextureStore::Create(Bitmap{1, 2, {255, 0, 0, 255, 0, 255, 0, 255}});
  // No camera is made in this test: screen lists are drawn without one.
  DrawList2D list;
  list.AddRect(Rect(0, 0, kWidth, kHeight), Color::white(), tex);
  Draw2DQueue::Submit(list);
  Bitmap img = Frame();
  EXPECT_PRED2(Near, At(img, kMid, 5), (Rgb{255, 0, 0}));
  EXPECT_PRED2(Near, At(img, kMid, kHeight - 5), (Rgb{0, 255, 0}));
  // A new version of the texture is uploaded again.
  TextureStore::Update(tex, Bitmap{1, 1, {0, 0, 255, 255}});
  // The frame before emptied the queue, so the list is submitted again. It still names the same
  // texture id, whose contents are now a single blue texel.
  Draw2DQueue::Submit(list);
  EXPECT_PRED2(Near, At(Frame(), kMid, 5), (Rgb{0, 0, 255}));
}

TEST_F(OffscreenRender, WorldListsDrawInTheSceneWithTheirMatrix) {
  MakeCamera(Color::black());
  DrawList2D panel;
  panel.worldSpace = true;
  // The matrix moves the unit square from the origin to x = 0.5 to 1.5, so its middle is found by
  // projecting (1, 0, 0).
  panel.localToWorld = Matrix4x4::Translate({1, 0, 0});
  panel.AddRect(Rect(-0.5f, -0.5f, 1, 1), Color::yellow());
  Draw2DQueue::Submit(panel);
  Camera* cam = Camera::main();
  Vector3 at = cam->WorldToScreenPoint({1, 0, 0});
  Bitmap img = Frame();
  // Color::yellow() is not full red plus full green; its green channel comes out at 235 and its
  // blue at 4.
  EXPECT_PRED2(Near, At(img, int(at.x), int(at.y)), (Rgb{255, 235, 4}));
  EXPECT_PRED2(Near, At(img, kMid - 20, kMid), (Rgb{0, 0, 0}));
}

TEST_F(OffscreenRender, ParticlesAreCameraFacingSparks) {
  Camera* cam = MakeCamera(Color::black());
  cam->transform()->SetEulerAngles({0, 20, 0});  // the sparks still face it
  GameObject* go = world->Create("sparks");
  auto* ps = go->AddComponentWith<ParticleSystem>([](ParticleSystem& p) {
    // With no speed and a point shape the single spark stays where it was emitted, and five
    // seconds of life keep it there for the frame.
    p.startSpeed = 0.0f;
    p.startSize = 1.0f;
    p.startLifetime = 5.0f;
    p.shape = ParticleShape::Point;
    p.bursts = {{0.0f, 1}};
  });
  // Five units along the camera's own forward axis, so the spark lands on the middle pixel
  // whatever the camera's turn. It is placed before the first step so that the frame draws it
  // there.
  go->transform()->SetPosition(cam->transform()->position() + cam->transform()->forward() * 5.0f);
  Bitmap img = Frame();
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_PRED2(Near, At(img, kMid, kMid), (Rgb{255, 255, 255}));
  // A spark of one unit at five units fills a little of the view, not its edges.
  EXPECT_PRED2(Near, At(img, 5, kMid), (Rgb{0, 0, 0}));
}

TEST_F(OffscreenRender, DebugLinesShowWhileTheFlagIsOnForTheirDuration) {
  MakeCamera(Color::black());
  Debug::DrawLine({-10, 0, 0}, {10, 0, 0}, Color::green());
  EXPECT_PRED2(Near, At(Frame(), kMid, kMid), (Rgb{0, 0, 0})) << "off by default";
  Debug::SetDrawEnabled(true);
  // A ray takes a direction whose length counts: from x = -10 with 20 along x it ends at x = 10,
  // the same stretch as the line above.
  Debug::DrawRay({-10, 0, 0}, {20, 0, 0}, Color::green(), 0.1f);
  Bitmap img = Frame();
  bool found = false;
  // The line runs along the boundary between pixel rows 47 and 48, and which of them it fills is
  // up to rasterisation, so the neighbouring rows are searched.
  for (int y = kMid - 1; y <= kMid + 1; ++y) found = found || Near(At(img, kMid, y), Rgb{0, 255, 0});
  EXPECT_TRUE(found) << "the ray crosses the middle of the view";
  world->StepSeconds(0.15);
  EXPECT_TRUE(Debug::lines().empty()) << "gone after its duration";
  // The flag is static, so it is switched off again for the tests that follow.
  Debug::SetDrawEnabled(false);
}

TEST_F(OffscreenRender, ShadowsFollowTheQualitySetting) {
  // Looking straight down at a floor; a box stands on it and the light slants down along +x,
  // so the box's shadow falls on the floor beside it, where the camera sees it.
  Camera* cam = MakeCamera(Color::black());
  cam->orthographic = true;
  cam->transform()->SetPosition({0, 10, 0});
  cam->transform()->SetEulerAngles({90, 0, 0});
  Light* light = MakeLight();
  light->transform()->SetForward(Vector3(1, -1, 0));
  light->shadows = LightShadows::Hard;
  light->shadowStrength = 1.0f;
  RenderSettings::SetAmbientSkyColor({0.2f, 0.2f, 0.2f});
  RenderSettings::SetAmbientGroundColor({0.2f, 0.2f, 0.2f});
  MeshRenderer* floor = MakeBox(Color::white(), {0, -0.5f, 0});
  floor->transform()->SetLocalScale({20, 1, 20});
  // The floor only receives: it lies outside the box the light's view is fitted to.
  floor->shadowCastingMode = ShadowCastingMode::Off;
  // The box spans x from -2.5 to -1.5 and y from 0.5 to 1.5. Light falling one unit down for each
  // unit along +x carries its lower left edge to x = -2 and its upper right edge to x = 0 on the
  // floor at y = 0.
  MakeBox(Color::white(), {-2, 1, 0});
  // Seen from above, x = -0.7 lies in the shadow but clear of the box, which ends at x = -1.5. The
  // point x = 2 lies beyond the shadow.
  Vector3 shade = cam->WorldToScreenPoint({-0.7f, 0, 0}), open = cam->WorldToScreenPoint({2, 0, 0});

  // SetUp turned shadows off, and they need both this setting and the light's own.
  QualitySettings::SetShadows(ShadowQuality::All);
  Bitmap img = Frame();
  Rgb lit = At(img, int(open.x), int(open.y)), shaded = At(img, int(shade.x), int(shade.y));
  // The floor faces straight up, so the light adds cos(45) = 0.707 to the ambient 0.2: 0.907 * 255
  // = 231. In the shadow 0.2 * 255 = 51 remains.
  EXPECT_NEAR(lit.r, 231, 4) << "ambient 0.2 plus the light at 45 degrees";
  EXPECT_NEAR(shaded.r, 51, 4) << "only the ambient term in the shadow";

  light->shadows = LightShadows::None;
  EXPECT_NEAR(At(Frame(), int(shade.x), int(shade.y)).r, 231, 4) << "a light without shadows casts none";
  // Now the light asks for shadows and the quality setting refuses, the reverse of the case
  // before.
  light->shadows = LightShadows::Soft;
  QualitySettings::SetShadows(ShadowQuality::Disable);
  EXPECT_NEAR(At(Frame(), int(shade.x), int(shade.y)).r, 231, 4) << "nor while the quality setting turns them off";
}

}  // namespace
