/*
 * Generates the built-in shapes in code. Each shape function adds vertices with normals to a
 * builder, joins them by index into quads or turned profiles, and calls finish for the named mesh
 * with its bounds. Vertices must be added before the triangles that use them, since the winding is
 * decided from their stored normals. Round shapes take their facet counts as parameters, so the
 * full and the reduced versions share the same code.
 */
#include <algorithm>
#include <cmath>

#include "engine/math/mathx.h"
#include "engine/render/mesh.h"

namespace eng {
namespace {

// Builds meshes from quads and lathe profiles; every triangle is turned so
// that its front face looks along the normals of its corners (the winding
// rule of mesh.h), which keeps the shape code free of winding bookkeeping.
class MeshBuilder {
 public:
  // Equal positions are not merged, which lets corners that meet at one point keep different
  // normals and uvs.
  int vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh_.vertices.push_back(p);
    mesh_.normals.push_back(n.normalized());
    mesh_.uvs.push_back(uv);
    return static_cast<int>(mesh_.vertices.size()) - 1;
  }

  void triangle(int a, int b, int c) {
    const auto& v = mesh_.vertices;
    const Vector3 face = Vector3::cross(v[b] - v[a], v[c] - v[a]);
    // A small threshold instead of zero, because the cosine of a rounded right angle leaves the
    // pole ring with a tiny radius.
    if (face.sqrMagnitude() < 1e-14f) return;  // collapsed at a pole or on the axis
    const Vector3 along = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    // Swapping two corners reverses the face, so callers may list corners in either direction.
    if (Vector3::dot(face, along) < 0) std::swap(b, c);
    mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
  }

  // Corners in order around the quad.
  void quad(int a, int b, int c, int d) {
    // The two halves share the diagonal a-c. Where one edge of the quad shrinks to a pole, one
    // half is discarded and the other still closes the surface.
    triangle(a, b, c);
    triangle(a, c, d);
  }

  struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
    float v;
  };

  // Turns a profile (bottom to top) about the y axis.
  void lathe(const std::vector<ProfilePoint>& profile, int segments) {
    // Offset of this profile's vertices, so that several profiles can go into one mesh, as the
    // cylinder needs.
    const int first = static_cast<int>(mesh_.vertices.size());
    // Each ring repeats its first position at the end, with u at 1 instead of 0; otherwise the
    // last facet would run the texture backwards across its whole width.
    for (const ProfilePoint& p : profile)
      for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float sx = std::sin(a), cz = std::cos(a);
        vertex({p.radius * sx, p.y, p.radius * cz}, {p.normalRadial * sx, p.normalY, p.normalRadial * cz},
               {static_cast<float>(s) / static_cast<float>(segments), p.v});
      }
    const int row = segments + 1;
    for (std::size_t r = 0; r + 1 < profile.size(); ++r)
      for (int s = 0; s < segments; ++s) {
        // With 24 segments a row holds 25 vertices, so in an empty builder r = 1 and s = 0 give
        // the quad 25, 26, 51, 50.
        const int a = first + static_cast<int>(r) * row + s;
        quad(a, a + 1, a + 1 + row, a + row);
      }
  }

  std::shared_ptr<Mesh> finish(std::string name) {
    // Moves the data out, so a builder serves for one mesh only.
    auto mesh = std::make_shared<Mesh>(std::move(mesh_));
    mesh->name = std::move(name);
    mesh->recalculateBounds();
    return mesh;
  }

 private:
  Mesh mesh_;
};

constexpr int kSegments = 24;
constexpr int kRings = 16;

// Quarter-circle profile points of a hemisphere of radius r centred at
// height cy, from its rim (angle 0) to its pole (angle 90, up or down).
void addHemisphere(std::vector<MeshBuilder::ProfilePoint>& out, float r, float cy, bool top, float v0, float v1,
                   int rings) {
  // Needs at least 2 rings, or the division below becomes zero by zero. The full 16 give 8 steps
  // and 9 points per hemisphere.
  const int steps = rings / 2;
  for (int i = 0; i <= steps; ++i) {
    // Bottom runs pole to rim, top rim to pole, so the profile stays bottom-up.
    const float t = static_cast<float>(i) / steps;
    const float angle = (top ? t : 1.0f - t) * kPi * 0.5f;
    const float sy = std::sin(angle) * (top ? 1.0f : -1.0f);
    const float cr = std::cos(angle);
    out.push_back({r * cr, cy + r * sy, cr, sy, v0 + (v1 - v0) * t});
  }
}

