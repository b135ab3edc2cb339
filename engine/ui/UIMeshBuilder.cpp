/*
 * Turns rectangles and convex polygons into transformed vertices, triangle indices and draw
 * commands appended to one list. AddRect and AddPolygon follow the same steps: Vertex stores each
 * corner and returns its index, the triangles' indices are pushed, and Indices then assigns that
 * tail of the index array to a command. The matrix set last applies to whatever is added after it.
 */
#include "engine/ui/UIMeshBuilder.h"

namespace engine::ui {

uint32_t UIMeshBuilder::Vertex(Vector2 p, Vector2 uv, Color c) {
  Vector3 local{p.x, p.y, 0.0f};
  // A camera canvas's matrix contains a projection and needs the full product. The z it yields is
  // zeroed below because a screen list is flat.
  Vector3 out = _projective ? _m.MultiplyPoint(local) : _m.MultiplyPoint3x4(local);
  if (_projective) out.z = 0.0f;
  _list.vertices.push_back({out, uv, c});
  return static_cast<uint32_t>(_list.vertices.size() - 1);
}

// Call this right after pushing `count` indices: with 12 in the list and a count of 6, the range
// starts at 6. The previous command grows only if it has the same texture, has no clip and ends
// exactly where the range starts.
void UIMeshBuilder::Indices(TextureId texture, uint32_t count) {
  auto first = static_cast<uint32_t>(_list.indices.size()) - count;
  auto& cmds = _list.commands;
  if (!cmds.empty() && cmds.back().texture == texture && !cmds.back().clip &&
      cmds.back().firstIndex + cmds.back().indexCount == first) {
    cmds.back().indexCount += count;
  } else {
    cmds.push_back({texture, first, count, false, {}});
  }
}

void UIMeshBuilder::AddRect(Rect r, Vector2 uvMin, Vector2 uvMax, Color c, TextureId texture) {
  if (r.width == 0.0f || r.height == 0.0f) return;
  uint32_t a = Vertex({r.xMin(), r.yMin()}, uvMin, c);
  uint32_t b = Vertex({r.xMax(), r.yMin()}, {uvMax.x, uvMin.y}, c);
  uint32_t d = Vertex({r.xMax(), r.yMax()}, uvMax, c);
  uint32_t e = Vertex({r.xMin(), r.yMax()}, {uvMin.x, uvMax.y}, c);
  for (uint32_t i : {a, b, d, a, d, e}) _list.indices.push_back(i);
  Indices(texture, 6);
}

void UIMeshBuilder::AddPolygon(const Vector2* points, const Vector2* uvs, int count, Color c, TextureId texture) {
  if (count < 3) return;
  uint32_t first = Vertex(points[0], uvs[0], c);
  for (int i = 1; i < count; ++i) Vertex(points[i], uvs[i], c);
  // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, so 3 * (5 - 2) = 9 indices.
  for (int i = 1; i + 1 < count; ++i) {
    _list.indices.push_back(first);
    _list.indices.push_back(first + static_cast<uint32_t>(i));
    _list.indices.push_back(first + static_cast<uint32_t>(i + 1));
  }
  Indices(texture, static_cast<uint32_t>(3 * (count - 2)));
}

}  // namespace engine::ui
