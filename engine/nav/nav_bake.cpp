/*
 * Turns the navigation sources and off-mesh links of a scene into Detour tile blobs, in two
 * stages. The first reads the components into plain world-space arrays of triangles, solid boxes
 * and links, and measures their bounds. The second works on those arrays alone: it lays a tile
 * grid over the bounds, hands each triangle and box to the tiles it touches, and runs the Recast
 * steps tile by tile. Walkable area numbers travel through the voxel steps raised by one, since 0
 * is Recast's null area, and are lowered again before Detour sees them. Unusable sources, links
 * and tiles are left out while the rest goes on.
 */
#include "engine/nav/nav_bake.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "engine/math/mathx.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// Beyond this many tiles the sources are spread over tens of kilometres: a
// stray object, not a level.
constexpr long kMaxTileGrid = 65536;

// Recast reports problems only through its context; this one writes them to
// the engine log.
class LoggingContext : public rcContext {
 public:
  // Passing true switches the context's logging on; with it off, rcContext would not call doLog.
  LoggingContext() : rcContext(true) {}

 protected:
  // Progress messages fall through both tests and are dropped, so a normal bake stays quiet.
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    // The text is taken by its given length. A negative length is raised to 0 first, because the
    // cast to size_t would turn it into a huge count.
    const std::string text = "navmesh: " + std::string(message, static_cast<std::size_t>(std::max(length, 0)));
    if (category == RC_LOG_ERROR)
      logError(text);
    else if (category == RC_LOG_WARNING)
      logWarning(text);
  }
};

