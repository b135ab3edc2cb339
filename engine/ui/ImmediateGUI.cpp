#include "engine/ui/ImmediateGUI.h"

#include <string>
#include <vector>

#include "engine/platform/Screen.h"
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

}  // namespace

void ImmediateGUI::Label(Rect rect, std::string_view text, float fontSize, TextAnchor alignment, Color color) {
  Labels().push_back({rect, std::string(text), fontSize, alignment, color});
}

size_t ImmediateGUI::pendingLabels() { return Labels().size(); }

void ImmediateGUI::BuildList(DrawList2D& out) {
  if (Labels().empty()) return;
  out.sortingOrder = kSortingOrder;
  UIMeshBuilder mesh(out);
  const Font& font = Font::Get();
  float h = static_cast<float>(Screen::height());
  for (const auto& l : Labels()) {
    Rect r{l.rect.x, h - l.rect.y - l.rect.height, l.rect.width, l.rect.height};
    TextSettings st;
    st.fontSize = l.fontSize;
    st.alignment = l.alignment;
    st.wrap = false;
    const FontAtlas& atlas = font.AtlasFor(l.fontSize);
    TextLayoutResult lay = TextLayout::Run(RichText::Parse(l.text, false), font, atlas, st, r);
    for (const TextQuad& q : lay.quads) mesh.Rect(q.rect, q.uvMin, q.uvMax, l.color, q.texture);
  }
}

void ImmediateGUI::EndFrame() { Labels().clear(); }

}  // namespace engine::ui
