// The player's own info sheet on L, the walk between home and the school's
// spawn spot, the zombie trap and the boys' restroom (rows 50 to 53).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/resting_scene.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using resting_scene::Rest;

// The restroom place `index` of Main2 whose name is `name`, or -1.
int restroomPlace(Rest& r, const char* name, int skip = 0) {
  // Empty entries are passed over but keep their index, so the result also fits mensToiletsOwn.
  // skip goes down only on a name match, because && stops earlier otherwise: skip 1 gives the
  // second place of that name.
  const auto& places = r.pools()->mensToilets;
  for (std::size_t i = 0; i < places.size(); ++i)
    if (places[i] && places[i]->name() == name && skip-- == 0) return static_cast<int>(i);
  return -1;
}

TEST(WarpsAndToilets, TheLKeyTogglesTheOwnSheetEvenOnTheHomeSpot) {
  Rest r;
  ASSERT_TRUE(r.ready() && r.p().home);
  r.putPlayerAt(r.p().home);
  const eng::Vector3 at = r.p().transform().position();
  // A alone on this spot would warp to school. Pressed together with L, the sheet's row ends the
  // frame first, so no prompt appears and the player stays put.
  EXPECT_EQ(r.press({'L', 'A'}), RowOutcome::endFrame);
  EXPECT_TRUE(r.p().informationWindow);
  EXPECT_EQ(r.p().informationNo, r.p().no);
  EXPECT_EQ(r.line1(), "");  // no warp offered, none made
  EXPECT_LT(eng::Vector3::distance(r.p().transform().position(), at), 1e-4f);

  // L closes the sheet only when it shows the player; closing sets the number back to -1. Open on
  // someone else, as below, it changes over instead.
  r.press({'L'});
  EXPECT_FALSE(r.p().informationWindow);
  EXPECT_EQ(r.p().informationNo, -1);

  r.p().informationWindow = true;  // open on someone else: moved over to the player
  r.p().informationNo = 10;
  r.press({'L'});
  EXPECT_TRUE(r.p().informationWindow);
  EXPECT_EQ(r.p().informationNo, r.p().no);
}

TEST(WarpsAndToilets, HomeAndTheSpawnSpotLeadToEachOtherWithOrWithoutTheAgent) {
  Rest r;
  ASSERT_TRUE(r.ready() && r.p().home && r.p().spawnp);
  auto* agent = game::componentAt<eng::NavMeshAgent>(r.p().agent);
  for (bool agentOn : {false, true}) {
    SCOPED_TRACE(agentOn ? "agent on" : "agent off");
    if (agent) agent->setEnabled(agentOn);
    // The offset is the square root of 0.5, about 0.71, inside the limit of 1 that the last lines
    // of this test probe.
    r.putPlayerAt(r.p().home, {0.5f, 0, 0.5f});  // 0.71 m off
    EXPECT_EQ(r.walk(), RowOutcome::endFrame);
    EXPECT_EQ(r.line1(), "(A)Go to school");
    r.p().isSitdown = false;
    r.press({'A'});
    EXPECT_LT(r.distanceTo(r.p().spawnp), 0.3f);
    // The player is not placed again here: the warp has to end within reach of the other spot, or
    // the way back would not be offered.
    EXPECT_EQ(r.walk(), RowOutcome::endFrame);
    EXPECT_EQ(r.line1(), "(A)Go to my home");
    r.press({'A'});
    EXPECT_LT(r.distanceTo(r.p().home), 0.3f);
  }
  // The last pass left the agent on. It is switched off so that nothing but the placement decides
  // the distance.
  if (agent) agent->setEnabled(false);
  r.putPlayerAt(r.p().home, {1, 0, 0});  // exactly 1 m: beyond the spot
  r.walk();
  // Only the warp prompt is ruled out, since another row may write its own text to the line.
  EXPECT_NE(r.line1(), "(A)Go to school");
}

TEST(WarpsAndToilets, TheTrapLetsTenZombiesOutOncePerLoadAndNeverWithoutZombies) {
  for (bool noZombie : {true, false}) {
    SCOPED_TRACE(noZombie ? "no zombies" : "zombies");
    // A new scene for each pass, so the flag raised by one cannot decide the other.
    Rest r;
    ASSERT_TRUE(r.ready() && r.m().SpawnZ3);
    r.m().noZombie = noZombie;
    // The difference in chIndex gives the number of characters let out, whatever the scene started
    // with.
    const int before = r.m().chIndex;
    r.putPlayerAt(r.m().SpawnZ3, {0.5f, 0, 0});
    r.walk();
    // Leaving and coming back is what tests the once: a trap that worked on every visit would give
    // 20 instead of 10.
    r.putPlayer({0, 0, 0});
    r.putPlayerAt(r.m().SpawnZ3);  // back at the spot
    r.walk();
    EXPECT_EQ(r.m().chIndex - before, noZombie ? 0 : 10);
    // Without zombies the flag stays down, so it records a release and not just a visit.
    EXPECT_EQ(r.m().spawnZ3flag, !noZombie);
  }
}

