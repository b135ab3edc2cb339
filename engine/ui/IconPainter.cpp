/*
 * Builds shapes as small expression trees of signed distances and blends them into one cell of an
 * image. The static functions make leaves or join shapes, and keep a bounding box beside the
 * nodes. Fill and Erase pass a blend step to Paint, which visits the pixels of that box, asks Eval
 * for the distance at each centre and turns it into coverage. A tree is stored with its root last,
 * and Eval and Combine both depend on that order.
 */
#include "engine/ui/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

}  // namespace

// Walks the tree from node `i`. Union(circle, box) is stored as circle 0, box 1, union 2 with lhs
// 0, so the union takes the smaller of Eval(0) and Eval(1).
float IconPainter::Sdf::Eval(int32_t i, Vector2 p) const {
  if (i < 0) return Mathf::Infinity;  // an empty shape covers nothing
  const Node& n = _nodes[static_cast<size_t>(i)];
  switch (n.kind) {
    case Kind::Circle: return Length(p - n.a) - n.r;
    case Kind::Box: {
      Vector2 q = p - n.a;
      q = {q.x * n.cs - q.y * n.sn, q.x * n.sn + q.y * n.cs};
      // The radius shrinks the core rectangle here and is taken off the distance at the end, which
      // rounds the corners. With half size (4, 3) and radius 1, a point 6 to the right gives d (3,
      // -2) and a distance of 3 - 1 = 2.
      Vector2 d{std::fabs(q.x) - n.b.x + n.r, std::fabs(q.y) - n.b.y + n.r};
      Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
      return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - n.r;
    }
    case Kind::Capsule: {
      Vector2 pa = p - n.a, ba = n.b - n.a;
      // The floor on the divisor lets equal end points act as a circle instead of dividing by
      // zero.
      float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(Vector2::Dot(ba, ba), 1e-6f));
      return Length(pa - ba * h) - n.r;
    }
    case Kind::Polygon: {
      const Vector2* v = _points.data() + n.first;
      const size_t count = n.count;
      // Squared until the end, which saves a root per edge.
      float d = Vector2::Dot(p - v[0], p - v[0]);
      float s = 1.0f;
      for (size_t k = 0, j = count - 1; k < count; j = k, ++k) {
        Vector2 e = v[j] - v[k], w = p - v[k];
        Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
        d = std::min(d, Vector2::Dot(b, b));
        // Each edge that a horizontal ray from `p` crosses flips the sign, so an odd number means
        // inside. One end counts and the other does not, so a vertex shared by two edges is not
        // counted twice.
        bool c1 = p.y >= v[k].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
      }
      return s * std::sqrt(d);
    }
    // `r` runs to the middle of the band: radius 10 and width 4 cover 8 to 12.
    case Kind::Ring: return std::fabs(Length(p - n.a) - n.r) - n.w * 0.5f;
    case Kind::Union: return std::min(Eval(n.lhs, p), Eval(i - 1, p));
    case Kind::Subtract: return std::max(Eval(n.lhs, p), -Eval(i - 1, p));
    case Kind::Intersect: return std::max(Eval(n.lhs, p), Eval(i - 1, p));
    case Kind::Grow: return Eval(i - 1, p) - n.w;
  }
  return Mathf::Infinity;
}

IconPainter::Sdf IconPainter::Sdf::Leaf(Node n, Vector2 min, Vector2 max) {
  Sdf s;
  s._nodes.push_back(n);
  s._min = min;
  s._max = max;
  return s;
}

// `a`'s nodes, then `b`'s (their indices moved past `a`'s), then the combining node.
IconPainter::Sdf IconPainter::Sdf::Combine(Kind kind, Sdf a, const Sdf& b, Vector2 min, Vector2 max) {
  // Both shapes must have nodes; the callers deal with empty ones first.
  const auto nodeBase = static_cast<int32_t>(a._nodes.size());
  const auto pointBase = static_cast<uint32_t>(a._points.size());
  const int32_t lhs = nodeBase - 1;
  a._nodes.reserve(a._nodes.size() + b._nodes.size() + 1);
  for (Node n : b._nodes) {
    // Leaves and Grow keep -1: Grow finds its operand at i - 1, which survives the move.
    if (n.lhs >= 0) n.lhs += nodeBase;
    if (n.kind == Kind::Polygon) n.first += pointBase;
    a._nodes.push_back(n);
  }
  a._points.insert(a._points.end(), b._points.begin(), b._points.end());
  Node c{};
  c.kind = kind;
  c.lhs = lhs;
  // Must come directly after `b`'s root, which Eval takes as the right operand.
  a._nodes.push_back(c);
  a._min = min;
  a._max = max;
  return a;
}

template <class F>
void IconPainter::Paint(const Sdf& shape, F&& blend) {
  if (shape._nodes.empty()) return;
  // Past half a pixel outside the shape's box the distance is over half a pixel: no coverage.
  const int x0 = std::max(0, static_cast<int>(std::floor(shape._min.x - 1.0f)));
  const int y0 = std::max(0, static_cast<int>(std::floor(shape._min.y - 1.0f)));
  const int x1 = std::min(_size, static_cast<int>(std::ceil(shape._max.x + 1.0f)));
  const int y1 = std::min(_size, static_cast<int>(std::ceil(shape._max.y + 1.0f)));
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      // Coverage of the pixel from the distance at its centre: a one-pixel ramp.
      float d = shape({static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f});
      // A centre on the edge gives 0.5, half a pixel inside gives 1, half a pixel outside gives 0.
      float cover = Mathf::Clamp01(0.5f - d);
      if (cover <= 0.0f) continue;
      size_t i = (static_cast<size_t>(_y + py) * static_cast<size_t>(_img.width) + static_cast<size_t>(_x + px)) * 4;
      blend(&_img.rgba[i], cover);
    }
}

