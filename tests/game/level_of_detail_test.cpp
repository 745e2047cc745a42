// Level of detail: which parts of a non-player body are drawn and how it is
// skinned at each distance from the camera, and the drawn flag its
// IsRendered keeps.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/lod_components.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game_test::GameRun;

eng::SkinnedMeshRenderer* skinOf(Character* c) { return game::componentAt<eng::SkinnedMeshRenderer>(c->skinRender); }

// Gives an empty name when there is no skin renderer or no shared mesh, so a row that expects a
// mesh fails on the comparison instead of dereferencing null.
std::string meshOf(Character* c) {
  auto* skin = skinOf(c);
  return skin && skin->sharedMesh() ? skin->sharedMesh()->name : std::string();
}

// LOD() is called directly with no frame run in between, so the distance, drawn flag and band
// written by a row are what it works from.
TEST(LevelOfDetail, BandsByDistance) {
  GameRun run;
  Character* girl = walkers::place(run, 10, walkers::kField, 0, 0);
  Character* boy = walkers::place(run, 11, walkers::kField + eng::Vector3(3, 0, 0), 0, 1);
  game::Main* main = run.main();
  ASSERT_TRUE(girl && boy && main && skinOf(girl) && skinOf(boy));
  ASSERT_FALSE(main->LODMESH.empty());
  // The girl's rows run with myHair set: if she has no hair of her own, the skin object stands in
  // for it.
  if (!girl->myHair) girl->myHair = girl->skinRender;
  struct Row {
    const char* what;
    bool male;
    int type;
    bool dead, inPool;
    float dist;
    // Value of isRendere going in. It decides for the dead at 20 m: a drawn body stays visible,
    // one not drawn is hidden, and at 30 m even the drawn one goes.
    bool drawn;
    // The band left by an earlier call. It matters on the way back near: at 5 m a student coming
    // from 2 returns to 1, while staff coming from 3 stay at 3.
    int useLODBefore;
    bool skinShown;
    int useLOD;
    eng::SkinQuality quality;  // Auto: not checked
    std::string mesh;          // empty: not checked
  };
  const std::string kSwimsuit = "looks/female0_05";
  const auto Q1 = eng::SkinQuality::Bone1, Q2 = eng::SkinQuality::Bone2, Any = eng::SkinQuality::Auto;
  const Row rows[] = {
      {"male student at exactly 40 m is hidden", true, 0, false, false, 40, true, 1, false, 3, Any, ""},
      {"male student at 39.9 m is in the middle band", true, 0, false, false, 39.9f, true, 1, true, 2, Q1, ""},
      {"male student near is fully skinned", true, 0, false, false, 5, false, 2, true, 1, Q2, ""},
      {"dead male student at 20 m, not drawn, is hidden", true, 0, true, false, 20, false, 1, false, 1, Any, ""},
      {"dead male student at 20 m, drawn, stays visible", true, 0, true, false, 20, true, 1, true, 1, Q1, ""},
      {"dead male student at 30 m, drawn, is hidden", true, 0, true, false, 30, true, 1, false, 1, Any, ""},
      {"staff beyond 40 m is hidden", false, 1, false, false, 45, false, 1, false, 3, Q1, ""},
      {"staff back near keeps useLOD 3", false, 1, false, false, 5, false, 3, true, 3, Q2, ""},
      {"female student in the pool keeps her swimsuit body", false, 0, false, true, 39, false, 2, true, 1, Q2,
       kSwimsuit},
      {"female student in the middle band takes the low-detail body", false, 0, false, false, 20, false, 1, true, 2, Q1,
       main->LODMESH},
      {"female student back near gets her full body again", false, 0, false, false, 5, false, 2, true, 1, Q2,
       main->humanoidMeshes.at(0)},
      {"female student beyond 40 m is hidden", false, 0, false, false, 40, false, 1, false, 3, Any, ""},
      {"delinquent girl (46) gets her mesh at any distance", false, 46, false, false, 100, false, 0, true, 0, Q2,
       main->badGirlMesh},
      {"zombie delinquent (56) too", false, 56, false, false, 3, false, 0, true, 0, Q2, main->badGirlMesh},
      {"a guard is never hidden by distance", true, 45, false, false, 100, false, 0, true, 0, Any, ""},
      {"a maid is never hidden by distance", false, 47, false, false, 100, false, 0, true, 0, Any, ""},
      {"dead female student at 20 m, not drawn, is hidden", false, 0, true, false, 20, false, 1, false, 1, Any, ""},
  };
  // The rows share two bodies, and the mesh carries over from row to row. The order therefore
  // counts: the 20 m row puts the low-detail mesh on the girl, and the next row, at 5 m, must swap
  // it for the full body.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Character* c = row.male ? boy : girl;
    c->type = row.type;
    c->isDead = row.dead;
    c->inPool = row.inPool;
    c->distCamera = row.dist;
    c->isRendere = row.drawn;
    c->useLOD = row.useLODBefore;
    c->cosNo = 0;
    // Put on beforehand to show that LOD() leaves it alone: at 39 m a student out of the pool
    // would be in the middle band with the low-detail mesh, but in the pool she keeps this one and
    // ends in band 1.
    if (row.mesh == kSwimsuit) skinOf(c)->setSharedMesh(kSwimsuit);
    // Shown and Auto before the call, so a hidden skin or a Bone1 or Bone2 quality must come from
    // this row's LOD() and not from the row before.
    skinOf(c)->enabled = true;
    skinOf(c)->quality = eng::SkinQuality::Auto;
    c->LOD();
    EXPECT_EQ(skinOf(c)->enabled, row.skinShown);
    EXPECT_EQ(c->useLOD, row.useLOD);
    if (row.quality != Any) {
      EXPECT_EQ(skinOf(c)->quality, row.quality);
    }
    if (!row.mesh.empty()) {
      EXPECT_EQ(meshOf(c), row.mesh);
    }
  }
}

