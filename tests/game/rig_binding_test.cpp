// Binding bodies by their child names: one table over the body kinds, then
// the repair's guards, the arm band and the balloon rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "body_checks.h"
#include "game_fixture.h"

namespace {

using game::Character;

using body_checks::agentOn;
using body_checks::animatorOn;
using body_checks::nameOf;

// The carrier's joint holds a rigid body of this body.
bool jointHoldsHips(const Character& c) {
  // The joint is on the character's own object, while the body it holds is on the bound hips. A
  // missing joint or unbound hips gives false, so rows can use this for the "no joint" case as
  // well.
  auto* joint = c.gameObject().getComponent<eng::FixedJoint>();
  return joint && c.playerHipmaster && joint->connectedBody() == c.playerHipmaster->getComponent<eng::Rigidbody>();
}

// One body to place, then what its binding must yield. The first fields, up to flag, are handed to
// placeCharacter and setupNPC; the rest are expectations. An empty part name means that the part
// must stay unbound, not that it goes unchecked.
struct BindRow {
  const char* what;
  const char* body;
  const char* model;
  int type, sex, modelNo;
  bool flag;
  const char* head;
  const char* torso;
  const char* hips;
  const char* rightHand;
  const char* leftHand;
  const char* neck;
  const char* skin;
  // Stands for three parts at once: the balloon object, its text and the text's outline are
  // expected together or not at all.
  bool balloon;
  bool animatorAndAgentOn;  // after the binding
  bool joint;
};

// The order matters: a row's position gives its character number, starting at 5, and the checks
// after the loop fetch the girl, the guard and the maid as 5, 6 and 7. New rows belong at the end.
// The two oyaji zombie rows differ in flag and model, and so in torso: the animated one uses its
// hips for it.
const BindRow kRows[] = {
    {"girl", "Tavinel/npc", "Tavinel/f02_h_noRag", 0, 0, 0, true, "Head", "Spine", "Hips", "RightHand", "LeftHand",
     "Neck", "f02_h_Merged", true, true, true},
    // A guard bound limp keeps the animator and agent it had (both on here);
    // the guard's and the maid's own joints hold their hips from the template.
    {"guard", "Tavinel/sakura", "", 45, 0, 3, false, "Head_M", "Spine1_M", "Root_M", "Wrist_R", "Wrist_L", "Neck_M",
     "", true, true, true},
    {"maid", "Tavinel/naoko", "", 47, 0, 2, true, "Head_M", "Spine1_M", "Root_M", "Wrist_R", "Wrist_L", "Neck_M", "",
     true, true, true},
    {"zombie animated", "Tavinel/npc", "Tavinel/zomOyaji", 50, 1, 0, true, "joint_Head", "joint_HipMaster",
     "joint_HipMaster", "", "", "", "U_Char", false, true, false},
    {"zombie limp", "Tavinel/npc", "Tavinel/ZomOyaji_rag", 50, 1, 0, false, "joint_Head", "joint_Torso",
     "joint_HipMaster", "RightHand", "LeftHand", "joint_Neck", "U_Char", false, false, true},
    {"shrine maiden", "Tavinel/npc", "Tavinel/Reimu_norag", 49, 0, 0, true, "3.joint_Head", "1.joint_Torso",
     "joint_HipMaster", "RightHand", "LeftHand", "joint_Neck", "U_Char", true, true, true},
};

// Places one body per row, binds it by hand and compares the names of the parts found. The bodies
// all stay in the scene, so each needs its own number and place.
TEST(RigBinding, BindsEachLayoutByItsNames) {
  game_test::GameRun run;
  ASSERT_TRUE(run.loaded());
  body_checks::bindOnlyByHand(run);
  int no = 5;
  for (const BindRow& row : kRows) {
    SCOPED_TRACE(row.what);
    // Bodies stand two metres apart along x: number 5 at -16, number 6 at -14, and the last row,
    // number 10, at -6.
    const eng::Vector3 at{-16.0f + 2.0f * static_cast<float>(no - 5), 0, -125};
    Character* c = run.placeCharacter(no, row.body, at, row.model, row.type, row.sex, row.modelNo);
    ASSERT_NE(c, nullptr);
    // Its first activity may already have planned a walk, which leaves the
    // agent off; a body bound limp keeps what it had, here the agent on.
    if (!row.flag && row.animatorAndAgentOn)
      if (auto* agent = c->agent ? c->agent->getComponent<eng::NavMeshAgent>() : nullptr) agent->setEnabled(true);
    c->setupNPC(no, row.flag);
    EXPECT_EQ(nameOf(c->playerHead), row.head);
    EXPECT_EQ(nameOf(c->playerTorso), row.torso);
    EXPECT_EQ(nameOf(c->playerHipmaster), row.hips);
    EXPECT_EQ(nameOf(c->playerRightHand), row.rightHand);
    EXPECT_EQ(nameOf(c->playerLeftHand), row.leftHand);
    EXPECT_EQ(nameOf(c->playerNeck), row.neck);
    EXPECT_EQ(nameOf(c->skinRender), row.skin);
    EXPECT_EQ(nameOf(c->Baloon), row.balloon ? "characterUI" : "");
    EXPECT_EQ(nameOf(c->StatusText), row.balloon ? "StatusText" : "");
    EXPECT_EQ(nameOf(c->StatusTextOutline), row.balloon ? "StatusTextOutline" : "");
    EXPECT_EQ(animatorOn(*c), row.animatorAndAgentOn);
    EXPECT_EQ(agentOn(*c), row.animatorAndAgentOn);
    EXPECT_EQ(jointHoldsHips(*c), row.joint);
    ++no;
  }
  // The girl has what the remaining checks need: parts that are bound but must start hidden. The
  // pointers are asserted first because the lines below use them directly.
  Character* girl = run.character(5);
  ASSERT_TRUE(girl->ob1 && girl->ob2);
  EXPECT_FALSE(girl->ob1->activeSelf());
  EXPECT_FALSE(girl->ob2->activeSelf());
  EXPECT_FALSE(girl->Fukidasi->activeSelf());
  // Of these two armed-or-not bodies only the guard's has the child for the muzzle flash; for the
  // maid the field stays empty.
  EXPECT_EQ(nameOf(run.character(6)->gunfire), "gunFire");
  EXPECT_EQ(nameOf(run.character(7)->gunfire), "");
}

// A zombie whose animator is on the model and not on the carrier, with the _M bone names of the
// guard's layout instead of the joint_ names of the other zombies.
TEST(RigBinding, ZombieGirlAnimator) {
  game_test::GameRun run;
  Character* c = run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "Tavinel/zgirl_noRag", 54, 0, 0);
  ASSERT_NE(c, nullptr);
  c->setupNPC(5, true);
  // Her carrier has no animator: she drives the one on her model.
  EXPECT_EQ(c->anim.get(), c->mecanim.get());
  EXPECT_TRUE(c->anim && c->anim->getComponent<eng::Animator>());
  EXPECT_EQ(nameOf(c->playerHead), "Head_M");
  EXPECT_EQ(nameOf(c->playerHipmaster), "Root_M");
  EXPECT_EQ(nameOf(c->playerNeck), "Neck_M");
  EXPECT_TRUE(jointHoldsHips(*c));
  EXPECT_FALSE(c->Baloon);
  // The repair looks for missing parts, so it is run as well: it must not give her a balloon that
  // the binding left out on purpose.
  c->setupNPC2(5, true);
  EXPECT_FALSE(c->Baloon);
}

