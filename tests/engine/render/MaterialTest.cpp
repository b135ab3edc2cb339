/*
 * Tests how a material's named properties, keywords and render queue become the state it is drawn
 * with, and when a renderer gets a material of its own. Values go in by string name and are read
 * back through state(), including after an earlier read, so stale cached state would show. The
 * tests of logging and of renderers build a TestWorld for its log and objects; the others need
 * only a Material.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(Material, PropertiesAndKeywordsResolveToTheDrawState) {
  Material m;
  EXPECT_EQ(m.color(), Color::white());
  EXPECT_TRUE(m.HasProperty("_Glossiness"));
  // Which properties exist depends on the shader: Standard has no _Power, while the round shaders
  // further down do.
  EXPECT_FALSE(m.HasProperty("_Power"));
  EXPECT_EQ(m.renderQueue(), RenderQueue::Geometry) << "the shader's own queue while unset (-1)";
  EXPECT_FALSE(m.state().blends());
  EXPECT_TRUE(m.state().zWrite);

  // As the switch to the transparent mode sets it.
  m.SetFloat("_Mode", 3);
  m.SetInt("_SrcBlend", static_cast<int>(BlendFactor::One));
  m.SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
  m.SetInt("_ZWrite", 0);
  m.DisableKeyword("_ALPHATEST_ON");
  m.DisableKeyword("_ALPHABLEND_ON");
  m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
  m.SetRenderQueue(3000);
  const MaterialState& s = m.state();
  EXPECT_TRUE(s.blends());
  EXPECT_EQ(s.dstBlend, BlendFactor::OneMinusSrcAlpha);
  EXPECT_FALSE(s.zWrite);
  // The two blend keywords drive separate flags, so enabling premultiply while alpha blend is
  // disabled must set just the first.
  EXPECT_TRUE(s.premultiply);
  EXPECT_FALSE(s.alphaBlend);
  EXPECT_TRUE(s.transparentQueue());
  // Blend factors are stored as the enum's integer value, and OneMinusSrcAlpha is 10.
  EXPECT_EQ(m.GetInt("_DstBlend"), 10);
  EXPECT_EQ(m.shaderKeywords(), std::vector<std::string>{"_ALPHAPREMULTIPLY_ON"});

  // Back to the shader's queue, and a later colour change reaches the cached state.
  m.SetRenderQueue(-1);
  // state() has already been read above, so this change shows only if setting a colour refreshes
  // what was cached.
  m.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(m.state().queue, RenderQueue::Geometry);
  EXPECT_EQ(m.state().color, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  // The colour can also be read as a vector, with alpha 0.4 in w.
  EXPECT_EQ(m.GetVector("_Color").w, 0.4f);
}

TEST(Material, ShadersBringTheirOwnDefaults) {
  Material particles("Particles");
  EXPECT_TRUE(particles.state().blends());
  EXPECT_TRUE(particles.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_EQ(particles.renderQueue(), RenderQueue::Transparent);

  Material round("RoundMeshV2");
  round.SetVector("_Center", {1, 2, 3, 0});
  round.SetFloat("_Power", 0.01f);
  round.SetFloat("_Offset", 4.0f);
  EXPECT_EQ(round.state().bend, VertexBend::RoundMeshV2);
  EXPECT_EQ(round.state().center, (Vector4{1, 2, 3, 0}));
  EXPECT_EQ(round.state().offset, 4.0f);

  // Switching shader keeps what was set and adds what the new one reads.
  round.SetShader("RoundMesh");
  // _Power was set under RoundMeshV2, so 0.01 here proves the switch did not reset it to a
  // default.
  EXPECT_EQ(round.GetFloat("_Power"), 0.01f);
  EXPECT_TRUE(round.HasProperty("_Direction"));
}

TEST(Material, UnknownShaderIsLoggedAndStandardIsUsed) {
  // The world comes before the material because its log has to catch the error raised during
  // construction.
  mftest::TestWorld world;
  Material m("NoSuchShader");
  EXPECT_EQ(m.shader().name(), "Standard");
  EXPECT_EQ(world.log().Count(LogLevel::Error, "NoSuchShader"), 1);
}

TEST(Material, RendererMaterialIsItsOwnCopyOfTheSharedOne) {
  mftest::TestWorld world;
  auto shared = std::make_shared<Material>();
  shared->name = "Tile";
  shared->SetColor(Color::red());
  auto* a = world.Create("a")->AddComponent<MeshRenderer>();
  auto* b = world.Create("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // This first call to material() makes the copy and puts it in the renderer's shared slot; until
  // then both renderers draw with the same object.
  const auto& own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Tile (Instance)");
  EXPECT_EQ(own->color(), Color::red()) << "the copy starts as the shared one";
  own->SetColor(Color::green());
  EXPECT_EQ(shared->color(), Color::red());
  // Addresses are compared, not contents: b never asked for its own material, so it must still
  // draw with the very object it was given.
  EXPECT_EQ(&b->drawnMaterial(), shared.get());
  EXPECT_EQ(a->material(), own) << "asked again, the same instance";
  EXPECT_EQ(a->sharedMaterial(), own) << "the instance is now what it draws with";
  // A renderer without any material gets a fresh one of its own.
  auto* c = world.Create("c")->AddComponent<MeshRenderer>();
  // This has to be checked before material() is called, since that call creates a material for the
  // renderer.
  EXPECT_EQ(c->sharedMaterial(), nullptr);
  EXPECT_EQ(c->material()->shader().name(), "Standard");
}
