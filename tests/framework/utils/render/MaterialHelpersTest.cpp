/*
 * Checks the material, sprite and visibility helpers by reading back the engine objects they
 * change. Render modes are compared twice, once through the material's named properties and
 * keywords and once through the state used for drawing, so the two cannot drift apart. Alpha is
 * tried on a material and a sprite side by side because they treat negative values differently.
 * Visibility is asked of a real cube that is moved and scaled in front of a camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/utils/render/MaterialExtensionMethods.h"
#include "framework/utils/render/RendererExtensionMethods.h"
#include "framework/utils/render/ShaderExtensionMethods.h"
#include "tests/support/FrameworkWorld.h"

using namespace Template;
using engine::BlendFactor;
using engine::Color;
using engine::Material;

namespace {
const char* Name(BlendMode mode) {
  // Indexed by the enumerator's value, so the order must match BlendMode; there is no range check,
  // and only the modes 0 to 3 may be passed.
  static const char* const names[] = {"Opaque", "Cutout", "Fade", "Transparent"};
  return names[static_cast<int>(mode)];
}
}  // namespace

TEST(ShaderExtensionMethods, ChangeRenderModeSetsTheBlendTableAndTheRendererFollows) {
  struct Case {
    BlendMode mode;
    float modeValue;
    BlendFactor src, dst;
    int zWrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
  };
  // Fade and Transparent differ in who applies alpha to the source colour. At alpha 0.25, Fade's
  // SrcAlpha factor scales the source by 0.25 while blending; Transparent's One takes it as it
  // comes, already multiplied, hence the premultiply keyword. Both keep 0.75 of what lies behind
  // and leave depth writing off.
  const std::vector<Case> cases = {
      {BlendMode::Opaque, 0, BlendFactor::One, BlendFactor::Zero, 1, false, false, false, engine::RenderQueue::Geometry},
      {BlendMode::Cutout, 1, BlendFactor::One, BlendFactor::Zero, 1, true, false, false, 2450},
      {BlendMode::Fade, 2, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0, false, true, false, 3000},
      {BlendMode::Transparent, 3, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, 0, false, false, true, 3000},
  };
  // Each mode from each other one, so nothing of the previous mode lingers.
  for (const auto& from : cases) {
    // Sixteen pairs, among them each mode onto itself, which must change nothing in the result.
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(Name(from.mode)) + " to " + Name(c.mode));
      Material m("Standard");
      ShaderExtensionMethods::ChangeRenderMode(m, from.mode);
      ShaderExtensionMethods::ChangeRenderMode(m, c.mode);
      EXPECT_EQ(m.GetFloat("_Mode"), c.modeValue);
      EXPECT_EQ(m.GetInt("_SrcBlend"), static_cast<int>(c.src));
      EXPECT_EQ(m.GetInt("_DstBlend"), static_cast<int>(c.dst));
      EXPECT_EQ(m.GetInt("_ZWrite"), c.zWrite);
      EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.alphaTest);
      EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.alphaBlend);
      EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
      EXPECT_EQ(m.renderQueue(), c.queue);

      // What the renderer draws with.
      const engine::MaterialState& s = m.state();
      EXPECT_EQ(s.srcBlend, c.src);
      EXPECT_EQ(s.dstBlend, c.dst);
      EXPECT_EQ(s.zWrite, c.zWrite == 1);
      EXPECT_EQ(s.alphaTest, c.alphaTest);
      EXPECT_EQ(s.alphaBlend, c.alphaBlend);
      EXPECT_EQ(s.premultiply, c.premultiply);
      // Cutout's 2450 lies below 3000, so it is still drawn with the solid queue.
      EXPECT_EQ(s.transparentQueue(), c.queue >= 3000);
    }
  }

  // Opaque goes back to the shader's own queue, not to a fixed number.
  Material m("Standard");
  // Fade first puts an explicit 3000 in the queue, so the -1 below shows that Opaque clears it;
  // the resolved queue alone could not tell the two apart.
  ShaderExtensionMethods::ChangeRenderMode(m, BlendMode::Fade);
  ShaderExtensionMethods::ChangeRenderMode(m, BlendMode::Opaque);
  EXPECT_EQ(m.rawRenderQueue(), -1);
}

TEST(ShaderExtensionMethods, ChangeRenderModeIgnoresValuesOutsideTheEnumeration) {
  Material m("Standard");
  ShaderExtensionMethods::ChangeRenderMode(m, BlendMode::Cutout);
  // Taken after a valid change. -1 and 4 sit just outside the range 0 to 3, and an unchanged
  // version together with the mode still at 1 shows that they were dropped before anything was
  // written.
  const uint64_t version = m.version();
  for (int value : {-1, 4, 99}) ShaderExtensionMethods::ChangeRenderMode(m, static_cast<BlendMode>(value));
  EXPECT_EQ(m.version(), version);
  EXPECT_EQ(m.GetFloat("_Mode"), 1.0f);
}

TEST(MaterialAndRendererExtensionMethods, SetAlphaClampsOnlyAMaterialsNegativeAlpha) {
  struct Case {
    float alpha;
    float material;
    float sprite;
  };
  // The -0.25 row is where the two part: the material stops at 0, the sprite keeps the value. 1.5
  // passes through both, so there is no upper limit.
  const std::vector<Case> cases = {
      {0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, {-0.25f, 0.0f, -0.25f}, {1.5f, 1.5f, 1.5f},
  };
  mftest::FrameworkWorld world;
  auto& sprite = *world.Create("sprite")->AddComponent<engine::SpriteRenderer>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    Material m("Standard");
    // Three different colour channels show that only alpha is replaced.
    m.SetColor(Color(0.1f, 0.2f, 0.3f, 1));
    MaterialExtensionMethods::SetAlpha(m, c.alpha);
    EXPECT_EQ(m.color(), Color(0.1f, 0.2f, 0.3f, c.material));

    sprite.SetColor(Color(0.4f, 0.5f, 0.6f, 1));
    RendererExtensionMethods::SetAlpha(sprite, c.alpha);
    EXPECT_EQ(sprite.color(), Color(0.4f, 0.5f, 0.6f, c.sprite));
  }
}

TEST(RendererExtensionMethods, IsVisibleFromUsesTheRenderersWorldBounds) {
  mftest::FrameworkWorld world;
  engine::Camera* cam = world.Create("cam")->AddComponent<engine::Camera>();
  engine::GameObject* cube = engine::CreatePrimitive(engine::PrimitiveType::Cube, "cube");
  const auto& renderer = *cube->GetComponent<engine::MeshRenderer>();
  struct Case {
    const char* name;
    engine::Vector3 position;
    engine::Vector3 scale;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"ahead", {0, 0, 10}, {1, 1, 1}, true},
      {"far to the left", {-30, 0, 10}, {1, 1, 1}, false},
      // Its centre is outside, but scaled up it reaches into the view.
      {"far to the left, but wide", {-30, 0, 10}, {60, 1, 1}, true},
      {"behind", {0, 0, -5}, {1, 1, 1}, false},
  };
  // One cube is reused and no step runs between moving it and asking, so the bounds must follow
  // the transform at once. Scaled to 60 about x = -30, it reaches to the middle of the view.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cube->transform()->SetPosition(c.position);
    cube->transform()->SetLocalScale(c.scale);
    EXPECT_EQ(RendererExtensionMethods::IsVisibleFrom(renderer, *cam), c.visible);
  }
}
