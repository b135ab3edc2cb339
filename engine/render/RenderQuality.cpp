/*
 * Turns a requested level and the GL renderer's name into a sample count and a shadow filter.
 * ResolveRenderQuality settles Auto by matching the name against known CPU renderers, then derives
 * the other settings from the level. Separate helpers read a level from text and word the result
 * for the log.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool ContainsNoCase(std::string_view text, std::string_view word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    // tolower needs an unsigned char value or EOF; passing a negative char would be undefined
    // behaviour.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

}  // namespace

bool IsCpuRenderer(std::string_view glRenderer) {
  // Mesa's renderers that draw on the CPU: llvmpipe, softpipe, and the old swrast name; and the
  // one a browser falls back to without a GPU (SwiftShader, named in WebGL's unmasked renderer).
  for (std::string_view name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"})
    if (ContainsNoCase(glRenderer, name)) return true;
  return false;
}

RenderQuality ResolveRenderQuality(RenderQualityLevel asked, std::string_view glRenderer, int highSamples) {
  RenderQuality q;
  q.cpuRenderer = IsCpuRenderer(glRenderer);
  // On llvmpipe with highSamples 4, Auto gives Low, 0 samples and one-tap shadows, while an
  // explicit High gives 4 samples. An empty name matches nothing, so Auto then gives High.
  q.level = asked == RenderQualityLevel::Auto ? (q.cpuRenderer ? RenderQualityLevel::Low : RenderQualityLevel::High)
                                              : asked;
  const bool high = q.level == RenderQualityLevel::High;
  q.samples = high && highSamples > 1 ? highSamples : 0;
  q.softShadows = high;
  return q;
}

std::optional<RenderQualityLevel> ParseRenderQualityLevel(std::string_view text) {
  if (text == "auto") return RenderQualityLevel::Auto;
  if (text == "low") return RenderQualityLevel::Low;
  if (text == "high") return RenderQualityLevel::High;
  return std::nullopt;
}

std::string RenderQuality::Describe(std::string_view renderer) const {
  std::string s = level == RenderQualityLevel::Low ? "low" : "high";
  s += " (";
  s += renderer.empty() ? std::string_view("unknown renderer") : renderer;
  s += "): ";
  s += samples > 1 ? std::to_string(samples) + "x multisampling" : std::string("no multisampling");
  s += softShadows ? ", soft shadows" : ", one-tap shadows";
  return s;
}

}  // namespace engine
