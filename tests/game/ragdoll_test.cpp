// Switching bodies between the animated and limp forms: template swaps of
// model children, in-place switches of bodies built on their own bones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "body_checks.h"
#include "game_fixture.h"

namespace {

using game::Character;

using body_checks::agentOn;
using body_checks::animatorOn;
using body_checks::nameOf;

bool kinematic(eng::SceneObject* o) {
  // A null object or one without a rigid body also gives false, so a test that expects false has
  // to make sure first that the bone exists.
  auto* body = o ? o->getComponent<eng::Rigidbody>() : nullptr;
  return body && body->isKinematic();
}

// Local positions of a skeleton's bones by their path below `t`.
void bonePoses(eng::Transform& t, const std::string& path, std::vector<std::pair<std::string, eng::Vector3>>& out) {
  for (eng::Transform* c : t.children()) {
    const std::string& name = c->gameObject().name();
    // Shapes and children without a rigid body are skipped together with everything below them.
    // What remains are paths such as "Hips/LeftUpLeg", relative to the start, so they can be
    // looked up under another skeleton.
    if (name.rfind("Shape_", 0) == 0 || !c->gameObject().getComponent<eng::Rigidbody>()) continue;
    const std::string own = path.empty() ? name : path + "/" + name;
    out.emplace_back(own, c->localPosition());
    bonePoses(*c, own, out);
  }
}

// Looked up anew at each use, because a template swap replaces the model and with it the pelvis.
// Null when the character has no model.
eng::Transform* pelvis(const Character& c) { return c.mecanim ? c.mecanim->transform().find("PelvisRoot") : nullptr; }

TEST(Ragdoll, LimpBodyStaysLimp) {
  game_test::GameRun run;
  body_checks::bindOnlyByHand(run);
  Character* c = run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 0);
  ASSERT_NE(c, nullptr);
  c->gameObject().transform().setRotation(eng::Quaternion::euler(0, 40, 0));
  c->setupNPC(5, true);
  run.runFrames(2);
  ASSERT_NE(pelvis(*c), nullptr);
  // A pose of its own, so that the copy shows.
  eng::Transform* knee = pelvis(*c)->find("Hips/LeftUpLeg/LeftLeg");
  ASSERT_NE(knee, nullptr);
  // The knee moves by about 0.07, far more than the 0.001 allowed below, so a new model left in
  // its template pose would fail the comparison.
  knee->setLocalPosition(knee->localPosition() + eng::Vector3{0.05f, 0, 0.05f});
  std::vector<std::pair<std::string, eng::Vector3>> before;
  bonePoses(*pelvis(*c), "", before);
  // Without this check an empty list would let the comparison loop pass without comparing
  // anything.
  ASSERT_GT(before.size(), 10u);

  // The second argument is the form asked for: false for limp, true for standing. After a switch
  // that goes through, isNoRagDoll has the same value.
  c->restoreRagDoll(5, false, false);
  run.runFrames(1);
  EXPECT_EQ(nameOf(c->mecanim), "f02_h_rag");
  ASSERT_NE(pelvis(*c), nullptr);
  for (const auto& [path, position] : before) {
    eng::Transform* bone = pelvis(*c)->find(path);
    ASSERT_NE(bone, nullptr) << path;
    EXPECT_LT((bone->localPosition() - position).magnitude(), 1e-3f) << path;
  }
  auto* joint = c->gameObject().getComponent<eng::FixedJoint>();
  // The joint sits on the character's own object and survives the swap. It must now hold a body of
  // the new model, not one of the model just removed.
  ASSERT_TRUE(joint && joint->connectedBody());
  EXPECT_TRUE(joint->connectedBody()->transform().isChildOf(c->mecanim->transform()) ||
              &joint->connectedBody()->gameObject() == c->mecanim.get());
  EXPECT_FALSE(c->isNoRagDoll);
  EXPECT_FALSE(animatorOn(*c));
  EXPECT_FALSE(agentOn(*c));
  // Called between frames, the swap's own frame is the next one: the new
  // bones are bound the frame after.
  run.runFrames(1);
  EXPECT_EQ(nameOf(c->playerHipmaster), "Hips");
  EXPECT_TRUE(c->playerHipmaster->transform().isChildOf(c->mecanim->transform()));
  EXPECT_FALSE(animatorOn(*c));
  EXPECT_FALSE(agentOn(*c));

