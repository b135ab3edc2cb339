#pragma once
// DejaVu Sans, found on the system and laid out into atlases of a few pixel sizes, so text
// stays sharp from small labels to titles. An atlas's glyphs are rasterised when its texture is
// first read (a drawn frame's upload); layout needs only the boxes, known from the start. Metrics are in em units (1 = the font size);
// a missing font file is one logged error, and every glyph then draws as a box.
// Covered: printable ASCII, Latin-1, and a few signs (dashes, quotes, ..., bullet, euro,
// arrows, star, check); anything else draws as '?'.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine::ui {

enum class FontStyle { Normal, Bold };

struct Glyph {
  Rect quad;  // em units from the pen on the baseline, y up
  Vector2 uvMin, uvMax;
};

struct FontAtlas {
  float pixelsPerEm = 0.0f;
  TextureId texture = 0;
  std::unordered_map<int, Glyph> glyphs;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The process-wide font of that style, loaded on first use.
  static Font& Get(FontStyle style = FontStyle::Normal);
  // The first of the standard places that holds the file; empty if none does.
  static std::filesystem::path FindFile(FontStyle style);
  // A font from a file (tests, tools). Logs one error and draws boxes if it cannot be read.
  static std::unique_ptr<Font> Load(const std::filesystem::path& file);

  bool loaded() const { return _loaded; }
  float ascent() const { return _ascent; }    // em, positive
  float descent() const { return _descent; }  // em, negative
  float lineGap() const { return _lineGap; }
  float lineHeight() const { return _ascent - _descent + _lineGap; }

  float Advance(int codepoint) const;
  float Kerning(int left, int right) const;
  // The atlas to draw at `pixelsPerEm` screen pixels per em: the smallest that is not coarser,
  // else the sharpest. 0 asks for the sharpest.
  const FontAtlas& AtlasFor(float pixelsPerEm) const;
  // The glyph of a codepoint in an atlas ('?' for one not covered); null for blanks.
  const Glyph* Find(const FontAtlas& atlas, int codepoint) const;
  const std::vector<FontAtlas>& atlases() const { return _atlases; }

 private:
  struct Info;
  Font() = default;
  void Build(const std::string& bytes);
  void BuildBoxes();

  std::unique_ptr<Info> _info;
  std::shared_ptr<const std::string> _bytes;  // shared with the atlases' painters
  std::vector<FontAtlas> _atlases;  // by pixel size, smallest first
  std::unordered_map<int, float> _advances;
  bool _loaded = false;
  float _ascent = 0.8f, _descent = -0.2f, _lineGap = 0.0f;
};

}  // namespace engine::ui
