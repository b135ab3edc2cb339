#pragma once
// Labels drawn for one frame only, over all canvases (frame-time readouts, debug notes). Call
// Label from behaviours' updates (not from another service's step: the first call creates the
// UI service); the render step draws and forgets them.
// Rectangles are in GUI coordinates: pixels from the top-left corner of the screen, y down.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
struct DrawList2D;
}  // namespace engine

namespace engine::ui {


class ImmediateGUI {
 public:
  static void Label(Rect rect, std::string_view text, float fontSize, TextAnchor alignment, Color color);
  static size_t pendingLabels();

  // Used by the UI's render step.
  static void BuildList(DrawList2D& out);
  static void EndFrame();
  static constexpr int kSortingOrder = 32000;
};

}  // namespace engine::ui
