/*
 * Lays items out in two passes: the first breaks them into lines and stores an advance for each
 * item, the second walks the lines with a pen and emits quads. Measure and Run share the same
 * Advance function, so kerning, tabs and sprite gaps count alike in both. Font metrics are in ems
 * and are multiplied by the font size. Y grows upwards, so the baseline falls from line to line.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteSet.h"

namespace engine::ui {
namespace {

// Inline sprites are an em high, centred on the middle of the letters, with a little air.
constexpr float kSpriteEm = 1.0f;
// Applied on both sides: at size 36 a square sprite advances 36 + 2 * 0.08 * 36 = 41.76 units.
constexpr float kSpriteGap = 0.08f;

bool IsBlank(const TextItem& t) { return t.kind == TextItem::Kind::Character && (t.value == ' ' || t.value == '\t'); }
bool IsBreak(const TextItem& t) { return t.kind == TextItem::Kind::Character && t.value == '\n'; }

float SpriteWidth(const TextItem& t, float fontSize) {
  // An unknown sprite name has index -1, gets the empty sprite and so takes up a square.
  const Sprite& s = Sprites::Get(t.value);
  float aspect = s ? s.aspect() : 1.0f;
  return fontSize * kSpriteEm * aspect;
}

// Advance of item i given the one before it on the line (kerning between characters).
float Advance(const std::vector<TextItem>& items, size_t i, size_t lineStart, const Font& font, float fontSize) {
  const TextItem& t = items[i];
  if (IsBreak(t)) return 0.0f;
  if (t.kind == TextItem::Kind::Sprite) return SpriteWidth(t, fontSize) + 2.0f * kSpriteGap * fontSize;
  float a = font.Advance(t.value == '\t' ? ' ' : t.value);
  // A tab is four blanks wide; kerning is added afterwards so that it is not multiplied too.
  if (t.value == '\t') a *= 4.0f;
  // The first item of a line has no left neighbour, which also keeps i - 1 from running below
  // zero.
  if (i > lineStart && items[i - 1].kind == TextItem::Kind::Character) a += font.Kerning(items[i - 1].value, t.value);
  return a * fontSize;
}

struct Line {
  // The range keeps trailing blanks and the line break itself, so each item belongs to exactly one
  // line.
  size_t start, end;  // items [start, end)
  float width;        // without trailing blanks
};

}  // namespace

// Only explicit breaks end a line here, and trailing blanks count, unlike in a Line's width.
float TextLayout::Measure(const std::vector<TextItem>& items, const Font& font, float fontSize) {
  float best = 0.0f, x = 0.0f;
  size_t lineStart = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (IsBreak(items[i])) {
      best = std::max(best, x);
      x = 0.0f;
      lineStart = i + 1;
      continue;
    }
    x += Advance(items, i, lineStart, font, fontSize);
  }
  return std::max(best, x);
}

TextLayoutResult TextLayout::Run(const std::vector<TextItem>& items, const Font& font, const FontAtlas& atlas,
                                 const TextSettings& st, Rect rect) {
  TextLayoutResult out;
  const float fs = st.fontSize;
  std::vector<float> adv(items.size());

  // Greedy line breaking.
  std::vector<Line> lines;
  size_t start = 0;
  float x = 0.0f;
  size_t lastBreak = 0;  // first item after the last blank on this line; 0 = none yet
  auto lineWidth = [&](size_t s, size_t e) {
    while (e > s && (IsBlank(items[e - 1]) || IsBreak(items[e - 1]))) --e;
    float w = 0.0f;
    for (size_t k = s; k < e; ++k) w += adv[k];
    return w;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (IsBreak(items[i])) {
      adv[i] = 0.0f;
      lines.push_back({start, i + 1, lineWidth(start, i)});
      start = i + 1;
      x = 0.0f;
      lastBreak = 0;
      continue;
    }
    adv[i] = Advance(items, i, start, font, fs);
    // Blanks never wrap but hang over the edge. Requiring i > start puts at least one item on each
    // line, however narrow the rectangle. The small tolerance keeps rounding from wrapping a text
    // that just fits.
    if (st.wrap && !IsBlank(items[i]) && i > start && x + adv[i] > rect.width + 1e-3f) {
      // In "ab cd" with the d too wide, lastBreak is 3, so the line is items 0 to 2 and "cd" moves
      // down. A word with no blank before it on the line is cut at the item that overflows.
      size_t cut = lastBreak > start ? lastBreak : i;
      lines.push_back({start, cut, lineWidth(start, cut)});
      start = cut;
      lastBreak = 0;
      // Re-measure what moved to the new line; its first character loses its kerning.
      x = 0.0f;
      for (size_t k = start; k < i; ++k) x += adv[k] = Advance(items, k, start, font, fs);
      adv[i] = Advance(items, i, start, font, fs);
    }
    x += adv[i];
    if (IsBlank(items[i])) lastBreak = i + 1;
  }
  // An empty text still gives one line, and "a" followed by a line break gives two. The test for
  // no lines must precede items.back(), which is invalid on an empty vector.
  if (start < items.size() || lines.empty() || IsBreak(items.back())) lines.push_back({start, items.size(), lineWidth(start, items.size())});

  const float lineHeight = font.lineHeight() * fs * st.lineSpacing;
  // The first line counts from ascent to descent and each further one adds a line height, so line
  // spacing has no effect on a single line.
  const float blockHeight = (font.ascent() - font.descent()) * fs + lineHeight * static_cast<float>(lines.size() - 1);
  const float hFrac = HorizontalFraction(st.alignment), vFrac = VerticalFractionFromTop(st.alignment);
  // With a height of 100 and a block of 40, middle alignment starts 30 below the top edge. A block
  // that is too tall makes the difference negative and spills over both edges equally.
  float top = rect.yMax() - (rect.height - blockHeight) * vFrac;
  float baseline = top - font.ascent() * fs;
  out.lines = static_cast<int>(lines.size());
  out.height = blockHeight;

  for (const Line& line : lines) {
    out.width = std::max(out.width, line.width);
    float pen = rect.xMin() + (rect.width - line.width) * hFrac;
    for (size_t i = line.start; i < line.end; ++i) {
      const TextItem& t = items[i];
      if (t.kind == TextItem::Kind::Sprite) {
        const Sprite& s = Sprites::Get(t.value);
        if (s) {
          float h = fs * kSpriteEm, w = SpriteWidth(t, fs);
          // Descent is added as a signed value: with 0.8 and -0.2 the middle lies 0.3 em above the
          // baseline.
          float mid = baseline + (font.ascent() + font.descent()) * 0.5f * fs;
          TextQuad q;
          q.rect = {pen + kSpriteGap * fs, mid - h * 0.5f, w, h};
          q.uvMin = s.uvMin;
          q.uvMax = s.uvMax;
          q.texture = s.texture;
          q.color = Color::white();
          q.ownColor = true;
          q.sprite = true;
          // The item's index, not the quad's, so items that draw nothing still count towards the
          // visible characters.
          q.character = static_cast<int>(i);
          out.quads.push_back(q);
        }
      } else if (const Glyph* g = font.Find(atlas, t.value)) {
        TextQuad q;
        q.rect = {pen + g->quad.x * fs, baseline + g->quad.y * fs, g->quad.width * fs, g->quad.height * fs};
        q.uvMin = g->uvMin;
        q.uvMax = g->uvMax;
        q.texture = atlas.texture;
        q.color = t.color;
        q.ownColor = t.hasColor;
        q.character = static_cast<int>(i);
        out.quads.push_back(q);
      }
      // Moves on even when nothing was drawn, so a missing glyph or sprite leaves its gap.
      pen += adv[i];
    }
    baseline -= lineHeight;
  }
  return out;
}

}  // namespace engine::ui