// Source-over with colours not premultiplied by alpha. Half coverage of an opaque colour on a
// clear pixel keeps the full colour at alpha 0.5; on an opaque pixel it mixes the two evenly. The
// early return avoids dividing by a zero alpha.
void IconPainter::Fill(const Sdf& shape, Color c) {
  Paint(shape, [&](uint8_t* p, float cover) {
    float a = c.a * cover;
    float da = p[3] / 255.0f;
    float oa = a + da * (1.0f - a);
    if (oa <= 0.0f) return;
    auto mix = [&](float src, uint8_t dst) { return (src * a + dst / 255.0f * da * (1.0f - a)) / oa; };
    p[0] = ToByte(mix(c.r, p[0]));
    p[1] = ToByte(mix(c.g, p[1]));
    p[2] = ToByte(mix(c.b, p[2]));
    p[3] = ToByte(oa);
  });
}

// Lowers alpha alone; the colour bytes stay.
void IconPainter::Erase(const Sdf& shape) {
  Paint(shape, [&](uint8_t* p, float cover) { p[3] = ToByte(p[3] / 255.0f * (1.0f - cover)); });
}

void IconPainter::Outlined(const Sdf& shape, Color fill, Color outline, float width) {
  // The outline goes first, so the fill's soft edge blends into it and not into the background.
  Fill(Grow(shape, width), outline);
  Fill(shape, fill);
}

IconPainter::Sdf IconPainter::Circle(Vector2 c, float r) {
  Sdf::Node n{};
  n.kind = Sdf::Kind::Circle;
  n.a = c;
  n.r = r;
  return Sdf::Leaf(n, c - Vector2{r, r}, c + Vector2{r, r});
}

IconPainter::Sdf IconPainter::Box(Vector2 c, Vector2 half, float radius, float degrees) {
  Sdf::Node n{};
  n.kind = Sdf::Kind::Box;
  n.a = c;
  n.b = half;
  n.r = radius;
  // Eval turns the point back by the angle instead of turning the box, hence the minus; positive
  // degrees turn the box counter-clockwise.
  n.cs = std::cos(-degrees * Mathf::Deg2Rad);
  n.sn = std::sin(-degrees * Mathf::Deg2Rad);
  // The turned rectangle's extent on each axis.
  Vector2 e{std::fabs(n.cs) * half.x + std::fabs(n.sn) * half.y, std::fabs(n.sn) * half.x + std::fabs(n.cs) * half.y};
  return Sdf::Leaf(n, c - e, c + e);
}

IconPainter::Sdf IconPainter::Capsule(Vector2 a, Vector2 b, float r) {
  Sdf::Node n{};
  n.kind = Sdf::Kind::Capsule;
  n.a = a;
  n.b = b;
  n.r = r;
  return Sdf::Leaf(n, Min(a, b) - Vector2{r, r}, Max(a, b) + Vector2{r, r});
}

IconPainter::Sdf IconPainter::Polygon(std::vector<Vector2> v) {
  // Eval's count - 1 would wrap round with no points.
  if (v.empty()) return Sdf{};
  Sdf::Node n{};
  n.kind = Sdf::Kind::Polygon;
  n.count = static_cast<uint32_t>(v.size());
  Vector2 lo = v[0], hi = v[0];
  for (Vector2 p : v) {
    lo = Min(lo, p);
    hi = Max(hi, p);
  }
  Sdf s = Sdf::Leaf(n, lo, hi);
  s._points = std::move(v);
  return s;
}

IconPainter::Sdf IconPainter::Ring(Vector2 c, float r, float width) {
  Sdf::Node n{};
  n.kind = Sdf::Kind::Ring;
  n.a = c;
  n.r = r;
  n.w = width;
  float out = std::fabs(r) + std::fabs(width) * 0.5f;
  return Sdf::Leaf(n, c - Vector2{out, out}, c + Vector2{out, out});
}

IconPainter::Sdf IconPainter::Union(Sdf a, Sdf b) {
  // An empty shape has no root to refer to, so the other one is the answer as it is.
  if (a._nodes.empty()) return b;
  if (b._nodes.empty()) return a;
  Vector2 lo = Min(a._min, b._min), hi = Max(a._max, b._max);
  return Sdf::Combine(Sdf::Kind::Union, std::move(a), b, lo, hi);
}

IconPainter::Sdf IconPainter::Subtract(Sdf a, Sdf b) {
  if (a._nodes.empty() || b._nodes.empty()) return a;
  // Cutting cannot enlarge `a`, so its box still holds the result.
  Vector2 lo = a._min, hi = a._max;
  return Sdf::Combine(Sdf::Kind::Subtract, std::move(a), b, lo, hi);
}

IconPainter::Sdf IconPainter::Intersect(Sdf a, Sdf b) {
  if (a._nodes.empty()) return a;
  if (b._nodes.empty()) return b;
  // Where both are; an empty overlap keeps a zero-sized box, which paints nothing.
  Vector2 lo = Max(a._min, b._min), hi = Max(lo, Min(a._max, b._max));
  return Sdf::Combine(Sdf::Kind::Intersect, std::move(a), b, lo, hi);
}

IconPainter::Sdf IconPainter::Grow(Sdf a, float by) {
  if (a._nodes.empty()) return a;
  Sdf::Node n{};
  n.kind = Sdf::Kind::Grow;
  n.w = by;
  // Appended last to become the root, with the old root just before it as its operand.
  a._nodes.push_back(n);
  // Shrinking keeps the box: it still holds the smaller shape.
  float g = std::max(by, 0.0f);
  a._min = a._min - Vector2{g, g};
  a._max = a._max + Vector2{g, g};
  return a;
}

}  // namespace engine::ui