// These deleters let unique_ptr release each Recast object with its matching Recast function,
// which covers the many early returns in buildTile.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Any axis other than 0 or 1 reads z.
float component(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Collects the sources' triangles in world space.
class InputBuilder {
 public:
  // Keeps a reference to `input`, which must outlive the builder. The slope limit is held as a
  // cosine so it can be compared directly with the y of a unit normal: 45 degrees gives about
  // 0.707, and a flatter face has a larger y.
  InputBuilder(NavBakeInput& input, const NavBakeSettings& settings)
      : in_(input), cosSlope_(std::cos(settings.maxSlope * kDeg2Rad)) {}

  // `area`: navigation area number, or nothing for an obstacle.
  void addTriangle(const Vector3& a, const Vector3& b, const Vector3& c, std::optional<int> area) {
    // Vertices are stored as flat floats, three to a corner, so the next vertex index is size / 3.
    // Each triangle appends its own three corners; none are shared.
    const int first = static_cast<int>(in_.vertices.size() / 3);
    for (const Vector3* v : {&a, &b, &c}) addVertex(*v);
    in_.triangles.insert(in_.triangles.end(), {first, first + 1, first + 2});
    // The winding decides which side is up: corners (0,0,0), (0,0,1), (1,0,0) give the normal
    // (0,1,0), while swapping the last two gives (0,-1,0), which fails the slope test.
    const Vector3 n = Vector3::cross(b - a, c - a);
    const float length = n.magnitude();
    // A triangle without surface has length 0 and counts as not flat, which also avoids the
    // division by zero.
    const bool flatEnough = length > 0 && n.y / length > cosSlope_;
    // Area 0 becomes 1, keeping it apart from "not walkable". A steep face of a walkable source
    // gets 0 but is still rasterised, so it blocks the way.
    const std::uint8_t voxelArea = area && flatEnough ? static_cast<std::uint8_t>(*area + 1) : 0;
    in_.triangleAreas.push_back(voxelArea);
    // Carving depends on the source having no area, not on the slope: a steep side of a walkable
    // source must not clear the floor beneath it.
    in_.triangleCarves.push_back(area ? 0 : 1);
    if (voxelArea != 0) in_.hasWalkable = true;
  }

  // Adds a quad wound to face `outward`.
  void addQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward,
               std::optional<int> area) {
    // The corners must run round the edge of the quad, as it is split along a-c. A dot of exactly
    // 0, from a collapsed quad or a zero `outward`, keeps the given order.
    const bool facesOut = Vector3::dot(Vector3::cross(b - a, c - a), outward) >= 0;
    if (facesOut) {
      addTriangle(a, b, c, area);
      addTriangle(a, c, d, area);
    } else {
      addTriangle(a, c, b, area);
      addTriangle(a, d, c, area);
    }
  }

  // Adds the six faces as triangles and, if the transform can be inverted, the volume as well.
  // Rasterised faces alone would leave the box hollow, with room for a floor inside it.
  void addBox(const NavMeshSource& src, const Matrix4x4& toWorld, std::optional<int> area) {
    const Vector3 h = src.size * 0.5f;
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
      // Bit 0 of the corner number picks the x side, bit 1 y and bit 2 z, so corner 5 lies at +x,
      // -y, +z.
      const Vector3 local{src.center.x + ((i & 1) ? h.x : -h.x), src.center.y + ((i & 2) ? h.y : -h.y),
                          src.center.z + ((i & 4) ? h.z : -h.z)};
      corner[i] = toWorld.multiplyPoint3x4(local);
    }
    const Vector3 mid = toWorld.multiplyPoint3x4(src.center);
    // Faces by the corner bit that is fixed on them.
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
      // The face table goes round each face but not in one consistent winding. The direction from
      // the box's middle to the face's middle settles it, under mirroring scales too.
      const Vector3 faceMid = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f;
      addQuad(corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]], faceMid - mid, area);
    }

    const Matrix4x4 toBox = toWorld.inverse();
    if (toBox.m[15] == 0) return;  // zero scale: a flat box has no inside to fill
    NavSolidBox box;
    box.worldToBox = toBox;
    box.center = src.center;
    // boxColumn compares distances from the centre with these values, so a negative size has to
    // lose its sign or no column would hit the box.
    box.halfSize = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    // World bounds of the transformed corners; they choose the tiles the box goes to and the cells
    // fillBox visits.
    box.boundsMin = box.boundsMax = corner[0];
    for (const Vector3& c : corner) {
      box.boundsMin = Vector3::min(box.boundsMin, c);
      box.boundsMax = Vector3::max(box.boundsMax, c);
    }
    // The slope is not tested here, since which face is on top can change from column to column of
    // a rotated box; boxColumn decides it.
    box.topArea = area ? static_cast<std::uint8_t>(*area + 1) : 0;
    if (box.topArea != 0) in_.hasWalkable = true;
    in_.boxes.push_back(box);
  }

  // The plane spans local x and z at the height of its centre; size.y has no effect.
  void addPlane(const NavMeshSource& src, const Matrix4x4& toWorld, std::optional<int> area) {
    const float hx = src.size.x * 0.5f, hz = src.size.z * 0.5f;
    const Vector3& c = src.center;
    const Vector3 a = toWorld.multiplyPoint3x4({c.x - hx, c.y, c.z - hz});
    const Vector3 b = toWorld.multiplyPoint3x4({c.x - hx, c.y, c.z + hz});
    const Vector3 d = toWorld.multiplyPoint3x4({c.x + hx, c.y, c.z + hz});
    const Vector3 e = toWorld.multiplyPoint3x4({c.x + hx, c.y, c.z - hz});
    // The walking side is the object's +y, whatever mirroring its scale adds.
    const Vector3 up = toWorld.inverse().transpose().multiplyVector(Vector3::up());
    // With a scale of -1 in y the walking side points down and the plane gets no walkable area;
    // with -1 in x it stays up and addQuad corrects the winding.
    addQuad(a, b, d, e, up, area);
  }

  // False (nothing added) when an index is out of range.
  bool addMesh(const NavMeshSource& src, const Matrix4x4& toWorld, std::optional<int> area) {
    const int count = static_cast<int>(src.vertices.size());
    if (src.indices.size() % 3 != 0) return false;
    // All indices are checked before the first triangle is added, so a rejected mesh leaves no
    // partial geometry behind.
    for (int i : src.indices)
      if (i < 0 || i >= count) return false;
    // A mirroring transform turns clockwise corners anticlockwise.
    const Vector3 x = toWorld.multiplyVector(Vector3::right()), y = toWorld.multiplyVector(Vector3::up()),
                  z = toWorld.multiplyVector(Vector3::forward());
    // The triple product of the transformed axes has the sign of the determinant: a scale of (-1,
    // 1, 1) gives -1, while two negative axes cancel out and need no swap.
    const bool mirrored = Vector3::dot(Vector3::cross(x, y), z) < 0;
    std::vector<Vector3> world(src.vertices.size());
    for (std::size_t i = 0; i < world.size(); ++i) world[i] = toWorld.multiplyPoint3x4(src.vertices[i]);
    for (std::size_t t = 0; t + 2 < src.indices.size(); t += 3) {
      const Vector3& a = world[src.indices[t]];
      const Vector3& b = world[src.indices[t + 1]];
      const Vector3& c = world[src.indices[t + 2]];
      if (mirrored)
        addTriangle(a, c, b, area);
      else
        addTriangle(a, b, c, area);
    }
    return true;
  }

 private:
  void addVertex(const Vector3& v) { in_.vertices.insert(in_.vertices.end(), {v.x, v.y, v.z}); }

  NavBakeInput& in_;
  float cosSlope_;
};

