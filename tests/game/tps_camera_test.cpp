// The play camera on the real school: the title pose, orbit speeds, the auto
// camera's turning window, the occlusion pull-in and first person.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/object.h"
#include "game/player/tps_camera.h"
#include "game_fixture.h"

namespace {

using game_test::GameRun;

eng::Vector3 titleEuler() { return eng::Quaternion::euler(7.82f, -250, 0).eulerAngles(); }

TEST(TpsCamera, HoldsTheTitlePoseUntilPlayStarts) {
  GameRun run(7);
  run.runFrames(3);
  eng::SceneObject* camera = run.find("/Main Camera");
  eng::SceneObject* target = run.find("/Target");
  ASSERT_TRUE(camera && target && camera->getComponent<game::TPSCamera>());
  for (eng::SceneObject* o : {camera, target}) {
    EXPECT_EQ(o->transform().position(), game::TPSCamera::kTitlePosition);
    EXPECT_EQ(o->transform().eulerAngles(), titleEuler());
  }
}

// A game in play, the camera's late step called by hand between frames so
// that nothing else moves the player in between.
struct CameraRun {
  CameraRun() {
    run.runFrames(1);
    EXPECT_TRUE(run.click("/Canvas/TopMenu/Button12"));
    run.runSeconds(1.5);
    camera = run.find("/Main Camera")->getComponent<game::TPSCamera>();
    main = run.main();
  }
  eng::Transform& body() { return camera->LookAtTarget->transform(); }
  eng::Transform& target() { return camera->target->transform(); }
  eng::Vector3 pivot() { return body().position() + camera->Offset; }
  // A box wall across the line behind the pivot, its near face `gap` metres from it.
  eng::SceneObject* wall(const std::string& name, float gap) {
    eng::SceneObject* o = run.scene().createObject(name);
    o->transform().setPosition(pivot() + eng::Vector3{0, 0, -(gap + 0.05f)});
    o->addComponent<eng::BoxCollider>()->setSize({2, 2, 0.1f});
    return o;
  }
  // Faces the body along +z and the orbit straight behind it, level.
  void level() {
    body().setRotation(eng::Quaternion::identity());
    camera->horizontalAngle = 0;
    camera->verticalAngle = 0;
  }

