/*
 * Builds the mesh of a sprite, or of a plain coloured rectangle, in one of three ways. Populate
 * multiplies the colours, fits the rectangle to the sprite's aspect if asked, and hands over by
 * type: one quad, a nine-part grid with fixed borders, or a part of the picture for gauges. Filled
 * images crop the sprite instead of squeezing it, because UvAt maps each mesh point by its place
 * in the whole rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMeshBuilder.h"

namespace engine::ui {
namespace {

Vector2 UvAt(Rect r, Vector2 p, Vector2 uvMin, Vector2 uvMax) {
  // A rectangle without width or height maps to uvMin instead of dividing by zero.
  float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
  float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
  return {uvMin.x + (uvMax.x - uvMin.x) * tx, uvMin.y + (uvMax.y - uvMin.y) * ty};
}

// Where a ray from the rectangle's centre at `degrees` (counter-clockwise from +x) leaves it.
Vector2 EdgePoint(Rect r, float degrees) {
  float a = degrees * Mathf::Deg2Rad;
  float c = std::cos(a), s = std::sin(a);
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float tx = std::fabs(c) > 1e-6f ? hw / std::fabs(c) : Mathf::Infinity;
  float ty = std::fabs(s) > 1e-6f ? hh / std::fabs(s) : Mathf::Infinity;
  // The nearer crossing is the exit. In a 4 x 2 rectangle at 45 degrees the sides lie 2.83 away
  // and the top 1.41, so the point is (1, 1) from the centre.
  float t = std::min(tx, ty);
  Vector2 centre = r.center();
  return {centre.x + c * t, centre.y + s * t};
}

}  // namespace

void Image::SetNativeSize() {
  if (RectTransform* rt = rectTransform(); rt && _sprite) {
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, _sprite.size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, _sprite.size.y);
  }
}

void Image::Populate(UIMeshBuilder& mesh, Color modulate, float) {
  Color color = this->color() * modulate;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (_preserveAspect && _sprite && _type != Type::Sliced && r.height > 0) {
    float want = _sprite.aspect(), have = r.width / r.height;
    if (have > want) {
      float w = r.height * want;
      // The pivot shares out the spare room: a square sprite in 200 x 100 becomes 100 wide, and a
      // pivot of 0.5 moves it 50 to the right.
      r = {r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height};
    } else if (have < want && want > 0) {
      float h = r.width / want;
      r = {r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h};
    }
  }
  switch (_type) {
    case Type::Simple:
      mesh.AddRect(r, _sprite.uvMin, _sprite.uvMax, color, _sprite.texture);
      break;
    case Type::Sliced:
      PopulateSliced(mesh, r, color);
      break;
    case Type::Filled:
      PopulateFilled(mesh, r, color);
      break;
  }
}

void Image::PopulateSliced(UIMeshBuilder& mesh, Rect r, Color color) {
  Vector4 b = _sprite.border;
  if (!_sprite || (b.x == 0 && b.y == 0 && b.z == 0 && b.w == 0)) {
    mesh.AddRect(r, _sprite.uvMin, _sprite.uvMax, color, _sprite.texture);
    return;
  }
  // Borders in local units, shrunk together when the rectangle is smaller than they are.
  float l = b.x / _pixelsPerUnit, bo = b.y / _pixelsPerUnit, rr = b.z / _pixelsPerUnit, t = b.w / _pixelsPerUnit;
  // Borders of 10 and 10 in a width of 10 give 0.5, so each becomes 5 and the middle column has no
  // width.
  float sx = l + rr > r.width && l + rr > 0 ? r.width / (l + rr) : 1.0f;
  float sy = bo + t > r.height && bo + t > 0 ? r.height / (bo + t) : 1.0f;
  l *= sx, rr *= sx, bo *= sy, t *= sy;
  float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
  Vector2 span = _sprite.uvMax - _sprite.uvMin;
  // The UV cuts use the unshrunk borders, so a squeezed corner still shows its whole picture.
  float us[4] = {_sprite.uvMin.x, _sprite.uvMin.x + span.x * b.x / _sprite.size.x,
                 _sprite.uvMax.x - span.x * b.z / _sprite.size.x, _sprite.uvMax.x};
  float vs[4] = {_sprite.uvMin.y, _sprite.uvMin.y + span.y * b.y / _sprite.size.y,
                 _sprite.uvMax.y - span.y * b.w / _sprite.size.y, _sprite.uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      mesh.AddRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color,
                _sprite.texture);
}

void Image::PopulateFilled(UIMeshBuilder& mesh, Rect r, Color color) {
  float f = Mathf::Clamp01(_fillAmount);
  if (f <= 0.0f) return;
  Vector2 uv0 = _sprite.uvMin, uv1 = _sprite.uvMax;
  if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
    bool horizontal = _fillMethod == FillMethod::Horizontal;
    // Origin 1 is the right or the top; other values start at the left or the bottom.
    bool fromEnd = _fillOrigin == 1;
    Rect part = r;
    if (horizontal) {
      part.width = r.width * f;
      if (fromEnd) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * f;
      if (fromEnd) part.y = r.yMax() - part.height;
    }
    mesh.AddRect(part, UvAt(r, part.position(), uv0, uv1), UvAt(r, {part.xMax(), part.yMax()}, uv0, uv1), color,
              _sprite.texture);
    return;
  }
  if (f >= 1.0f) {
    mesh.AddRect(r, uv0, uv1, color, _sprite.texture);
    return;
  }
  // Radial: a wedge from the centre, starting at the origin side, sweeping f * 360 degrees.
  static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // Origins 0 to 3 are bottom, right, top and left; others are clamped to that range.
  float start = kOriginAngle[std::clamp(_fillOrigin, 0, 3)];
  float dir = _fillClockwise ? -1.0f : 1.0f;
  float sweep = f * 360.0f;
  Vector2 c = r.center();
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float cornerAngles[4] = {std::atan2(hh, hw) * Mathf::Rad2Deg, std::atan2(hh, -hw) * Mathf::Rad2Deg,
                           std::atan2(-hh, -hw) * Mathf::Rad2Deg, std::atan2(-hh, hw) * Mathf::Rad2Deg};
  struct At {
    float along;
    Vector2 p;
  };
  At corners[4];
  int n = 0;
  for (float ca : cornerAngles) {
    // Degrees from the start in the direction of the sweep; adding 720 keeps fmod's input
    // positive. From the top, clockwise, a corner at 45 gives (45 - 90) * -1 = 45. Corners exactly
    // at either end are left out, since the edge points added below stand there.
    float along = std::fmod((ca - start) * dir + 720.0f, 360.0f);
    if (along > 0.0f && along < sweep) corners[n++] = {along, EdgePoint(r, ca)};
  }
  // The corners are listed counter-clockwise from the top right, but the outline must follow the
  // sweep.
  std::sort(corners, corners + n, [](const At& a, const At& b) { return a.along < b.along; });
  // At most the centre, the start, four corners and the end.
  Vector2 pts[7], uvs[7];
  int k = 0;
  pts[k++] = c;
  pts[k++] = EdgePoint(r, start);
  for (int i = 0; i < n; ++i) pts[k++] = corners[i].p;
  pts[k++] = EdgePoint(r, start + dir * sweep);
  for (int i = 0; i < k; ++i) uvs[i] = UvAt(r, pts[i], uv0, uv1);
  mesh.AddPolygon(pts, uvs, k, color, _sprite.texture);
}

}  // namespace engine::ui