// Checks the extras that binding adds by character type: hair, mask and ribbon for type 46, and a
// cap for type 4. Repeated binding must not pile them up.
TEST(RigBinding, AccessoriesOfBadGirlAndNurse) {
  game_test::GameRun run;
  Character* badGirl = run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "Tavinel/f05_h_noRag", 46, 0, 1);
  ASSERT_NE(badGirl, nullptr);
  badGirl->setupNPC(5, true);
  EXPECT_EQ(badGirl->hairNo, 34);
  EXPECT_EQ(nameOf(badGirl->holdItem2), "healthMask2");
  ASSERT_TRUE(badGirl->playerHead);
  EXPECT_NE(badGirl->playerHead->findDeepExact("ribbon 5"), nullptr);
  // The mask has to hang directly on the head bone to move with it; being held as holdItem2 does
  // not by itself say where it is attached.
  EXPECT_EQ(badGirl->holdItem2->transform().parent(), &badGirl->playerHead->transform());

  Character* nurse = run.placeCharacter(6, "Tavinel/npc", {-12, 0, -125}, "Tavinel/f02_h_noRag", 4, 0, 0);
  ASSERT_NE(nurse, nullptr);
  nurse->setupNPC(6, true);
  // Counts only direct children of the head with this name. Each comparison adds 0 or 1, so a
  // second cap shows as 2 where a plain search would still find just one.
  const auto hats = [&] {
    int n = 0;
    for (eng::Transform* t : nurse->playerHead->transform().children()) n += t->gameObject().name() == "nurseHat";
    return n;
  };
  EXPECT_EQ(hats(), 1);
  nurse->setupNPC(6, true);  // still bound: no new cap
  EXPECT_EQ(hats(), 1);
  nurse->playerTorso = nullptr;  // a full binding of a fresh torso wears a new one
  nurse->setupNPC(6, true);
  // The first cap is still on the head, which was not replaced, so the new one makes two.
  EXPECT_EQ(hats(), 2);
}

