#pragma once
// Paints flat shapes into a square cell of an image, anti-aliased from signed distances
// (negative inside, in pixels of the cell; y up). The sprite set's icons are drawn with it.
//
// A shape (`Sdf`) is a value: its primitives and combinations are kept flat in one array and
// evaluated by one switch per node, and it knows the box outside which its distance exceeds
// half a pixel, so painting visits only the pixels near the shape.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine::ui {

class IconPainter {
 public:
  class Sdf {
   public:
    // The signed distance at `p`.
    float operator()(Vector2 p) const { return Eval(static_cast<int32_t>(_nodes.size()) - 1, p); }
    // A box holding every point where the distance is at most zero.
    Vector2 boundsMin() const { return _min; }
    Vector2 boundsMax() const { return _max; }

   private:
    friend class IconPainter;
    enum class Kind : uint8_t { Circle, Box, Capsule, Polygon, Ring, Union, Subtract, Intersect, Grow };
    struct Node {
      Kind kind;
      Vector2 a, b;           // centre / half size / end points
      float r = 0, w = 0;     // radius, ring width or growth
      float cs = 1, sn = 0;   // the box's turn
      uint32_t first = 0, count = 0;  // the polygon's points
      int32_t lhs = -1;       // a combination's left operand; its right one is the node before it
    };

    float Eval(int32_t i, Vector2 p) const;
    static Sdf Leaf(Node n, Vector2 min, Vector2 max);
    static Sdf Combine(Kind kind, Sdf a, const Sdf& b, Vector2 min, Vector2 max);

    std::vector<Node> _nodes;
    std::vector<Vector2> _points;
    Vector2 _min, _max;
  };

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
