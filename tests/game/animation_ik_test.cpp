// The IK passes: nothing but a turned-away head for the frozen and the
// petrified, nothing for a body drawn far, the tray held by pose with both
// hands on its grips, the throw aim facing the camera, the gun aim that
// misses, and the casual look that stops after four turns or lets a far
// target go.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/body/ik.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"

namespace {

using eng::IkGoal;
using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::Main;
using game_test::GameRun;

// Reads what the passes before it on the same object left for the solver.
class IkProbe : public eng::Behaviour {
 public:
  // Targets in world space as of the latest pass; a test runs a frame before it reads them.
  Vector3 body, rightHand, leftHand;
  int passes = 0;
  void onIK(int) override {
    auto* a = gameObject().getComponent<eng::Animator>();
    if (!a) return;
    body = a->getBodyPosition();
    rightHand = a->getIKPosition(IkGoal::RightHand);
    leftHand = a->getIKPosition(IkGoal::LeftHand);
    ++passes;
  }
};

// Must be called once the character is set up, because the probe sees only what components ahead
// of it have written.
IkProbe* probeOn(SceneObject& animated) { return animated.addComponent<IkProbe>(); }

struct Player {
  combat_scene::Scene s;
  IkProbe* probe = nullptr;
};

Player player(GameRun& run) {
  Player p;
  p.s = combat_scene::start(run);
  // A failed start leaves probe null, so each test asserts on probe before it uses the player.
  if (!p.s.player || !p.s.player->anim) return p;
  run.runFrames(1);
  p.probe = probeOn(*p.s.player->anim.get());
  return p;
}

// Turns the character along the camera's view, flattened to the ground so that the body stays
// upright. Away means looking the same way as the camera, with the back towards it; otherwise the
// direction is reversed.
void faceCamera(Character& c, bool away) {
  Vector3 ahead = eng::Camera::main()->transform().forward();
  ahead.y = 0;
  ahead = ahead.normalized();
  c.transform().setRotation(eng::Quaternion::lookRotation(away ? ahead : ahead * -1));
}

TEST(AnimationIK, FrozenPetrifiedOrDrawnFarNothingMoves) {
  struct Row {
    const char* what;
    bool iced, rocked, skinOff;
    bool lowered;  // the water step ran
  };
  const Row rows[] = {{"free", false, false, false, true},
                      {"frozen", true, false, false, false},
                      {"petrified", false, true, false, false},
                      {"drawn far", false, false, true, false}};
  GameRun run;
  Player p = player(run);
  ASSERT_TRUE(p.probe);
  Character& c = *p.s.player;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // One character goes through all rows, so every flag is written each time; otherwise the ice
    // of the second row would still hold in the third.
    c.isIced = row.iced;
    c.isRocked = row.rocked;
    // Switching off the skin renderer is how this row puts the body in its far-drawn condition.
    game::setRendererEnabled(c.skinRender, !row.skinOff);
    c.inWater = true;
    c.isCrouch = false;
    run.runFrames(1);
    // Heights are measured from the model child where there is one, else from the character's
    // root.
    const Vector3 base = c.mecanim ? c.mecanim->transform().position() : c.transform().position();
    // The water step puts the body 0.8 m below the base: with the base at height 0 the probe must
    // read -0.8, within 5 cm. In the blocked rows it must read something else.
    const bool lowered = Vector3::distance(p.probe->body, base - Vector3(0, 0.8f, 0)) < 0.05f;
    EXPECT_EQ(lowered, row.lowered);
  }
  c.inWater = false;
  EXPECT_TRUE(run.log.contains("inWater down!"));
}

TEST(AnimationIK, TheTrayByPoseWithBothHandsOnItsGrips) {
  struct Row {
    const char* what;
    bool crouch, seated, riding;
    int sitType;
    Vector3 place;
  };
  // Five poses share three places. Crouching and a seat of sitType 1 hold the tray at 0.31, a seat
  // of sitType 0 and riding at 0.71 and closer to the body, and standing at 1.21.
  const Row rows[] = {{"standing", false, false, false, 0, {0, 1.21f, 0.36f}},
                      {"crouching", true, false, false, 0, {0, 0.31f, 0.36f}},
                      {"on a low seat", false, true, false, 1, {0, 0.31f, 0.36f}},
                      {"seated", false, true, false, 0, {0, 0.71f, 0.06f}},
                      {"riding", false, false, true, 0, {0, 0.71f, 0.06f}}};
  GameRun run;
  Player p = player(run);
  ASSERT_TRUE(p.probe);
  Character& c = *p.s.player;
  SceneObject* tray = held_items::holdFrom(run, c, "fastFood/tray");
  ASSERT_TRUE(tray);
  // The grips are children of the tray, 0.2 m to either side, so they move with it. The hands can
  // only match them if the tray is placed before the hand targets are taken.
  SceneObject* right = run.scene().createObject("RightGrip", &tray->transform());
  SceneObject* left = run.scene().createObject("LeftGrip", &tray->transform());
  right->transform().setLocalPosition({0.2f, 0, 0});
  left->transform().setLocalPosition({-0.2f, 0, 0});
  // The tray's grips go through the same two fields that are named for a bike's.
  c.BikeRightGrip = right;
  c.BikeLeftGrip = left;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    c.isCrouch = row.crouch;
    c.isSitdown = row.seated;
    c.isMobile = row.riding;
    c.sitType = row.sitType;
    run.runFrames(1);
    // The tray's place is compared in its parent's space and nearly exactly, the hands in world
    // space with 5 cm to spare.
    EXPECT_LT(Vector3::distance(tray->transform().localPosition(), row.place), 1e-4f);
    EXPECT_LT(Vector3::distance(p.probe->rightHand, right->transform().position()), 0.05f);
    EXPECT_LT(Vector3::distance(p.probe->leftHand, left->transform().position()), 0.05f);
  }
  c.isMobile = false;
}

