#pragma once
// What plain texts and rich-text labels share: the text, its font size (an em in canvas
// units), alignment, wrapping inside the rectangle, line spacing, and a visible-character count
// that shows only the first N characters (a typewriter drives it) while every character keeps
// its place. The layout is cached until the text, a setting or the rectangle changes.

#include <climits>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class TextGraphic : public Graphic {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string t);
  float fontSize() const { return _settings.fontSize; }
  void SetFontSize(float s);
  TextAnchor alignment() const { return _settings.alignment; }
  void SetAlignment(TextAnchor a);
  bool enableWordWrapping() const { return _settings.wrap; }
  void SetEnableWordWrapping(bool v);
  float lineSpacing() const { return _settings.lineSpacing; }
  void SetLineSpacing(float v);
  FontStyle fontStyle() const { return _style; }
  void SetFontStyle(FontStyle s);
  // Characters shown from the start; INT_MAX (the default) shows all. Tags are not characters;
  // a sprite is one; blanks and line breaks count.
  int maxVisibleCharacters() const { return _maxVisible; }
  void SetMaxVisibleCharacters(int n) { _maxVisible = n; }

  // A drop shadow under every character and sprite, `shadowOffset` canvas units away (down and
  // right is (+x, -y)); off while its colour's alpha is 0. Keeps light text legible on busy art.
  Color shadowColor() const { return _shadowColor; }
  void SetShadowColor(Color c) { _shadowColor = c; }
  Vector2 shadowOffset() const { return _shadowOffset; }
  void SetShadowOffset(Vector2 v) { _shadowOffset = v; }

  // The characters of the whole text (what maxVisibleCharacters runs over).
  int characterCount() const;
  // Width of the text on one line, and the height of the block as laid out in the rectangle.
  float preferredWidth() const;
  float preferredHeight();
  int lineCount();

  void Populate(UIMeshBuilder& mesh, Color modulate, float pixelsPerUnit) override;

 protected:
  explicit TextGraphic(bool tags) : _tags(tags) {}

 private:
  const TextLayoutResult& Layout(float pixelsPerUnit);
  const std::vector<TextItem>& Items() const;

  std::string _text;
  TextSettings _settings;
  FontStyle _style = FontStyle::Normal;
  int _maxVisible = INT_MAX;
  bool _tags;
  Color _shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 _shadowOffset{3.0f, -3.0f};

  mutable std::vector<TextItem> _items;
  mutable bool _itemsDirty = true;
  TextLayoutResult _layout;
  bool _layoutDirty = true;
  Rect _layoutRect;
  const FontAtlas* _layoutAtlas = nullptr;
};

// Text as it stands: no markup.
class Text : public TextGraphic {
 public:
  Text() : TextGraphic(false) {}
};

// A label that reads <sprite=N> and colour tags (see RichText.h).
class RichTextLabel : public TextGraphic {
 public:
  RichTextLabel() : TextGraphic(true) {}
};

}  // namespace engine::ui
