// Deaths: the blood puddles and the limp body, what the dead let go, one
// dying routine per death, the burning body and the headless zombie.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/body_checks.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

// Kills characters in a combat scene and checks what the death leaves behind. A test starts a
// fresh run, places people or zombies by roster number, calls kill or noBloodkill directly, then
// steps frames and reads the result. Some effects, such as released seats, are checked right after
// the call; others only some frames later, because the dying goes on as a routine. The blood
// switch, the speed factor and the seat and stall holders are statics of Main, so they are written
// before the step that depends on them.
const eng::Vector3 kForward{0, 0, 1};

TEST(Death, PuddlesTwoFramesApartAndALimpBody) {
  GameRun run;
  combat_scene::start(run);
  struct Row {
    const char* what;
    bool bloodOk;
    bool iced;
    int atOnce;
    int afterTwoFrames;
  };
  const std::vector<Row> rows = {
      {"blood on", true, false, 1, 2},
      {"frozen: only the second", true, true, 0, 1},
      {"blood off: none", false, false, 0, 0},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    // The rows share one run, so the victims get different numbers (10, 11, 12) and stand 3 units
    // apart.
    Character* c = combat_scene::person(run, 10 + static_cast<int>(i), 3.0f * static_cast<float>(i));
    ASSERT_TRUE(c) << row.what;
    Main::BloodOk = row.bloodOk;
    c->isIced = row.iced;
    // The same seat is booked in both tables, because a death has to release both entries to -1.
    Main::FreeSeats[3] = c->no;
    Main::sittingSeat[3] = c->no;
    // Puddles are compared with the count before this death; otherwise the two from the first row
    // could be added to the second row's result.
    const int before = combat_scene::puddles(run);
    c->kill(kForward, 10, 0);
    c->kill(kForward, 10, 0);  // a second death in the same frame changes nothing
    EXPECT_TRUE(c->isDead) << row.what;
    EXPECT_EQ(c->state, 0) << row.what;
    EXPECT_EQ(Main::FreeSeats[3], -1) << row.what;
    EXPECT_EQ(Main::sittingSeat[3], -1) << row.what;
    EXPECT_EQ(combat_scene::puddles(run) - before, row.atOnce) << row.what;
    // One frame later the body has already gone limp, with animator and agent off, but the second
    // puddle is not due yet.
    run.runFrames(1);
    EXPECT_EQ(combat_scene::puddles(run) - before, row.atOnce) << row.what;
    EXPECT_FALSE(c->isNoRagDoll) << row.what;
    EXPECT_FALSE(body_checks::animatorOn(*c)) << row.what;
    EXPECT_FALSE(body_checks::agentOn(*c)) << row.what;
    run.runFrames(1);
    EXPECT_EQ(combat_scene::puddles(run) - before, row.afterTwoFrames) << row.what;
    // If the repeated kill had started a dying routine of its own, its extra puddle would show up
    // in these frames.
    run.runFrames(2);
    EXPECT_EQ(combat_scene::puddles(run) - before, row.afterTwoFrames) << row.what << ": one dying routine";
  }
}

TEST(Death, AStallIsKeptInItOrNearIt) {
  GameRun run;
  combat_scene::start(run);
  eng::SceneObject* stall = run.scene().createObject("stall");
  // Both stall positions point at this one object, so a row may use either holder and still
  // measure the same distance.
  stall->transform().setPosition(walkers::kField + eng::Vector3(0, 0, 10));
  Main::Toilet01Pos = stall;
  Main::Toilet02Pos = stall;
  struct Row {
    const char* what;
    float metres;
    int state;
    bool kept;
  };
  const std::vector<Row> rows = {
      {"2 m off", 2, 0, true},
      {"5 m off, in the stall's activity", 5, 18, true},
      {"5 m off", 5, 0, false},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Character* c = combat_scene::person(run, 10 + static_cast<int>(i), 0);
    ASSERT_TRUE(c);
    c->transform().setPosition(stall->transform().position() + eng::Vector3(rows[i].metres, 0, 0));
    c->state = rows[i].state;
    // A reference, so that the holder written here is the one checked after the death: rows 0 and
    // 2 use Toilet01, row 1 uses Toilet02.
    int& holder = i % 2 == 0 ? Main::Toilet01 : Main::Toilet02;
    holder = c->no;
    c->kill(kForward, 0, 0);
    EXPECT_EQ(holder, rows[i].kept ? c->no : -1) << rows[i].what;
  }
}

