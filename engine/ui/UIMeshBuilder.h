#pragma once
// Appends a graphic's mesh to a DrawList2D, taking its local units to the list's units through
// one matrix: screen pixels for screen canvases (projective for a camera canvas), the canvas's
// local units for a world canvas. Consecutive triangles of one texture share a draw command.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine::ui {

class UIMeshBuilder {
 public:
  explicit UIMeshBuilder(DrawList2D& list) : _list(list) {}

  void SetTransform(const Matrix4x4& localToList, bool projective) {
    _m = localToList;
    _projective = projective;
  }
  const Matrix4x4& transform() const { return _m; }

  // An axis-aligned rectangle in local units.
  void AddRect(Rect r, Vector2 uvMin, Vector2 uvMax, Color c, TextureId texture);
  // A convex polygon as a fan from its first point; uv per point.
  void AddPolygon(const Vector2* points, const Vector2* uvs, int count, Color c, TextureId texture);

  size_t vertexCount() const { return _list.vertices.size(); }

 private:
  uint32_t Vertex(Vector2 p, Vector2 uv, Color c);
  void Indices(TextureId texture, uint32_t count);

  DrawList2D& _list;
  Matrix4x4 _m = Matrix4x4::Identity();
  bool _projective = false;
};

}  // namespace engine::ui
