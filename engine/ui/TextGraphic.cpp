/*
 * Turns a text into coloured quads through two cached steps: Items parses the text, and Layout
 * places the items in the rectangle. Setters only mark a step stale, and the work is done when a
 * measurement or Populate next asks for it. Colours, shadow and the visible count are applied in
 * Populate, so changing them costs no new layout.
 */
#include "engine/ui/TextGraphic.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMeshBuilder.h"

namespace engine::ui {

void TextGraphic::SetText(std::string t) {
  if (t == _text) return;
  _text = std::move(t);
  // Only a new text makes the parsed items stale; the other setters keep them and redo the layout
  // alone.
  _itemsDirty = _layoutDirty = true;
}

void TextGraphic::SetFontSize(float s) {
  if (s == _settings.fontSize) return;
  _settings.fontSize = s;
  _layoutDirty = true;
}

void TextGraphic::SetAlignment(TextAnchor a) {
  _settings.alignment = a;
  _layoutDirty = true;
}

void TextGraphic::SetEnableWordWrapping(bool v) {
  _settings.wrap = v;
  _layoutDirty = true;
}

void TextGraphic::SetLineSpacing(float v) {
  _settings.lineSpacing = v;
  _layoutDirty = true;
}

void TextGraphic::SetFontStyle(FontStyle s) {
  _style = s;
  _layoutDirty = true;
}

const std::vector<TextItem>& TextGraphic::Items() const {
  if (_itemsDirty) {
    _items = RichText::Parse(_text, _tags);
    _itemsDirty = false;
  }
  return _items;
}

int TextGraphic::characterCount() const { return static_cast<int>(Items().size()); }

float TextGraphic::preferredWidth() const { return TextLayout::Measure(Items(), Font::Get(_style), _settings.fontSize); }

// Any scale will do here: height and line count come from the font's metrics, and the atlas
// supplies only glyph pictures.
float TextGraphic::preferredHeight() { return Layout(0.0f).height; }
int TextGraphic::lineCount() { return Layout(0.0f).lines; }

const TextLayoutResult& TextGraphic::Layout(float pixelsPerUnit) {
  const Font& font = Font::Get(_style);
  const FontAtlas& atlas = font.AtlasFor(pixelsPerUnit * _settings.fontSize);
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  // The quads hold texture coordinates of one atlas, so a change of atlas needs a new layout even
  // if nothing moved.
  if (_layoutDirty || !(r == _layoutRect) || &atlas != _layoutAtlas) {
    _layout = TextLayout::Run(Items(), font, atlas, _settings, r);
    _layoutRect = r;
    _layoutAtlas = &atlas;
    _layoutDirty = false;
  }
  return _layout;
}

void TextGraphic::Populate(UIMeshBuilder& mesh, Color modulate, float pixelsPerUnit) {
  const TextLayoutResult& layout = Layout(pixelsPerUnit);
  Color own = color();
  if (_shadowColor.a > 0.0f) {
    // Multiplied by the text's own alpha so both fade together: a 0.5 shadow under a 0.5 text
    // gives 0.25.
    Color shadow{_shadowColor.r, _shadowColor.g, _shadowColor.b, _shadowColor.a * own.a};
    // A pass of its own, so every shadow goes into the mesh ahead of the letters.
    for (const TextQuad& q : layout.quads) {
      // Stopping is enough, because the layout emits quads in rising character order.
      if (q.character >= _maxVisible) break;
      Rect r{q.rect.x + _shadowOffset.x, q.rect.y + _shadowOffset.y, q.rect.width, q.rect.height};
      // A sprite's shadow is its silhouette: the sprite texture's alpha in the shadow colour.
      mesh.AddRect(r, q.uvMin, q.uvMax, shadow * modulate, q.texture);
    }
  }
  for (const TextQuad& q : layout.quads) {
    if (q.character >= _maxVisible) break;
    Color c;
    if (q.sprite) {
      c = {1.0f, 1.0f, 1.0f, own.a};
    } else if (q.ownColor) {
      // A tag's colour replaces the text's colour but is still scaled by its alpha.
      c = {q.color.r, q.color.g, q.color.b, q.color.a * own.a};
    } else {
      c = own;
    }
    mesh.AddRect(q.rect, q.uvMin, q.uvMax, c * modulate, q.texture);
  }
}

}  // namespace engine::ui
