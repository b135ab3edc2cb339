#include "engine/ui/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

}  // namespace

template <class F>
void IconPainter::Paint(const Sdf& shape, F&& blend) {
  for (int py = 0; py < _size; ++py)
    for (int px = 0; px < _size; ++px) {
      // Coverage of the pixel from the distance at its centre: a one-pixel ramp.
      float d = shape({static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f});
      float cover = Mathf::Clamp01(0.5f - d);
      if (cover <= 0.0f) continue;
      size_t i = (static_cast<size_t>(_y + py) * static_cast<size_t>(_img.width) + static_cast<size_t>(_x + px)) * 4;
      blend(&_img.rgba[i], cover);
    }
}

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

void IconPainter::Erase(const Sdf& shape) {
  Paint(shape, [&](uint8_t* p, float cover) { p[3] = ToByte(p[3] / 255.0f * (1.0f - cover)); });
}

void IconPainter::Outlined(const Sdf& shape, Color fill, Color outline, float width) {
  Fill(Grow(shape, width), outline);
  Fill(shape, fill);
}

IconPainter::Sdf IconPainter::Circle(Vector2 c, float r) {
  return [=](Vector2 p) { return Length(p - c) - r; };
}

IconPainter::Sdf IconPainter::Box(Vector2 c, Vector2 half, float radius, float degrees) {
  float cs = std::cos(-degrees * Mathf::Deg2Rad), sn = std::sin(-degrees * Mathf::Deg2Rad);
  return [=](Vector2 p) {
    Vector2 q = p - c;
    q = {q.x * cs - q.y * sn, q.x * sn + q.y * cs};
    Vector2 d{std::fabs(q.x) - half.x + radius, std::fabs(q.y) - half.y + radius};
    Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
  };
}

IconPainter::Sdf IconPainter::Capsule(Vector2 a, Vector2 b, float r) {
  return [=](Vector2 p) {
    Vector2 pa = p - a, ba = b - a;
    float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(Vector2::Dot(ba, ba), 1e-6f));
    return Length(pa - ba * h) - r;
  };
}

IconPainter::Sdf IconPainter::Polygon(std::vector<Vector2> v) {
  return [v = std::move(v)](Vector2 p) {
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vector2 e = v[j] - v[i], w = p - v[i];
      Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
      d = std::min(d, Vector2::Dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

IconPainter::Sdf IconPainter::Ring(Vector2 c, float r, float width) {
  return [=](Vector2 p) { return std::fabs(Length(p - c) - r) - width * 0.5f; };
}

IconPainter::Sdf IconPainter::Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::min(a(p), b(p)); };
}

IconPainter::Sdf IconPainter::Subtract(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), -b(p)); };
}

IconPainter::Sdf IconPainter::Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), b(p)); };
}

IconPainter::Sdf IconPainter::Grow(Sdf a, float by) {
  return [a = std::move(a), by](Vector2 p) { return a(p) - by; };
}

}  // namespace engine::ui
