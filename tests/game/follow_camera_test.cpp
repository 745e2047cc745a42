// The second follow camera: its idle swing behind (or, in autopilot at the
// goal, in front of) the player, the side switch of a blocked view, and the
// bare scene without a game manager.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/player/fps_camera.h"
#include "game/player/tps_camera.h"
#include "game_fixture.h"

namespace {

using game::FPScamera;
using game_test::GameRun;

// Yaw of the pivot relative to the body, in (-180, 180].
float relativeYaw(const eng::Transform& pivot, const eng::Transform& body) {
  const eng::Vector3 f = eng::Quaternion::inverse(body.rotation()) * pivot.forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}

// The school past its title screen with only the first three characters (the
// clock held), the player on open ground, TPSCamera switched off and FPScamera
// on the main camera in its place.
struct SchoolCamera {
  SchoolCamera() {
    run.holdTheClock();
    game::Main::isTopMenu = false;
    eng::SceneObject* cameraObject = run.find("/Main Camera");
    cameraObject->getComponent<game::TPSCamera>()->setEnabled(false);
    player = run.character(2);
    body().setPositionAndRotation(game_test::kOpenGround, eng::Quaternion::identity());
    camera = cameraObject->addComponent<FPScamera>();
    run.runFrames(2);  // second step, then the frame that binds the player
    if (camera->target) pivot().setRotation(body().rotation());  // the view starts behind the player
  }
  eng::Transform& body() { return player->gameObject().transform(); }
  eng::Transform& pivot() { return camera->target->transform(); }

  GameRun run{3};
  game::Character* player = nullptr;
  FPScamera* camera = nullptr;
};

TEST(FollowCamera, IdleSwingStartsFiveSecondsAfterTheRightStick) {
  struct Case {
    bool autopilot;
    float expectedYaw;  // cameraSw 0
  } cases[] = {{false, -FPScamera::kIdleSwing}, {true, FPScamera::kAutopilotSwing}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.autopilot ? "autopilot at the goal" : "walking");
    SchoolCamera c;
    ASSERT_TRUE(c.player && c.camera->targetChara && c.camera->target);
    game::Main::Auto = k.autopilot;
    c.player->isGoal = k.autopilot;
    eng::input().setAxis("Horizontal2", 0.5f);
    c.run.runFrames(1);
    eng::input().setAxis("Horizontal2", 0);
    c.run.runFrames(1);
    const float turned = relativeYaw(c.pivot(), c.body());
    c.run.runSeconds(4.5);  // still inside the five seconds
    EXPECT_NEAR(relativeYaw(c.pivot(), c.body()), turned, 0.01f);
    for (int frame = 0; frame < 360; ++frame) {
      c.player->isGoal = k.autopilot;  // the player's own walk step would mark it arrived
      c.run.runFrames(1);
    }
    EXPECT_NEAR(relativeYaw(c.pivot(), c.body()), k.expectedYaw, 1.0f);
    EXPECT_EQ(c.camera->cameraSw, 0);
  }
}

TEST(FollowCamera, FiftyBlockedFramesFlipTheSwingSide) {
  SchoolCamera c;
  ASSERT_TRUE(c.camera->target);
  c.run.runSeconds(3);  // the camera settles behind the player
  c.camera->NGcount = 0;
  c.camera->cameraSw = 0;
  // A wall across the view half a metre behind the pivot: the camera never
  // comes closer than a fifth of its four metres.
  eng::SceneObject* wall = c.run.scene().createObject("Wall");
  wall->transform().setPositionAndRotation(c.pivot().position() + c.camera->offset.normalized() * 0.5f,
                                           eng::Quaternion::lookRotation(c.camera->offset));
  wall->addComponent<eng::BoxCollider>()->setSize({6, 6, 0.1f});
  const int before = 0;
  c.run.runFrames(30);
  EXPECT_EQ(c.camera->NGcount, before + 30);
  EXPECT_LT(c.camera->focus, 1.0f);
  wall->setActive(false);
  c.run.runFrames(10);  // clear frames keep the count
  EXPECT_EQ(c.camera->NGcount, before + 30);
  wall->setActive(true);
  c.run.runFrames(19 - before);
  EXPECT_EQ(c.camera->cameraSw, 0);
  c.run.runFrames(1);
  EXPECT_EQ(c.camera->cameraSw, 1);
  EXPECT_EQ(c.camera->NGcount, 0);
}

// Without "/Main" it follows "f02_h_ragdoll" by the named axes; the right
// stick turns the pivot by a fixed amount per frame.
TEST(FollowCamera, BareSceneFollowsTheRagdollByTheNamedAxes) {
  GameRun run(1, 60, "SchoolSceneMenu");
  eng::Scene& scene = run.scene();
  eng::SceneObject* body = scene.createObject("f02_h_ragdoll");
  body->transform().setPosition({0, 0, 20});
  eng::SceneObject* head = scene.createObject("Head", &scene.createObject("Spine", &body->transform())->transform());
  head->transform().setPosition({0, 1.6f, 20});
  scene.createObject("Target");
  auto* camera = scene.createObject("FPS")->addComponent<FPScamera>();
  run.runFrames(1);
  EXPECT_TRUE(run.log.contains("finddeep 3"));
  EXPECT_TRUE(run.log.contains("FPScamera head: Head"));
  ASSERT_TRUE(camera->Head);
  const float yaw0 = camera->target->transform().eulerAngles().y;
  eng::input().setAxis("Horizontal2", 1);
  run.runFrames(5);
  EXPECT_NEAR(std::fmod(camera->target->transform().eulerAngles().y - yaw0 + 360, 360), 20, 0.5f);  // 4 a frame
  EXPECT_EQ(camera->freeTimer > 4.9f, true);
  EXPECT_LT((camera->target->transform().position() - eng::Vector3(0, 1.65f, 20)).magnitude(), 1e-4f);
}

}  // namespace