TEST(Death, ABurningBodyChars) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main);
  Main::speed4 = 5;  // the jolts come five times as fast
  Character* girl = combat_scene::person(run, 10, 0);
  Character* guard = combat_scene::person(run, 70, 3);
  ASSERT_TRUE(girl && guard);
  std::vector<eng::MaterialHandle> guardSkin;
  for (Character* c : {girl, guard}) {
    c->noBloodkill(kForward, 10, 0);
    c->shake0();
  }
  run.runFrames(2);
  // The guard wears a student's body here (a guard's own body has no skin
  // mesh to char); its kind decides.
  guard->type = 45;
  auto* guardRenderer = guard->skinRender ? guard->skinRender->getComponent<eng::SkinnedMeshRenderer>() : nullptr;
  ASSERT_TRUE(guardRenderer);
  // Copied after the kind is changed and before the charring is due, to prove later that the
  // guard's materials were left as they were.
  guardSkin = guardRenderer->materials;
  // Half a second at five times the speed is 2.5 s of jolts, too early for the skin to turn black.
  run.runSeconds(0.5);
  EXPECT_EQ(combat_scene::named(run, "Eff_Fire_Fix").size(), 2u);
  const eng::MaterialHandle black = eng::findMaterial(s.main->black);
  ASSERT_TRUE(black);
  auto* skin = girl->skinRender ? girl->skinRender->getComponent<eng::SkinnedMeshRenderer>() : nullptr;
  ASSERT_TRUE(skin);
  ASSERT_FALSE(skin->materials.empty());
  EXPECT_NE(skin->materials[0], black) << "not before the tenth jolt";
  // With the 0.5 s above this makes 2.2 s, or 11 s at five times the speed, just past the 10.1 s
  // at which the skin turns black.
  run.runSeconds(1.7);  // 10.1 s / 5
  skin = girl->skinRender->getComponent<eng::SkinnedMeshRenderer>();
  ASSERT_GE(skin->materials.size(), 2u);
  EXPECT_EQ(skin->materials[0], black);
  EXPECT_EQ(skin->materials[1], black);
  EXPECT_EQ(guard->skinRender->getComponent<eng::SkinnedMeshRenderer>()->materials, guardSkin);
  EXPECT_EQ(combat_scene::named(run, "Eff_Fire_Fix").size(), 2u) << "one fire each";
}

TEST(Death, APlainZombiesLimpBodyLosesItsHead) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.player);
  Character* z = combat_scene::zombie(run, 80, 0);
  ASSERT_TRUE(z);
  z->kill(kForward, 0, 0);
  EXPECT_EQ(z->ztimer, 600);
  run.runFrames(3);
  EXPECT_EQ(body_checks::nameOf(z->mecanim), "ZomOyaji_rag");
  z->timer3 = 0;
  // Cleared first, so that the check after the blow sees only what the blow itself did.
  s.player->nowMurder = false;
  z->getDamage2(2, "Head", z->transform().position(), kForward, 10, 10);
  EXPECT_FALSE(z->existHead);
  EXPECT_FALSE(s.player->nowMurder) << "a zombie's body is no incident";
  // The head flag drops within the call, but the headless model and the loose head come later. The
  // wait stops on the first frame that has the head, because a later look would find it lower than
  // 2 units above the body.
  ASSERT_TRUE(run.runUntil([&] { return !combat_scene::named(run, "ZomOyaji_head").empty(); }, 1));
  EXPECT_EQ(body_checks::nameOf(z->mecanim), "ZomOyaji_nohead");
  const std::vector<eng::SceneObject*> heads = combat_scene::named(run, "ZomOyaji_head");
  ASSERT_EQ(heads.size(), 1u);
  // Placed 2 units above the body this frame, falling since.
  EXPECT_NEAR(heads[0]->transform().position().y - z->transform().position().y, 2, 0.1f);

  // The player striking a person's corpse is a visible attack.
  Character* body = combat_scene::person(run, 10, 3);
  ASSERT_TRUE(body);
  body->kill(kForward, 0, 0);
  body->timer3 = 0;
  // The same kind of call as on the zombie, with a person's body as the target: here the flag has
  // to rise.
  body->getDamage2(2, "Spine", body->transform().position(), kForward, 10, 10);
  EXPECT_TRUE(s.player->nowMurder);
}

}  // namespace
