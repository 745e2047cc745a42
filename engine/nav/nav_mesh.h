#pragma once
// The navigation mesh: a walkable surface baked from the scene, and the
// queries the characters plan their walks with.
//
// Baking. When a scene has loaded (after its objects' first steps) and on
// bake(), the mesh is built from every active object carrying a NavMeshSource
// (engine/nav/nav_mesh_source.h) and every OffMeshLink
// (engine/nav/off_mesh_link.h). Sources are read once: moving them later needs
// another bake(). The build is split into square tiles of `tileCells` cells
// (38.4 m at the default settings) so that a whole town stays inside the
// limits of one tile (65,535 vertices). Heights are kept to within 819 m of
// the lowest source.
//
// Cache. A bake is stored in <data folder>/navcache/<key>.bin, where the key is
// the SHA-256 of everything the bake reads: every source triangle and box in
// world space with its area number, every off-mesh link, the bake settings and tuning
// and the cache format version. A later bake with the same key loads that
// file instead of building. A file that fails its checksum or does not load
// is logged and baked again (and rewritten). The log says either
// "navmesh: baked N tiles in X ms" or "navmesh: loaded from cache".
//
// Areas. Every polygon carries one area number, 0..15:
//   0 "Walkable" (cost 1), 1 "Not Walkable" (never baked: a source with this
//   area is an obstacle), 2 "Jump" (cost 2), then the areas of the area table.
// The table starts from assets/project.json "navAreas": [{"name", "cost"}]
// when present: an entry naming a built-in area sets its cost, any other name
// takes the next free number from 3, in file order. An area a scene names that
// the table lacks is added at its first use with cost 1 (and a warning).
// Costs scale the length walked inside an area; they are never below 1 (the
// path search assumes no area is cheaper than plain distance).
// Area masks have bit n set for area n; kAllNavAreas (-1) lets every area
// through, 1 only "Walkable".
//
// Where a query meets the mesh. The mesh lies on the baked surfaces, up to one
// cell height (0.1 m) above them. A point counts as "on" the mesh where it is
// within the vertical tolerance (the climb height, 0.4 m by default) above or
// below a polygon: its vertical gap is first reduced by the tolerance, then
// measured with the horizontal gap. samplePosition with radius 0 therefore
// finds the polygon under or over a point within 0.4 m. Path ends, trace
// starts and agents are moved to the nearest mesh point within kNavSnapRadius
// by the same rule.
//
// Threads: Detour's queries are not thread-safe. The service owns one query
// object and every query belongs to the main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/service.h"
#include "engine/math/vector.h"

namespace eng {

class ComponentRegistry;
class Scene;

constexpr int kAllNavAreas = -1;
constexpr int kMaxNavAreas = 16;
constexpr int kWalkableNavArea = 0;
constexpr int kNotWalkableNavArea = 1;
constexpr int kJumpNavArea = 2;
// Metres: how far path ends, trace starts and agents are moved onto the mesh.
constexpr float kNavSnapRadius = 1.0f;

struct NavBakeSettings {
  float agentRadius = 0.3f;  // metres kept clear of walls and obstacles
  float agentHeight = 1.8f;  // metres of headroom a surface needs
  float agentClimb = 0.4f;   // metres of step an agent walks up or down
  float maxSlope = 45.0f;    // degrees; steeper surfaces are not walkable
  // 0.3 m cells keep the agent radius a whole number of cells (one), so a
  // 0.9 m doorway keeps a 0.3 m lane; 0.1 m layers resolve the 0.4 m climb.
  float cellSize = 0.3f;
  float cellHeight = 0.1f;
  int tileCells = 128;  // tile edge in cells
};

struct NavArea {
  std::string name;
  float cost = 1;
};

struct NavSampleHit {
  Vector3 position;    // on the mesh
  float distance = 0;  // straight-line metres from the asked point
  int areaMask = 0;    // the bit of the polygon's area
};

struct NavRaycastHit {
  bool hit = false;     // true: the trace was blocked before `to` (or could not start)
  Vector3 position;     // where the trace stopped (`to` on the mesh when not blocked)
  Vector3 normal;       // horizontal, facing back along the trace; zero when not blocked
  float distance = 0;   // metres from the trace's start on the mesh
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  // Corners to walk through: the first is the start on the mesh, the last the
  // end (a Partial path's last corner is the nearest reachable point to it).
  std::vector<Vector3> corners;
  int areaMask = 0;  // the areas the path crosses
};

class NavMesh : public EngineService {
 public:
  explicit NavMesh(NavBakeSettings settings = {});
  ~NavMesh() override;
  const char* serviceName() const override { return "NavMesh"; }
  void sceneLoaded(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;

  // Builds (or loads from the cache) the mesh of `scene`, replacing the
  // current one. False when nothing walkable came out; queries then find nothing.
  bool bake(Scene& scene);
  // The same for the current engine's scene.
  bool bake();
  void clear();
  bool hasMesh() const;
  int tileCount() const;
  const NavBakeSettings& settings() const;

  // The area table (index = area number).
  const std::vector<NavArea>& areas() const;
  // The number of a named area; a new name is added with `cost`. Nothing when
  // all kMaxNavAreas numbers are taken.
  std::optional<int> defineArea(std::string_view name, float cost = 1);
  std::optional<int> areaNumber(std::string_view name) const;
  void setAreaCost(int area, float cost);
  float areaCost(int area) const;

  // Nearest mesh point within `maxDistance` of `point` (see the header comment).
  std::optional<NavSampleHit> samplePosition(const Vector3& point, float maxDistance, int areaMask = kAllNavAreas);
  // Plans a path into `path` (its storage is reused). True when it has corners
  // (status Complete or Partial); Invalid when an end is not near the mesh.
  bool calculatePath(const Vector3& from, const Vector3& to, int areaMask, NavPath& path);
  // A straight trace over the surface of the mesh from `from` towards `to`,
  // seen from above: it follows the mesh up and down and stops at the first
  // edge it cannot cross. A start away from the mesh counts as blocked there.
  NavRaycastHit raycast(const Vector3& from, const Vector3& to, int areaMask = kAllNavAreas);
  // The area of the mesh at `point` (the radius-0 rule), nothing off the mesh.
  std::optional<int> areaAt(const Vector3& point);
  // A random mesh point on a polygon reachable from the one at `center` that
  // reaches into the circle of `radius` (so it may lie up to one polygon
  // beyond it). Draws from eng::gameRandom(), so a seeded run repeats.
  std::optional<Vector3> randomPointAround(const Vector3& center, float radius, int areaMask = kAllNavAreas);

 private:
  struct Detail;
  std::unique_ptr<Detail> d_;
};

// Registers NavMeshSource, OffMeshLink and NavMeshAgent under those names.
void registerNavComponents(ComponentRegistry& registry);

}  // namespace eng
