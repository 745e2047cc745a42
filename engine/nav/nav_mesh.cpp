/*
 * Gives a scene its navigation mesh and answers queries on it. Loading a scene collects the bake
 * input and hashes it into a key; the cache file of that key is loaded, or the tiles are baked and
 * then cached. Either way the tiles go through Detail::load, which sets up the Detour mesh, its
 * query and the path search together. Queries first snap their points to a polygon with
 * Detail::nearest and continue from that polygon. They share one filter and one polygon buffer, so
 * two queries on the same NavMesh must not run at once.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/json_parse.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_path_search.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// Search nodes of one path query: enough for a walk across a town.
constexpr int kMaxSearchNodes = 8192;
// Size of the polygon buffer in Detail, and the limit handed to both path searches and raycasts.
constexpr int kMaxPathPolys = 4096;

// Detour objects come from Detour's own allocator, so they must go back through its free functions
// and not through delete.
struct MeshFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

void toFloats(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 fromFloats(const float* f) { return {f[0], f[1], f[2]}; }

// Detour takes a bare function pointer with no user data, hence a free function around the game's
// generator.
float navRandom() { return gameRandom().value(); }

// The nearest polygon point under the tolerance rule of the header comment,
// over every polygon the query box touches.
class NearestPoint : public dtPolyQuery {
 public:
  NearestPoint(const dtNavMeshQuery& query, const float* point, float tolerance)
      : query_(query), point_(point), tolerance_(tolerance) {}

  // Detour may hand over the polygons in several batches, so the best one so far lives in the
  // members and carries over between calls.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, nullptr))) continue;
      const float dx = closest[0] - point_[0], dz = closest[2] - point_[2];
      const float dy = std::fabs(closest[1] - point_[1]);
      // Height within the tolerance costs nothing. With tolerance 0.4, a floor 0.9 straight below
      // scores 0.5 squared, 0.25, and floors 0.3 and 0.1 below both score 0; the tie then goes to
      // the smaller true distance, the one at 0.1.
      const float reducedDy = std::max(0.0f, dy - tolerance_);
      const float score = dx * dx + dz * dz + reducedDy * reducedDy;
      const float straight = dx * dx + dz * dz + dy * dy;
      // The test on ref lets the first polygon in; score_ starts at 0, which no score could beat.
      if (!ref || score < score_ || (score == score_ && straight < straight_)) {
        ref = refs[i];
        std::memcpy(position, closest, sizeof position);
        score_ = score;
        straight_ = straight;
      }
    }
  }
  float reach() const { return std::sqrt(score_); }

  dtPolyRef ref = 0;
  float position[3] = {0, 0, 0};

 private:
  const dtNavMeshQuery& query_;
  const float* point_;
  float tolerance_;
  float score_ = 0, straight_ = 0;
};

struct MeshPoint {
  dtPolyRef ref;
  float position[3];
};

}  // namespace

struct NavMesh::Detail {
  NavBakeSettings settings;
  std::vector<NavArea> areas;
  std::unique_ptr<dtNavMesh, MeshFree> mesh;
  // Declared after mesh so that it is destroyed before the mesh it points to.
  std::unique_ptr<dtNavMeshQuery, QueryFree> query;
  dtQueryFilter filter;
  NavPathSearch search{kMaxSearchNodes};
  int tiles = 0;
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
  std::vector<float> straight;

  void applyCosts() {
    // Areas without a table entry get cost 1, the same answer areaCost gives for them.
    for (int i = 0; i < kMaxNavAreas; ++i) filter.setAreaCost(i, i < static_cast<int>(areas.size()) ? areas[i].cost : 1.0f);
  }
  const dtQueryFilter& filterFor(int areaMask) {
    // Detour's polygon flags are 16 bits wide, so higher mask bits are dropped and -1 becomes
    // 0xffff. The result is the shared filter, whose mask lasts only until the next call.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    return filter;
  }

  std::optional<MeshPoint> nearest(const Vector3& point, float radius, int areaMask) {
    // The negated comparison also refuses a NaN radius, and the sum is not finite as soon as one
    // coordinate is NaN or infinite.
    if (!query || !(radius >= 0) || !std::isfinite(point.x + point.y + point.z)) return std::nullopt;
    float p[3];
    toFloats(point, p);
    const float tolerance = settings.agentClimb;
    // The box is taller by the tolerance because that much height is free. With radius 2 and climb
    // 0.4, a floor 2.3 below counts as 1.9 away and must still be found.
    const float extents[3] = {radius, radius + tolerance, radius};
    NearestPoint found(*query, p, tolerance);
    query->queryPolygons(p, extents, &filterFor(areaMask), &found);
    // The box reaches beyond the radius at its corners: an offset of 2 and 2 is 2.83 away with
    // radius 2. The small margin absorbs rounding, which matters most when the radius is 0.
    if (!found.ref || found.reach() > radius + 1e-4f) return std::nullopt;
    MeshPoint out{found.ref, {}};
    std::memcpy(out.position, found.position, sizeof out.position);
    return out;
  }

  int areaOf(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return poly->getArea();
  }

  // Builds the new mesh and query in locals and installs them only when all steps succeeded, so a
  // failure leaves the members as they were.
  bool load(NavBakedMesh& baked, std::string* reason) {
    dtNavMeshParams params{};
    std::memcpy(params.orig, baked.origin, sizeof params.orig);
    params.tileWidth = baked.tileWidth;
    params.tileHeight = baked.tileHeight;
    params.maxTiles = std::max(1, baked.maxTiles);
    params.maxPolys = std::max(1, baked.maxPolys);
    std::unique_ptr<dtNavMesh, MeshFree> m(dtAllocNavMesh());
    // Detour packs tile, polygon and at least 10 salt bits into a 32-bit reference. 1024 tiles of
    // 4096 polygons take 10 + 12 bits and just fit; 2048 such tiles do not.
    if (!m || dtStatusFailed(m->init(&params))) {
      if (reason)
        *reason = std::to_string(baked.maxTiles) + " tiles of up to " + std::to_string(baked.maxPolys) +
                  " polygons do not fit 32-bit polygon references";
      return false;
    }
    for (NavTileBlob& t : baked.tiles) {
      // The mesh will release this buffer with dtFree, so the tile is copied into memory from
      // dtAlloc instead of lending the vector's own.
      auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
      if (!data) {
        if (reason) *reason = "out of memory";
        return false;
      }
      std::memcpy(data, t.data.data(), t.data.size());
      if (dtStatusFailed(m->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        // Ownership passes to the mesh only when addTile succeeds; after a failure the buffer is
        // still ours to free.
        dtFree(data);
        if (reason) *reason = "tile " + std::to_string(t.x) + ", " + std::to_string(t.y) + " does not load";
        return false;
      }
    }
    std::unique_ptr<dtNavMeshQuery, QueryFree> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(m.get(), kMaxSearchNodes))) {
      if (reason) *reason = "the query could not start";
      return false;
    }
    // The old query points into the old mesh, which the next line frees, so it goes first. The new
    // query stays valid through the moves, since only the owning pointer changes hands.
    query.reset();
    mesh = std::move(m);
    query = std::move(q);
    search.build(*mesh);
    tiles = static_cast<int>(baked.tiles.size());
    return true;
  }

  // Lays the project's areas over the built-in ones. An entry named "Jump" only changes that
  // area's cost, while the first new name becomes area 3. A missing file or list is normal and
  // passes without a warning.
  void loadAreaTable() {
    const auto path = resourcePath("project.json");
    std::error_code ec;
    if (!path || !std::filesystem::exists(*path, ec)) return;
    const auto text = readFileText(*path);
    if (!text) return;
    const nlohmann::json project = parseJsonText<nlohmann::json>(*text);
    if (project.is_discarded()) {
      logWarning("navmesh: project.json is not valid JSON; default navigation areas kept");
      return;
    }
    if (!project.is_object() || !project.contains("navAreas")) return;
    const nlohmann::json& list = project["navAreas"];
    if (!list.is_array()) {
      logWarning("navmesh: project.json \"navAreas\" is not a list; default navigation areas kept");
      return;
    }
    for (const nlohmann::json& entry : list) {
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
          (entry.contains("cost") && !entry["cost"].is_number())) {
        logWarning("navmesh: project.json \"navAreas\" entry " + entry.dump() + " needs a name and a numeric cost; skipped");
        continue;
      }
      const std::string name = entry["name"].get<std::string>();
      const float cost = entry.contains("cost") ? entry["cost"].get<float>() : 1.0f;
      if (!define(name, cost)) logWarning("navmesh: no area number left for \"" + name + "\"; skipped");
    }
  }

  std::optional<int> find(std::string_view name) const {
    for (std::size_t i = 0; i < areas.size(); ++i)
      if (areas[i].name == name) return static_cast<int>(i);
    return std::nullopt;
  }

  // An area's number is its index in the table, so a known name keeps its number and only takes
  // the new cost. New names are appended, which makes their numbers depend on the order of
  // definition.
  std::optional<int> define(std::string_view name, float cost) {
    std::optional<int> area = find(name);
    if (!area) {
      if (areas.size() >= static_cast<std::size_t>(kMaxNavAreas)) return std::nullopt;
      areas.push_back({std::string(name), 1});
      area = static_cast<int>(areas.size()) - 1;
    }
    setCost(*area, cost);
    return area;
  }

  void setCost(int area, float cost) {
    if (area < 0 || area >= kMaxNavAreas) return;
    // Negated so that a NaN cost is raised to 1 as well.
    if (!(cost >= 1)) {
      logWarning("navmesh: area " + std::to_string(area) + " cost " + std::to_string(cost) + " raised to 1");
      cost = 1;
    }
    // Setting a cost beyond the table fills the gap: with three areas, setting area 5 also creates
    // 3 and 4, and the next new name becomes 6.
    if (area >= static_cast<int>(areas.size())) areas.resize(static_cast<std::size_t>(area) + 1);
    areas[static_cast<std::size_t>(area)].cost = cost;
    applyCosts();
  }

  // An area text of the scene data: a name, or a number written as text.
  std::optional<int> resolve(const std::string& text, SceneObject& object) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      // Texts longer than two digits go straight to the over-limit value, so stoi never meets a
      // number too large for an int.
      const int n = text.size() <= 2 ? std::stoi(text) : kMaxNavAreas;
      if (n >= kMaxNavAreas) {
        logWarning("navmesh: " + navObjectPath(object) + " names area " + text + ", above " +
                   std::to_string(kMaxNavAreas - 1) + "; baked as Walkable");
        return kWalkableNavArea;
      }
      // An empty result is an answer, not a failure: the collector takes it as "not walkable".
      if (n == kNotWalkableNavArea) return std::nullopt;
      return n;
    }
    if (auto known = find(text)) {
      if (*known == kNotWalkableNavArea) return std::nullopt;
      return known;
    }
    // Baking can therefore grow the area table. The next object with the same name finds the
    // entry, so the warning comes once per name.
    if (auto added = define(text, 1)) {
      logWarning("navmesh: area \"" + text + "\" of " + navObjectPath(object) + " is not in the area table; added as area " +
                 std::to_string(*added) + " with cost 1");
      return added;
    }
    logWarning("navmesh: no area number left for \"" + text + "\" of " + navObjectPath(object) + "; baked as Walkable");
    return kWalkableNavArea;
  }
};

NavMesh::NavMesh(NavBakeSettings settings) : d_(std::make_unique<Detail>()) {
  d_->settings = settings;
  // The position in this list is the area number, so the order must agree with the area constants
  // used elsewhere.
  d_->areas = {{"Walkable", 1}, {"Not Walkable", 1}, {"Jump", 2}};
  // Needed even before the project's table is read: if that adds nothing, this call alone brings
  // Jump's cost of 2 into the filter.
  d_->applyCosts();
  d_->loadAreaTable();
}

NavMesh::~NavMesh() = default;

void NavMesh::sceneLoaded(Scene& scene) { bake(scene); }
void NavMesh::sceneUnloading(Scene&) { clear(); }

// The query is released before the mesh it points to. The area table stays, so numbers given out
// earlier still hold for the next scene.
void NavMesh::clear() {
  d_->search.clear();
  d_->query.reset();
  d_->mesh.reset();
  d_->tiles = 0;
}

bool NavMesh::hasMesh() const { return d_->query != nullptr; }
int NavMesh::tileCount() const { return d_->tiles; }
const NavBakeSettings& NavMesh::settings() const { return d_->settings; }

bool NavMesh::bake() { return Engine::exists() && bake(Engine::current().scene()); }

// Drops the old mesh first, so a false result leaves none in place. A cache file that cannot be
// read, decoded or loaded only costs a new bake, which then replaces it.
bool NavMesh::bake(Scene& scene) {
  clear();
  const NavBakeInput input = collectNavBakeInput(
      scene, d_->settings, [this](const std::string& area, SceneObject& object) { return d_->resolve(area, object); });
  if (!input.hasWalkable) {
    logMessage("navmesh: the scene has no walkable sources; no mesh");
    return false;
  }
  // Must follow the collecting, which turns area names into the numbers being hashed. Area costs
  // are left out because they act in the query filter, so changing one needs no new bake.
  const NavBakeKey key = navBakeKey(input, d_->settings);
  const std::filesystem::path file = dataFolder() / "navcache" / (navBakeKeyText(key) + ".bin");
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string reason;
    if (const auto bytes = readFileBytes(file)) {
      if (auto cached = decodeNavCache(*bytes, key, reason)) {
        if (d_->load(*cached, &reason)) {
          logMessage("navmesh: loaded from cache");
          return true;
        }
      }
    } else {
      reason = "unreadable";
    }
    logWarning("navmesh: cache file " + file.string() + " is corrupt (" + reason + "); baking again");
  }

  const auto started = std::chrono::steady_clock::now();
  NavBakedMesh baked = bakeNavTiles(input, d_->settings);
  std::string reason;
  // Loading comes before writing, so only a mesh that Detour accepted reaches the cache. A bake
  // without tiles is neither loaded nor cached.
  if (!baked.tiles.empty() && !d_->load(baked, &reason)) {
    logError("navmesh: the baked mesh does not load: " + reason);
    clear();
    return false;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  logMessage("navmesh: baked " + std::to_string(baked.tiles.size()) + " tiles in " + std::to_string(ms.count()) + " ms");
  if (baked.tiles.empty()) return false;
  writeFileAtomic(file, encodeNavCache(key, baked));
  return true;
}

const std::vector<NavArea>& NavMesh::areas() const { return d_->areas; }
std::optional<int> NavMesh::defineArea(std::string_view name, float cost) { return d_->define(name, cost); }
std::optional<int> NavMesh::areaNumber(std::string_view name) const { return d_->find(name); }
void NavMesh::setAreaCost(int area, float cost) { d_->setCost(area, cost); }
float NavMesh::areaCost(int area) const {
  return area >= 0 && area < static_cast<int>(d_->areas.size()) ? d_->areas[static_cast<std::size_t>(area)].cost : 1.0f;
}

std::optional<NavSampleHit> NavMesh::samplePosition(const Vector3& point, float maxDistance, int areaMask) {
  const auto found = d_->nearest(point, maxDistance, areaMask);
  if (!found) return std::nullopt;
  NavSampleHit hit;
  hit.position = fromFloats(found->position);
  // This is the true distance, so it can exceed maxDistance by the free height: with climb 0.4 and
  // maxDistance 1, a floor 1.3 below is found and reported at 1.3.
  hit.distance = Vector3::distance(point, hit.position);
  hit.areaMask = 1 << d_->areaOf(found->ref);
  return hit;
}

std::optional<int> NavMesh::areaAt(const Vector3& point) {
  // Radius 0 asks for a polygon directly above or below the point, no further off in height than
  // agentClimb.
  const auto found = d_->nearest(point, 0, kAllNavAreas);
  if (!found) return std::nullopt;
  return d_->areaOf(found->ref);
}

bool NavMesh::calculatePath(const Vector3& from, const Vector3& to, int areaMask, NavPath& path) {
  // Set up front so that each early return leaves an empty, invalid path, even when the caller
  // passes in a used one.
  path.status = NavPathStatus::Invalid;
  path.corners.clear();
  path.areaMask = 0;
  const auto start = d_->nearest(from, kNavSnapRadius, areaMask);
  const auto end = d_->nearest(to, kNavSnapRadius, areaMask);
  if (!start || !end) return false;
  const dtQueryFilter& filter = d_->filterFor(areaMask);
  int count = 0;
  const dtStatus status = d_->search.findPath(start->ref, end->ref, start->position, end->position, filter,
                                              d_->polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || d_->polys[count - 1] != end->ref;
  float target[3];
  std::memcpy(target, end->position, sizeof target);
  // The goal was not reached, so the path is aimed at the point of the last reached polygon that
  // lies closest to it.
  if (partial) d_->query->closestPointOnPoly(d_->polys[count - 1], end->position, target, nullptr);

  // A straight path has at most one corner per polygon crossed plus its ends.
  const int maxCorners = count + 2;
  d_->straight.resize(static_cast<std::size_t>(maxCorners) * 3);
  int corners = 0;
  if (dtStatusFailed(d_->search.findStraightPath(*d_->query, start->position, target, d_->polys.data(), count,
                                                 d_->straight.data(), &corners, maxCorners)) ||
      corners == 0)
    return false;
  path.corners.reserve(static_cast<std::size_t>(corners));
  for (int i = 0; i < corners; ++i) path.corners.push_back(fromFloats(&d_->straight[static_cast<std::size_t>(i) * 3]));
  // One bit per area crossed: a path over areas 0 and 2 gives 1 | 4, which is 5.
  for (int i = 0; i < count; ++i) path.areaMask |= 1 << d_->areaOf(d_->polys[i]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

NavRaycastHit NavMesh::raycast(const Vector3& from, const Vector3& to, int areaMask) {
  NavRaycastHit out;
  // A start with no mesh near it is reported as blocked on the spot, at the caller's own point.
  out.hit = true;
  out.position = from;
  const auto start = d_->nearest(from, kNavSnapRadius, areaMask);
  if (!start) return out;
  const dtQueryFilter& filter = d_->filterFor(areaMask);
  float end[3], t = 0, normal[3] = {0, 0, 0};
  toFloats(to, end);
  int count = 0;
  const dtStatus status = d_->query->raycast(start->ref, start->position, end, &filter, &t, normal, d_->polys.data(),
                                             &count, kMaxPathPolys);
  const Vector3 begin = fromFloats(start->position);
  out.position = begin;
  if (dtStatusFailed(status) || count == 0) return out;
  // Detour leaves t at a huge value when the ray reaches its end, and otherwise gives the fraction
  // travelled: a 10 m ray with t 0.25 stops after 2.5 m.
  const bool blocked = t <= 1.0f;
  float stop[3];
  for (int i = 0; i < 3; ++i) stop[i] = blocked ? start->position[i] + (end[i] - start->position[i]) * t : end[i];
  float onMesh[3];
  // The ray is traced in x and z only, so the stop point takes its height from the last polygon
  // crossed. If that fails, the point on the straight line is used.
  if (dtStatusFailed(d_->query->closestPointOnPoly(d_->polys[count - 1], stop, onMesh, nullptr)))
    std::memcpy(onMesh, stop, sizeof onMesh);
  out.hit = blocked;
  out.position = fromFloats(onMesh);
  out.distance = Vector3::distance(begin, out.position);
  if (blocked) {
    Vector3 n = fromFloats(normal);
    // Turns the normal to face back against the ray, whichever way the wall edge runs.
    if (Vector3::dot(n, to - from) > 0) n = n * -1.0f;
    out.normal = n;
  }
  return out;
}

std::optional<Vector3> NavMesh::randomPointAround(const Vector3& center, float radius, int areaMask) {
  const auto start = d_->nearest(center, kNavSnapRadius, areaMask);
  if (!start || !(radius >= 0)) return std::nullopt;
  dtPolyRef ref = 0;
  float point[3];
  // Detour walks outward from the start polygon, so the result is connected to it. The circle
  // limits which polygons are visited, not the point itself, which can lie somewhat outside the
  // radius.
  if (dtStatusFailed(d_->query->findRandomPointAroundCircle(start->ref, start->position, radius, &d_->filterFor(areaMask),
                                                            navRandom, &ref, point)))
    return std::nullopt;
  return fromFloats(point);
}

void registerNavComponents(ComponentRegistry& registry) {
  registry.add<NavMeshSource>("NavMeshSource");
  registry.add<OffMeshLink>("OffMeshLink");
  registry.add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace eng