  run.runSeconds(1);
  ASSERT_TRUE(c->playerHipmaster);
  // She was placed at height 0, so hips below 0.3 after a second mean the body has really fallen
  // and is not held up by an animator or agent.
  EXPECT_LT(c->playerHipmaster->transform().position().y, 0.3f);
  EXPECT_FALSE(agentOn(*c));
  EXPECT_FALSE(animatorOn(*c));

  c->restoreRagDoll(5, true, true);
  run.runFrames(2);
  EXPECT_EQ(nameOf(c->mecanim), "f02_h_noRag");
  EXPECT_TRUE(c->isNoRagDoll);
  EXPECT_TRUE(animatorOn(*c));
  EXPECT_TRUE(agentOn(*c));
  // `joint` is still the one fetched before standing up. It has let go of the limp model.
  EXPECT_EQ(joint->connectedBody(), nullptr);
  const eng::Vector3 e = c->gameObject().transform().eulerAngles();
  // The sum is folded so that a full turn reads as 0. Tilt about x and z must be gone after lying
  // on the ground, while the heading is left open.
  EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0, 0.5f);
  EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0, 0.5f);
}

TEST(Ragdoll, TemplatesFollowTheBody) {
  game_test::GameRun run;
  // A model-1 girl wearing the model-0 body goes limp as her own model.
  Character* girl = run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 1);
  // A headless zombie stands up as the whole one and falls headless again.
  Character* zombie = run.placeCharacter(6, "Tavinel/npc", {-13, 0, -125}, "Tavinel/ZomOyaji_nohead", 50, 1, 0);
  // A girl of body model 2 on a model-0 body has no template: she stays.
  Character* odd = run.placeCharacter(7, "Tavinel/npc", {-10, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 2);
  ASSERT_TRUE(girl && zombie && odd);
  // Stays false for the whole test. The standing form uses the whole model all the same, and the
  // flag picks the headless one when he falls again.
  zombie->existHead = false;
  girl->setupNPC(5, true);
  zombie->setupNPC(6, false);
  // Marks him as limp by hand, so the later call with true is a change of form and not a repeat,
  // which would leave his model alone.
  zombie->isNoRagDoll = false;
  odd->setupNPC(7, true);
  run.runFrames(1);
  // Keeps the model object itself, since an equal name would not show whether it had been replaced
  // by a new copy.
  const eng::ObjectRef oddModel = odd->mecanim;

  girl->restoreRagDoll(5, false, false);
  zombie->restoreRagDoll(6, true, true);
  odd->restoreRagDoll(7, false, false);
  run.runFrames(1);
  // The template follows her modelNo of 1, not the f02 body she was wearing.
  EXPECT_EQ(nameOf(girl->mecanim), "f05_h_rag");
  EXPECT_EQ(nameOf(zombie->mecanim), "zomOyaji");
  EXPECT_TRUE(zombie->isNoRagDoll);
  EXPECT_EQ(odd->mecanim.get(), oddModel.get());
  EXPECT_TRUE(odd->isNoRagDoll);
  EXPECT_TRUE(run.log.contains("no body template for \"f02_h_noRag\" on a female body of model 2"));

  zombie->restoreRagDoll(6, false, false);
  run.runFrames(1);
  EXPECT_EQ(nameOf(zombie->mecanim), "ZomOyaji_nohead");
  EXPECT_FALSE(zombie->isNoRagDoll);
}

