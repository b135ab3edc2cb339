#pragma once
// Triangle meshes: positions, normals, uvs and 32-bit indices, with local bounds.
// Triangles wind clockwise seen from their front (Cross(b - a, c - a) points out of the
// surface), the left-handed convention the backends cull by.
// Backends upload a mesh again whenever its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;  // three indices a triangle

  // Call after changing the arrays: recomputes the bounds and tells backends to upload again.
  void MarkChanged();
  void RecalculateBounds();
  // Smooth normals from the triangles (area-weighted).
  void RecalculateNormals();

  const Bounds& bounds() const { return _bounds; }
  uint64_t id() const { return _id; }
  uint64_t version() const { return _version; }

  // The shared, never-changing mesh of a primitive. Unit sized like the familiar primitives:
  // a cube of side 1, a sphere of diameter 1, a capsule and cylinder 2 high and 1 wide, a plane
  // 10 x 10 lying in xz facing up, a quad 1 x 1 in xy facing -z (towards a default camera).
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
  // A fresh, editable copy of the same shape.
  static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

  // Simpler versions for drawing small. A sphere, capsule or cylinder (and a copy whose vertices
  // were moved but whose triangles are the primitive's) keeps every 2nd, 3rd or 4th of its
  // segments and rows. `Detail(pixelsPerUnit)` is the coarsest version whose surface strays from
  // this one by at most kDetailErrorPixels when a local unit covers that many pixels on screen;
  // any other mesh, or a scale of 0 or less, gives the mesh itself. Built again after a change;
  // the error is measured as for a shape revolved about its y axis, as the primitives are.
  static constexpr float kDetailErrorPixels = 0.5f;
  const Mesh& Detail(float pixelsPerUnit) const;

  // Ids of meshes that died since the last call; backends free their buffers.
  static std::vector<uint64_t> TakeReleased();

 private:
  struct LatheGrid;
  struct Simpler;
  void BuildSimpler() const;

  Bounds _bounds;
  uint64_t _id;
  uint64_t _version = 1;
  std::shared_ptr<const LatheGrid> _lathe;  // how a revolved primitive was laid out; copies share it
  mutable std::unique_ptr<Simpler> _simpler;
};

// A world-space box around `local` carried through `localToWorld` (the box of its eight corners).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

}  // namespace engine
