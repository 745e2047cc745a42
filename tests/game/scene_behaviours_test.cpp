// The behaviours scenes put on their objects: escape to the menu scene and
// back, quitting from the menu, the hidden cursor, following a bone and
// facing the camera.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/player/follow_bone.h"
#include "game/player/look_at_camera.h"
#include "game/player/mouse_lock.h"
#include "tests/game/game_fixture.h"

namespace {

using game_test::GameRun;

// Input stays down across the scene change, so the test tells one long press from a fresh one: ten
// frames with the key held may load the menu but must not reach the menu's own quit.
TEST(SceneBehaviours, EscapeHeldInTheSchoolLoadsTheMenuOnceAndItsButtonBringsTheSchoolBack) {
  GameRun run;
  run.startUp();
  eng::input().pressKey("escape");
  run.runFrames(10);  // held all along, into the menu scene
  // A load asked for again on a later held frame would push this count to 2 or more.
  EXPECT_EQ(run.log.count("scene loaded: SchoolSceneMenu"), 1);
  EXPECT_EQ(run.scene().name(), "SchoolSceneMenu");
  // The press that opened the menu does not quit it.
  EXPECT_FALSE(run.engine().quitRequested());
  // The key goes up before the click, so the return to the school is owed to the button alone.
  eng::input().releaseKey("escape");
  run.runFrames(1);
  // ASSERT rather than EXPECT: without a delivered click the checks below would say nothing about
  // the button.
  ASSERT_TRUE(run.click("/Canvas/Panel/Button"));
  run.runFrames(1);
  EXPECT_EQ(run.scene().name(), "School");
  EXPECT_TRUE(run.find("/Main") != nullptr);
}

TEST(SceneBehaviours, EscapePressedInTheMenuQuits) {
  GameRun run(1, 60, "SchoolSceneMenu");
  // Two frames without the key show that the menu does not quit by itself, so the later request
  // comes from the press.
  run.runFrames(2);
  EXPECT_FALSE(run.engine().quitRequested());
  eng::input().pressKey("escape");
  run.runFrames(1);
  EXPECT_TRUE(run.engine().quitRequested());
}

TEST(SceneBehaviours, MouseLockHidesTheCursor) {
  GameRun run(1, 60, "SchoolSceneMenu");
  // Checked first so that the hidden cursor below is known to come from the added component.
  EXPECT_TRUE(eng::input().cursorVisible());
  run.scene().createObject("Lock")->addComponent<game::MouseLock>();
  run.runFrames(1);
  EXPECT_FALSE(eng::input().cursorVisible());
}

TEST(SceneBehaviours, FollowBoneFollowsOnlyWhileSwitchedOn) {
  GameRun run(1, 60, "SchoolSceneMenu");
  eng::SceneObject* bone = run.scene().createObject("Bone");
  eng::SceneObject* follower = run.scene().createObject("Follower");
  // The bone keeps its default rotation, so a follower that copied rotation too would lose these
  // 30 degrees.
  follower->transform().setEulerAngles({0, 30, 0});
  auto* follow = follower->addComponent<game::FollowBone>();
  follow->Target = bone;
  bone->transform().setPosition({1, 2, 3});
  run.runFrames(1);
  EXPECT_EQ(follower->transform().position(), eng::Vector3(0, 0, 0));  // off: stays
  follow->Follow = true;
  run.runFrames(1);
  EXPECT_LT((follower->transform().position() - eng::Vector3(1, 2, 3)).magnitude(), 1e-5f);
  EXPECT_NEAR(follower->transform().eulerAngles().y, 30, 1e-3f);  // rotation untouched
  // Switching off must leave the follower at its last followed place (1, 2, 3), neither at the
  // bone's new (5, 0, 0) nor back at the origin.
  follow->Follow = false;
  bone->transform().setPosition({5, 0, 0});
  run.runFrames(1);
  EXPECT_LT((follower->transform().position() - eng::Vector3(1, 2, 3)).magnitude(), 1e-5f);
}

TEST(SceneBehaviours, LookAtCameraTurnsEveryFrameOrOnlyOnce) {
  GameRun run(1, 60, "SchoolSceneMenu");
  eng::Camera* camera = eng::Camera::main(run.scene());
  ASSERT_NE(camera, nullptr);
  camera->transform().setPosition({0, 0, 10});
  auto facing = [&](bool onlyOnce) {
    eng::SceneObject* o = run.scene().createObject(onlyOnce ? "Once" : "Always");
    // The flag is set before a frame runs, so both objects enter their first frame fully
    // configured.
    o->addComponent<game::LookAtCamera>()->lookOnlyOnAwake = onlyOnce;
    return o;
  };
  eng::SceneObject* once = facing(true);
  eng::SceneObject* always = facing(false);
  run.runFrames(1);
  for (eng::SceneObject* o : {once, always})
    EXPECT_LT((o->transform().forward() - eng::Vector3(0, 0, 1)).magnitude(), 1e-4f) << o->name();
  // Seen from the origin the camera moves from +z to +x, so the two modes now give different
  // directions: (0, 0, 1) kept, (1, 0, 0) followed.
  camera->transform().setPosition({10, 0, 0});
  run.runFrames(1);
  EXPECT_LT((once->transform().forward() - eng::Vector3(0, 0, 1)).magnitude(), 1e-4f);
  EXPECT_LT((always->transform().forward() - eng::Vector3(1, 0, 0)).magnitude(), 1e-4f);
}

}  // namespace
