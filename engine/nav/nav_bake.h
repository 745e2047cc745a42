#pragma once
// Engine-internal: the navigation mesh bake, from scene sources to Detour tile
// data, and its disk cache. No Recast or Detour type appears here.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/math/matrix.h"
#include "engine/nav/nav_mesh.h"

namespace eng {

class SceneObject;

// A box filled solid from its bottom to its top, column by column, so that
// the floor under it is never left walkable.
struct NavSolidBox {
  Matrix4x4 worldToBox;  // world point -> the box's own space
  Vector3 center, halfSize;  // in the box's own space
  Vector3 boundsMin, boundsMax;  // world
  std::uint8_t topArea = 0;  // voxel area of its top when flat enough; 0 not walkable
};

struct NavLinkInput {
  Vector3 start, end;
  bool bidirectional = true;
  int area = kJumpNavArea;
};

// Voxel areas: 0 is "not walkable", n + 1 is navigation area n.
struct NavBakeInput {
  std::vector<float> vertices;  // world x, y, z
  std::vector<int> triangles;   // three vertex indices each
  std::vector<std::uint8_t> triangleAreas;
  std::vector<std::uint8_t> triangleCarves;  // 1: clears walkable floor under its footprint
  std::vector<NavSolidBox> boxes;
  std::vector<NavLinkInput> links;
  Vector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
  bool hasWalkable = false;
};

// Turns an area text of `object` into an area number; nothing means "not walkable".
using NavAreaResolver = std::function<std::optional<int>(const std::string& area, SceneObject& object)>;
NavBakeInput collectNavBakeInput(Scene& scene, const NavBakeSettings& settings, const NavAreaResolver& resolveArea);

// The bake's fixed tuning beside its settings. It is part of the cache key
// like the settings, so that a change to any of these bakes again.
struct NavBakeTuning {
  // Walkable patches smaller than this (metres squared) that touch no tile
  // edge are dropped: tops of crates and tables, slivers between furniture.
  float minRegionSquareMetres = 2.0f;
  int mergeRegionCells = 400;
  float maxEdgeMetres = 12.0f;
  float maxSimplificationError = 1.3f;  // cells
  int detailSampleCells = 6;
  float detailMaxErrorLayers = 1.0f;
};
inline constexpr NavBakeTuning kNavBakeTuning{};

struct NavTileBlob {
  int x = 0, y = 0;
  Bytes data;  // Detour tile data
};

struct NavBakedMesh {
  float origin[3] = {0, 0, 0};
  float tileWidth = 0, tileHeight = 0;
  int maxTiles = 0, maxPolys = 0;
  std::vector<NavTileBlob> tiles;
};

// Builds every tile; empty tiles are left out.
NavBakedMesh bakeNavTiles(const NavBakeInput& input, const NavBakeSettings& settings);

using NavBakeKey = std::array<std::uint8_t, 32>;
NavBakeKey navBakeKey(const NavBakeInput& input, const NavBakeSettings& settings);
std::string navBakeKeyText(const NavBakeKey& key);
Bytes encodeNavCache(const NavBakeKey& key, const NavBakedMesh& mesh);
// Nothing, with the reason, when the bytes are not a whole cache file of `key`.
std::optional<NavBakedMesh> decodeNavCache(const Bytes& bytes, const NavBakeKey& key, std::string& reason);

// "/A/B/C" for log lines.
std::string navObjectPath(const SceneObject& object);

}  // namespace eng
