// The generated town of the AutoCity scene: its road pieces, its border
// blocks, its buildings and what the seed changes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/world/auto_city.h"
#include "tests/game/game_fixture.h"

namespace {

using game::AutoCity;
using game_test::GameRun;

struct Piece {
  std::string name;
  float x, z, yaw;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> townPieces(GameRun& run) {
  std::vector<Piece> out;
  eng::SceneObject* road = run.find("/AutoCity/Road");
  if (!road) return out;
  for (eng::Transform* t : road->transform().children()) {
    const eng::Vector3 p = t->position();
    out.push_back({t->gameObject().name(), p.x, p.z, t->eulerAngles().y});
  }
  return out;
}

bool isRoad(const Piece& p) { return p.name.starts_with("Street") || p.name.starts_with("Cross"); }

std::vector<Piece> only(const std::vector<Piece>& all, bool roads) {
  std::vector<Piece> out;
  for (const Piece& p : all)
    if (isRoad(p) == roads) out.push_back(p);
  return out;
}

std::vector<Piece> builtTown(std::uint32_t seed) {
  GameRun run(seed, 60, "AutoCity");
  EXPECT_TRUE(run.loaded());
  run.runFrames(1);
  return townPieces(run);
}

TEST(TownGenerator, RoadCellsGetTheirPiecesByNeighbours) {
  AutoCity city;
  city.classify();
  std::map<AutoCity::st, int> counts;
  int blocks = 0;
  for (int r = 0; r < AutoCity::kRows; ++r)
    for (int c = 0; c < AutoCity::kColumns; ++c) {
      ++counts[city.map2[r][c]];
      if (city.map2[r][c] == AutoCity::st::none) ++blocks;
    }
  EXPECT_EQ(blocks, 48);
  EXPECT_EQ(counts[AutoCity::st::road60V], 16);
  EXPECT_EQ(counts[AutoCity::st::road90H], 15);
  EXPECT_EQ(counts[AutoCity::st::crossX], 10);
  EXPECT_EQ(counts[AutoCity::st::crossTU], 3);
  EXPECT_EQ(counts[AutoCity::st::crossTL], 3);
  EXPECT_EQ(counts[AutoCity::st::crossTD], 2);
  EXPECT_EQ(counts[AutoCity::st::crossTR], 2);
  // Two roads meeting at a map corner still get the four-way crossing.
  for (auto [r, c] : {std::pair{1, 1}, {1, 7}, {9, 1}, {9, 7}}) EXPECT_EQ(city.map2[r][c], AutoCity::st::crossX);
}

TEST(TownGenerator, SceneBuildsEveryRoadPieceWithItsTemplateAndTurn) {
  const std::vector<Piece> roads = only(builtTown(5), true);
  std::map<std::tuple<std::string, int>, int> byKind;
  for (const Piece& p : roads) ++byKind[{p.name, static_cast<int>(std::lround(p.yaw)) % 360}];
  EXPECT_EQ((byKind[{"Street1Lane60m(Clone)", 0}]), 16);
  EXPECT_EQ((byKind[{"Street1Lane90m(Clone)", 90}]), 15);
  EXPECT_EQ((byKind[{"CrossX(Clone)", 0}]), 10);
  EXPECT_EQ((byKind[{"CrossT(Clone)", 180}]), 3);  // up
  EXPECT_EQ((byKind[{"CrossT(Clone)", 0}]), 3);    // left
  EXPECT_EQ((byKind[{"CrossT(Clone)", 270}]), 2);  // down
  EXPECT_EQ((byKind[{"CrossT(Clone)", 90}]), 2);   // right
  EXPECT_EQ(roads.size(), 51u);
}

TEST(TownGenerator, RoadsHoldForEverySeedAndHousesRepeatForOne) {
  const std::vector<Piece> first = builtTown(5);
  const std::vector<Piece> again = builtTown(5);
  const std::vector<Piece> other = builtTown(6);
  EXPECT_EQ(only(first, true), only(other, true));
  EXPECT_EQ(first, again);
  EXPECT_NE(only(first, false), only(other, false));
}

// One block built on its own under a fresh parent, as the city builds it at (x, z).
std::vector<Piece> oneBlock(GameRun& run, AutoCity& city, int x, int z) {
  eng::SceneObject* parent = run.scene().createObject("Block");
  city.pa = parent;
  city.putHouse(x, z);
  std::vector<Piece> out;
  for (eng::Transform* t : parent->transform().children())
    out.push_back({t->gameObject().name(), t->position().x, t->position().z, t->eulerAngles().y});
  run.scene().destroy(parent);
  run.runFrames(1);
  return out;
}

// Border blocks build only on the side that faces the town.
TEST(TownGenerator, BorderBlocksUseOnlyTheirTownSide) {
  GameRun run(2, 60, "AutoCity");
  run.runFrames(1);
  auto* city = run.find("/AutoCity")->getComponent<AutoCity>();
  ASSERT_NE(city, nullptr);
  const int left = city->topx, right = city->topx + 480, top = city->topy, bottom = city->topy - 450;
  constexpr float kJitter = 2.01f;
  for (int round = 0; round < 8; ++round) {
    // Top-left corner block: lattice columns 6-7, rows -3 and -2.
    for (const Piece& p : oneBlock(run, *city, left, top)) {
      EXPECT_GE(p.x, left + 12.5f * 2 + 6 - kJitter) << p.name;
      EXPECT_LE(p.z, top - 20 + kJitter) << p.name;
    }
    // Right edge: columns 0-1 (and the buildings of column 0).
    for (const Piece& p : oneBlock(run, *city, right, top - 180)) EXPECT_LE(p.x, right - 12.5f * 3 + 6 + kJitter) << p.name;
    // Bottom edge: row 3 only.
    for (const Piece& p : oneBlock(run, *city, left + 240, bottom)) EXPECT_GE(p.z, bottom + 30 - kJitter) << p.name;
    // An inner block fills far more of its lattice than a corner block.
    EXPECT_GT(oneBlock(run, *city, left + 120, top - 90).size(), 20u);
  }
}

// A type-1 building (build_2) at (3, 4) of a block rules out the building at
// (3, 6) of the same block.
TEST(TownGenerator, TypeOneBuildingAtThreeFourRulesOutThreeSix) {
  GameRun run(3, 60, "AutoCity");
  run.runFrames(1);
  auto* city = run.find("/AutoCity")->getComponent<AutoCity>();
  ASSERT_NE(city, nullptr);
  const int x = city->topx + 120, z = city->topy - 90;
  int typeOneSeen = 0, otherAtThreeSix = 0;
  for (int round = 0; round < 120 && typeOneSeen < 3; ++round) {
    const std::vector<Piece> block = oneBlock(run, *city, x, z);
    auto at = [&](float dx, float dz) {
      for (const Piece& p : block)
        if (p.name.starts_with("build") && std::abs(p.x - (x + dx)) < 0.01f && std::abs(p.z - (z + dz)) < 0.01f)
          return &p;
      return static_cast<const Piece*>(nullptr);
    };
    const Piece* threeFour = at(14, 31.5f);
    const Piece* threeSix = at(40, 31.5f);
    if (threeFour && threeFour->name == "build_2(Clone)") {
      ++typeOneSeen;
      EXPECT_EQ(threeSix, nullptr) << "round " << round;
      EXPECT_NEAR(std::fmod(threeFour->yaw + 360, 360), 180, 0.01f);  // a type 1 always faces 180
    } else if (threeSix) {
      ++otherAtThreeSix;
    }
  }
  EXPECT_GT(typeOneSeen, 0);
  EXPECT_GT(otherAtThreeSix, 0);  // without the type 1, (3, 6) does get buildings
}

}  // namespace