// Tests the size, centre and vertices whatever the shape is. A NaN coordinate would displace the
// running bounds, as comparisons with it are false, and would later reach float-to-int conversions
// that have no defined result.
bool sourceIsFinite(const NavMeshSource& src, const Matrix4x4& toWorld) {
  for (float f : toWorld.m)
    if (!std::isfinite(f)) return false;
  if (!finite(src.size) || !finite(src.center)) return false;
  for (const Vector3& v : src.vertices)
    if (!finite(v)) return false;
  return true;
}

// Boxes are covered through their face triangles; links do not widen the bounds. With no vertices
// the result stays inverted, +inf to -inf, which bakeNavTiles does not read because it returns
// early when there are no triangles.
void computeBounds(NavBakeInput& in) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
  for (std::size_t i = 0; i + 2 < in.vertices.size(); i += 3) {
    const Vector3 v{in.vertices[i], in.vertices[i + 1], in.vertices[i + 2]};
    lo = Vector3::min(lo, v);
    hi = Vector3::max(hi, v);
  }
  in.boundsMin = lo;
  in.boundsMax = hi;
}

// --- Tiles ---

struct TileConfig {
  // Shared by all tiles; buildTile fills in the bounds on its own copy.
  rcConfig rc{};
  float tileWorld = 0;
  // The climb as set, in world units, whereas rc.walkableClimb is rounded down to whole cell
  // layers.
  float climbMetres = 0;
  float cosSlope = 0;
  float linkRadius = 0;
};

// Where a vertical line through (x, z) runs inside the box: world heights and
// whether the face it leaves through at the top is flat enough to walk on.
struct ColumnSpan {
  float bottom, top;
  bool walkableTop;
};

