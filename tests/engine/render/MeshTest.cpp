#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// The size is the expected extent of the bounds. Shapes marked closed surround the origin; the
// plane and the quad pass through it, so "away from the middle" means nothing for them.
struct PrimitiveCase {
  const char* name;
  PrimitiveType type;
  Vector3 size;
  bool closed;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

}  // namespace

TEST_P(Primitives, SizeNormalsAndWindingAgree) {
  const PrimitiveCase& c = GetParam();
  auto mesh = Mesh::Primitive(c.type);
  ASSERT_FALSE(mesh->triangles.empty());
  ASSERT_EQ(mesh->triangles.size() % 3, 0u);
  ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
  EXPECT_NEAR(Vector3::Distance(mesh->bounds().size(), c.size), 0.0f, 1e-4f);
  EXPECT_NEAR(mesh->bounds().center.magnitude(), 0.0f, 1e-4f);
  for (const Vector3& n : mesh->normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
  int wrongWinding = 0, inward = 0;
  for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
    uint32_t a = mesh->triangles[i], b = mesh->triangles[i + 1], d = mesh->triangles[i + 2];
    // Ends the test before a bad index could read past the vertices or normals.
    ASSERT_LT(std::max({a, b, d}), mesh->vertices.size());
    Vector3 pa = mesh->vertices[a], pb = mesh->vertices[b], pd = mesh->vertices[d];
    // Left unnormalised, since only the sign of its dot products is used. A triangle without area
    // gives zero, which the <= 0 tests count as wrong.
    Vector3 face = Vector3::Cross(pb - pa, pd - pa);
    // Clockwise seen from the front: the cross product points the way the normals do...
    if (Vector3::Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[d]) <= 0) ++wrongWinding;
    // ...and, on closed shapes, away from the middle.
    if (c.closed && Vector3::Dot(face, (pa + pb + pd) / 3.0f) <= 0) ++inward;
  }
  EXPECT_EQ(wrongWinding, 0);
  EXPECT_EQ(inward, 0);
}

INSTANTIATE_TEST_SUITE_P(Mesh, Primitives,
                         ::testing::Values(PrimitiveCase{"cube", PrimitiveType::Cube, {1, 1, 1}, true},
                                           PrimitiveCase{"sphere", PrimitiveType::Sphere, {1, 1, 1}, true},
                                           PrimitiveCase{"capsule", PrimitiveType::Capsule, {1, 2, 1}, true},
                                           PrimitiveCase{"cylinder", PrimitiveType::Cylinder, {1, 2, 1}, true},
                                           PrimitiveCase{"plane", PrimitiveType::Plane, {10, 0, 10}, false},
                                           PrimitiveCase{"quad", PrimitiveType::Quad, {1, 1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, PlaneFacesUpAndQuadFacesTheDefaultCamera) {
  for (const Vector3& n : Mesh::Primitive(PrimitiveType::Plane)->normals) EXPECT_EQ(n, Vector3::up());
  for (const Vector3& n : Mesh::Primitive(PrimitiveType::Quad)->normals) EXPECT_EQ(n, Vector3::back());
}

TEST(Mesh, BoundsFollowEditsAndTransforms) {
  auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
  uint64_t v = mesh->version();
  for (Vector3& p : mesh->vertices) p += Vector3{0, 2, 0};
  // The loop above writes the vertices directly, so the mesh has to be told. The checks then
  // expect a higher version and a centre moved from y = 0 to y = 2.
  mesh->MarkChanged();
  EXPECT_GT(mesh->version(), v) << "backends upload it again";
  EXPECT_NEAR(mesh->bounds().center.y, 2.0f, 1e-5f);

  // A unit box turned 45 degrees about y is sqrt(2) wide in x and z.
  Matrix4x4 m = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 3, 1});
  Bounds b = TransformBounds(Bounds({0, 0, 0}, {1, 1, 1}), m);
  EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.size().x, std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(b.size().y, 3.0f, 1e-4f);
  EXPECT_NEAR(b.size().z, std::sqrt(2.0f), 1e-4f);
}

TEST(Mesh, RecalculatedNormalsPointOutOfTheFaces) {
  Mesh m;
  // With the edges taken from the first vertex, (0, 1, 0) x (1, 1, 0) = (0, 0, -1), which is back.
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  m.triangles = {0, 1, 2};
  m.RecalculateNormals();
  for (const Vector3& n : m.normals) EXPECT_EQ(n, Vector3::back());
}

namespace {

// Every triangle of `m` faces the way its normals point and away from the middle.
int BadlyWound(const Mesh& m) {
  int bad = 0;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], c = m.vertices[m.triangles[i + 2]];
    Vector3 face = Vector3::Cross(b - a, c - a);
    Vector3 n = m.normals[m.triangles[i]] + m.normals[m.triangles[i + 1]] + m.normals[m.triangles[i + 2]];
    if (Vector3::Dot(face, n) <= 0 || Vector3::Dot(face, (a + b + c) / 3.0f - m.bounds().center) <= 0) ++bad;
  }
  return bad;
}

}  // namespace

