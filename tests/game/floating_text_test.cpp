/*
 * Checks short-lived things in the scene, chiefly the texts that pop up at a character and the
 * puddles of blood on the ground. A fixture brings up a game run; each test then creates its
 * object through game code or a prefab, lets frames or seconds pass, and looks at its transform,
 * its timers or whether it still exists. References to scene objects are taken while the object
 * lives, because they can still be tested after its destruction, when a component pointer can't be
 * used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "game/world/blood.h"
#include "game/world/face_to_camera.h"
#include "game/world/point.h"

namespace {

using game::Character;
using game_test::CanvasSession;
using game_test::GameRun;
using game_test::kOpenGround;

template <class T>
std::vector<T*> live(GameRun& run) {
  std::vector<T*> out;
  // An object marked for destruction can still be found in the scene, so it is left out of the
  // count.
  for (T* c : run.scene().findAllComponents<T>())
    if (!c->gameObject().destroyPending()) out.push_back(c);
  return out;
}

class FloatingTextTest : public ::testing::Test {
 protected:
  GameRun run;
  // Built from run, so it has to stay declared after it: members are initialised in order of
  // declaration.
  CanvasSession s = game_test::startCanvasSession(run);
};

TEST_F(FloatingTextTest, OneTextPerCharacterEveryThirdOfASecondAndNoneFarAway) {
  s.player->distCamera = 2;
  // All three calls fall in the same frame. The first text wins and the later ones are dropped,
  // not queued, as the checks for one "+5eval" show.
  for (const char* text : {"+5eval", "+6eval", "+7eval"}) s.player->pointText(text, eng::Color::red());
  run.runFrames(1);
  std::vector<game::point*> texts = live<game::point>(run);
  ASSERT_EQ(texts.size(), 1u);
  const auto* mesh = texts[0]->gameObject().getComponent<eng::TextMesh>();
  EXPECT_EQ(mesh->text, "+5eval");
  EXPECT_EQ(mesh->color.r, 1);
  EXPECT_EQ(mesh->color.g, 0);
  const eng::Vector3 head = s.player->playerHead->transform().position();
  EXPECT_LT(eng::Vector3::distance(texts[0]->transform().position(), head - eng::Vector3(0, 0.5f, 0)), 0.36f);

  // Longer than the third of a second between texts, so "far" is refused for its distance alone.
  // The first text lives 3.3 s and is the one still counted at the end.
  run.runSeconds(0.4);
  s.player->distCamera = 7;
  s.player->pointText("far", eng::Color::white());
  Character* headless = game_test::placeBound(run, 10, "Tavinel/npc", kOpenGround);
  // Well within range, so distance can't be what keeps this text from appearing.
  headless->distCamera = 1;
  headless->pointText("no head", eng::Color::white());
  run.runFrames(1);
  EXPECT_EQ(live<game::point>(run).size(), 1u);
}

TEST_F(FloatingTextTest, ATextRisesFacingTheCameraAndIsGoneAfter3Point3Seconds) {
  s.player->distCamera = 2;
  s.player->pointText("", eng::Color::white());
  run.runFrames(1);
  ASSERT_EQ(live<game::point>(run).size(), 1u);
  game::point* text = live<game::point>(run)[0];
  const eng::Ref<eng::SceneObject> object = &text->gameObject();
  const float startY = text->transform().position().y;
  eng::SceneObject* camera = run.find("/Main Camera");
  // Moved 3 m to the side, so the text has to turn to pass the facing check.
  camera->transform().setPosition(text->transform().position() + eng::Vector3(3, 0, 0));
  run.runSeconds(3.2);
  ASSERT_TRUE(object);
  // A climb of 0.15 m a second: 3.2 s give 0.48 m.
  EXPECT_NEAR(object->transform().position().y - startY, 0.48f, 0.03f);
  const eng::Vector3 away = (object->transform().position() - camera->transform().position()).normalized();
  // The text's forward axis points away from the camera, not towards it; 0.999 allows about 2.5
  // degrees.
  EXPECT_GT(eng::Vector3::dot(object->transform().forward(), away), 0.999f);
  run.runSeconds(0.2);
  EXPECT_FALSE(object && !object->destroyPending()) << "gone by 3.4 s";
}

TEST_F(FloatingTextTest, WithoutAMainCameraNothingTurns) {
  for (eng::Camera* camera : eng::Camera::allCameras(run.scene())) camera->gameObject().setActive(false);
  Character* c = game_test::placeBound(run, 10, "Tavinel/npc", kOpenGround);
  c->BaloonUpdate();
  // With no camera to face, the balloon keeps its character's direction, and so does the floating
  // text below.
  EXPECT_EQ(c->Baloon->transform().forward(), c->transform().forward());
  s.player->distCamera = 1;
  s.player->pointText("x", eng::Color::white());
  run.runSeconds(0.5);
  ASSERT_EQ(live<game::point>(run).size(), 1u);
  EXPECT_EQ(live<game::point>(run)[0]->transform().forward(), s.player->transform().forward());
}

TEST_F(FloatingTextTest, FaceToCameraHoldsItsYaw) {
  eng::SceneObject* o = run.scene().createObject("sign");
  auto* hold = o->addComponent<game::FaceToCamera>();
  hold->rotY = 90;
  // The tilt of 30 and the yaw of 10 must both give way to rotY: at yaw 90 and no tilt, forward is
  // exactly the world's right.
  o->transform().setEulerAngles(eng::Vector3(30, 10, 5));
  run.runFrames(2);
  EXPECT_LT(eng::Vector3::distance(o->transform().forward(), eng::Vector3::right()), 1e-4f);
}

class BloodPuddleTest : public ::testing::Test {
 protected:
  GameRun run;
  game::Blood* puddle(const eng::Vector3& at) {
    eng::SceneObject* o = run.scene().instantiate("Blood", at, eng::Quaternion::identity());
    return o ? o->getComponent<game::Blood>() : nullptr;
  }
};

TEST_F(BloodPuddleTest, APuddleSpreadsFlatThenLiesStillAndRunsOut) {
  ASSERT_TRUE(run.loaded());
  game::Blood* blood = puddle(kOpenGround);
  ASSERT_NE(blood, nullptr);
  run.runFrames(1);
  EXPECT_GE(blood->timer, 3.9f);
  EXPECT_LE(blood->timer, 7.0f);
  EXPECT_FLOAT_EQ(blood->transform().localScale().y, 0.001f);
  EXPECT_NEAR(blood->transform().localScale().x, 0.03f, 0.005f);
  // Longer than the 7 s upper limit of timer checked above, so the spreading is over whatever
  // value this puddle got.
  run.runSeconds(8);
  const eng::Vector3 spread = blood->transform().localScale();
  EXPECT_GT(spread.x, 0.3f);
  EXPECT_FLOAT_EQ(spread.y, 0.001f) << "it never thickens";
  EXPECT_GE(blood->speed, 0.3f);
  run.runSeconds(1);
  EXPECT_EQ(blood->transform().localScale(), spread) << "spreading has stopped";
  const eng::Ref<eng::SceneObject> object = &blood->gameObject();
  // timer2 holds the time left before the puddle vanishes; cutting it short saves the wait.
  blood->timer2 = 0.05f;
  run.runFrames(6);
  EXPECT_FALSE(object);
}

TEST_F(BloodPuddleTest, OnlyABroomOrDeckBrushWipesIt) {
  ASSERT_TRUE(run.loaded());
  struct Case {
    const char* name;
    bool wipes;
  };
  // The name has to match exactly, capitals included, and a "(Clone)" suffix spoils it.
  const Case cases[] = {{"Broom", true}, {"deckbrush", true}, {"broom", false}, {"Broom(Clone)", false},
                        {"Deckbrush", false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // x grows inside the expression, so the puddles lie at 3, 6, 9, 12 and 15 m, and one left
    // unwiped is clear of the next tool.
    const eng::Vector3 at = kOpenGround + eng::Vector3(x += 3, 0, 0);
    game::Blood* blood = puddle(at);
    ASSERT_NE(blood, nullptr);
    const eng::Ref<eng::SceneObject> object = &blood->gameObject();
    run.runFrames(1);
    // The broom's box lies off its origin: put the box over the puddle.
    const eng::Vector3 boxCentre(-0.0421f, -0.1456f, 0.2958f);
    eng::SceneObject* tool =
        run.scene().instantiate("Broom", blood->transform().position() - boxCentre, eng::Quaternion::identity());
    ASSERT_NE(tool, nullptr);
    // Every case uses the same broom object, so its name is the only thing that can change the
    // outcome.
    tool->setName(c.name);
    // Kinematic, so that gravity doesn't pull the tool away from the puddle.
    tool->getComponent<eng::Rigidbody>()->setKinematic(true);
    run.runFrames(5);
    EXPECT_EQ(!object, c.wipes);
    run.scene().destroy(tool);
  }
}

}  // namespace
