/*
 * Queues text labels in one process-wide list while a frame runs, then turns them into textured
 * quads for a 2D draw list. Label appends, BuildList lays out what is queued without emptying the
 * list, and EndFrame clears it, so EndFrame has to come after BuildList. The queue has no lock, so
 * these calls belong on one thread.
 */
#include "engine/ui/ImmediateGUI.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIMeshBuilder.h"

namespace engine::ui {
namespace {

struct Label {
  Rect rect;
  std::string text;
  float fontSize;
  TextAnchor alignment;
  Color color;
};

std::vector<Label>& Labels() {
  static std::vector<Label> labels;
  return labels;
}

int64_t g_labelsFrame = -1;

}  // namespace

void ImmediateGUI::Label(Rect rect, std::string_view text, float fontSize, TextAnchor alignment, Color color) {
  // Labels of a frame that was never drawn (no UI service ran) must not pile up.
  int64_t frame = Time::frameCount();
  if (frame != g_labelsFrame) Labels().clear();
  g_labelsFrame = frame;
  if (Engine::Exists()) Engine::Current().Get<UISystem>();
  Labels().push_back({rect, std::string(text), fontSize, alignment, color});
}

size_t ImmediateGUI::pendingLabels() { return Labels().size(); }

void ImmediateGUI::BuildList(DrawList2D& out) {
  // With nothing queued the draw list stays untouched, sorting order included.
  if (Labels().empty()) return;
  out.sortingOrder = kSortingOrder;
  UIMeshBuilder mesh(out);
  const Font& font = Font::Get();
  float h = static_cast<float>(Screen::height());
  for (const auto& l : Labels()) {
    // Flips y from top-down to bottom-up: on a 1080 pixel high screen a label at y 10, 20 high,
    // gets its bottom edge at 1080 - 10 - 20 = 1050.
    Rect r{l.rect.x, h - l.rect.y - l.rect.height, l.rect.width, l.rect.height};
    TextSettings st;
    st.fontSize = l.fontSize;
    st.alignment = l.alignment;
    st.wrap = false;
    const FontAtlas& atlas = font.AtlasFor(l.fontSize);
    // Passing false turns tags off, so a '<' in a label is drawn as it stands.
    TextLayoutResult lay = TextLayout::Run(RichText::Parse(l.text, false), font, atlas, st, r);
    for (const TextQuad& q : lay.quads) mesh.AddRect(q.rect, q.uvMin, q.uvMax, l.color, q.texture);
  }
}

void ImmediateGUI::EndFrame() { Labels().clear(); }

}  // namespace engine::ui
