#pragma once
// Paints flat shapes into a square cell of an image, anti-aliased from signed distances
// (negative inside, in pixels of the cell; y up). The sprite set's icons are drawn with it.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine::ui {

class IconPainter {
 public:
  using Sdf = std::function<float(Vector2)>;

  // The cell at (x, y) of `image` (bottom-up rows), `size` pixels wide and high.
  IconPainter(engine::Bitmap& image, int x, int y, int size) : _img(image), _x(x), _y(y), _size(size) {}

  // Paints `c` over what is there, where the shape is.
  void Fill(const Sdf& shape, Color c);
  // Clears what is there, where the shape is.
  void Erase(const Sdf& shape);
  // The shape in `outline`, grown by `width`, then the shape itself in `fill`.
  void Outlined(const Sdf& shape, Color fill, Color outline, float width);

  static Sdf Circle(Vector2 c, float r);
  static Sdf Box(Vector2 c, Vector2 half, float radius = 0.0f, float degrees = 0.0f);
  static Sdf Capsule(Vector2 a, Vector2 b, float r);
  static Sdf Polygon(std::vector<Vector2> points);
  static Sdf Ring(Vector2 c, float r, float width);
  static Sdf Union(Sdf a, Sdf b);
  static Sdf Subtract(Sdf a, Sdf b);
  static Sdf Intersect(Sdf a, Sdf b);
  static Sdf Grow(Sdf a, float by);

 private:
  template <class F>
  void Paint(const Sdf& shape, F&& blend);

  engine::Bitmap& _img;
  int _x, _y, _size;
};

}  // namespace engine::ui
