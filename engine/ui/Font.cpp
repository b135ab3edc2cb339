/*
 * Turns a TrueType file into glyph boxes, metrics and textures for text drawing. Get finds and
 * caches a font per style; Load reads the file and hands its bytes to Build, which packs the
 * covered codepoints once for each atlas size. LayOut works out what the packer's renderer will
 * write, so Build can fill the glyph maps at once and leave the rasterising to AtlasSource::Paint,
 * called through the texture store. Codepoints, rects and packed characters are parallel arrays
 * joined by index. When no file can be used, BuildBoxes supplies one atlas of plain rectangles.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/StbTrueType.h"

namespace engine::ui {
namespace {

// Sizes of the atlases in pixels per em; drawing scales the nearest one down (or up past 96).
constexpr std::array<float, 3> kAtlasSizes = {24.0f, 48.0f, 96.0f};

// 207 codepoints, none twice. Space and 160 are included so that their advances are stored,
// although they have no ink.
std::vector<int> CoveredCodepoints() {
  std::vector<int> cps;
  for (int c = 32; c < 127; ++c) cps.push_back(c);
  for (int c = 160; c < 256; ++c) cps.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192,
                0x2193, 0x2212, 0x2605, 0x2713})
    cps.push_back(c);
  return cps;
}

const char* FileName(FontStyle style) { return style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

}  // namespace

// stbtt_fontinfo points into the file's bytes, so `_bytes` must live as long as this does.
struct Font::Info {
  stbtt_fontinfo font;
  float emScale = 0.0f;  // font units to em
};

namespace {

// Build, LayOut and Paint must share this value: with different ones the glyphs would be drawn
// away from their computed places.
constexpr int kPadding = 2;

// What an atlas's painter needs after the Font is gone: the font's bytes, and where each glyph
// was packed. The layout is fixed when the font loads (glyph boxes cost little); the glyphs are
// rasterised only when the atlas's texture is first read, so a headless run rasterises none.
struct AtlasSource {
  std::shared_ptr<const std::string> bytes;
  float px = 0.0f;
  int width = 0, height = 0;
  std::vector<int> codepoints;
  std::vector<stbrp_rect> rects;  // as packed, before the renderer trims the padding
  std::vector<stbtt_packedchar> chars;  // what the renderer will write, worked out ahead

  // Rasterises one byte of coverage per pixel, checks the result against the layout, then expands
  // it to RGBA. It parses the font again from the shared bytes and touches no Font member, so it
  // can outlive the Font. If stb cannot start, `img` stays as it came.
  void Paint(engine::Bitmap& img) const {
    stbtt_fontinfo font;
    auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    std::vector<stbtt_packedchar> drawn(codepoints.size());
    // The renderer trims rects in place, so it gets a copy and the packed ones stay whole.
    std::vector<stbrp_rect> r = rects;
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE negates the number, which tells stb to map the em, not ascent minus
    // descent, to this many pixels; LayOut's scale does the same.
    range.font_size = STBTT_POINT_SIZE(px);
    range.array_of_unicode_codepoints = const_cast<int*>(codepoints.data());
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = drawn.data();
    stbtt_pack_context pc;
    if (!stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0)) ||
        !stbtt_PackBegin(&pc, pixels.data(), width, height, 0, kPadding, nullptr)) {
      Log::Error("Font atlas of " + std::to_string(static_cast<int>(px)) + " px could not be rasterised");
      return;
    }
    // Gathering rects sets these, but that step ran in Build on another range.
    range.h_oversample = range.v_oversample = 1;
    stbtt_PackFontRangesRenderIntoRects(&pc, &font, &range, 1, r.data());
    stbtt_PackEnd(&pc);
    // Exact comparison of floats works because both sides come from the same formulas and input.
    // Build took its UVs from `chars`, so a moved glyph would show the wrong texels.
    for (size_t i = 0; i < drawn.size(); ++i) {
      const stbtt_packedchar &a = drawn[i], &b = chars[i];
      if (a.x0 != b.x0 || a.y0 != b.y0 || a.x1 != b.x1 || a.y1 != b.y1 || a.xoff != b.xoff || a.yoff != b.yoff ||
          a.xoff2 != b.xoff2 || a.yoff2 != b.yoff2) {
        Log::Error("Font atlas of " + std::to_string(static_cast<int>(px)) + " px: glyph " +
                   std::to_string(codepoints[i]) + " was drawn away from its laid-out place");
        break;
      }
    }
    // The texture store keeps rows bottom-up; the packer writes them top-down.
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        size_t to = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        img.rgba[to] = img.rgba[to + 1] = img.rgba[to + 2] = 255;
        img.rgba[to + 3] = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      }
  }
};

// The packed characters stb's renderer writes for `rects` (one sample per pixel), without
// rasterising: the same boxes and offsets, the missing glyph's copied to what lacks one.
std::vector<stbtt_packedchar> LayOut(const stbtt_fontinfo& font, float px, const std::vector<int>& cps,
                                     const std::vector<stbrp_rect>& rects) {
  std::vector<stbtt_packedchar> chars(cps.size());
  const float scale = stbtt_ScaleForMappingEmToPixels(&font, px);
  int missing = -1;
  for (size_t j = 0; j < cps.size(); ++j) {
    stbrp_rect r = rects[j];
    stbtt_packedchar& bc = chars[j];
    // A space has an empty box, so its rect is the bare 2 x 2 padding and ends up here with no
    // width. A 0 x 0 rect instead marks a repeat of the missing glyph, which is packed once.
    if (r.was_packed && r.w != 0 && r.h != 0) {
      int glyph = stbtt_FindGlyphIndex(&font, cps[j]);
      // Padding lies on the left and top: a rect at x 10, 14 wide, holds a glyph from 12 to 24.
      r.x += kPadding;
      r.y += kPadding;
      r.w -= kPadding;
      r.h -= kPadding;
      int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphHMetrics(&font, glyph, &advance, &lsb);
      stbtt_GetGlyphBitmapBox(&font, glyph, scale, scale, &x0, &y0, &x1, &y1);
      bc.x0 = static_cast<unsigned short>(r.x);
      bc.y0 = static_cast<unsigned short>(r.y);
      bc.x1 = static_cast<unsigned short>(r.x + r.w);
      bc.y1 = static_cast<unsigned short>(r.y + r.h);
      bc.xadvance = scale * static_cast<float>(advance);
      bc.xoff = static_cast<float>(x0);
      bc.yoff = static_cast<float>(y0);
      bc.xoff2 = static_cast<float>(x0 + r.w);
      bc.yoff2 = static_cast<float>(y0 + r.h);
      if (glyph == 0) missing = static_cast<int>(j);
    } else if (r.was_packed && r.w == 0 && r.h == 0 && missing >= 0) {
      bc = chars[static_cast<size_t>(missing)];
    }
  }
  return chars;
}

}  // namespace

// Defaulted here because unique_ptr needs the complete Info to delete it.
Font::~Font() = default;

std::filesystem::path Font::FindFile(FontStyle style) {
  std::vector<std::filesystem::path> dirs = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                             "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                                             "/usr/share/fonts/truetype"};
  if (const char* home = std::getenv("HOME")) {
    dirs.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    dirs.emplace_back(std::filesystem::path(home) / ".fonts");
  }
  for (const auto& d : dirs) {
    std::error_code ec;
    auto p = d / FileName(style);
    // The error_code form does not throw, so an absent folder just moves the search on. Subfolders
    // are not entered.
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

Font& Font::Get(FontStyle style) {
  // A box font fills its slot like a loaded one, so a failed search is not repeated.
  static std::unique_ptr<Font> fonts[2];
  auto& f = fonts[style == FontStyle::Bold ? 1 : 0];
  if (!f) {
    std::filesystem::path file = FindFile(style);
    if (file.empty()) {
      Log::Error(std::string("Font ") + FileName(style) +
                 " not found (Debian package fonts-dejavu-core): text draws as boxes");
      f.reset(new Font());
      f->BuildBoxes();
    } else {
      f = Load(file);
    }
  }
  return *f;
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::unique_ptr<Font> f(new Font());
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) {
    Log::Error("Font file " + file.string() + " cannot be read: text draws as boxes");
    f->BuildBoxes();
    return f;
  }
  f->Build(bytes);
  if (!f->_loaded) {
    Log::Error("Font file " + file.string() + " is not a TrueType font: text draws as boxes");
    f->BuildBoxes();
  }
  return f;
}

void Font::BuildBoxes() {
  _loaded = false;
  _atlases.clear();
  FontAtlas a;
  a.pixelsPerEm = kAtlasSizes.back();
  a.texture = 0;  // the white texture
  // A box spans 0.06 to 0.52 em, inside the 0.55 that Advance falls back to, so neighbours do not
  // touch.
  for (int cp : CoveredCodepoints())
    if (cp != ' ' && cp != 160) a.glyphs[cp] = Glyph{{0.06f, 0.0f, 0.46f, 0.7f}, {0, 0}, {1, 1}};
  _atlases.push_back(std::move(a));
}

// Leaves `_loaded` false when the bytes do not parse or no atlas fits, which sends Load to the
// boxes.
void Font::Build(const std::string& bytes) {
  _bytes = std::make_shared<const std::string>(bytes);
  _info = std::make_unique<Info>();
  auto* data = reinterpret_cast<const unsigned char*>(_bytes->data());
  int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&_info->font, data, offset)) {
    _info.reset();
    return;
  }
  // Em per font unit: with 2048 units per em, an advance of 1024 becomes 0.5.
  _info->emScale = stbtt_ScaleForMappingEmToPixels(&_info->font, 1.0f);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&_info->font, &asc, &desc, &gap);
  _ascent = static_cast<float>(asc) * _info->emScale;
  _descent = static_cast<float>(desc) * _info->emScale;
  _lineGap = static_cast<float>(gap) * _info->emScale;

  std::vector<int> cps = CoveredCodepoints();
  for (int cp : cps) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&_info->font, cp, &adv, &lsb);
    _advances[cp] = static_cast<float>(adv) * _info->emScale;
  }

  for (float px : kAtlasSizes) {
    std::vector<stbrp_rect> rects(cps.size());
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(px);
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = static_cast<int>(cps.size());
    int w = 256, h = 256;
    bool packed = false;
    // Doubles the width, then the height: 256 x 256, 512 x 256, 512 x 512, up to 4096 x 4096. Each
    // try gathers the rects afresh, so nothing of a failed one remains.
    while (!packed && w <= 4096) {
      stbtt_pack_context pc;
      if (stbtt_PackBegin(&pc, nullptr, w, h, 0, kPadding, nullptr)) {
        int n = stbtt_PackFontRangesGatherRects(&pc, &_info->font, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        packed = std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
        stbtt_PackEnd(&pc);
      }
      if (!packed) (w == h ? w : h) *= 2;
    }
    if (!packed) {
      Log::Error("Font atlas of " + std::to_string(static_cast<int>(px)) + " px does not fit in 4096 x 4096");
      continue;
    }
    auto source = std::make_shared<AtlasSource>();
    source->bytes = _bytes;
    source->px = px;
    source->width = w;
    source->height = h;
    source->codepoints = cps;
    source->chars = LayOut(_info->font, px, cps, rects);
    source->rects = std::move(rects);
    const std::vector<stbtt_packedchar>& chars = source->chars;
    engine::Bitmap img;
    img.width = w;
    img.height = h;
    FontAtlas atlas;
    atlas.pixelsPerEm = px;
    // The lambda owns a share of the source, and through it of the font bytes.
    atlas.texture = TextureStore::CreatePainted(std::move(img), [source](engine::Bitmap& out) { source->Paint(out); });
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (size_t i = 0; i < cps.size(); ++i) {
      const stbtt_packedchar& c = chars[i];
      if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;  // blank
      Glyph g;
      // stb measures y downwards from the baseline, so the bottom, yoff2, is negated. At 48 px,
      // yoff -36 and yoff2 0 give a quad from 0 to 0.75 em.
      g.quad = {c.xoff / px, -c.yoff2 / px, (c.xoff2 - c.xoff) / px, (c.yoff2 - c.yoff) / px};
      g.uvMin = {c.x0 / fw, 1.0f - c.y1 / fh};
      g.uvMax = {c.x1 / fw, 1.0f - c.y0 / fh};
      atlas.glyphs[cps[i]] = g;
    }
    _atlases.push_back(std::move(atlas));
  }
  _loaded = !_atlases.empty();
}

float Font::Advance(int cp) const {
  auto it = _advances.find(cp);
  if (it != _advances.end()) return it->second;
  if (!_loaded) return cp == '\n' ? 0.0f : 0.55f;
  // Find draws '?' for what is not covered, so its width is used too.
  auto q = _advances.find('?');
  return q != _advances.end() ? q->second : 0.5f;
}

float Font::Kerning(int left, int right) const {
  if (!_info) return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&_info->font, left, right)) * _info->emScale;
}

const FontAtlas& Font::AtlasFor(float pixelsPerEm) const {
  MF_ASSERT(!_atlases.empty(), "font without atlases");
  if (pixelsPerEm <= 0.0f) return _atlases.back();
  // The slack accepts a slight enlargement: 50 needs 47.5 and takes the 48 atlas, 51 needs 48.45
  // and takes 96. The search relies on kAtlasSizes ascending.
  for (const FontAtlas& a : _atlases)
    if (a.pixelsPerEm >= pixelsPerEm * 0.95f) return a;
  return _atlases.back();
}

const Glyph* Font::Find(const FontAtlas& atlas, int cp) const {
  auto it = atlas.glyphs.find(cp);
  if (it != atlas.glyphs.end()) return &it->second;
  if (cp == ' ' || cp == 160 || cp == '\n' || cp == '\t') return nullptr;
  // Build stores an advance for blanks but no glyph; without this test they would draw as '?'.
  if (_advances.count(cp)) return nullptr;  // a covered blank
  auto q = atlas.glyphs.find('?');
  return q != atlas.glyphs.end() ? &q->second : nullptr;
}

}  // namespace engine::ui