std::shared_ptr<Mesh> cube() {
  MeshBuilder b;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {1.0f, -1.0f}) {
      const Vector3 n = axes[axis] * side;
      // The other two axes, taken cyclically, span the face. For +x they are y and z, and the
      // first corner is (0.5, -0.5, -0.5). Each face has four vertices of its own, so its normal
      // stays flat at the edges.
      const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
      const Vector3 v = axes[(axis + 2) % 3] * 0.5f;
      const Vector3 c = n * 0.5f;
      const int i0 = b.vertex(c - u - v, n, {0, 0});
      const int i1 = b.vertex(c + u - v, n, {1, 0});
      const int i2 = b.vertex(c + u + v, n, {1, 1});
      const int i3 = b.vertex(c - u + v, n, {0, 1});
      b.quad(i0, i1, i2, i3);
    }
  return b.finish("Cube");
}

std::shared_ptr<Mesh> sphere(int segments = kSegments, int rings = kRings) {
  std::vector<MeshBuilder::ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    // Runs from -90 to 90 degrees, bottom to top. On a sphere about the origin the normal is the
    // position's direction, hence the same sine and cosine without the radius.
    const float angle = (t - 0.5f) * kPi;
    profile.push_back({0.5f * std::cos(angle), 0.5f * std::sin(angle), std::cos(angle), std::sin(angle), t});
  }
  MeshBuilder b;
  b.lathe(profile, segments);
  return b.finish("Sphere");
}

std::shared_ptr<Mesh> capsule(int segments = kSegments, int rings = kRings) {
  std::vector<MeshBuilder::ProfilePoint> profile;
  addHemisphere(profile, 0.5f, -0.5f, false, 0.0f, 0.25f, rings);
  // The straight wall has no points of its own: the lathe joins the lower rim at y = -0.5 to the
  // upper one at 0.5. That single band covers v from 0.25 to 0.75.
  addHemisphere(profile, 0.5f, 0.5f, true, 0.75f, 1.0f, rings);
  MeshBuilder b;
  b.lathe(profile, segments);
  return b.finish("Capsule");
}

std::shared_ptr<Mesh> cylinder(int segments = kSegments) {
  MeshBuilder b;
  // Bottom cap, side and top cap are separate profiles, so each rim exists twice with different
  // normals. A single profile would share them and shade the edge as if it were rounded.
  b.lathe({{0.0f, -1.0f, 0, -1, 0}, {0.5f, -1.0f, 0, -1, 0.25f}}, segments);
  b.lathe({{0.5f, -1.0f, 1, 0, 0.25f}, {0.5f, 1.0f, 1, 0, 0.75f}}, segments);
  b.lathe({{0.5f, 1.0f, 0, 1, 0.75f}, {0.0f, 1.0f, 0, 1, 1}}, segments);
  return b.finish("Cylinder");
}

std::shared_ptr<Mesh> plane() {
  MeshBuilder b;
  constexpr int cells = 10;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      b.vertex({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, Vector3::up(),
               {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // A row has 11 vertices for 10 cells, so z = 1 and x = 0 give the quad 11, 12, 23, 22.
      const int a = z * (cells + 1) + x;
      b.quad(a, a + 1, a + cells + 2, a + cells + 1);
    }
  return b.finish("Plane");
}

std::shared_ptr<Mesh> quadMesh() {
  MeshBuilder b;
  // The corners below, in their order, would face +z; this normal makes the builder turn both
  // triangles round.
  const Vector3 n = Vector3::back();
  const int i0 = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  const int i1 = b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
  const int i2 = b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
  const int i3 = b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.quad(i0, i1, i2, i3);
  return b.finish("Quad");
}

}  // namespace

std::shared_ptr<Mesh> buildPrimitiveMesh(std::string_view name) {
  if (name == "Cube") return cube();
  if (name == "Sphere") return sphere();
  if (name == "Capsule") return capsule();
  if (name == "Cylinder") return cylinder();
  if (name == "Plane") return plane();
  if (name == "Quad") return quadMesh();
  // Tells the mesh library to look for a data file instead. Names match exactly, including case.
  return nullptr;
}

int primitiveMeshSegments(std::string_view name) {
  return name == "Sphere" || name == "Capsule" || name == "Cylinder" ? kSegments : 0;
}

// Integer arithmetic, with odd results rounded up to even: 24 segments give 16 rings, 12 give 8,
// and 11 give 7, which becomes 8. The minimum of 2 keeps one step for each half of a capsule.
int primitiveMeshRings(std::string_view name, int segments) {
  if (name != "Sphere" && name != "Capsule") return 0;
  // The full mesh's proportion to segments, an even count for the capsule's halves.
  return std::max(2, (segments * kRings / kSegments + 1) / 2 * 2);
}

std::shared_ptr<Mesh> buildPrimitiveMeshDetail(std::string_view name, int segments) {
  // Three is the fewest sides that enclose a volume. At the upper limit the result has the same
  // facets as the full built-in.
  if (segments < 3 || segments > kSegments) return nullptr;
  const int rings = primitiveMeshRings(name, segments);
  if (name == "Sphere") return sphere(segments, rings);
  if (name == "Capsule") return capsule(segments, rings);
  if (name == "Cylinder") return cylinder(segments);
  return nullptr;
}

}  // namespace eng
