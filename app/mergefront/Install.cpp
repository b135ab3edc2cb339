/*
 * Finds the program's own folder and its data, and paints its icon. The data path starts from the
 * executable: ExecutableDir feeds DefaultDataDir, which tries the folder InstalledDataDir computes
 * before it settles for the working folder. WriteIcon paints into a bitmap in memory, turns it
 * over, encodes it and only then writes the file.
 */
#include "app/mergefront/Install.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Paths.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/IconPainter.h"

#ifndef MF_VERSION
// The build may define this and the next macro; the values here serve a build that does not.
#define MF_VERSION "unknown"
#endif
#ifndef MF_DATA_FROM_BIN
#define MF_DATA_FROM_BIN "../share/mergefront"
#endif

namespace app {

const char* Version() { return MF_VERSION; }

// Follows the link Linux keeps to the running executable. The error code overload keeps a failure
// from throwing; the caller gets an empty path, which DefaultDataDir takes as "no installed data
// to look for".
std::filesystem::path ExecutableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

// Works on the text of the path alone: /usr/bin with ../share/mergefront gives
// /usr/share/mergefront, whether that folder exists or not. An absolute MF_DATA_FROM_BIN would
// replace exeDir altogether.
std::filesystem::path InstalledDataDir(const std::filesystem::path& exeDir) {
  return (exeDir / MF_DATA_FROM_BIN).lexically_normal();
}

std::filesystem::path DefaultDataDir(const std::filesystem::path& exeDir) {
  if (!exeDir.empty()) {
    std::filesystem::path installed = InstalledDataDir(exeDir);
    std::error_code ec;
    // The build list names every scene: a folder without it is not the game's data.
    if (std::filesystem::is_regular_file(installed / "scenes.json", ec)) return installed;
  }
  return "data";
}

namespace {

using engine::Color;
using engine::Vector2;
using P = engine::ui::IconPainter;

// A shield over a rounded tile with two merging pieces above it: the game in one picture.
// Drawn on a 256-unit square and scaled to the pixel size.
void PaintIcon(P& p, float s) {
  // Maps the 256-unit square to pixels, with y growing upwards. Later shapes cover earlier ones,
  // so the order of the calls below matters.
  auto v = [s](float x, float y) { return Vector2{x * s, y * s}; };
  const Color ink{0.10f, 0.11f, 0.16f, 1.0f};
  p.Outlined(P::Box(v(128, 128), v(112, 112), 44 * s), {0.16f, 0.30f, 0.52f, 1.0f}, ink, 6 * s);
  p.Fill(P::Box(v(128, 150), v(98, 82), 36 * s), {0.22f, 0.40f, 0.66f, 1.0f});
  std::vector<Vector2> shield = {v(70, 166), v(186, 166), v(186, 112), v(170, 74), v(128, 34), v(86, 74), v(70, 112)};
  p.Outlined(P::Polygon(shield), {0.70f, 0.76f, 0.84f, 1.0f}, ink, 7 * s);
  std::vector<Vector2> inner;
  // Shrinks each corner towards (128, 108): the corner (70, 166) moves to (86.24, 149.76), which
  // leaves a rim of the outer shield.
  for (Vector2 q : shield) inner.push_back(v(128, 108) + (q - v(128, 108)) * 0.72f);
  p.Fill(P::Polygon(inner), {0.86f, 0.90f, 0.96f, 1.0f});
  // Two equal pieces meeting: the merge.
  p.Outlined(P::Box(v(100, 204), v(19, 19), 6 * s, -10), {0.98f, 0.72f, 0.16f, 1.0f}, ink, 5 * s);
  p.Outlined(P::Box(v(156, 204), v(19, 19), 6 * s, 10), {0.98f, 0.72f, 0.16f, 1.0f}, ink, 5 * s);
  p.Fill(P::Capsule(v(128, 124), v(128, 80), 9 * s), {0.90f, 0.28f, 0.22f, 1.0f});
  p.Fill(P::Capsule(v(106, 102), v(150, 102), 9 * s), {0.90f, 0.28f, 0.22f, 1.0f});
}

}  // namespace

bool WriteIcon(const std::filesystem::path& file, int size, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (size < 16 || size > 4096) return fail("the icon's size must lie between 16 and 4096 pixels");
  engine::Bitmap image;
  image.width = size;
  image.height = size;
  // Zero alpha throughout, so what the painter leaves untouched stays transparent.
  image.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  P painter(image, 0, 0, size);
  PaintIcon(painter, static_cast<float>(size) / 256.0f);
  // The painter's rows run bottom-up; a PNG's top-down.
  const size_t row = static_cast<size_t>(size) * 4;
  std::vector<unsigned char> flipped(image.rgba.size());
  // Row 0 of the PNG takes the bitmap's last row: for size 16, row 15.
  for (size_t y = 0; y < static_cast<size_t>(size); ++y)
    std::copy_n(image.rgba.data() + (static_cast<size_t>(size) - 1 - y) * row, row, flipped.data() + y * row);
  std::string bytes;
  // Adds to the string, so the encoder may deliver the PNG in several pieces.
  auto append = [](void* ctx, void* data, int n) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(n));
  };
  if (!stbi_write_png_to_func(append, &bytes, size, size, 4, flipped.data(), size * 4))
    return fail("the PNG could not be encoded");
  return engine::WriteFileAtomically(file, bytes, error);
}

}  // namespace app
