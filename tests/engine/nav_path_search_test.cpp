// The path search behind calculatePath against Detour's own findPath and
// findStraightPath on the same baked mesh: the same polygon corridors, the
// same corners to the bit and the same statuses, across tile borders, an
// off-mesh link, a costly area, a node limit that cuts the search short and a
// corner list too short for the path.
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_path_search.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace {

using eng::Vector3;

constexpr int kMaxPath = 256;
constexpr int kCostlyArea = 3;

struct MeshFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// A 60 x 60 m yard of crates and walls in tiles of 9.6 m, a muddy strip that
// costs three times its length, and a link up onto a tall block.
class NavPathSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::Scene& scene = engine.scene();
    add(scene, "Ground", "plane", {0, 0, 0}, {60, 0, 60}, true, "Walkable");
    add(scene, "Mud", "plane", {0, 0.01f, 10}, {40, 0, 4}, true, std::to_string(kCostlyArea));
    eng::Random random(5);
    for (int i = 0; i < 60; ++i) {
      eng::SceneObject* o = add(scene, "Crate", "box", {random.range(-28.0f, 28.0f), 0.75f, random.range(-28.0f, 28.0f)},
                                {random.range(0.6f, 4.0f), 1.5f, random.range(0.6f, 4.0f)}, false, "Walkable");
      o->transform().setEulerAngles({0, random.range(0.0f, 90.0f), 0});
    }
    add(scene, "Block", "box", {20, 1.5f, -20}, {4, 3, 4}, true, "Walkable");
    eng::SceneObject* foot = scene.createObject("LinkFoot");
    foot->transform().setPosition({20, 0, -17});
    eng::SceneObject* top = scene.createObject("LinkTop");
    top->transform().setPosition({20, 3, -19});
    auto* link = foot->addComponent<eng::OffMeshLink>();
    link->start = foot;
    link->end = top;

    settings.tileCells = 32;
    const eng::NavBakeInput input =
        eng::collectNavBakeInput(scene, settings, [](const std::string& area, eng::SceneObject&) -> std::optional<int> {
          if (area == "Walkable") return eng::kWalkableNavArea;
          if (area == "Jump") return eng::kJumpNavArea;
          return std::stoi(area);
        });
    eng::NavBakedMesh baked = eng::bakeNavTiles(input, settings);
    ASSERT_GT(baked.tiles.size(), 4u);

    dtNavMeshParams params{};
    std::memcpy(params.orig, baked.origin, sizeof params.orig);
    params.tileWidth = baked.tileWidth;
    params.tileHeight = baked.tileHeight;
    params.maxTiles = baked.maxTiles;
    params.maxPolys = baked.maxPolys;
    mesh.reset(dtAllocNavMesh());
    ASSERT_TRUE(dtStatusSucceed(mesh->init(&params)));
    for (const eng::NavTileBlob& t : baked.tiles) {
      auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
      std::memcpy(data, t.data.data(), t.data.size());
      ASSERT_TRUE(dtStatusSucceed(mesh->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA, 0, nullptr)));
    }
    filter.setAreaCost(kCostlyArea, 3);
  }

  static eng::SceneObject* add(eng::Scene& scene, const std::string& name, const std::string& shape,
                               const Vector3& position, const Vector3& size, bool walkable, const std::string& area) {
    eng::SceneObject* o = scene.createObject(name);
    o->transform().setPosition(position);
    auto* s = o->addComponent<eng::NavMeshSource>();
    s->shape = shape;
    s->size = size;
    s->walkable = walkable;
    s->area = area;
    return o;
  }

  static float random01() { return eng::gameRandom().value(); }

  // Runs both searches between `pairs` random mesh points with `maxNodes`
  // search nodes, and both corner funnels on the corridor with room for
  // `maxCorners` corners; returns how many came out partial.
  int compare(int maxNodes, int pairs, int maxCorners = kMaxPath) {
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    EXPECT_TRUE(dtStatusSucceed(query->init(mesh.get(), maxNodes)));
    eng::NavPathSearch search(maxNodes);
    search.build(*mesh);
    eng::gameRandom().setSeed(3);
    int partial = 0;
    for (int i = 0; i < pairs; ++i) {
      dtPolyRef from = 0, to = 0;
      float a[3], b[3];
      EXPECT_TRUE(dtStatusSucceed(query->findRandomPoint(&filter, random01, &from, a)));
      EXPECT_TRUE(dtStatusSucceed(query->findRandomPoint(&filter, random01, &to, b)));
      dtPolyRef expected[kMaxPath], actual[kMaxPath];
      int expectedCount = 0, actualCount = 0;
      const dtStatus want = query->findPath(from, to, a, b, &filter, expected, &expectedCount, kMaxPath);
      const dtStatus got = search.findPath(from, to, a, b, filter, actual, &actualCount, kMaxPath);
      EXPECT_EQ(got, want) << "pair " << i;
      EXPECT_EQ(std::vector<dtPolyRef>(actual, actual + actualCount),
                std::vector<dtPolyRef>(expected, expected + expectedCount))
          << "pair " << i;
      partial += dtStatusDetail(want, DT_PARTIAL_RESULT) ? 1 : 0;
      if (expectedCount == 0) continue;
      std::vector<float> wantCorners(static_cast<std::size_t>(maxCorners) * 3), gotCorners(wantCorners.size());
      int wantCount = 0, gotCount = 0;
      const dtStatus wantStraight = query->findStraightPath(a, b, expected, expectedCount, wantCorners.data(), nullptr,
                                                            nullptr, &wantCount, maxCorners);
      const dtStatus gotStraight =
          search.findStraightPath(*query, a, b, expected, expectedCount, gotCorners.data(), &gotCount, maxCorners);
      EXPECT_EQ(gotStraight, wantStraight) << "pair " << i;
      wantCorners.resize(static_cast<std::size_t>(wantCount) * 3);
      gotCorners.resize(static_cast<std::size_t>(gotCount) * 3);
      EXPECT_EQ(gotCorners, wantCorners) << "pair " << i;
    }
    return partial;
  }

  eng::Engine engine;
  eng::NavBakeSettings settings;
  std::unique_ptr<dtNavMesh, MeshFree> mesh;
  dtQueryFilter filter;
};

TEST_F(NavPathSearchTest, SameCorridorsAsDetourAcrossTilesLinksAndCosts) {
  compare(2048, 300);
  // Only walking on plain ground is allowed: the mud and the link are left out.
  filter.setIncludeFlags(1);
  compare(2048, 100);
}

TEST_F(NavPathSearchTest, SamePartialCorridorsWhenTheNodesRunOut) {
  EXPECT_GT(compare(24, 200), 20);
}

TEST_F(NavPathSearchTest, SameCornersWhenTheCornerListIsShort) {
  for (int maxCorners : {1, 2, 3}) compare(2048, 60, maxCorners);
}

}  // namespace