TEST(Ragdoll, InPlaceSwitchesFlipTheBones) {
  game_test::GameRun run;
  struct Row {
    const char* what;
    const char* body;
    const char* model;
    int no, type, sex, modelNo;
    const char* hips;
  };
  const Row rows[] = {
      {"player", "Tavinel/f02_h_tomoka", "", 2, 0, 0, 0, "Hips"},
      {"guard", "Tavinel/sakura", "", 5, 45, 0, 3, "Root_M"},
      {"old zombie on its own bones", "Tavinel/npc", "Tavinel/zomOyaji", 6, 50, 1, 0, "joint_HipMaster"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The roster number sets the spot: 2 stands at x -10, 5 at -1 and 6 at 2, so the bodies of the
    // rows do not overlap.
    Character* c = run.placeCharacter(row.no, row.body, {-16.0f + 3.0f * static_cast<float>(row.no), 0, -125},
                                      row.model, row.type, row.sex, row.modelNo);
    ASSERT_NE(c, nullptr);
    // With no model child to swap, the switch has to work on the bones the character already has.
    c->mecanim = nullptr;
    eng::SceneObject* hips = c->gameObject().findDeepExact(row.hips);
    ASSERT_NE(hips, nullptr);
    c->restoreRagDoll(row.no, false, false);
    EXPECT_FALSE(c->isNoRagDoll);
    // Checked without running a frame: the in-place switch takes effect within the call. The same
    // `hips` object is checked again after standing up, so the bones are kept and just change
    // between moving freely and kinematic.
    EXPECT_FALSE(kinematic(hips));
    c->restoreRagDoll(row.no, true, true);
    EXPECT_TRUE(c->isNoRagDoll);
    EXPECT_TRUE(kinematic(hips));
  }
}

TEST(Ragdoll, RepeatingTheFormOnlySetsTheOwnBody) {
  game_test::GameRun run;
  Character* c = run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 0);
  ASSERT_NE(c, nullptr);
  c->setupNPC(5, true);
  run.runFrames(1);
  auto* smile = c->SmileImage ? c->SmileImage->getComponent<eng::Renderer>() : nullptr;
  ASSERT_NE(smile, nullptr);
  // The smile is turned on and the body below made non-kinematic on purpose, so that the opposite
  // values afterwards are the work of the repeated call.
  smile->enabled = true;
  const eng::ObjectRef model = c->mecanim;
  c->gameObject().getComponent<eng::Rigidbody>()->setKinematic(false);
  c->restoreRagDoll(5, true, true);
  run.runFrames(1);
  EXPECT_EQ(c->mecanim.get(), model.get());
  EXPECT_TRUE(c->isNoRagDoll);
  EXPECT_TRUE(kinematic(&c->gameObject()));
  EXPECT_FALSE(smile->enabled);
  // The joint on the root ends up tied to the hips of the model that was kept.
  EXPECT_EQ(c->gameObject().getComponent<eng::FixedJoint>()->connectedBody(),
            c->playerHipmaster->getComponent<eng::Rigidbody>());
}

TEST(Ragdoll, PoseCopyFollowsNamesOnly) {
  game_test::GameRun run;
  eng::SceneObject* a = run.scene().instantiate("Tavinel/f02_h_noRag");
  eng::SceneObject* b = run.scene().instantiate("Tavinel/f02_h_rag");
  ASSERT_TRUE(a && b);
  eng::Transform* head = a->transform().find("PelvisRoot/Hips/Spine/Neck/Head");
  ASSERT_NE(head, nullptr);
  // Just the head is given a pose of its own, five levels down, so the copy has to walk the whole
  // chain of names to bring it over.
  head->setLocalRotation(eng::Quaternion::euler(10, 20, 30));
  head->setLocalPosition({0, 0.2f, 0.01f});
  game::Main* main = run.main();
  ASSERT_NE(main, nullptr);
  // The source comes first and the target second. The two pelvises come from different templates,
  // so the bones are matched by name.
  main->CopyTransformRecursively(*a->transform().find("PelvisRoot"), *b->transform().find("PelvisRoot"));
  eng::Transform* copied = b->transform().find("PelvisRoot/Hips/Spine/Neck/Head");
  EXPECT_LT((copied->localPosition() - head->localPosition()).magnitude(), 1e-5f);
  EXPECT_LT(eng::Quaternion::angle(copied->localRotation(), head->localRotation()), 0.01f);

  main->AllDestroy(a);
  EXPECT_TRUE(a->destroyPending());
  EXPECT_NE(a->findDeepExact("Hips"), nullptr);  // readable until the frame ends
}

}  // namespace
