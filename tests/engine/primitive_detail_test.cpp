// The coarser round built-ins the window draws far away: the same shape and
// size with fewer facets, faces still outwards, and nothing for shapes or
// counts without such a version.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"

namespace {

using eng::Vector3;

TEST(PrimitiveDetail, CoarserRoundShapesKeepTheirBoundsAndFaceOutwards) {
  for (const char* name : {"Sphere", "Capsule", "Cylinder"}) {
    const eng::MeshHandle full = eng::findMesh(name);
    ASSERT_EQ(eng::primitiveMeshSegments(name), 24) << name;
    for (int segments : {4, 6, 8, 12, 16, 24}) {
      const auto coarse = eng::buildPrimitiveMeshDetail(name, segments);
      ASSERT_TRUE(coarse) << name << " " << segments;
      EXPECT_EQ(coarse->name, full->name);
      // A polygon of n sides reaches the circle at its corners and falls
      // short of it by at most r (1 - cos(pi / n)) between them.
      const float shortfall = 0.5f * (1.0f - std::cos(3.14159265f / static_cast<float>(segments))) + 1e-4f;
      const Vector3 gaps = full->bounds().extents - coarse->bounds().extents;
      for (float gap : {gaps.x, gaps.y, gaps.z}) {
        EXPECT_GE(gap, -1e-4f) << name << " " << segments;
        EXPECT_LE(gap, shortfall) << name << " " << segments;
      }
      EXPECT_LT(coarse->bounds().center.magnitude(), 1e-4f) << name << " " << segments;
      if (segments < 24)
        EXPECT_LT(coarse->triangles.size(), full->triangles.size()) << name << " " << segments;
      else
        EXPECT_EQ(coarse->triangles, full->triangles) << name;
      int inwards = 0;
      for (std::size_t t = 0; t < coarse->triangles.size(); t += 3) {
        const Vector3& a = coarse->vertices[coarse->triangles[t]];
        const Vector3& b = coarse->vertices[coarse->triangles[t + 1]];
        const Vector3& c = coarse->vertices[coarse->triangles[t + 2]];
        if (Vector3::dot(Vector3::cross(b - a, c - a), (a + b + c) / 3.0f) <= 0) ++inwards;
      }
      EXPECT_EQ(inwards, 0) << name << " " << segments;
    }
  }
  // Every corner of a coarse sphere still lies on the sphere.
  const auto sphere = eng::buildPrimitiveMeshDetail("Sphere", 8);
  for (const Vector3& v : sphere->vertices) EXPECT_NEAR(v.magnitude(), 0.5f, 1e-5f);
}

TEST(PrimitiveDetail, NoCoarserVersionOfOtherShapesOrCounts) {
  EXPECT_EQ(eng::primitiveMeshSegments("Cube"), 0);
  EXPECT_FALSE(eng::buildPrimitiveMeshDetail("Cube", 8));
  EXPECT_FALSE(eng::buildPrimitiveMeshDetail("Sphere", 2));
  EXPECT_FALSE(eng::buildPrimitiveMeshDetail("Sphere", 25));
}

}  // namespace