// Covers two guards: the player's number is skipped by the NPC binding, and the repair skips a
// body whose useLOD is too high. In both cases parts are cleared by hand first, so that any
// rebinding would be visible.
TEST(RigBinding, PlayerAndFarBodiesAreLeftAlone) {
  game_test::GameRun run;
  Character* player = run.placeCharacter(2, "Tavinel/npc", {-16, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 0);
  ASSERT_NE(player, nullptr);
  // The player's own first step bound its rig; the NPC binding must not.
  player->playerTorso = nullptr;
  player->Baloon = nullptr;
  player->setupNPC(2, true);
  EXPECT_FALSE(player->playerTorso);
  EXPECT_FALSE(player->Baloon);

  Character* far = run.placeCharacter(5, "Tavinel/npc", {-12, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 0);
  far->setupNPC(5, true);
  auto* hair = far->myHair ? far->myHair->getComponent<eng::MeshRenderer>() : nullptr;
  // Must be found before the far checks start, because the test switches this renderer off and
  // then watches whether the repair switches it on.
  ASSERT_NE(hair, nullptr);
  hair->enabled = false;
  far->playerHipmaster = nullptr;
  far->useLOD = 3;
  // Both values of the flag are tried, since the distance guard has to hold for either way of
  // binding.
  for (bool flag : {true, false}) far->setupNPC2(5, flag);
  EXPECT_FALSE(hair->enabled);
  EXPECT_FALSE(far->playerHipmaster);
  // Nothing else changes between the two halves, so this pins the limit: at 3 the repair does
  // nothing, at 2 it shows the hair and binds the hips again.
  far->useLOD = 2;
  far->setupNPC2(5, false);
  EXPECT_TRUE(hair->enabled);
  EXPECT_EQ(nameOf(far->playerHipmaster), "Hips");
}

// The club number chooses the material through a rule and not by its own digits: 101 gives
// armBand_3, 100 gives armBand_2, 110 gives armBand_1, and the ordinary club 5 gives armBand_0.
TEST(RigBinding, ArmBandByClub) {
  game_test::GameRun run;
  const struct {
    int club;
    const char* material;
  } rows[] = {{101, "looks/armBand_3"}, {5, "looks/armBand_0"}, {100, "looks/armBand_2"}, {110, "looks/armBand_1"}};
  int no = 5;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.club);
    Character* c = run.placeCharacter(no, "Tavinel/npc", {-16.0f + 2.0f * static_cast<float>(no - 5), 0, -125},
                                      "Tavinel/m01_h_noRag", 0, 1, 0);
    ASSERT_NE(c, nullptr);
    // Club and band flag are set after placing but before both binding calls, so they are in place
    // by the time the band is made and its material chosen.
    c->clubNo = row.club;
    c->isArmBand = true;
    c->setupNPC(no, true);
    c->setupNPC2(no, true);
    auto* band = c->armBand ? c->armBand->getComponent<eng::MeshRenderer>() : nullptr;
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(c->armBand->transform().parent()->gameObject().name(), "LeftArm");
    ASSERT_TRUE(band->material());
    EXPECT_EQ(band->material()->name, row.material);
    // Kept to compare identity, not looks: a second repair that made another band of the same
    // material would pass the name checks but fail here.
    const eng::ObjectRef first = c->armBand;
    c->setupNPC2(no, true);
    EXPECT_EQ(c->armBand.get(), first.get());  // made once
    ++no;
  }
}

// Damages a placed body in two ways, then binds it. Each missing part must be reported by name,
// and the parts that are still there must be bound all the same.
TEST(RigBinding, MissingNamesAreNamedAndBindingGoesOn) {
  game_test::GameRun run;
  body_checks::bindOnlyByHand(run);
  Character* c = run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 0);
  ASSERT_NE(c, nullptr);
  // The placed body's own parts: the start-up's students are "npc"s too.
  c->transform().find("characterUI/StatusTextOutline")->setParent(nullptr);
  // The mesh stays in the hierarchy and is only switched off, unlike the outline above, which is
  // taken out of the body altogether.
  c->transform().find("f02_h_noRag/f02_h_Merged")->gameObject().setActive(false);
  c->setupNPC(5, true);
  EXPECT_TRUE(run.log.contains("body \"npc\" has no \"StatusTextOutline\""));
  EXPECT_TRUE(run.log.contains("Error #5"));
  EXPECT_EQ(nameOf(c->playerTorso), "Spine");
  EXPECT_EQ(nameOf(c->StatusText), "StatusText");

  game::Main* main = run.main();
  ASSERT_NE(main, nullptr);
  // "pine" is only a piece of "Spine": FindDeep accepts a partial name, while FindDeep2 wants the
  // whole one and gives null. The log line checked below therefore comes from the second call.
  EXPECT_EQ(main->FindDeep(&c->gameObject(), "pine")->name(), "Spine");
  EXPECT_EQ(main->FindDeep2(&c->gameObject(), "pine"), nullptr);
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=pine"));
  EXPECT_EQ(main->FindDeep(&c->gameObject(), "NoSuchBone"), nullptr);
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=NoSuchBone"));
}

}  // namespace