  GameRun run{7};
  game::TPSCamera* camera = nullptr;
  game::Main* main = nullptr;
};

TEST(TpsCamera, OrbitSpeedFollowsTheCameraSpeedSetting) {
  CameraRun c;
  ASSERT_TRUE(c.camera && c.camera->LookAtTarget && c.camera->target);
  struct Case {
    float setting, yawPerSecond, pitchPerSecond;
  } cases[] = {{1.5f, 126, 105}, {0.2f, 16.8f, 14}};
  for (const Case& k : cases) {
    SCOPED_TRACE("cameraSpeed " + std::to_string(k.setting));
    c.main->env1.cameraSpeed = k.setting;
    eng::input().setAxis("Horizontal2", 1);
    eng::input().setAxis("Vertical2", -1);  // stick down: the pitch rises
    c.run.runFrames(1);
    c.camera->horizontalAngle = 10;
    c.camera->verticalAngle = 0;
    const int frames = 12;
    for (int i = 0; i < frames; ++i) c.camera->onLateFrame();
    const float seconds = frames * c.run.engine().time().deltaTime;
    EXPECT_NEAR(c.camera->horizontalAngle - 10, k.yawPerSecond * seconds, 1e-3);
    EXPECT_NEAR(c.camera->verticalAngle, k.pitchPerSecond * seconds, 1e-3);
    eng::input().setAxis("Horizontal2", 0);
    eng::input().setAxis("Vertical2", 0);
    c.run.runFrames(1);
  }
}

TEST(TpsCamera, AutoCameraTurnsOnlyForGapsFromThirtyToOneHundredFifty) {
  CameraRun c;
  ASSERT_TRUE(c.camera && c.camera->LookAtTarget);
  c.main->env1.autoCam = true;
  const float step = game::TPSCamera::kAutoTurnDegreesPerSecond * c.run.engine().time().deltaTime;
  struct Case {
    float gap;
    bool turns;
  } cases[] = {{29, false}, {30, true}, {90, true}, {150, true}, {160, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE("gap " + std::to_string(k.gap));
    c.level();
    c.camera->horizontalAngle = k.gap;
    c.camera->onLateFrame();
    EXPECT_NEAR(c.camera->horizontalAngle, k.turns ? k.gap - step : k.gap, 1e-4);
    c.camera->horizontalAngle = 360 - k.gap;  // the other side turns the other way
    c.camera->onLateFrame();
    EXPECT_NEAR(c.camera->horizontalAngle, k.turns ? 360 - k.gap + step : 360 - k.gap, 1e-4);
  }
  // Any stick input holds the auto camera for that frame.
  c.level();
  c.camera->horizontalAngle = 90;
  eng::input().setAxis("Vertical2", 0.5f);
  c.run.runFrames(1);
  c.level();
  c.camera->horizontalAngle = 90;
  c.camera->onLateFrame();
  EXPECT_NEAR(c.camera->horizontalAngle, 90, 1e-4);
}

TEST(TpsCamera, WallsPullTheTargetInButThinPropsEndTheTest) {
  CameraRun c;
  ASSERT_TRUE(c.camera && c.camera->LookAtTarget && c.camera->target);
  c.level();
  c.camera->onLateFrame();
  const float clear = eng::Vector3::distance(c.target().position(), c.pivot());
  ASSERT_NEAR(clear, 3, 1e-3) << "something stands behind the spawn point";

  struct Case {
    const char* props;  // boxes in the way, nearest first
    float gaps[2];
    float expected;
  } cases[] = {
      {"wall", {1.5f, 0}, 1.5f},
      {"Broom wall", {0.8f, 1.5f}, 3},  // the broom ends the test, the wall behind it is not looked for
      {"wall", {0.41f, 0}, 0.41f},      // not closer than 0.4: no extra shift
      {"wall", {0.39f, 0}, 0.59f},      // closer: 0.2 further back toward the wanted point
      {"own wall", {1, 2}, 2},          // a collider of the player's own body is looked past
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.props) + " at " + std::to_string(k.gaps[0]));
    c.level();
    c.camera->onLateFrame();  // Offset for this frame
    std::vector<eng::SceneObject*> made;
    if (std::string(k.props) == "wall") {
      made.push_back(c.wall("Wall", k.gaps[0]));
    } else if (std::string(k.props) == "own wall") {
      made.push_back(c.wall("Bone", k.gaps[0]));
      made.back()->transform().setParent(&c.body());
      made.push_back(c.wall("Wall", k.gaps[1]));
    } else {
      made.push_back(c.wall("Broom", k.gaps[0]));
      made.push_back(c.wall("Wall", k.gaps[1]));
    }
    c.level();
    c.camera->onLateFrame();
    EXPECT_NEAR(eng::Vector3::distance(c.target().position(), c.pivot()), k.expected, 2e-3);
    for (eng::SceneObject* o : made) {
      o->setActive(false);  // out of the physics world at once
      c.run.scene().destroy(o);
    }
  }
}

TEST(TpsCamera, FirstPersonWithoutStickTurnsExactlyWithTheBody) {
  CameraRun c;
  ASSERT_TRUE(c.camera && c.camera->LookAtTarget);
  c.main->env1.Fps = true;
  c.body().setRotation(eng::Quaternion::euler(0, 37, 0));
  c.camera->onLateFrame();
  EXPECT_EQ(c.camera->transform().rotation().eulerAngles(), c.body().rotation().eulerAngles());
  EXPECT_FLOAT_EQ(c.camera->distance, 0.5f);
}

TEST(TpsCamera, FollowsThePlayerAndSurvivesAMissingTarget) {
  CameraRun c;
  ASSERT_TRUE(c.camera && c.camera->target);
  c.run.runSeconds(1.5);
  EXPECT_LT(eng::Vector3::distance(c.camera->transform().position(), c.target().position()), 0.2f);
  c.run.scene().destroy(c.camera->target.get());
  c.run.runFrames(30);
  EXPECT_EQ(c.run.log.count("TPSCamera: no Target"), 1);
}

}  // namespace
