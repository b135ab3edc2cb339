// The icon painter visits only the pixels inside a shape's box: what it paints must equal
// painting every pixel of the cell from the shape's distance.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "engine/ui/IconPainter.h"

using namespace engine;
using namespace engine::ui;
using P = IconPainter;

namespace {

// Alpha of every pixel of a 128 px cell painted white over clear, from the distance alone.
std::vector<uint8_t> Everywhere(const P::Sdf& shape) {
  // One byte per pixel, row by row, so entry y * 128 + x lines up with pixel i of the RGBA bitmap
  // it is compared with.
  std::vector<uint8_t> alpha(128 * 128, 0);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // The distance is sampled at the pixel's centre and is negative inside, so coverage ramps
      // over one pixel: -0.5 or less gives 255, 0.5 or more gives 0, and an edge through the
      // centre gives 0.5 * 255 = 127.5, rounded to 128.
      float cover = Mathf::Clamp01(0.5f - shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
      alpha[static_cast<size_t>(y) * 128 + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::lround(cover * 255.0f));
    }
  return alpha;
}

TEST(IconPainter, PaintsExactlyWhereTheDistanceCoversAPixel) {
  const std::pair<const char*, P::Sdf> shapes[] = {
      {"circle", P::Circle({40, 70}, 21.3f)},
      {"turned rounded box", P::Box({64, 64}, {30, 12}, 5, 33)},
      {"capsule", P::Capsule({20, 20}, {100, 90}, 7)},
      {"polygon", P::Polygon({{10, 10}, {60, 30}, {110, 8}, {70, 100}})},
      {"ring", P::Ring({64, 64}, 40, 6)},
      {"union", P::Union(P::Circle({30, 30}, 10), P::Box({90, 90}, {12, 20}))},
      {"subtraction", P::Subtract(P::Circle({64, 64}, 50), P::Circle({80, 64}, 40))},
      {"intersection", P::Intersect(P::Circle({50, 64}, 40), P::Circle({80, 64}, 40))},
      {"disjoint intersection", P::Intersect(P::Circle({20, 20}, 10), P::Circle({100, 100}, 10))},
      {"grown", P::Grow(P::Union(P::Circle({30, 64}, 10), P::Ring({90, 64}, 14, 3)), 6.5f)},
      {"shrunk", P::Grow(P::Box({64, 64}, {40, 30}), -8)},
      {"past the cell's edge", P::Circle({120, 5}, 30)},
  };
  for (const auto& [name, shape] : shapes) {
    Bitmap img{128, 128, std::vector<uint8_t>(128 * 128 * 4, 0)};
    P painter(img, 0, 0, 128);
    // White over a cleared bitmap leaves the coverage itself in the alpha byte.
    painter.Fill(shape, Color::white());
    std::vector<uint8_t> expected = Everywhere(shape);
    int differ = 0, covered = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      // Exact equality, with no tolerance: one pixel off by a single alpha step counts as a
      // difference.
      differ += img.rgba[i * 4 + 3] != expected[i];
      covered += expected[i] > 0;
    }
    EXPECT_EQ(differ, 0) << name;
    // Two blank images would also match, so each shape must cover something. Only the two circles
    // that never meet are excused.
    if (std::string_view(name) != "disjoint intersection") {
      EXPECT_GT(covered, 0) << name;
    }
  }
}

TEST(IconPainter, AnEmptyShapePaintsNothing) {
  Bitmap img{128, 128, std::vector<uint8_t>(128 * 128 * 4, 0)};
  P painter(img, 0, 0, 128);
  painter.Fill(P::Polygon({}), Color::white());
  // An empty polygon joined with a default-made Sdf must be harmless too, not just the polygon
  // alone.
  painter.Fill(P::Union(P::Polygon({}), P::Sdf{}), Color::white());
  for (size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 0);
}

}  // namespace
