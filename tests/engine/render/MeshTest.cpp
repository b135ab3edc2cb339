/*
 * Checks the geometry that Mesh hands out: its built-in shapes, bounds and recalculated normals.
 * The parameterised test runs one set of checks over a table of shapes, taking array sizes first
 * and triangles last, because the triangle loop indexes the other arrays. The remaining tests each
 * pin down one rule on a single shape or box: which way it faces, what an edit changes, how a
 * matrix moves its bounds.
 */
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
