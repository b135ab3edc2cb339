/*
 * Generates the primitive shapes as indexed triangles and looks after each mesh's id, bounds and
 * normals. Every builder appends vertices first and triangles second, because the winding test
 * reads the normals already stored for the three corners. CreatePrimitive finishes a shape with
 * MarkChanged, and Primitive keeps one shared copy per shape. A dying mesh leaves its id in a list
 * that TakeReleased hands over. The id counter and that list are shared by all meshes without a
 * lock, so create, destroy and drain on one thread.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// Ids start at 1 and are never reused, so an id in the released list cannot also belong to a
// living mesh.
uint64_t g_nextMeshId = 1;
// Never freed: meshes held by other statics die after any ordinary static would.
std::vector<uint64_t>& Released() {
  static auto* ids = new std::vector<uint64_t>;
  return *ids;
}

// Adds a triangle wound so that it faces the way its vertex normals point; generated shapes
// then never depend on getting each loop's order right by hand.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  // The cross product's length is twice the triangle's area. Comparing with exactly zero would not
  // do: the sine of a float pi is about -9e-8, so a sphere's top row is a tiny ring and not a
  // point.
  if (face.sqrMagnitude() < 1e-14f) return;  // the rows that meet at a pole
  Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
  // For the quad, the corners (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5) give a face along +z while the
  // normals say -z. The dot product is negative, so b and c change places.
  if (Vector3::Dot(face, n) < 0.0f) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// The corners must follow each other round the outline, in either direction, since the split runs
// from a to c and each half fixes its own winding.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

// Grows the three vertex arrays together so that one index serves them all. The normal may have
// any non-zero length.
uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n.normalized());
  m.uv.push_back(uv);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A point of a profile revolved around the y axis: radius, height, normal in the (radius, y)
// plane, and whether a band joins it to the next point (false where the normal breaks).
struct ProfilePoint {
  float radius, y, normalR, normalY, v;
  bool joinNext;
};

// Each row holds segments + 1 vertices: the last repeats the first one's place but has u = 1
// instead of 0, so a texture closes round the seam without running backwards.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  std::vector<uint32_t> rowStart;
  for (const ProfilePoint& p : profile) {
    rowStart.push_back(static_cast<uint32_t>(m.vertices.size()));
    for (int k = 0; k <= segments; ++k) {
      float a = static_cast<float>(k) / static_cast<float>(segments) * 2.0f * Mathf::PI;
      float c = std::cos(a), s = std::sin(a);
      AddVertex(m, {p.radius * c, p.y, p.radius * s}, {p.normalR * c, p.normalY, p.normalR * s},
                {static_cast<float>(k) / static_cast<float>(segments), p.v});
    }
  }
  for (size_t j = 0; j + 1 < profile.size(); ++j) {
    // Two rows at the same place with different normals make a hard edge, and no band may be
    // stretched between them.
    if (!profile[j].joinNext) continue;
    for (int k = 0; k < segments; ++k) {
      // With 24 segments a row is 25 vertices, so for j = 1 and k = 3 the corners are a = 28, b =
      // 29, c = 54 and d = 53.
      uint32_t a = rowStart[j] + static_cast<uint32_t>(k), b = a + 1;
      uint32_t d = rowStart[j + 1] + static_cast<uint32_t>(k), c = d + 1;
      AddQuad(m, a, b, c, d);
    }
  }
}

// The angle t climbs from the bottom pole to the top one: row 0 is at y = -0.5, row 8 is the
// equator with radius 0.5, and row 16 is at y = 0.5.
void BuildSphere(Mesh& m) {
  constexpr int kRows = 16, kSegments = 24;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= kRows; ++i) {
    float t = static_cast<float>(i) / kRows * Mathf::PI;
    float s = std::sin(t), c = std::cos(t);
    profile.push_back({0.5f * s, -0.5f * c, s, -c, static_cast<float>(i) / kRows, true});
  }
  Lathe(m, profile, kSegments);
}

void BuildCapsule(Mesh& m) {
  // Two hemispheres of radius 0.5 whose centres sit 1 apart; the band between the equators is
  // the straight part. Total height 2.
  constexpr int kRows = 8, kSegments = 24;
  std::vector<ProfilePoint> profile;
  for (int half = 0; half < 2; ++half) {
    float centre = half == 0 ? -0.5f : 0.5f;
    for (int i = 0; i <= kRows; ++i) {
      // The lower half sweeps t from 0 to a quarter turn and the upper half goes on from there.
      // Both therefore have an equator row, at y = -0.5 and y = 0.5, and joining those two rows
      // makes the straight part.
      float t = (static_cast<float>(half) + static_cast<float>(i) / kRows) * Mathf::PI * 0.5f;
      float s = std::sin(t), c = std::cos(t);
      float y = centre - 0.5f * c;
      // v follows the height and not the arc length, so the straight part covers 0.25 to 0.75.
      profile.push_back({0.5f * s, y, s, -c, (y + 1.0f) * 0.5f, true});
    }
  }
  Lathe(m, profile, kSegments);
}

// Each rim appears twice, once with the cap's normal and once with the side's. In a cap one edge
// of every quad shrinks to the centre point, so AddTriangle drops one half and keeps the other.
void BuildCylinder(Mesh& m) {
  constexpr int kSegments = 24;
  Lathe(m,
        {
            {0.0f, -1.0f, 0, -1, 0.0f, true},
            {0.5f, -1.0f, 0, -1, 0.0f, false},
            {0.5f, -1.0f, 1, 0, 0.0f, true},
            {0.5f, 1.0f, 1, 0, 1.0f, false},
            {0.5f, 1.0f, 0, 1, 1.0f, true},
            {0.0f, 1.0f, 0, 1, 1.0f, false},
        },
        kSegments);
}

// Every face has four vertices of its own, 24 in all, because a corner shared by three faces would
// need three normals.
void BuildCube(Mesh& m) {
  struct Face {
    Vector3 n, u, v;
  };
  const std::array<Face, 6> faces = {{
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  }};
  for (const Face& f : faces) {
    // For the first face c is (0, 0, -0.5), so corner a lands at (-0.5, -0.5, -0.5).
    Vector3 c = f.n * 0.5f;
    uint32_t a = AddVertex(m, c - f.u * 0.5f - f.v * 0.5f, f.n, {0, 0});
    uint32_t b = AddVertex(m, c + f.u * 0.5f - f.v * 0.5f, f.n, {1, 0});
    uint32_t cc = AddVertex(m, c + f.u * 0.5f + f.v * 0.5f, f.n, {1, 1});
    uint32_t d = AddVertex(m, c - f.u * 0.5f + f.v * 0.5f, f.n, {0, 1});
    AddQuad(m, a, b, cc, d);
  }
}

void BuildPlane(Mesh& m) {
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) {
      float u = static_cast<float>(x) / kCells, v = static_cast<float>(z) / kCells;
      AddVertex(m, {u * 10.0f - 5.0f, 0.0f, v * 10.0f - 5.0f}, Vector3::up(), {u, v});
    }
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      // Must match the order of the loops above, x fastest: with 11 vertices a row, at(2, 1) is
      // 13.
      auto at = [](int xx, int zz) { return static_cast<uint32_t>(zz * (kCells + 1) + xx); };
      AddQuad(m, at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    }
}

void BuildQuad(Mesh& m) {
  Vector3 n = Vector3::back();
  uint32_t a = AddVertex(m, {-0.5f, -0.5f, 0}, n, {0, 0});
  uint32_t b = AddVertex(m, {0.5f, -0.5f, 0}, n, {1, 0});
  uint32_t c = AddVertex(m, {0.5f, 0.5f, 0}, n, {1, 1});
  uint32_t d = AddVertex(m, {-0.5f, 0.5f, 0}, n, {0, 1});
  AddQuad(m, a, b, c, d);
}

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
  }
  return "Mesh";
}

}  // namespace

Mesh::Mesh() : _id(g_nextMeshId++) {}
Mesh::Mesh(std::string n) : name(std::move(n)), _id(g_nextMeshId++) {}
// A copy is a separate mesh to the backends: it takes a new id and its version starts again at 1.
// Sharing the id would release the original's buffers when the copy dies.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), triangles(o.triangles), _bounds(o._bounds),
      _id(g_nextMeshId++) {}
Mesh::~Mesh() { Released().push_back(_id); }

// Leaves the normals alone, so after moving vertices call RecalculateNormals first where the
// shading should follow.
void Mesh::MarkChanged() {
  RecalculateBounds();
  ++_version;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    _bounds = Bounds();
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  // Bounds takes the centre and the full size, so the unit cube gives centre 0 and size 1.
  _bounds = Bounds((lo + hi) * 0.5f, hi - lo);
}

// Sums unnormalized face normals, whose length grows with the area. Vertices at the same place but
// with separate entries are not merged, so hard edges stay hard. The version does not change here.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  // Written as i + 2 < size because size - 2 would wrap round on an empty list. An incomplete last
  // triple is ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& n : normals) n = n.normalized();
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  auto m = std::make_shared<Mesh>(PrimitiveName(type));
  switch (type) {
    case PrimitiveType::Sphere: BuildSphere(*m); break;
    case PrimitiveType::Capsule: BuildCapsule(*m); break;
    case PrimitiveType::Cylinder: BuildCylinder(*m); break;
    case PrimitiveType::Cube: BuildCube(*m); break;
    case PrimitiveType::Plane: BuildPlane(*m); break;
    case PrimitiveType::Quad: BuildQuad(*m); break;
  }
  m->MarkChanged();
  return m;
}

// The enum value is the index, so a new PrimitiveType needs a larger array as well as a case in
// both switches.
std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  static std::array<std::shared_ptr<const Mesh>, 6> shared;
  auto& slot = shared[static_cast<size_t>(type)];
  if (!slot) slot = CreatePrimitive(type);
  return slot;
}

// Swapping empties the list, so each id is handed out once and a second caller would miss those
// already taken.
std::vector<uint64_t> Mesh::TakeReleased() {
  std::vector<uint64_t> out;
  out.swap(Released());
  return out;
}

// The translation moves only the centre; the extents use just the upper 3 x 3 part of the matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  Bounds out;
  out.center = m.MultiplyPoint3x4(local.center);
  const Vector3 e = local.extents;
  // Each world extent is the sum of the absolute contributions of the local extents.
  for (int row = 0; row < 3; ++row) {
    // Without the absolute values a rotation could cancel terms and shrink the box. A unit cube
    // turned 45 degrees about y gets an x extent of 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
    out.extents[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
  }
  return out;
}

}  // namespace engine
