#pragma once
// How much the GL backends spend per pixel, chosen once when their context exists. A CPU
// renderer (Mesa's llvmpipe or softpipe) is fill-bound: there the default is no multisampling
// and a one-tap shadow filter; a GPU keeps multisampling and the 3x3 filter.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What was asked for: Auto decides from the renderer; Low and High override it.
enum class RenderQualityLevel { Auto, Low, High };

struct RenderQuality {
  RenderQualityLevel level = RenderQualityLevel::High;  // Low or High once resolved
  int samples = 0;           // multisampling of the frame; 0: none
  bool softShadows = true;   // 3x3 filtered soft shadows; false: one tap with linear comparison
  bool cpuRenderer = false;  // the renderer string names a CPU renderer

  // One line for the log: "low (llvmpipe ...): no multisampling, one-tap shadows".
  std::string Describe(std::string_view renderer) const;
};

// Whether GL_RENDERER names a renderer that runs on the CPU.
bool IsCpuRenderer(std::string_view glRenderer);

// The quality for `asked` on `glRenderer`; High multisamples with `highSamples`.
RenderQuality ResolveRenderQuality(RenderQualityLevel asked, std::string_view glRenderer, int highSamples);

// "auto", "low" or "high"; nothing for any other text.
std::optional<RenderQualityLevel> ParseRenderQualityLevel(std::string_view text);

}  // namespace engine
