/*
 * Checks the path of rich text from markup to pixels. RichText::Parse turns a string into items
 * (characters, sprites, colours), TextLayout places them as quads using the font's metrics, and
 * the label turns them into vertices in a draw list. The tests take these stages one by one, then
 * look at the font: its fallback when the file is missing, the choice of atlas by size, and the
 * rasterised glyphs. Most measurements need a real font on the machine, as the boxes of a missing
 * one have no true letter shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Items as text: characters as themselves, sprites as {N}, and a colour switch as [#rrggbbaa]
// or [-] back to the label's colour.
std::string Describe(const std::vector<TextItem>& items) {
  // Starts as "-", the label's own colour, so text without tags gets no marker in front.
  std::string out, current = "-";
  for (const TextItem& t : items) {
    std::string c = "-";
    if (t.hasColor) {
      char buf[16];
      // Rounding matters: a channel parsed from 0x11 may come back a hair under 17, and truncation
      // would print 10 instead of 11. The text takes 9 characters and a terminator, which fits the
      // buffer.
      std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", static_cast<int>(std::lround(t.color.r * 255)),
                    static_cast<int>(std::lround(t.color.g * 255)), static_cast<int>(std::lround(t.color.b * 255)),
                    static_cast<int>(std::lround(t.color.a * 255)));
      c = buf;
    }
    // A switch is written only ahead of an item whose colour differs from the last one's. A
    // closing tag at the very end therefore leaves no trace: "<color=#f80><sprite=1></color>" ends
    // at {1}.
    if (c != current) out += "[" + c + "]";
    current = c;
    if (t.kind == TextItem::Kind::Sprite) {
      out += "{" + std::to_string(t.value) + "}";
    } else if (t.value < 128) {
      out += static_cast<char>(t.value);
    } else {
      // The code point is in decimal: the two bytes of an e with an acute accent decode to 233,
      // and the invalid byte 0xff becomes the replacement character 65533.
      out += "U+" + std::to_string(t.value);
    }
  }
  return out;
}

struct ParseCase {
  const char* markup;
  const char* items;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

}  // namespace

// The markup is printed on failure because the test names carry only a case number.
TEST_P(RichTextParse, TagsBecomeSpritesAndColours) {
  EXPECT_EQ(Describe(RichText::Parse(GetParam().markup, true)), GetParam().items) << GetParam().markup;
}

// Colours nest, so closing the inner one returns to the outer colour and not to the label's. An
// unknown sprite name still yields a sprite, with index -1, while a malformed or unclosed tag
// stays as text. Cases are named by index since GoogleTest does not accept markup characters in
// test names, so inserting a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(ParseCase{"12 <sprite=4>", "12 {4}"}, ParseCase{"<sprite=0> 30\n", "{0} 30\n"},
                      ParseCase{"<SPRITE=3>x", "{3}x"}, ParseCase{"<sprite index=2>", "{2}"},
                      ParseCase{"<sprite name=\"rounded\">", "{23}"}, ParseCase{"<sprite name=nope>", "{-1}"},
                      ParseCase{"a<color=#FF0000>b</color>c", "a[#ff0000ff]b[-]c"},
                      ParseCase{"<color=#11223344>x<color=red>y</color>z</color>w",
                                "[#11223344]x[#ff0000ff]y[#11223344]z[-]w"},
                      ParseCase{"<color=#f80><sprite=1></color>", "[#ff8800ff]{1}"},
                      ParseCase{"</color>ok", "ok"},
                      // Not tags: shown as they stand.
                      ParseCase{"I <3 you", "I <3 you"}, ParseCase{"<sprite=-1>", "<sprite=-1>"},
                      ParseCase{"<color=#12345>x", "<color=#12345>x"}, ParseCase{"<b>bold</b>", "<b>bold</b>"},
                      ParseCase{"a < b <sprite=4>", "a < b {4}"}, ParseCase{"<sprite=4", "<sprite=4"},
                      ParseCase{"caf\xc3\xa9 \xff", "cafU+233 U+65533"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "case" + std::to_string(info.index); });

TEST(RichText, PlainTextKeepsTagsAsCharactersAndCountsExcludeTags) {
  EXPECT_EQ(Describe(RichText::Parse("<sprite=4>", false)), "<sprite=4>");
  EXPECT_EQ(RichText::CountCharacters("0 <sprite=4>", true), 3);
  // Two letters, the line break and the sprite make 4; the colour tags add nothing.
  EXPECT_EQ(RichText::CountCharacters("<color=#fff>ab</color>\n<sprite=1>", true), 4);
  EXPECT_EQ(RichText::CountCharacters("<sprite=4>", false), 10);
}

TEST(RichTextLabel, VisibleCharacterCountShowsTheFirstCharactersInPlace) {
  mftest::UITestScene ui;
  RichTextLabel* label = UIFactory::CreateLabel("label", ui.root(), {}, {800, 200}, "<color=#ff0000>AB</color> <sprite=" + std::to_string(Sprites::kRounded) + ">C");
  // A, B, the blank, the sprite and C.
  EXPECT_EQ(label->characterCount(), 5);

  // Builds the draw lists afresh for each limit. No list at all is returned as no vertices, so a
  // label that draws nothing passes whichever way the system reports it.
  auto draw = [&](int visible) {
    label->SetMaxVisibleCharacters(visible);
    std::vector<DrawList2D> lists;
    Engine::Current().Get<UISystem>().BuildDrawLists(lists);
    return lists.empty() ? std::vector<Vertex2D>{} : lists.front().vertices;
  };
  auto all = draw(INT32_MAX);
  ASSERT_EQ(all.size(), 4u * 4u) << "A, B, the sprite and C; the blank draws nothing";
  // Each quad has four vertices in text order: A starts at 0, B at 4, the sprite at 8 and C at 12.
  // The indices used below rely on this.
  EXPECT_EQ(all[0].color, (Color{1, 0, 0, 1})) << "tagged characters take the tag's colour";
  EXPECT_EQ(all[8].color, Color::white()) << "sprites keep their own colours";
  EXPECT_EQ(all[12].color, Color::white());

  auto two = draw(2);
  ASSERT_EQ(two.size(), 8u);
  for (size_t i = 0; i < two.size(); ++i) EXPECT_EQ(two[i].position, all[i].position) << "characters keep their place";
  // The first four characters are A, B, the blank and the sprite; three of them draw, giving 3 * 4
  // = 12 vertices.
  EXPECT_EQ(draw(4).size(), 12u) << "the blank counts, the sprite is one character";
  EXPECT_TRUE(draw(0).empty());

  // A shadow draws under every shown character, offset, in its own colour.
  label->SetShadowColor({0, 0, 0, 0.5f});
  auto shadowed = draw(2);
  // Two characters make 8 shadow vertices followed by 8 text vertices. All shadows come first, so
  // no shadow covers a neighbouring letter, and the text proper starts at index 8.
  ASSERT_EQ(shadowed.size(), 16u);
  EXPECT_EQ(shadowed[0].position, all[0].position + Vector3(label->shadowOffset() * 0.5f)) << "canvas units are half pixels";
  EXPECT_EQ(shadowed[0].color, (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(shadowed[8].position, all[0].position);
  // The shadow is cleared again so that vertex 0 is A and vertex 8 the sprite in the checks that
  // follow.
  label->SetShadowColor({0, 0, 0, 0});

  // A faded label fades its tagged characters and sprites too.
  label->SetAlpha(0.5f);
  auto faded = draw(INT32_MAX);
  // The tag's alpha of 1 is multiplied by the label's 0.5 instead of replacing it.
  EXPECT_FLOAT_EQ(faded[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(faded[8].color.a, 0.5f);
}

TEST(TextLayout, WrapsAtBlanksAlignsAndBreaksOverlongWords) {
  const Font& font = Font::Get();
  ASSERT_TRUE(font.loaded()) << "DejaVu Sans (fonts-dejavu-core) is expected on the build machine";
  const FontAtlas& atlas = font.AtlasFor(48);
  TextSettings st;
  st.fontSize = 40;
  auto items = RichText::Parse("one two one two", false);
  float wordWidth = TextLayout::Measure(RichText::Parse("one two", false), font, 40);

  // Five units of slack let "one two" fit on a line but not a third word, so the four words make
  // two lines.
  Rect box{0, 0, wordWidth + 5, 400};
  TextLayoutResult r = TextLayout::Run(items, font, atlas, st, box);
  EXPECT_EQ(r.lines, 2);
  EXPECT_LE(r.width, box.width);

  st.wrap = false;
  // Without wrapping the text stays on one line even though it is wider than the box.
  EXPECT_EQ(TextLayout::Run(items, font, atlas, st, box).lines, 1);
  st.wrap = true;

  // Right and centre alignment move each line's right edge to the box's edge or its middle.
  st.alignment = TextAnchor::UpperRight;
  r = TextLayout::Run(RichText::Parse("ab", false), font, atlas, st, {0, 0, 400, 100});
  float right = r.quads.back().rect.xMax();
  // The last glyph's quad need not end exactly where its advance does, so it may fall up to 40 *
  // 0.15 = 6 units short of the edge, but hardly pass it.
  EXPECT_NEAR(right, 400, 40 * 0.15f);
  EXPECT_LE(right, 400.5f);
  st.alignment = TextAnchor::LowerCenter;
  r = TextLayout::Run(RichText::Parse("ab", false), font, atlas, st, {0, 0, 400, 100});
  float mid = (r.quads.front().rect.xMin() + r.quads.back().rect.xMax()) * 0.5f;
  EXPECT_NEAR(mid, 200, 4);
  // y grows upwards from the box's bottom at 0, so the quad may dip to -12 and must start below
  // 15.
  EXPECT_GE(r.quads.front().rect.yMin(), -40 * 0.3f) << "bottom alignment keeps descenders near the bottom";
  EXPECT_LT(r.quads.front().rect.yMin(), 15);

  // A word longer than the line is broken inside it; explicit line breaks always break.
  st.alignment = TextAnchor::UpperLeft;
  // There is no blank to wrap at, so the break has to fall between letters. The limit of 101
  // allows one unit over the box's width of 100.
  r = TextLayout::Run(RichText::Parse("abcdefghijkl", false), font, atlas, st, {0, 0, 100, 400});
  EXPECT_GT(r.lines, 2);
  for (const TextQuad& q : r.quads) EXPECT_LE(q.rect.xMax(), 101);
  // The final line break opens a third, empty line, which is counted.
  EXPECT_EQ(TextLayout::Run(RichText::Parse("a\nb\n", false), font, atlas, st, {0, 0, 400, 400}).lines, 3);
}

TEST(Font, AMissingFontIsOneErrorAndBoxes) {
  // The world comes before the load so that its log receives the error.
  mftest::TestWorld world;
  auto font = Font::Load("/nonexistent/NoSuchFont.ttf");
  EXPECT_FALSE(font->loaded());
  EXPECT_EQ(world.log().Count(LogLevel::Error, "NoSuchFont.ttf"), 1);
  TextSettings st;
  // A font that failed to load still hands out an atlas and can be laid out, so callers need no
  // special case. The blank gets no box, hence three quads for four characters.
  TextLayoutResult r = TextLayout::Run(RichText::Parse("ab c", false), *font, font->AtlasFor(36), st, {0, 0, 500, 100});
  EXPECT_EQ(r.quads.size(), 3u) << "a box per visible character";
  EXPECT_GT(r.quads[0].rect.width, 0);
}

TEST(Font, AtlasesScaleFromSmallToLarge) {
  const Font& font = Font::Get();
  // With a single atlas, front and back would be the same object and the checks below would prove
  // nothing.
  ASSERT_GE(font.atlases().size(), 2u);
  EXPECT_EQ(&font.AtlasFor(20), &font.atlases().front());
  // A size beyond the largest atlas gets the largest one, and so does a size of 0. Addresses are
  // compared, so AtlasFor must return a reference into the list and not a copy.
  EXPECT_EQ(&font.AtlasFor(1000), &font.atlases().back());
  EXPECT_EQ(&font.AtlasFor(0), &font.atlases().back());
  EXPECT_GT(font.Advance('W'), font.Advance('i'));
  EXPECT_NE(font.Find(font.AtlasFor(30), 0x20AC), nullptr) << "the euro sign is covered";
  // A null glyph means there is nothing to draw, as for a blank. A character the font's atlas
  // lacks gets the very glyph of '?' instead of null.
  EXPECT_EQ(font.Find(font.AtlasFor(30), ' '), nullptr);
  EXPECT_EQ(font.Find(font.AtlasFor(30), 0x4E00), font.Find(font.AtlasFor(30), '?'));
}

namespace {

// Glyphs are laid out when the font loads and rasterised when an atlas is first read; the
// rasteriser checks each glyph lands where the layout put it (an error line if not).
TEST(Font, AtlasesAreRasterisedWhenReadWhereTheLayoutPutTheGlyphs) {
  // Set up before the font loads and read after the last atlas, so an error from either loading or
  // rasterising is counted.
  LogCapture log;
  // A font of its own, not the shared one, whose atlases may already have been read by other
  // tests.
  std::unique_ptr<Font> font = Font::Load(Font::FindFile(FontStyle::Bold));
  if (!font->loaded()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
  for (const FontAtlas& atlas : font->atlases()) {
    const Glyph* w = font->Find(atlas, 'W');
    ASSERT_NE(w, nullptr);
    const Bitmap* img = TextureStore::Get(atlas.texture);
    ASSERT_NE(img, nullptr);
    // Four bytes per pixel; this also keeps the indexing below within the buffer.
    ASSERT_EQ(img->rgba.size(), static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4);
    // Ink inside the glyph's own rectangle, and the middle of 'W' is covered.
    int inked = 0;
    // Texture coordinates run from 0 to 1, so they are scaled by the atlas size to get pixels:
    // 0.25 in an atlas 512 wide is column 128.
    const int x0 = static_cast<int>(w->uvMin.x * img->width), x1 = static_cast<int>(w->uvMax.x * img->width);
    const int y0 = static_cast<int>(w->uvMin.y * img->height), y1 = static_cast<int>(w->uvMax.y * img->height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) inked += img->rgba[(static_cast<size_t>(y) * img->width + x) * 4 + 3] > 128;
    // More than a fifth of the rectangle must be over half opaque: for 30 by 30 pixels that is at
    // least 181 of 900. A glyph drawn elsewhere in the atlas would leave this area mostly empty.
    EXPECT_GT(inked, (x1 - x0) * (y1 - y0) / 5) << atlas.pixelsPerEm << " px";
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