TEST(Mesh, RevolvedPrimitivesHaveSimplerVersionsForSmallSizes) {
  for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto mesh = Mesh::Primitive(type);
    EXPECT_EQ(&mesh->Detail(2000.0f), mesh.get()) << "large on screen: the mesh itself";
    EXPECT_EQ(&mesh->Detail(0.0f), mesh.get()) << "no size known";
    EXPECT_EQ(&mesh->Detail(-1.0f), mesh.get());
    // Fewer triangles the smaller it is drawn, down to a quarter of the segments.
    size_t last = mesh->triangles.size();
    const Mesh* coarsest = mesh.get();
    for (float ppu : {200.0f, 50.0f, 20.0f, 10.0f, 5.0f, 1.0f}) {
      const Mesh& d = mesh->Detail(ppu);
      EXPECT_LE(d.triangles.size(), last) << ppu;
      last = d.triangles.size();
      coarsest = &d;
    }
    EXPECT_LE(coarsest->triangles.size() * 4, mesh->triangles.size());
    EXPECT_EQ(BadlyWound(*coarsest), 0);
    // Its vertices are the mesh's own: the same surface points, normals and uvs.
    for (size_t i = 0; i < coarsest->vertices.size(); ++i) {
      bool found = false;
      for (size_t j = 0; j < mesh->vertices.size() && !found; ++j)
        found = coarsest->vertices[i] == mesh->vertices[j] && coarsest->normals[i] == mesh->normals[j] &&
                coarsest->uv[i] == mesh->uv[j];
      EXPECT_TRUE(found) << i;
    }
    // Six segments at the coarsest: a hexagon's flats lie 1 - cos 30 degrees of the radius inside.
    EXPECT_LT(Vector3::Distance(coarsest->bounds().size(), mesh->bounds().size()), 0.135f);
    EXPECT_NE(coarsest->id(), mesh->id()) << "uploaded as a mesh of its own";
  }
  auto cube = Mesh::Primitive(PrimitiveType::Cube);
  EXPECT_EQ(&cube->Detail(1.0f), cube.get()) << "nothing to simplify";
}

TEST(Mesh, SimplerVersionsFollowMovedVerticesAndNotEditedTriangles) {
  // Moved vertices: the simpler versions are made again from where they are now.
  auto wide = Mesh::CreatePrimitive(PrimitiveType::Capsule);
  const uint64_t before = wide->Detail(1.0f).id();
  for (Vector3& v : wide->vertices) v = {v.x * 3.0f, v.y, v.z * 3.0f};
  wide->MarkChanged();
  const Mesh& coarse = wide->Detail(1.0f);
  EXPECT_NE(coarse.id(), before);
  EXPECT_NEAR(coarse.bounds().size().x, 3.0f, 1e-4f);
  // A three times wider circle needs finer segments for the same error on screen.
  EXPECT_GT(wide->Detail(10.0f).triangles.size(), Mesh::Primitive(PrimitiveType::Capsule)->Detail(10.0f).triangles.size());

  // Copies keep them; a copy whose triangles were changed has none.
  Mesh copy(*Mesh::Primitive(PrimitiveType::Sphere));
  EXPECT_NE(&copy.Detail(1.0f), &copy);
  copy.triangles.resize(copy.triangles.size() - 3);
  copy.MarkChanged();
  EXPECT_EQ(&copy.Detail(1.0f), &copy);
  Mesh fewer(*Mesh::Primitive(PrimitiveType::Sphere));
  fewer.vertices.pop_back();
  fewer.MarkChanged();
  EXPECT_EQ(&fewer.Detail(1.0f), &fewer) << "vertices that no longer fill the grid";
}
