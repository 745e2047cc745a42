/*
 * Looks meshes up by name and derives their bounds and normals. A lookup goes from findMesh to the
 * library's map and, on a miss, to load, which tries the built-in shapes before a JSON file. A
 * failed load still yields a named, empty mesh, and that result is stored like a good one, so a
 * bad name costs one file read and one warning until reset.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_record.h"

namespace eng {

int Mesh::blendShapeIndex(std::string_view shapeName) const {
  for (std::size_t i = 0; i < blendShapeNames.size(); ++i)
    if (blendShapeNames[i] == shapeName) return static_cast<int>(i);
  return -1;
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex, since starting at zero would stretch the box of an off-centre mesh
  // to the origin.
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = Vector3::min(lo, v);
    hi = Vector3::max(hi, v);
  }
  bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // Left unnormalized on purpose: its length is twice the face's area, which gives the
    // weighting. Perpendicular edges of 2 and 1 add a vector of length 2.
    const Vector3 n = Vector3::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.normalized();
}

namespace {

// Checks a mesh read from a file; returns false when it cannot be drawn at all.
bool repairLoadedMesh(Mesh& mesh, const std::string& source) {
  const std::size_t count = mesh.vertices.size();
  if (mesh.triangles.size() % 3 != 0) {
    logWarning(source + ": triangle list is not a whole number of triangles");
    return false;
  }
  // Has to pass before recalculateNormals runs below, because that indexes the vertices without
  // checks.
  for (int i : mesh.triangles)
    if (i < 0 || static_cast<std::size_t>(i) >= count) {
      logWarning(source + ": triangle index " + std::to_string(i) + " outside the " + std::to_string(count) +
                 " vertices");
      return false;
    }
  auto dropMismatched = [&](auto& channel, const char* what) {
    if (!channel.empty() && channel.size() != count) {
      logWarning(source + ": " + what + " count " + std::to_string(channel.size()) + " differs from " +
                 std::to_string(count) + " vertices; dropped");
      channel.clear();
    }
  };
  dropMismatched(mesh.normals, "normal");
  dropMismatched(mesh.uvs, "uv");
  dropMismatched(mesh.boneWeights, "bone weight");
  // Also replaces normals that were dropped just above for their count.
  if (mesh.normals.empty()) mesh.recalculateNormals();
  return true;
}

}  // namespace

MeshLibrary& MeshLibrary::instance() {
  static MeshLibrary library;
  return library;
}

MeshHandle MeshLibrary::get(std::string_view name) {
  if (name.empty()) return nullptr;
  const std::string key(name);
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  MeshHandle mesh = load(key);
  meshes_[key] = mesh;
  return mesh;
}

MeshHandle MeshLibrary::load(const std::string& name) {
  if (std::shared_ptr<Mesh> primitive = buildPrimitiveMesh(name)) return primitive;
  auto mesh = std::make_shared<Mesh>();
  const std::string resource = "meshes/" + name + ".json";
  const auto path = resourcePath(resource);
  const auto text = path ? readFileText(*path) : std::nullopt;
  if (!text) {
    logWarning("mesh not found: " + name);
  } else {
    // Parsed apart from the result, so a file that fails halfway leaves nothing behind in the
    // returned mesh.
    Mesh read;
    std::string error;
    if (!fromJsonText(*text, read, &error))
      logWarning(resource + ": " + error);
    else if (repairLoadedMesh(read, resource))
      *mesh = std::move(read);
  }
  // Comes after the move, which would overwrite the name; the bounds are not among the file's
  // fields.
  mesh->name = name;
  mesh->recalculateBounds();
  return mesh;
}

void MeshLibrary::reset() { meshes_.clear(); }

MeshHandle findMesh(std::string_view name) { return MeshLibrary::instance().get(name); }

}  // namespace eng