TEST(WarpsAndToilets, AToiletSeatSeatsAndReliefComesOnlyAboveTwenty) {
  Rest r;
  ASSERT_TRUE(r.ready() && r.pools());
  const int seat = restroomPlace(r, "wct");
  ASSERT_GE(seat, 0);
  const eng::ObjectRef place = r.pools()->mensToilets[static_cast<std::size_t>(seat)];
  const struct {
    float urine;
    float urineAfter;
    // At 20 the seat is used without relief, at 21 the bladder empties to 0 and emotion rises to
    // 10. The first case must leave emotion at 0 for the second to read exactly 10.
    float emotionAfter;
  } cases[] = {{20, 20, 0}, {21, 0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.urine);
    // All places are marked free with -1, otherwise the seat taken in the first case would not be
    // offered in the second.
    r.pools()->mensToiletsOwn.assign(r.pools()->mensToiletsOwn.size(), -1);
    r.putPlayerAt(place, {0.3f, 0, 0});
    r.p().urine = c.urine;
    r.p().pickupItemObj = place;
    EXPECT_EQ(r.walk(), RowOutcome::endFrame);
    EXPECT_EQ(r.line1(), "(A)Sit down");
    // Set again before the second call, so that the press does not depend on what the walk left in
    // the field.
    r.p().pickupItemObj = place;
    r.press({'A'});
    EXPECT_EQ(r.pools()->mensToiletsOwn[static_cast<std::size_t>(seat)], r.p().no);
    EXPECT_TRUE(r.p().isSitdown);
    EXPECT_TRUE(r.pose("SitDown"));
    EXPECT_FLOAT_EQ(r.p().urine, c.urineAfter);
    EXPECT_FLOAT_EQ(r.p().emotion, c.emotionAfter);
    // The player sits 0.2 off the place against its forward direction and looks that way too,
    // hence the dot product near -1. The height is raised by 0.16 but never goes below 0: a place
    // at -0.5 would give -0.34, so 0 is expected.
    const eng::Vector3 expected = place->transform().position() - place->transform().forward() * 0.2f;
    const eng::Vector3 now = r.p().transform().position();
    EXPECT_NEAR(now.x, expected.x, 1e-3f);
    EXPECT_NEAR(now.z, expected.z, 1e-3f);
    EXPECT_NEAR(now.y, std::max(0.0f, expected.y + 0.16f), 1e-3f);
    EXPECT_LT(eng::Vector3::dot(r.p().transform().forward(), place->transform().forward()), -0.99f);
  }
  // Taken (by the player itself): offers nothing, and the walk goes on past the restroom.
  r.putPlayerAt(place, {0.3f, 0, 0});
  r.p().pickupItemObj = place;
  r.walk();
  EXPECT_NE(r.line1(), "(A)Sit down");
}

TEST(WarpsAndToilets, AUrinalNeedsAFullerBladderAndAGirlLeavesAPuddleAndIsSeen) {
  Rest r(1);
  ASSERT_TRUE(r.ready() && r.pools());
  const int urinal = restroomPlace(r, "toilet02");
  ASSERT_GE(urinal, 0);
  const eng::ObjectRef place = r.pools()->mensToilets[static_cast<std::size_t>(urinal)];
  r.putPlayerAt(place, {0.3f, 0, 0});
  r.p().sex = 0;
  // The urinal is not offered at 20, where the seat still was, but it is at 50.
  r.p().urine = 20;
  r.p().pickupItemObj = place;
  r.walk();
  EXPECT_NE(r.line1(), "(A)Pee");

  // Someone just behind the player sees it.
  Character& onlooker = r.f.put(0, {});
  // Two units behind along z and facing +z, the onlooker has the player straight ahead. The
  // position is taken from the player, so it must follow the player's own placement.
  onlooker.transform().setPosition(r.p().transform().position() + eng::Vector3(0, 0, -2));
  onlooker.transform().setRotation(eng::Quaternion::identity());
  r.p().urine = 50;
  r.p().pickupItemObj = place;
  r.walk();
  EXPECT_EQ(r.line1(), "(A)Pee");
  r.p().pickupItemObj = place;
  r.press({'A'});
  EXPECT_FLOAT_EQ(r.p().urine, 0);
  EXPECT_TRUE(r.p().isSitdown);
  EXPECT_TRUE(r.pose("APPREHENDED"));
  EXPECT_EQ(r.pools()->mensToiletsOwn[static_cast<std::size_t>(urinal)], r.p().no);
  EXPECT_FLOAT_EQ(r.p().emotion, 0);  // no relief for her
  eng::SceneObject* puddle = r.f.run.find("Urine");
  // An ASSERT because the next line dereferences the puddle, which must lie exactly under the name
  // and at the position of playerHipmaster.
  ASSERT_TRUE(puddle);
  EXPECT_LT(eng::Vector3::distance(puddle->transform().position(), r.p().playerHipmaster->transform().position()),
            1e-3f);
  EXPECT_EQ(reaction_scene::Field::balloon(onlooker), "wow");
}

// The road a new player takes: the first start is on the school's spawn
// spot, A walks home, L opens the own sheet there.
TEST(WarpsAndToilets, AFreshStartBeginsOnTheSpawnSpotAndAWalksHome) {
  // Nothing is placed by hand here: play is entered as a player would, and the pads are clicked by
  // their paths, which covers the way from the button to the row.
  game_test::GameRun run(7);
  ASSERT_TRUE(run.enterPlay());
  Character* p = run.character(2);
  ASSERT_TRUE(p && p->spawnp && p->home);
  run.runSeconds(1);
  // The start has a whole unit of leeway because the player may settle; the warp home is held to
  // 0.3.
  EXPECT_LT(eng::Vector3::distance(p->transform().position(), p->spawnp->transform().position()), 1);
  ASSERT_TRUE(run.click("/Canvas/Game/Joypad/PadA"));
  run.runSeconds(1);
  EXPECT_LT(eng::Vector3::distance(p->transform().position(), p->home->transform().position()), 0.3f);
  // The log line confirms that the player arrived by the warp.
  EXPECT_TRUE(run.log.contains("player warped to home"));
  ASSERT_TRUE(run.click("/Canvas/Game/Joypad/PadL"));
  run.runFrames(2);
  EXPECT_TRUE(p->informationWindow);
  // The sheet shows character 2, the one whose position was followed above.
  EXPECT_EQ(p->informationNo, 2);
}

}  // namespace