// Clips the vertical line against the box's three pairs of faces in box space. The line's
// parameter is world height itself, so the entry and exit values need no conversion. An upright
// box of half height 1 centred at height 5 has a.y = -5 and b.y = 1, giving 4 and 6.
std::optional<ColumnSpan> boxColumn(const NavSolidBox& box, float x, float z, float cosSlope) {
  const Matrix4x4& w = box.worldToBox;
  // `a` is the point of the line at world height 0, relative to the box centre; `b` is how far
  // that point moves in box space per unit of height.
  const Vector3 a = w.multiplyPoint3x4({x, 0, z}) - box.center;
  const Vector3 b = w.multiplyVector(Vector3::up());
  float low = -std::numeric_limits<float>::infinity(), high = std::numeric_limits<float>::infinity();
  int exitAxis = -1;
  float exitSign = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float ai = component(a, axis), bi = component(b, axis), hi = component(box.halfSize, axis);
    // The line runs parallel to this pair of faces, so it either misses the box altogether or is
    // not limited by them; dividing by bi would be meaningless.
    if (std::fabs(bi) < 1e-9f) {
      if (std::fabs(ai) > hi) return std::nullopt;
      continue;
    }
    const float t1 = (-hi - ai) / bi, t2 = (hi - ai) / bi;
    // The line is inside once it has entered all three pairs, hence the largest entry and the
    // smallest exit. A negative bi swaps t1 and t2, which min and max put right.
    low = std::max(low, std::min(t1, t2));
    if (std::max(t1, t2) < high) {
      high = std::max(t1, t2);
      // The axis with the earliest exit names the top face; rising along +axis leaves through the
      // positive side.
      exitAxis = axis;
      exitSign = bi > 0 ? 1.0f : -1.0f;
    }
  }
  // Entering after leaving means the line passes beside the box.
  if (exitAxis < 0 || low > high) return std::nullopt;
  // Normals go through the inverse transpose: row `exitAxis` of world-to-box.
  const Vector3 n = Vector3{w(exitAxis, 0), w(exitAxis, 1), w(exitAxis, 2)} * exitSign;
  // A scaled transform leaves this normal at some other length, so it is divided out before the
  // comparison with the cosine.
  const float length = n.magnitude();
  return ColumnSpan{low, high, length > 0 && n.y / length > cosSlope};
}

// Fills the box's inside as voxel columns sampled at cell centres. A box thinner than a cell may
// miss every centre; its faces were rasterised separately and still count.
void fillBox(rcContext& ctx, rcHeightfield& hf, const NavSolidBox& box, const TileConfig& cfg) {
  const float cs = hf.cs, ch = hf.ch;
  // The cell range comes from the world bounds and is cut to the heightfield, so a box crossing
  // several tiles is filled piece by piece.
  const int x0 = std::max(0, static_cast<int>(std::floor((box.boundsMin.x - hf.bmin[0]) / cs)));
  const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.boundsMax.x - hf.bmin[0]) / cs)));
  const int z0 = std::max(0, static_cast<int>(std::floor((box.boundsMin.z - hf.bmin[2]) / cs)));
  const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.boundsMax.z - hf.bmin[2]) / cs)));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const auto column = boxColumn(box, hf.bmin[0] + (x + 0.5f) * cs, hf.bmin[2] + (z + 0.5f) * cs, cfg.cosSlope);
      // Columns wholly above or below the field are skipped; clamping them would leave a false
      // one-layer span at its edge.
      if (!column || column->top < hf.bmin[1] || column->bottom > hf.bmax[1]) continue;
      // The same rounding as Recast's own triangle rasteriser, so the top meets
      // the box's top triangles in one span.
      const int lo = std::clamp(static_cast<int>(std::floor((column->bottom - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
      // The bottom rounds down and the top up, with at least one layer between: with layers of
      // 0.5, a column from 0.6 to 1.7 above the field's floor becomes layers 1 to 4.
      const int hi = std::clamp(static_cast<int>(std::ceil((column->top - hf.bmin[1]) / ch)), lo + 1, RC_SPAN_MAX_HEIGHT);
      const std::uint8_t area = column->walkableTop ? box.topArea : RC_NULL_AREA;
      // Recast merges overlapping spans. Where their tops lie within walkableClimb of each other
      // the larger area number wins, so a null area here does not erase a walkable top already
      // there.
      rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(lo), static_cast<unsigned short>(hi), area,
                cfg.rc.walkableClimb);
    }
  }
}

