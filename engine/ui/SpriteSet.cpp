/*
 * Keeps one shared texture divided into a grid of cells and hands out sprites that point into it.
 * Registering works in two steps: Place fixes the sprite's rectangle at once, stores the painter
 * and invalidates the texture, and PaintPending, given to the texture store as a callback, later
 * runs the waiting painters on the bitmap. All state sits in one Set, built on the first call of
 * TheSet. Names are resolved to an index by a linear search, and the index then selects the
 * sprite.
 */
#include "engine/ui/SpriteSet.h"

#include "engine/platform/Log.h"
#include "engine/ui/IconPainter.h"

namespace engine::ui {
namespace {

constexpr int kGutter = 2;  // transparent pixels around each cell, so filtering never bleeds
// 128 + 2 * 2 = 132 pixels from one cell to the next, which leaves 4 clear pixels between
// neighbouring icons.
constexpr int kStride = Sprites::kCell + 2 * kGutter;
constexpr int kColumns = 4;
// Rounded up so a part-filled last row still gets space: (24 + 3) / 4 = 6 rows, a texture of 528
// by 792 pixels.
constexpr int kRows = (Sprites::kCapacity + kColumns - 1) / kColumns;

// A cell's painter is kept and run when the set's texture is next read (a backend's upload), so
// a run that never draws an icon never paints one.
struct Cell {
  Sprites::Paint paint;
  bool painted = false;
};

// Both vectors are indexed by cell and never change length, so references that Get returns stay
// valid. A sprite whose texture is 0 marks a free cell.
struct Set {
  std::vector<Sprite> sprites = std::vector<Sprite>(Sprites::kCapacity);
  std::vector<Cell> cells = std::vector<Cell>(Sprites::kCapacity);
  TextureId texture = 0;
  int width = 0, height = 0;
};

// Index 5 is column 1, row 1, so both its x and its y are 1 * 132 + 2 = 134.
int CellX(int index) { return (index % kColumns) * kStride + kGutter; }
int CellY(int index) { return (index / kColumns) * kStride + kGutter; }

void PaintCell(engine::Bitmap& image, int index, const Sprites::Paint& paint) {
  const int x0 = CellX(index), y0 = CellY(index);
  // Back to transparent white first, or an icon registered again would be drawn over its former
  // pixels.
  for (int y = y0; y < y0 + Sprites::kCell; ++y)
    for (int x = x0; x < x0 + Sprites::kCell; ++x) {
      uint8_t* px = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = 0;
    }
  IconPainter painter(image, x0, y0, Sprites::kCell);
  paint(painter);
}

// Declared early because PaintPending needs the set while the set's initialiser needs
// PaintPending.
Set& TheSet();

void PaintPending(engine::Bitmap& image) {
  Set& s = TheSet();
  for (size_t i = 0; i < s.cells.size(); ++i) {
    Cell& c = s.cells[i];
    if (c.painted || !c.paint) continue;
    // Set before the painter runs, so one that throws is not tried again on the next read.
    c.painted = true;
    PaintCell(image, static_cast<int>(i), c.paint);
  }
}

// Records the sprite at once (its place in the texture never changes); the pixels follow.
void Place(Set& s, int index, std::string name, Sprites::Paint paint, float border) {
  // The set comes in as a parameter because TheSet calls this while its static is still being
  // built; calling TheSet from here would re-enter that initialisation.
  const int x0 = CellX(index), y0 = CellY(index);
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  Sprite sp;
  sp.texture = s.texture;
  sp.uvMin = {static_cast<float>(x0) / w, static_cast<float>(y0) / h};
  sp.uvMax = {static_cast<float>(x0 + Sprites::kCell) / w, static_cast<float>(y0 + Sprites::kCell) / h};
  sp.size = {static_cast<float>(Sprites::kCell), static_cast<float>(Sprites::kCell)};
  sp.border = {border, border, border, border};
  sp.name = std::move(name);
  s.sprites[static_cast<size_t>(index)] = std::move(sp);
  // Replacing the whole cell puts painted back to false, which is what gets a repeated
  // registration drawn again.
  s.cells[static_cast<size_t>(index)] = Cell{std::move(paint), false};
  TextureStore::Invalidate(s.texture);
}

Set& TheSet() {
  static Set set = [] {
    Set s;
    engine::Bitmap image;
    s.width = image.width = kColumns * kStride;
    s.height = image.height = kRows * kStride;
    // White, fully transparent: filtering at icon edges then never darkens them.
    image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
    for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    s.texture = TextureStore::CreatePainted(std::move(image), &PaintPending);
    using P = IconPainter;
    // Placed directly, since Register accepts only indices below kCircle.
    Place(s, Sprites::kCircle, "circle", [](P& p) { p.Fill(P::Circle({64, 64}, 63), Color::white()); }, 0.0f);
    Place(s, Sprites::kRounded, "rounded", [](P& p) { p.Fill(P::Box({64, 64}, {64, 64}, 36), Color::white()); }, 40.0f);
    return s;
  }();
  return set;
}

}  // namespace

bool Sprites::Register(int index, std::string name, const Paint& paint, float border) {
  Set& s = TheSet();
  // Reads name by reference, so it may be called only before name is moved into Place.
  auto refuse = [&](const std::string& why) {
    Log::Error("Sprites: '" + name + "' at index " + std::to_string(index) + " refused: " + why);
    return false;
  };
  if (index < 0 || index >= kCircle) return refuse("the cells for icons are 0 to " + std::to_string(kCircle - 1));
  if (name.empty() || !paint) return refuse("an icon needs a name and a painter");
  const int named = IndexOf(name);
  // A name found at this same index passes: that is a request to redraw the icon.
  if (named >= 0 && named != index) return refuse("the name is taken by index " + std::to_string(named));
  const Sprite& there = s.sprites[static_cast<size_t>(index)];
  if (there && there.name != name) return refuse("the cell holds '" + there.name + "'");
  Place(s, index, std::move(name), paint, border);
  return true;
}

const Sprite& Sprites::Get(int index) {
  // Static, so the reference handed out outlives the call. The -1 of an unknown name ends up here
  // too.
  static const Sprite empty;
  const Set& s = TheSet();
  if (index < 0 || index >= kCapacity) return empty;
  return s.sprites[static_cast<size_t>(index)];
}

int Sprites::IndexOf(std::string_view name) {
  if (name.empty()) return -1;
  const Set& s = TheSet();
  for (size_t i = 0; i < s.sprites.size(); ++i)
    if (s.sprites[i] && s.sprites[i].name == name) return static_cast<int>(i);
  return -1;
}

const Sprite& Sprites::Get(std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) Log::Error("No sprite named '" + std::string(name) + "' in the sprite set");
  return Get(i);
}

TextureId Sprites::texture() { return TheSet().texture; }

}  // namespace engine::ui