TEST(AnimationIK, ThrowAimFacingTheCameraShowsNoCrosshair) {
  GameRun run;
  Player p = player(run);
  ASSERT_TRUE(p.probe);
  Character& c = *p.s.player;
  ASSERT_TRUE(c.crosshair && c.crosshair2 && c.gunTarget);
  ASSERT_TRUE(held_items::holdFrom(run, c, "vball"));
  // Being a child of the right hand, the release point follows the hand through the throwing pose.
  c.gunfire = run.scene().createObject("release", &c.playerRightHand->transform());
  // The order matters: facing away comes first and shows crosshair2, so the second pass proves
  // that it is hidden again and not merely never shown.
  for (bool away : {true, false}) {
    SCOPED_TRACE(away ? "away from the camera" : "facing it");
    faceCamera(c, away);
    run.runFrames(1);
    // This checks the first crosshair only when the character faces the camera; when it faces away
    // either state passes.
    EXPECT_FALSE(c.crosshair->activeSelf() && !away);
    EXPECT_EQ(c.crosshair2->activeSelf(), away);
  }
}

TEST(AnimationIK, AGunAimMissLandsAheadOfTheMuzzle) {
  GameRun run;
  Player p = player(run);
  ASSERT_TRUE(p.probe);
  Character& c = *p.s.player;
  // High over the school: the camera's line meets nothing.
  const Vector3 high = c.transform().position() + Vector3(0, 400, 0);
  ASSERT_TRUE(held_items::holdFrom(run, c, "Pistol"));
  c.AimWeaponOn();
  // Height and facing are written again before each frame, so that a fall or a turn during the
  // first does not spoil the second.
  for (int frame = 0; frame < 2; ++frame) {
    c.transform().setPosition(high);
    faceCamera(c, true);
    run.runFrames(1);
  }
  const Vector3 muzzle = c.gunfire->transform().position();
  // With nothing hit, the target still gets a place, 20 m from the muzzle, and the aim shows
  // crosshair2 instead of crosshair.
  EXPECT_NEAR(Vector3::distance(c.gunTarget->transform().position(), muzzle), 20, 0.5f);
  EXPECT_TRUE(c.crosshair2->activeSelf());
  EXPECT_FALSE(c.crosshair->activeSelf());
}

TEST(AnimationIK, TheCasualLookStopsAfterFourTurnsAndLetsAFarTargetGo) {
  GameRun run;
  combat_scene::start(run);
  Character* looker = combat_scene::person(run, 10, 0);
  Character* other = combat_scene::person(run, 11, 2);
  ASSERT_TRUE(looker && other && looker->mecanim);
  ASSERT_TRUE(looker->mecanim->getComponent<game::IK>()) << "the model child carries the pass";
  const Vector3 here = looker->transform().position();
  walkers::cameraNear(*looker);  // drawn near: its animator runs
  looker->lookTarget = other->no;
  looker->lookCount = 0;
  looker->lookWeight = 0;
  // In front at 2 m until the head has turned fully, then 5 m away to fade; again.
  for (int turn = 1; turn <= 5; ++turn) {
    other->transform().setPosition(here + Vector3(0, 0, 2));
    // The target is set anew each turn, so a weight of 0 on turns 4 and 5 comes from the used-up
    // count and not from a lost target.
    looker->lookTarget = other->no;
    walkers::cameraNear(*looker);
    run.runSeconds(1.2);
    // The count goes 1, 2, 3, 4 and then stays at 4. On turn 4 the weight is already back at 0 by
    // the end of the 1.2 s, and on turn 5 the head no longer turns.
    EXPECT_EQ(looker->lookCount, std::min(turn, 4)) << turn;
    EXPECT_EQ(looker->lookWeight, turn <= 3 ? 1.0f : 0.0f) << turn << ": the fourth full turn is the last";
    // At 6 m the look ends but the target number is kept, so coming near again can start the next
    // turn.
    other->transform().setPosition(here + Vector3(0, 0, 6));
    run.runFrames(2);
    EXPECT_EQ(looker->lookWeight, 0);
    EXPECT_EQ(looker->lookTarget, other->no) << "kept within 10 m";
  }
  // At 11 m the target is beyond the 10 m limit and is given up, which is written as -1.
  other->transform().setPosition(here + Vector3(0, 0, 11));
  run.runFrames(2);
  EXPECT_EQ(looker->lookTarget, -1);
}

}  // namespace
