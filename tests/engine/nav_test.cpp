/*
 * Bakes a small walled room into a navigation mesh and checks what paths, position samples,
 * raycasts, random points and agents get from it. Most tests share one fixture that builds the
 * room from scene objects but does not bake it, so a test can still add or move objects before it
 * calls bake. Everything read afterwards comes from that bake until the next one. Baked meshes are
 * cached in the data folder, a process-wide setting, so each fixture test works in its own folder
 * and restores the old one. The last test does without the fixture, because it needs its own
 * project settings in place before a NavMesh is constructed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/scene/registry.h"

namespace {

namespace fs = std::filesystem;
using eng::NavMesh;
using eng::NavMeshAgent;
using eng::NavMeshSource;
using eng::NavPath;
using eng::NavPathStatus;
using eng::SceneObject;
using eng::Vector3;

// Used for failure messages only, so the stream's default rounding does no harm.
std::string text(const Vector3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// Height is left out on purpose: the mesh may lie a little above the geometry, so callers check x
// and z here and y with onFloor.
testing::AssertionResult nearXZ(const Vector3& a, const Vector3& b, float tolerance) {
  if (std::hypot(a.x - b.x, a.z - b.z) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << text(a) << " vs " << text(b) << " (horizontal tolerance " << tolerance << ")";
}

// The mesh lies on the floor or up to one cell height above it.
testing::AssertionResult onFloor(const Vector3& p, float floorY = 0) {
  // The band leans upwards: with floorY 3, heights from 2.99 to 3.15 pass. The centimetre below
  // only absorbs rounding.
  if (p.y >= floorY - 0.01f && p.y <= floorY + 0.15f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << text(p) << " is not on the floor at y " << floorY;
}

// A walled 18 x 18 m room (x and z from -9 to 9) with a floor at y 0:
//   obstacle  a not-walkable box, x -2.1..2.1, z -1.5..2.5, 2 m high
//   water     a "Water" strip on the floor, x -9..3, z 5..7
//   platform  a walkable 3 m box, x 4..8, z -8.5..-4.5, reachable from nowhere
constexpr float kObstacleMinX = -2.1f, kObstacleMaxX = 2.1f, kObstacleMinZ = -1.5f, kObstacleMaxZ = 2.5f;
// The centre of the platform's upper face: its box is centred at y 1.5 and 3 m high, so the top is
// at 1.5 + 1.5 = 3.
const Vector3 kPlatformTop{6, 3, -6.5f};

// Gives each test its own engine, NavMesh service and empty cache folder. The room is built but
// not baked, so queries find nothing until the test calls bake.
class NavTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::registerNavComponents(eng::ComponentRegistry::instance());
    // The test's name keeps the folders apart, so tests running side by side cannot load each
    // other's cached meshes.
    folder_ = fs::path(testing::TempDir()) /
              ("nav_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A folder left by an aborted run could hold a cache file and turn the first bake into a load,
    // which the cache tests would report as a failure.
    fs::remove_all(folder_);
    previousData_ = eng::dataFolder();
    eng::setDataFolder(folder_);
    nav = engine.addService(std::make_unique<NavMesh>());
    // With a cost of 1 the water is as cheap to cross as plain floor until a test raises it. The
    // number returned depends on the area table, so tests use this field and not a literal.
    water = *nav->defineArea("Water", 1);
    buildRoom();
  }
  void TearDown() override {
    // The setting outlives the fixture, so it must stop pointing at the folder before that folder
    // is deleted.
    eng::setDataFolder(previousData_);
    fs::remove_all(folder_);
  }

  // Position is the centre of the shape and size its full extents: the platform at x 6 with width
  // 4 covers x 4 to 8. The returned object belongs to the scene.
  SceneObject* source(const std::string& name, const std::string& shape, const Vector3& position, const Vector3& size,
                      bool walkable = true, const std::string& area = "Walkable") {
    SceneObject* o = engine.scene().createObject(name);
    o->transform().setPosition(position);
    auto* s = o->addComponent<NavMeshSource>();
    s->shape = shape;
    s->size = size;
    s->walkable = walkable;
    s->area = area;
    return o;
  }

  void buildRoom() {
    source("Floor", "plane", {0, 0, 0}, {18, 0, 18});
    // Each wall is centred 9.15 m out and 0.3 m thick, so its inner face is at 9.0, flush with the
    // floor's edge. The length of 18.6 m closes the corners.
    source("WallN", "box", {0, 1.5f, 9.15f}, {18.6f, 3, 0.3f}, false);
    source("WallS", "box", {0, 1.5f, -9.15f}, {18.6f, 3, 0.3f}, false);
    source("WallE", "box", {9.15f, 1.5f, 0}, {0.3f, 3, 18.6f}, false);
    source("WallW", "box", {-9.15f, 1.5f, 0}, {0.3f, 3, 18.6f}, false);
    // Kept in a field because the cache test moves it to change the bake input.
    obstacle = source("Obstacle", "box", {0, 1, 0.5f}, {4.2f, 2, 4}, false);
    // Lies at the same height as the floor beneath it. The area tests rely on the water's area
    // winning where the two overlap.
    source("Water", "plane", {-3, 0, 6}, {12, 0, 2}, true, "Water");
    source("Platform", "box", {6, 1.5f, -6.5f}, {4, 3, 4});
  }

  // Call it after a bake: directory_iterator throws if the folder does not exist. Directory order
  // is unspecified, so the result is only definite while a single .bin file is there; with none
  // the path is empty.
  fs::path cacheFile() const {
    for (const auto& entry : fs::directory_iterator(folder_ / "navcache"))
      if (entry.path().extension() == ".bin") return entry.path();
    return {};
  }

  eng::Engine engine;
  // Owned by the engine, which received it through addService; this is only a borrowed pointer.
  NavMesh* nav = nullptr;
  SceneObject* obstacle = nullptr;
  int water = 0;

 private:
  fs::path folder_, previousData_;
};

// Tests 101 evenly spaced points from above, ignoring height. On a 12 m segment they are 12 cm
// apart, so a shorter cut across a corner can slip through. The comparisons are strict: touching
// the outline does not count as crossing.
bool segmentCrossesObstacle(const Vector3& a, const Vector3& b) {
  for (int i = 0; i <= 100; ++i) {
    const Vector3 p = Vector3::lerp(a, b, i / 100.0f);
    if (p.x > kObstacleMinX && p.x < kObstacleMaxX && p.z > kObstacleMinZ && p.z < kObstacleMaxZ) return true;
  }
  return false;
}

TEST_F(NavTest, PathGoesAroundTheObstacleByItsNearSide) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  NavPath path;
  // The straight line along z 0 runs into the obstacle. Passing south means going out to z -1.8
  // (edge -1.5 less the 0.3 m radius), passing north to z 2.8.
  const Vector3 from{-6, 0, 0}, to{6, 0, 0};
  ASSERT_TRUE(nav->calculatePath(from, to, eng::kAllNavAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // The mask has one bit per area number. Only bit 0, plain walkable floor, may be set here, since
  // the water lies well north of the route.
  EXPECT_EQ(path.areaMask, 1);
  // Start, two corners of the obstacle, end. It is an ASSERT because the checks below index into
  // the list.
  ASSERT_EQ(path.corners.size(), 4u);
  EXPECT_TRUE(nearXZ(path.corners.front(), from, 0.01f));
  EXPECT_TRUE(onFloor(path.corners.front()));
  EXPECT_TRUE(nearXZ(path.corners.back(), to, 0.01f));
  // The obstacle's south edge (z -1.5) is nearer the line than its north edge,
  // and the corners keep the agent radius (0.3 m) from it.
  EXPECT_TRUE(nearXZ(path.corners[1], {kObstacleMinX - 0.3f, 0, kObstacleMinZ - 0.3f}, 0.3f));
  EXPECT_TRUE(nearXZ(path.corners[2], {kObstacleMaxX + 0.3f, 0, kObstacleMinZ - 0.3f}, 0.3f));
  for (std::size_t i = 0; i + 1 < path.corners.size(); ++i)
    EXPECT_FALSE(segmentCrossesObstacle(path.corners[i], path.corners[i + 1])) << "segment " << i;
}

// Sums the 3D distances between neighbouring corners. Writing i + 1 < size keeps the unsigned
// count from wrapping, so an empty path has length 0.
float pathLength(const NavPath& path) {
  float length = 0;
  for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) length += Vector3::distance(path.corners[i], path.corners[i + 1]);
  return length;
}

TEST_F(NavTest, SmallTilesJoinWithoutSeams) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  NavPath whole;
  ASSERT_TRUE(nav->calculatePath({-6, 0, 0}, {6, 0, 0}, eng::kAllNavAreas, whole));

  eng::NavBakeSettings settings;
  settings.tileCells = 16;  // 4.8 m tiles: 16 of them over the room
  // A separate service outside the engine, so it shares nothing with nav's area table and needs
  // its own Water entry.
  NavMesh tiled(settings);
  tiled.defineArea("Water", 1);
  ASSERT_TRUE(tiled.bake(engine.scene()));
  // The walls' outer faces are 18.6 m apart, and 18.6 / 4.8 = 3.9 rounds up to 4 tiles a side.
  EXPECT_EQ(tiled.tileCount(), 16);
  NavPath path;
  ASSERT_TRUE(tiled.calculatePath({-6, 0, 0}, {6, 0, 0}, eng::kAllNavAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // Tile edges may add a corner where an outline is simplified differently
  // on either side, but the walk stays as short and as clear.
  EXPECT_NEAR(pathLength(path), pathLength(whole), 0.3f);
  for (std::size_t i = 0; i + 1 < path.corners.size(); ++i)
    EXPECT_FALSE(segmentCrossesObstacle(path.corners[i], path.corners[i + 1])) << "segment " << i;
  // A trace along the open south of the room crosses several tile edges.
  const auto trace = tiled.raycast({-8, 0, -4}, {3, 0, -4});
  // At z -4 the line passes 2.5 m south of the obstacle and ends 1 m short of the platform at x 4,
  // so no source stands in its way.
  EXPECT_FALSE(trace.hit) << text(trace.position);
}

TEST_F(NavTest, PathToADisconnectedPlatformIsPartialAndOffTheMeshIsInvalid) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  NavPath path;
  // A partial path still returns true, so callers have to look at the status to learn whether the
  // target is reached.
  ASSERT_TRUE(nav->calculatePath({-6, 0, 0}, kPlatformTop, eng::kAllNavAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_GE(path.corners.size(), 2u);
  EXPECT_TRUE(nearXZ(path.corners.front(), {-6, 0, 0}, 0.01f));
  // It ends on the floor beside the platform (x 4..8, z -8.5..-4.5).
  const Vector3 last = path.corners.back();
  EXPECT_TRUE(onFloor(last));
  // Horizontal distance from the point to the platform's rectangle, 0 within its span on either
  // axis. A path ending at x 3.5, z -6.5 gives gapX 0.5 and gapZ 0, so 0.5 m.
  const float gapX = std::max({4 - last.x, last.x - 8, 0.0f}), gapZ = std::max({-8.5f - last.z, last.z + 4.5f, 0.0f});
  // The agent radius keeps the mesh off the platform's side, so the end may not touch it; the
  // upper bound shows that the path came as near as it could.
  EXPECT_GT(std::hypot(gapX, gapZ), 0.2f) << text(last);
  EXPECT_LT(std::hypot(gapX, gapZ), 1.5f) << text(last);

  // The same path object is reused: a failed plan empties it.
  EXPECT_FALSE(nav->calculatePath({-6, 0, 0}, {30, 0, 0}, eng::kAllNavAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
  // Height counts too: a start 5 m above good floor is not pulled down to it.
  EXPECT_FALSE(nav->calculatePath({-6, 5, 0}, {6, 0, 0}, eng::kAllNavAreas, path));
}

TEST_F(NavTest, ClosedBoxesLeaveNoHollowAndTheirTopsAreWalkable) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  // Floor level inside the platform and inside the obstacle: solid.
  EXPECT_FALSE(nav->samplePosition({6, 0, -6.5f}, 0));
  // Halfway up, the point is 1.5 m from both the floor level and the top, too far for a radius of
  // 0 to reach either.
  EXPECT_FALSE(nav->samplePosition({6, 1.5f, -6.5f}, 0));
  EXPECT_FALSE(nav->samplePosition({0, 0, 0.5f}, 0));
  const auto top = nav->samplePosition(kPlatformTop, 0);
  ASSERT_TRUE(top);
  EXPECT_TRUE(onFloor(top->position, 3));
  // The not-walkable obstacle's top stays off the mesh.
  EXPECT_FALSE(nav->samplePosition({0, 2, 0.5f}, 0.5f));
}

// One query and its outcome. When found is false, expected and tolerance are not read.
struct SampleCase {
  const char* name;
  Vector3 point;
  float radius;
  bool found;
  Vector3 expected;  // horizontal position of the hit
  float tolerance;
};

TEST_F(NavTest, SamplePositionRadiusRules) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  // Inside the obstacle the point is at z 0.5 and the mesh begins near z -1.8, about 2.3 m away: a
  // radius of 2.0 falls short and 2.6 reaches it. The first rows show that a radius of 0 still
  // allows some height difference, 0.3 m but not 1.0 m.
  const SampleCase cases[] = {
      {"radius 0 just above the floor", {-6, 0.3f, 0}, 0, true, {-6, 0, 0}, 0.001f},
      {"radius 0 under the floor", {-6, -0.3f, 0}, 0, true, {-6, 0, 0}, 0.001f},
      {"radius 0 beyond the vertical tolerance", {-6, 1.0f, 0}, 0, false, {}, 0},
      {"the radius adds to the vertical tolerance", {-6, 1.0f, 0}, 0.8f, true, {-6, 0, 0}, 0.001f},
      {"inside the obstacle, radius too small", {0, 0, 0.5f}, 2.0f, false, {}, 0},
      {"inside the obstacle, nearest edge is south", {0, 0, 0.5f}, 2.6f, true, {0, 0, -1.8f}, 0.3f},
      {"far outside the room", {30, 0, 0}, 5.0f, false, {}, 0},
  };
  for (const SampleCase& c : cases) {
    const auto hit = nav->samplePosition(c.point, c.radius);
    // Stops the test on a mismatch, so the checks below only run on a hit that was expected.
    ASSERT_EQ(hit.has_value(), c.found) << c.name;
    if (!hit) continue;
    EXPECT_TRUE(nearXZ(hit->position, c.expected, c.tolerance)) << c.name;
    EXPECT_TRUE(onFloor(hit->position)) << c.name;
    // The distance is measured in 3D from the point asked for, so a hit straight below a point 1 m
    // up is about 1 m away, not 0.
    EXPECT_NEAR(hit->distance, Vector3::distance(c.point, hit->position), 1e-4f) << c.name;
    EXPECT_EQ(hit->areaMask, 1) << c.name;
  }
}

TEST_F(NavTest, AreasAndAreaMasks) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  EXPECT_EQ(nav->areaAt({-3, 0, 6}), water);
  EXPECT_EQ(nav->areaAt({-6, 0, 0}), eng::kWalkableNavArea);
  EXPECT_FALSE(nav->areaAt({30, 0, 0}));

  const auto inWater = nav->samplePosition({-3, 0, 5.5f}, 0);
  ASSERT_TRUE(inWater);
  // areaAt gives an area's number while samples and paths give masks, hence the shift.
  EXPECT_EQ(inWater->areaMask, 1 << water);
  // Walkable only: the water is not there, the shore half a metre away is.
  EXPECT_FALSE(nav->samplePosition({-3, 0, 5.5f}, 0.2f, 1));
  // The strip starts at z 5, so the shore is 0.5 m from the point: beyond the 0.2 m radius tried
  // before, within 1.0 m.
  const auto shore = nav->samplePosition({-3, 0, 5.5f}, 1.0f, 1);
  ASSERT_TRUE(shore);
  EXPECT_EQ(shore->areaMask, 1);
  EXPECT_LE(shore->position.z, 5.05f);

  // Across the strip: straight over it when allowed and cheap, around its
  // east end (x 3) when masked out or expensive.
  const Vector3 from{-6, 0, 4}, to{-6, 0, 8};
  // Looking at the corners is enough: the path is straight between them, so its largest x is
  // always at a corner.
  auto eastmost = [](const NavPath& p) {
    float x = -100;
    for (const Vector3& c : p.corners) x = std::max(x, c.x);
    return x;
  };
  NavPath path;
  ASSERT_TRUE(nav->calculatePath(from, to, eng::kAllNavAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // Crossing from one area into another adds no corner of its own; the line stays start and end.
  EXPECT_EQ(path.corners.size(), 2u);
  EXPECT_EQ(path.areaMask, 1 | (1 << water));

  ASSERT_TRUE(nav->calculatePath(from, to, 1, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GE(eastmost(path), 2.9f);
  EXPECT_EQ(path.areaMask, 1);

  // Straight across now costs 2 m of floor plus 2 m of water at 20, or 42. Around the east end is
  // about 9 + 2 + 9 = 20 m of floor, so the detour wins. The cost takes effect without a new bake.
  nav->setAreaCost(water, 20);
  ASSERT_TRUE(nav->calculatePath(from, to, eng::kAllNavAreas, path));
  EXPECT_GE(eastmost(path), 2.9f);
  EXPECT_EQ(path.areaMask, 1);
}

TEST_F(NavTest, RaycastStopsAtTheObstacleEdge) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  const auto blocked = nav->raycast({-6, 0, 0}, {6, 0, 0});
  EXPECT_TRUE(blocked.hit);
  EXPECT_TRUE(nearXZ(blocked.position, {kObstacleMinX - 0.3f, 0, 0}, 0.3f));
  EXPECT_TRUE(onFloor(blocked.position));
  // The normal points back at the ray's origin, out of the obstacle. 0.98 allows about 11 degrees
  // of slant in the mesh's outline.
  EXPECT_GT(Vector3::dot(blocked.normal, {-1, 0, 0}), 0.98f) << text(blocked.normal);
  EXPECT_EQ(blocked.normal.y, 0);
  // The start is lifted to the height of the hit, so the small gap between floor and mesh does not
  // enter the comparison.
  EXPECT_NEAR(blocked.distance, Vector3::distance(blocked.position, {-6, blocked.position.y, 0}), 0.01f);

  const auto clear = nav->raycast({-6, 0, 0}, {-6, 0, -4});
  EXPECT_FALSE(clear.hit);
  EXPECT_TRUE(nearXZ(clear.position, {-6, 0, -4}, 0.01f));
  EXPECT_NEAR(clear.distance, 4, 0.05f);

  // A ray that starts off the mesh counts as blocked at once, with distance 0, although its end
  // lies on the mesh.
  const auto offMesh = nav->raycast({30, 0, 0}, {-6, 0, 0});
  EXPECT_TRUE(offMesh.hit);
  EXPECT_EQ(offMesh.distance, 0);
}

TEST_F(NavTest, AgentSnapsOntoTheMeshWhileEnabled) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  SceneObject* walker = engine.scene().createObject("Walker");
  walker->transform().setPosition({-6, 0.35f, 0});
  // The mesh exists already, so the agent takes its place as the component is added; the checks
  // below run without a frame in between.
  auto* agent = walker->addComponent<NavMeshAgent>();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(onFloor(walker->transform().position()));
  EXPECT_TRUE(nearXZ(walker->transform().position(), {-6, 0, 0}, 0.001f));

  // Held on the mesh every frame: a lift, or a push into the obstacle, is undone.
  walker->transform().setPosition({-6, 0.3f, 0});
  engine.runFrames(1);
  EXPECT_TRUE(onFloor(walker->transform().position()));
  // This is 0.1 m inside the obstacle's west face at x -2.1. The nearest mesh is back near x -2.4,
  // so the agent is put out on the side it came from.
  walker->transform().setPosition({-2, 0, 0});
  engine.runFrames(1);
  EXPECT_TRUE(nearXZ(walker->transform().position(), {kObstacleMinX - 0.3f, 0, 0}, 0.3f));

  // Off: the object goes where the game puts it.
  agent->setEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  walker->transform().setPosition({-6, 0.3f, 0});
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(walker->transform().position().y, 0.3f);

  // Switched on again it snaps at once; with a base offset the object rides above the mesh.
  agent->baseOffset = 1;
  agent->setEnabled(true);
  EXPECT_TRUE(onFloor(walker->transform().position(), 1));

  // Without position updates the object is left alone.
  agent->setEnabled(false);
  // Must be cleared before the agent is enabled, since enabling would otherwise move the object at
  // once.
  agent->updatePosition = false;
  walker->transform().setPosition({-5, 2, 0});
  agent->setEnabled(true);
  engine.runFrames(1);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FLOAT_EQ(walker->transform().position().y, 2);
  // The agent keeps its own position, mesh height plus the offset of 1, while the object stays at
  // y 2.
  EXPECT_TRUE(onFloor(agent->nextPosition(), 1));

  agent->updatePosition = true;
  // Warp moves the object immediately; no frame is run before its position is checked.
  EXPECT_TRUE(agent->warp({5, 0.2f, -2}));
  EXPECT_TRUE(nearXZ(walker->transform().position(), {5, 0, -2}, 0.001f));
  // The ray starts at the agent's own position, (5, -2) after the warp, and runs north 2.9 m east
  // of the obstacle.
  EXPECT_FALSE(agent->raycast({5, 0, 5}).hit);
  // A warp to a place without mesh fails and also takes the agent off the mesh it was on.
  EXPECT_FALSE(agent->warp({30, 0, 0}));
  EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavTest, AgentAwayFromTheMeshOrBeforeTheBakeIsNotMoved) {
  SceneObject* early = engine.scene().createObject("Early");
  early->transform().setPosition({-6, 0.3f, 0});
  auto* earlyAgent = early->addComponent<NavMeshAgent>();
  // Without a mesh the agent is added quietly and leaves its object alone.
  EXPECT_FALSE(earlyAgent->isOnNavMesh());
  EXPECT_FLOAT_EQ(early->transform().position().y, 0.3f);

  ASSERT_TRUE(nav->bake(engine.scene()));
  // Well outside the walls at x 9, too far for the agent to be pulled in.
  SceneObject* far = engine.scene().createObject("Far");
  far->transform().setPosition({30, 0, 0});
  auto* farAgent = far->addComponent<NavMeshAgent>();
  engine.runFrames(1);
  EXPECT_FALSE(farAgent->isOnNavMesh());
  EXPECT_FLOAT_EQ(far->transform().position().x, 30);
  // The agent that started before the mesh existed finds it in its next late step.
  EXPECT_TRUE(earlyAgent->isOnNavMesh());
  EXPECT_TRUE(onFloor(early->transform().position()));
}

TEST_F(NavTest, OffMeshLinkJoinsThePlatform) {
  // The foot is 0.7 m from the platform's side and the head 0.6 m in from its edge, so both ends
  // clear the 0.3 m agent margin and land on mesh.
  SceneObject* bottom = engine.scene().createObject("LinkBottom");
  bottom->transform().setPosition({3.3f, 0, -6.5f});
  SceneObject* top = engine.scene().createObject("LinkTop");
  top->transform().setPosition({4.6f, 3, -6.5f});
  // The component sits on a third object; only the two referenced objects say where the link runs.
  auto* link = engine.scene().createObject("Ladder")->addComponent<eng::OffMeshLink>();
  link->start = bottom;
  link->end = top;
  // The link has to be in the scene before this call, because it is baked into the mesh.
  ASSERT_TRUE(nav->bake(engine.scene()));

  NavPath path;
  ASSERT_TRUE(nav->calculatePath({-6, 0, 0}, kPlatformTop, eng::kAllNavAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // Using the link adds the Jump bit, so a caller can tell from the mask that the path is not all
  // walking.
  EXPECT_EQ(path.areaMask, 1 | (1 << eng::kJumpNavArea));
  EXPECT_TRUE(nearXZ(path.corners.back(), kPlatformTop, 0.01f));
  // Both directions by default.
  ASSERT_TRUE(nav->calculatePath(kPlatformTop, {-6, 0, 0}, eng::kAllNavAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // A mask without "Jump" leaves the platform out of reach again.
  ASSERT_TRUE(nav->calculatePath({-6, 0, 0}, kPlatformTop, 1 | (1 << water), path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
}

TEST_F(NavTest, RandomPointsAreReachableAndRepeatWithTheSeed) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  // Random points draw from the shared game generator, so the same seed followed by the same calls
  // must give the same points.
  eng::gameRandom().setSeed(7);
  std::vector<Vector3> first;
  for (int i = 0; i < 20; ++i) {
    const auto p = nav->randomPointAround(kPlatformTop, 10);
    ASSERT_TRUE(p);
    // Only the platform is reachable from its top, though the circle covers the floor too.
    EXPECT_TRUE(onFloor(*p, 3)) << text(*p);
    first.push_back(*p);
  }
  eng::gameRandom().setSeed(7);
  for (int i = 0; i < 20; ++i) {
    const auto p = nav->randomPointAround(kPlatformTop, 10);
    ASSERT_TRUE(p);
    // Compared exactly, not within a tolerance: a repeat has to match to the last bit.
    EXPECT_EQ(Vector3::distance(*p, first[static_cast<std::size_t>(i)]), 0) << i;
  }
  EXPECT_FALSE(nav->randomPointAround({30, 0, 0}, 3));
}

TEST_F(NavTest, SecondBakeLoadsTheCacheAndChangedInputBakesAgain) {
  NavPath baked, cached;
  {
    eng::LogCapture log;
    // The capture is opened before the bake and closed with its block, so each stage counts only
    // its own messages.
    ASSERT_TRUE(nav->bake(engine.scene()));
    EXPECT_EQ(log.count("navmesh: baked"), 1);
    EXPECT_FALSE(log.contains("navmesh: loaded from cache"));
    ASSERT_TRUE(nav->calculatePath({-6, 0, 0}, {6, 0, 0}, eng::kAllNavAreas, baked));
  }
  {
    // A fresh service, as on the next start.
    NavMesh second;
    eng::LogCapture log;
    // The scene and the settings are unchanged, so the file written by the first bake has to be
    // accepted.
    ASSERT_TRUE(second.bake(engine.scene()));
    EXPECT_TRUE(log.contains("navmesh: loaded from cache"));
    EXPECT_FALSE(log.contains("navmesh: baked"));
    ASSERT_TRUE(second.calculatePath({-6, 0, 0}, {6, 0, 0}, eng::kAllNavAreas, cached));
    // The paths are then compared without tolerance, since loading must give back the very mesh
    // that was baked.
    ASSERT_EQ(cached.corners.size(), baked.corners.size());
    for (std::size_t i = 0; i < baked.corners.size(); ++i)
      EXPECT_EQ(Vector3::distance(cached.corners[i], baked.corners[i]), 0) << i;
  }
  {
    // The obstacle now covers z -5 to -1. Its new centre must be solid and its old one, z 0.5,
    // open floor, which a stale cached mesh would get wrong.
    obstacle->transform().setPosition({0, 1, -3});
    eng::LogCapture log;
    ASSERT_TRUE(nav->bake(engine.scene()));
    EXPECT_EQ(log.count("navmesh: baked"), 1);
    EXPECT_FALSE(nav->samplePosition({0, 0, -3}, 0));
    EXPECT_TRUE(nav->samplePosition({0, 0, 0.5f}, 0));
  }
}

TEST_F(NavTest, CorruptCacheFileIsLoggedAndRebaked) {
  ASSERT_TRUE(nav->bake(engine.scene()));
  const fs::path file = cacheFile();
  ASSERT_FALSE(file.empty());
  // The healthy file is kept both as the material for the damaged copies and as the reference for
  // the rewritten one.
  const eng::Bytes good = *eng::readFileBytes(file);

  struct Damage {
    const char* name;
    eng::Bytes bytes;
  };
  eng::Bytes flipped = good;
  // Changes a single bit in the middle of the file and leaves the size alone, so a length check
  // would not notice it.
  flipped[flipped.size() / 2] ^= 0x40;
  eng::Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 3));
  const Damage damages[] = {{"one flipped bit", flipped}, {"cut short", truncated}, {"empty", {}}};
  // Each round damages the file at the same path while the scene stays as it was, so the bake
  // looks for exactly this file. The bake then restores it, which readies it for the next round.
  for (const Damage& d : damages) {
    ASSERT_TRUE(eng::writeFileAtomic(file, d.bytes)) << d.name;
    eng::LogCapture log;
    ASSERT_TRUE(nav->bake(engine.scene())) << d.name;
    EXPECT_TRUE(log.contains("is corrupt")) << d.name;
    EXPECT_EQ(log.count("navmesh: baked"), 1) << d.name;
    EXPECT_TRUE(nav->samplePosition({-6, 0, 0}, 0)) << d.name;
    // The rebake rewrote the file whole.
    EXPECT_EQ(*eng::readFileBytes(file), good) << d.name;
  }
}

TEST_F(NavTest, SourcesFromSceneData) {
  // Drops the fixture's room, so the bake sees only the sources from the text below.
  engine.scene().clear();
  // A mesh floor wound clockwise seen from above, a copy wound the other way
  // (its underside faces up: not walkable), a not-walkable mat laid flat on
  // the floor, a "Jump" patch by number, and a mesh with a bad index.
  const char* scene = R"({"name": "navdata", "objects": [
    {"name": "Floor", "components": [{"type": "NavMeshSource", "fields": {"shape": "mesh",
      "vertices": [[-5,0,-5], [-5,0,5], [5,0,5], [5,0,-5]], "indices": [0,1,2, 0,2,3]}}]},
    {"name": "Upside", "position": [20, 0, 0], "components": [{"type": "NavMeshSource", "fields": {"shape": "mesh",
      "vertices": [[-5,0,-5], [-5,0,5], [5,0,5], [5,0,-5]], "indices": [0,2,1, 0,3,2]}}]},
    {"name": "Mat", "position": [-2, 0, 0], "components": [{"type": "NavMeshSource", "fields": {"shape": "plane",
      "size": [2, 0, 2], "walkable": false}}]},
    {"name": "Patch", "position": [2.5, 0, 2.5], "components": [{"type": "NavMeshSource", "fields": {"shape": "plane",
      "size": [2, 0, 2], "area": "2"}}]},
    {"name": "Broken", "position": [0, 0, 20], "components": [{"type": "NavMeshSource", "fields": {"shape": "mesh",
      "vertices": [[0,0,0], [0,0,1], [1,0,0]], "indices": [0,1,3]}}]}
  ]})";
  eng::LogCapture log;
  ASSERT_TRUE(engine.scene().loadFromText(scene, "navdata"));
  // Floor's first triangle (0,1,2) has its normal along +y and counts as ground; Upside lists
  // 0,2,1, which turns the normal down. Broken asks for index 3 with only vertices 0 to 2; it is
  // logged, and the bake still succeeds.
  ASSERT_TRUE(nav->bake(engine.scene()));
  EXPECT_TRUE(log.contains("/Broken has triangle indices that do not fit its 3 vertices"));
  EXPECT_EQ(nav->areaAt({-4, 0, -4}), eng::kWalkableNavArea);
  EXPECT_FALSE(nav->areaAt({20, 0, 0}));
  // The mat is level with the floor and still removes it: not walkable wins over walkable at the
  // same height.
  EXPECT_FALSE(nav->areaAt({-2, 0, 0}));
  EXPECT_EQ(nav->areaAt({2.5f, 0, 2.5f}), eng::kJumpNavArea);
}

// Area names and costs come from project.json in the assets folder, read when a NavMesh is
// constructed. The file must therefore be written before each service is created.
TEST(NavAreaTable, ReadsProjectNavAreasAndAddsSceneAreas) {
  const fs::path previous = eng::assetsFolder(), previousData = eng::dataFolder();
  const fs::path folder = fs::path(testing::TempDir()) / "nav_assets";
  fs::create_directories(folder);
  eng::setAssetsFolder(folder);
  {
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before it is read.
    std::ofstream(folder / "project.json")
        << R"({"navAreas": [{"name": "Jump", "cost": 3}, {"name": "Pool", "cost": 5}, {"name": "Cheap", "cost": 0.5},
              {"cost": 2}]})";
    // Opened before the service because the complaint about the nameless entry is logged during
    // construction.
    eng::LogCapture log;
    NavMesh nav;
    // Naming a built-in area changes its cost and does not add a second entry.
    EXPECT_EQ(nav.areaCost(eng::kJumpNavArea), 3);
    // New areas are numbered after the three built-in ones, 0 to 2, so the first gets 3.
    EXPECT_EQ(nav.areaNumber("Pool"), 3);
    EXPECT_EQ(nav.areaCost(3), 5);
    EXPECT_EQ(nav.areaCost(*nav.areaNumber("Cheap")), 1);  // nothing is cheaper than distance
    EXPECT_TRUE(log.contains("needs a name and a numeric cost"));

    // An area only the scene names joins the table.
    eng::Engine engine;
    // Needed before the bake, which writes its cache to the data folder.
    eng::setDataFolder(folder / "data");
    auto* s = engine.scene().createObject("Puddle")->addComponent<NavMeshSource>();
    s->shape = "plane";
    s->size = {4, 0, 4};
    s->area = "Water";
    ASSERT_TRUE(nav.bake(engine.scene()));
    ASSERT_TRUE(nav.areaNumber("Water"));
    EXPECT_EQ(nav.areaAt({0, 0, 0}), nav.areaNumber("Water"));
    EXPECT_TRUE(log.contains("area \"Water\" of /Puddle is not in the area table"));
  }
  {
    // Opening the file again empties it first, so nothing of the valid JSON remains.
    std::ofstream(folder / "project.json") << "{not json";
    eng::LogCapture log;
    NavMesh nav;
    // An unreadable file leaves the built-in areas with their default costs, among them 2 for
    // Jump.
    EXPECT_EQ(nav.areas().size(), 3u);
    EXPECT_EQ(nav.areaCost(eng::kJumpNavArea), 2);
    EXPECT_TRUE(log.contains("project.json is not valid JSON"));
  }
  // Both folders are process-wide, and later tests would otherwise look in the folder deleted
  // below.
  eng::setAssetsFolder(previous);
  eng::setDataFolder(previousData);
  fs::remove_all(folder);
}

}  // namespace
