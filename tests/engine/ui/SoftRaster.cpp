/*
 * Rasterises indexed triangles on the CPU into a buffer of float colours whose first row is the
 * bottom of the screen. Draw walks the commands in list order, tests pixel centres against each
 * triangle with edge functions, interpolates uv and colour, and blends the result over what the
 * buffer already holds, so the order of commands and of Draw calls decides what ends up on top. At
 * reads that buffer back, and WritePng goes through At to flip the rows and reduce the colours to
 * 8 bits.
 */
#include "tests/engine/ui/SoftRaster.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using namespace engine;

namespace mftest {
namespace {

Color Texel(const engine::Bitmap& img, int x, int y) {
  // Sample asks for neighbours outside the image near its borders, at -1 or at the width; clamping
  // repeats the border texel there.
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Sample(const engine::Bitmap& img, Vector2 uv) {
  // Texel centres sit at half positions, hence the -0.5: with width 4, uv.x 0.5 gives fx 1.5, an
  // even mix of texels 1 and 2.
  float fx = uv.x * static_cast<float>(img.width) - 0.5f, fy = uv.y * static_cast<float>(img.height) - 0.5f;
  // floor, because a plain cast rounds towards zero: fx -0.25 must give x0 -1 and tx 0.75, not 0
  // and -0.25.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  Color a = Color::Lerp(Texel(img, x0, y0), Texel(img, x0 + 1, y0), tx);
  Color b = Color::Lerp(Texel(img, x0, y0 + 1), Texel(img, x0 + 1, y0 + 1), tx);
  return Color::Lerp(a, b, ty);
}

// Twice the signed area of triangle a, b, p; the sign tells on which side of the line a-b the
// point lies.
float Edge(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

SoftRaster::SoftRaster(int width, int height, Color clear)
    : _w(width), _h(height), _px(static_cast<size_t>(width) * static_cast<size_t>(height), clear) {}

void SoftRaster::Draw(const DrawList2D& list) {
  for (const DrawCommand2D& cmd : list.commands) {
    const engine::Bitmap* tex = TextureStore::Get(cmd.texture);
    // Stops before an incomplete triple: 7 indices from 0 give triangles at 0 and 3.
    for (uint32_t k = cmd.firstIndex; k + 2 < cmd.firstIndex + cmd.indexCount; k += 3) {
      const Vertex2D& v0 = list.vertices[list.indices[k]];
      const Vertex2D& v1 = list.vertices[list.indices[k + 1]];
      const Vertex2D& v2 = list.vertices[list.indices[k + 2]];
      Vector2 a{v0.position.x, v0.position.y}, b{v1.position.x, v1.position.y}, c{v2.position.x, v2.position.y};
      float area = Edge(a, b, c);
      // The area is the divisor of the weights below, so a collapsed triangle is skipped.
      if (std::fabs(area) < 1e-9f) continue;
      int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
      int x1 = std::min(_w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
      int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
      int y1 = std::min(_h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          // Dividing by the signed area makes the inside weights positive for both windings. With
          // a(0,0), b(0,4), c(4,0) the area is -16; for p(1,1) Edge(a, b, p) is -4, so w2 is 0.25.
          float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          Vector2 uv = v0.uv * w0 + v1.uv * w1 + v2.uv * w2;
          Color col = v0.color * w0 + v1.color * w1 + v2.color * w2;
          Color src = tex ? Sample(*tex, uv) * col : col;
          Color& dst = _px[static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)];
          float sa = Mathf::Clamp01(src.a);
          dst = {src.r * sa + dst.r * (1 - sa), src.g * sa + dst.g * (1 - sa), src.b * sa + dst.b * (1 - sa),
                 sa + dst.a * (1 - sa)};
        }
    }
  }
}

// The index is not range-checked: the caller keeps x below the width, y below the height and both
// non-negative.
Color SoftRaster::At(int x, int y) const { return _px[static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)]; }

bool SoftRaster::WritePng(const std::string& path) const {
  std::vector<uint8_t> bytes(static_cast<size_t>(_w) * static_cast<size_t>(_h) * 4);
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      Color c = At(x, _h - 1 - y);  // PNG rows run top-down
      uint8_t* p = &bytes[(static_cast<size_t>(y) * static_cast<size_t>(_w) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255));
      p[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255));
      p[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255));
      // The file is written opaque, whatever alpha the blending left in the buffer.
      p[3] = 255;
    }
  return stbi_write_png(path.c_str(), _w, _h, 4, bytes.data(), _w * 4) != 0;
}

}  // namespace mftest