// Parallel arrays in the layout Detour expects, with six floats per link in verts. Detour's
// parameters point into them, so they must live until the tile data is made.
struct LinkArrays {
  std::vector<float> verts;
  std::vector<float> radii;
  std::vector<unsigned short> flags;
  std::vector<unsigned char> areas, directions;
  std::vector<unsigned int> ids;
};

LinkArrays linkArrays(const NavBakeInput& in, float radius) {
  LinkArrays out;
  unsigned int id = 0;
  for (const NavLinkInput& link : in.links) {
    out.verts.insert(out.verts.end(), {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
    out.radii.push_back(radius);
    // One flag bit per area: area 3 gives 8. The cast keeps 16 bits, so areas 0 to 15 have a flag.
    // buildTile sets polygon flags the same way, and the two must stay in step.
    out.flags.push_back(static_cast<unsigned short>(1u << link.area));
    out.areas.push_back(static_cast<unsigned char>(link.area));
    out.directions.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
    // The id is the link's index in in.links, which leads from a Detour connection back to its
    // link.
    out.ids.push_back(id++);
  }
  return out;
}

// Builds one tile; nothing when it holds no walkable polygon.
std::optional<NavTileBlob> buildTile(rcContext& ctx, const NavBakeInput& in, const TileConfig& tile, int tx, int ty,
                                     const std::vector<int>& triangles, const std::vector<int>& boxes,
                                     const LinkArrays& links, int& polyCount) {
  rcConfig cfg = tile.rc;
  // The tile is built with a margin of its neighbours' geometry, so that erosion and edges agree
  // along the seam. With tiles of 10 and a pad of 1, tile 1 covers 9 to 21 from the bounds'
  // minimum.
  const float pad = cfg.borderSize * cfg.cs;
  cfg.bmin[0] = in.boundsMin.x + tx * tile.tileWorld - pad;
  cfg.bmin[1] = in.boundsMin.y;
  cfg.bmin[2] = in.boundsMin.z + ty * tile.tileWorld - pad;
  cfg.bmax[0] = in.boundsMin.x + (tx + 1) * tile.tileWorld + pad;
  cfg.bmax[1] = in.boundsMax.y;
  cfg.bmax[2] = in.boundsMin.z + (ty + 1) * tile.tileWorld + pad;

  std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return std::nullopt;

  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(triangles.size() * 3);
  areas.reserve(triangles.size());
  for (int t : triangles) {
    tris.insert(tris.end(), {in.triangles[t * 3], in.triangles[t * 3 + 1], in.triangles[t * 3 + 2]});
    areas.push_back(in.triangleAreas[t]);
  }
  // A tile may hold boxes alone, and then there is nothing to rasterise.
  if (!tris.empty() &&
      !rcRasterizeTriangles(&ctx, in.vertices.data(), static_cast<int>(in.vertices.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
    return std::nullopt;
  // The volumes go in before the filters, which judge steps and headroom from complete columns.
  for (int b : boxes) fillBox(ctx, *hf, in.boxes[b], tile);

  // The order matters: this filter can make low obstacles walkable again, so the ledge filter has
  // to run after it or its result would be partly undone.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return std::nullopt;
  // The compact field holds its own data from here on, so the larger voxel field can go early.
  hf.reset();

  // Obstacles clear whatever walkable floor lies on their footprint (a
  // not-walkable plane laid on a floor would otherwise merge into it), before
  // the erosion so that the agent radius is kept from them too.
  for (int t : triangles) {
    if (!in.triangleCarves[t]) continue;
    float verts[9];
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (int k = 0; k < 3; ++k) {
      const int v = in.triangles[t * 3 + k];
      for (int c = 0; c < 3; ++c) verts[k * 3 + c] = in.vertices[v * 3 + c];
      lo = std::min(lo, verts[k * 3 + 1]);
      hi = std::max(hi, verts[k * 3 + 1]);
    }
    // Clears the cells under the triangle's x-z outline within a height band widened by the climb:
    // an obstacle plane at height 2 with a climb of 0.4 clears floors from 1.6 to 2.4 and spares
    // the storeys above and below.
    rcMarkConvexPolyArea(&ctx, verts, 3, lo - tile.climbMetres, hi + tile.climbMetres, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return std::nullopt;
  // rcBuildRegions grows its regions from this distance field, so it has to come first.
  if (!rcBuildDistanceField(&ctx, *chf)) return std::nullopt;
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return std::nullopt;

  std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return std::nullopt;
  // An empty tile is an ordinary outcome and is not logged.
  if (cset->nconts == 0) return std::nullopt;
  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return std::nullopt;
  if (pmesh->npolys == 0) return std::nullopt;
  // Polygon indices are 16 bits wide and 0xffff marks an unused slot, so that many vertices cannot
  // be addressed.
  if (pmesh->nverts >= 0xffff) {
    logError("navmesh: tile " + std::to_string(tx) + ", " + std::to_string(ty) +
             " has more than 65,535 vertices and is left out; bake with smaller tiles");
    return std::nullopt;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return std::nullopt;
  // The detail mesh samples its heights from the compact field, so neither it nor the contours can
  // be released sooner.
  chf.reset();
  cset.reset();

  for (int i = 0; i < pmesh->npolys; ++i) {
    const int area = pmesh->areas[i] - 1;  // voxel area back to navigation area
    pmesh->areas[i] = static_cast<unsigned char>(area);
    // Voxel area 1 becomes area 0 with flag 1. Cells of null area form no regions, so no polygon
    // arrives here with 0.
    pmesh->flags[i] = static_cast<unsigned short>(1u << area);
  }

  // The parameters borrow pointers from pmesh, dmesh and links, all of which must stay alive until
  // dtCreateNavMeshData has copied from them.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Every tile is offered the full list; Detour stores a connection in the tile that contains its
  // start point.
  if (!links.ids.empty()) {
    params.offMeshConVerts = links.verts.data();
    params.offMeshConRad = links.radii.data();
    params.offMeshConFlags = links.flags.data();
    params.offMeshConAreas = links.areas.data();
    params.offMeshConDir = links.directions.data();
    params.offMeshConUserID = links.ids.data();
    params.offMeshConCount = static_cast<int>(links.ids.size());
  }
  // Converted back from whole cells, so Detour gets the rounded sizes the tile was really built
  // with: a height of 1.8 with layers of 0.5 is stored as 2.0.
  params.walkableHeight = cfg.walkableHeight * cfg.ch;
  params.walkableRadius = cfg.walkableRadius * cfg.cs;
  params.walkableClimb = cfg.walkableClimb * cfg.ch;
  params.tileX = tx;
  // Detour's tile y is the grid row along world z.
  params.tileY = ty;
  params.tileLayer = 0;
  // These bounds have the border taken off again; those in cfg still include it and would make
  // neighbouring tiles overlap.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    logWarning("navmesh: tile " + std::to_string(tx) + ", " + std::to_string(ty) + " could not be built; left out");
    return std::nullopt;
  }
  NavTileBlob blob;
  blob.x = tx;
  blob.y = ty;
  // The bytes are copied out because Detour allocated the buffer and it must be released with
  // dtFree.
  blob.data.assign(data, data + size);
  dtFree(data);
  // Set on success alone; the caller starts it at 0.
  polyCount = pmesh->npolys;
  return blob;
}

}  // namespace

std::string navObjectPath(const SceneObject& object) { return object.path(); }

NavBakeInput collectNavBakeInput(Scene& scene, const NavBakeSettings& settings, const NavAreaResolver& resolveArea) {
  NavBakeInput in;
  InputBuilder builder(in, settings);
  for (NavMeshSource* src : scene.findAllComponents<NavMeshSource>()) {
    SceneObject& object = src->gameObject();
    const Matrix4x4 toWorld = object.transform().localToWorldMatrix();
    if (!sourceIsFinite(*src, toWorld)) {
      logWarning("navmesh: " + navObjectPath(object) + " has a position or size that is not a number; left out");
      continue;
    }
    // A source becomes an obstacle either by its own setting or because the resolver returns no
    // area for it.
    const std::optional<int> area = src->walkable ? resolveArea(src->area, object) : std::nullopt;
    if (src->shape == "box") {
      builder.addBox(*src, toWorld, area);
    } else if (src->shape == "plane") {
      builder.addPlane(*src, toWorld, area);
    } else if (src->shape == "mesh") {
      if (!builder.addMesh(*src, toWorld, area))
        logWarning("navmesh: " + navObjectPath(object) + " has triangle indices that do not fit its " +
                   std::to_string(src->vertices.size()) + " vertices; left out");
    } else {
      logWarning("navmesh: " + navObjectPath(object) + " has an unknown shape \"" + src->shape + "\"; left out");
    }
  }
  for (OffMeshLink* link : scene.findAllComponents<OffMeshLink>()) {
    SceneObject& object = link->gameObject();
    if (!link->start || !link->end) {
      logWarning("navmesh: the off-mesh link on " + navObjectPath(object) + " lacks its start or end object; left out");
      continue;
    }
    // Unlike a source, a link without an area has no use as an obstacle and is dropped.
    const std::optional<int> area = resolveArea(link->area, object);
    if (!area) {
      logWarning("navmesh: the off-mesh link on " + navObjectPath(object) + " is in a not-walkable area; left out");
      continue;
    }
    in.links.push_back({link->start->transform().position(), link->end->transform().position(), link->bidirectional, *area});
  }
  // Must follow the last source, as the tile grid is laid out from these bounds.
  computeBounds(in);
  return in;
}

NavBakedMesh bakeNavTiles(const NavBakeInput& in, const NavBakeSettings& settings) {
  NavBakedMesh out;
  // Without walkable ground no polygon could result, so the outcome is an empty mesh and no error.
  if (!in.hasWalkable || in.triangles.empty()) return out;

  TileConfig tile;
  rcConfig& cfg = tile.rc;
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.maxSlope;
  // Height and radius round up and climb rounds down, so the agent is not promised a passage it
  // cannot use: radius 0.5 with cells of 0.2 gives 3 cells, climb 0.5 with layers of 0.2 gives 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  const NavBakeTuning& tuning = kNavBakeTuning;
  cfg.maxEdgeLen = static_cast<int>(tuning.maxEdgeMetres / cfg.cs);
  cfg.maxSimplificationError = tuning.maxSimplificationError;
  // Square metres become a number of cells: 2 square metres with cells of 0.5 is 8.
  cfg.minRegionArea = static_cast<int>(tuning.minRegionSquareMetres / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = tuning.mergeRegionCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = std::max(16, settings.tileCells);
  // The border is wider than the erosion radius because erosion also eats inward from the field's
  // outer edge and must stop before the tile's own cells.
  cfg.borderSize = cfg.walkableRadius + 3;
  // The field holds the tile plus a border on both sides: 64 cells with a border of 6 makes 76.
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = tuning.detailSampleCells * cfg.cs;
  cfg.detailSampleMaxError = tuning.detailMaxErrorLayers * cfg.ch;
  // Tiles are spaced by their size without the border, so they meet edge to edge.
  tile.tileWorld = cfg.tileSize * cfg.cs;
  tile.climbMetres = settings.agentClimb;
  tile.cosSlope = std::cos(settings.maxSlope * kDeg2Rad);

  // At least one tile, even when all sources lie in one vertical plane and the extent is 0. An
  // extent of 25 with tiles of 10 takes 3.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((in.boundsMax.x - in.boundsMin.x) / tile.tileWorld)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((in.boundsMax.z - in.boundsMin.z) / tile.tileWorld)));
  // Tested before the per-tile lists are allocated, as their number grows with the grid.
  if (static_cast<long>(tilesX) * tilesZ > kMaxTileGrid) {
    logError("navmesh: the sources spread over " + std::to_string(static_cast<long>(in.boundsMax.x - in.boundsMin.x)) +
             " by " + std::to_string(static_cast<long>(in.boundsMax.z - in.boundsMin.z)) + " m, too far to bake");
    return out;
  }

  // Each triangle and box goes to every tile its bounds (plus the tile border) touch.
  std::vector<std::vector<int>> tileTriangles(static_cast<std::size_t>(tilesX) * tilesZ);
  std::vector<std::vector<int>> tileBoxes(tileTriangles.size());
  const float pad = cfg.borderSize * cfg.cs;
  // Calls fn with the row-major index of each tile reached. With tiles of 10 and a pad of 1, a
  // triangle from 9.5 to 9.8 reaches tiles 0 and 1, since it lies in the border of the second. The
  // clamp catches pads that stick out of the grid.
  auto forTiles = [&](float minX, float maxX, float minZ, float maxZ, const auto& fn) {
    const int x0 = std::clamp(static_cast<int>(std::floor((minX - pad - in.boundsMin.x) / tile.tileWorld)), 0, tilesX - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((maxX + pad - in.boundsMin.x) / tile.tileWorld)), 0, tilesX - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((minZ - pad - in.boundsMin.z) / tile.tileWorld)), 0, tilesZ - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((maxZ + pad - in.boundsMin.z) / tile.tileWorld)), 0, tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) fn(static_cast<std::size_t>(z) * tilesX + x);
  };
  const int triangleCount = static_cast<int>(in.triangleAreas.size());
  for (int t = 0; t < triangleCount; ++t) {
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (int k = 0; k < 3; ++k) {
      const int v = in.triangles[t * 3 + k];
      minX = std::min(minX, in.vertices[v * 3]);
      maxX = std::max(maxX, in.vertices[v * 3]);
      minZ = std::min(minZ, in.vertices[v * 3 + 2]);
      maxZ = std::max(maxZ, in.vertices[v * 3 + 2]);
    }
    forTiles(minX, maxX, minZ, maxZ, [&](std::size_t i) { tileTriangles[i].push_back(t); });
  }
  for (int b = 0; b < static_cast<int>(in.boxes.size()); ++b) {
    const NavSolidBox& box = in.boxes[b];
    forTiles(box.boundsMin.x, box.boundsMax.x, box.boundsMin.z, box.boundsMax.z,
             [&](std::size_t i) { tileBoxes[i].push_back(b); });
  }

  // The corner of tile (0, 0). It must be the same point buildTile measures from, or the tiles
  // would be placed off their geometry.
  out.origin[0] = in.boundsMin.x;
  out.origin[1] = in.boundsMin.y;
  out.origin[2] = in.boundsMin.z;
  out.tileWidth = out.tileHeight = tile.tileWorld;
  // Converted once for all tiles. Each link end gets a connection radius of twice the agent's.
  const LinkArrays links = linkArrays(in, settings.agentRadius * 2);
  LoggingContext ctx;
  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      const std::size_t i = static_cast<std::size_t>(z) * tilesX + x;
      if (tileTriangles[i].empty() && tileBoxes[i].empty()) continue;
      int polys = 0;
      // A tile that yields nothing is passed over and the others are still built.
      if (auto blob = buildTile(ctx, in, tile, x, z, tileTriangles[i], tileBoxes[i], links, polys)) {
        out.tiles.push_back(std::move(*blob));
        out.maxPolys = std::max(out.maxPolys, polys);
      }
    }
  }
  // Counts the tiles kept, which can be fewer than the cells of the grid.
  out.maxTiles = static_cast<int>(out.tiles.size());
  return out;
}

}  // namespace eng
