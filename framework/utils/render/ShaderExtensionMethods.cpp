/*
 * Applies one row of a fixed settings table to a material, the row being picked by the blend
 * mode's numeric value.
 */
#include "framework/utils/render/ShaderExtensionMethods.h"

#include <iterator>

#include "engine/render/Material.h"

namespace Template::ShaderExtensionMethods {
namespace {

struct ModeSettings {
  float mode;
  engine::BlendFactor src;
  engine::BlendFactor dst;
  int zWrite;
  bool alphaTest;
  bool alphaBlend;
  bool alphaPremultiply;
  int renderQueue;  // -1: the shader's own
};

void SetKeyword(engine::Material& material, const char* keyword, bool on) {
  if (on) {
    material.EnableKeyword(keyword);
  } else {
    material.DisableKeyword(keyword);
  }
}

}  // namespace

void ChangeRenderMode(engine::Material& material, BlendMode blendMode) {
  using engine::BlendFactor;
  // Rows stand in the order of the BlendMode values, since the value is the index: Fade is 2 and
  // takes the third row.
  static constexpr ModeSettings kModes[] = {
      {0, BlendFactor::One, BlendFactor::Zero, 1, false, false, false, -1},
      {1, BlendFactor::One, BlendFactor::Zero, 1, true, false, false, engine::RenderQueue::AlphaTest},
      {2, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, 0, false, true, false,
       engine::RenderQueue::Transparent},
      {3, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, 0, false, false, true, engine::RenderQueue::Transparent},
  };
  int index = static_cast<int>(blendMode);
  // A value cast from outside the enumeration, such as -1 or 4, leaves before the material is
  // touched.
  if (index < 0 || index >= static_cast<int>(std::size(kModes))) return;
  const ModeSettings& m = kModes[index];
  material.SetFloat("_Mode", m.mode);
  material.SetInt("_SrcBlend", static_cast<int>(m.src));
  material.SetInt("_DstBlend", static_cast<int>(m.dst));
  material.SetInt("_ZWrite", m.zWrite);
  // Keywords are switched off as well as on: going from Cutout to Fade must clear _ALPHATEST_ON,
  // which would otherwise stay set.
  SetKeyword(material, "_ALPHATEST_ON", m.alphaTest);
  SetKeyword(material, "_ALPHABLEND_ON", m.alphaBlend);
  SetKeyword(material, "_ALPHAPREMULTIPLY_ON", m.alphaPremultiply);
  material.SetRenderQueue(m.renderQueue);
}

}  // namespace Template::ShaderExtensionMethods