TEST(LevelOfDetail, FarViewAtHighQualityKeepsFarBodies) {
  GameRun run;
  Character* boy = walkers::place(run, 11, walkers::kField, 0, 1);
  ASSERT_TRUE(boy && run.main() && skinOf(boy));
  // With this setting a male student at 60 m is still shown in band 2, where the table above hides
  // him from 40 m on.
  run.main()->env1.quality = 2;
  boy->distCamera = 60;
  boy->LOD();
  EXPECT_TRUE(skinOf(boy)->enabled);
  EXPECT_EQ(boy->useLOD, 2);
}

TEST(LevelOfDetail, FarBodiesStayWhileThePlayerAimsAFirearm) {
  GameRun run;
  Character* boy = walkers::place(run, 11, walkers::kField, 0, 1);
  Character* player = game::Main::rosterCharacter(2);
  ASSERT_TRUE(boy && player && skinOf(boy));
  struct Case {
    const char* held;
    bool shown;
  } cases[] = {{"Pistol", true}, {"bow", false}};
  // The firearm comes first, so the boy is still shown when the bow case begins, and it is that
  // second LOD() call which hides him at the same 60 m.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    // A bare object with nothing but a name, so the name alone has to tell a firearm from a bow.
    player->holdItem = run.scene().createObject(c.held);
    boy->distCamera = 60;
    boy->LOD();
    EXPECT_EQ(skinOf(boy)->enabled, c.shown);
  }
}

TEST(LevelOfDetail, PlayerBodyIsLeftAlone) {
  GameRun run;
  run.startUp();
  Character* player = game::Main::rosterCharacter(run.main()->playerNo);
  ASSERT_TRUE(player);
  player->distCamera = 100;
  // For a student 100 m would mean band 3 and a hidden skin; the player's 0 must come through
  // unchanged.
  player->useLOD = 0;
  player->LOD();
  EXPECT_EQ(player->useLOD, 0);
}

TEST(LevelOfDetail, IsRenderedClearsTheFlagEachFrameExceptInTheSwimmingClub) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField + eng::Vector3(0, -500, 0));
  ASSERT_TRUE(c && c->skinRender && c->skinRender->getComponent<game::IsRendered>());
  c->transform().setPosition(walkers::kField + eng::Vector3(0, -500, 0));  // out of every camera's view
  // Set by hand: nothing draws the body down there, so the flag can be seen to fall when the
  // frames run.
  c->isRendere = true;
  run.runFrames(2);
  EXPECT_FALSE(c->isRendere);
  // The flag is false at this point, so finding it true one frame later shows that this state
  // raises it, not merely that clearing is skipped. Back in freetime, the next frame clears it
  // again.
  c->state = static_cast<int>(Character::st::toSwimmingClub);
  run.runFrames(1);
  EXPECT_TRUE(c->isRendere);
  c->state = static_cast<int>(Character::st::freetime);
  run.runFrames(1);
  EXPECT_FALSE(c->isRendere);
  // Called by hand in place of a camera drawing the body. The flag rises within the call, and no
  // frame may run before the check, since the body is out of view and the flag would be cleared.
  c->skinRender->getComponent<game::IsRendered>()->onWillDraw();
  EXPECT_TRUE(c->isRendere);
}

}  // namespace
