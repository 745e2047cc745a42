// The character test scene: the prototype character's walker, crouch, face
// presets, blink, navigation probe and ragdoll switch, and the kiss and hug
// poses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/testscenes/kiss_hug_pose.h"
#include "game/testscenes/prototype_character.h"
#include "game_fixture.h"

namespace {

using game::Tavinel::test;
using game::Tavinel::test2;

// Starts the character test scene for a test, drives its character by axes, buttons, clicks on
// canvas objects or direct calls, and reads the result back from transform, animator, blend
// shapes, bones, rigidbodies and log. Input set through the fixture shows only after frames have
// run, so tests run one before they measure. The face tests share one renderer: they rename the
// body, since the presets go by its name, fill the face with a marker weight, apply presets and
// compare. Lookups that fail leave null pointers, so ready() has to be asserted before anything
// else is touched.
struct CharacterScene {
  game_test::GameRun run{1, 60, "TestCharacter"};
  eng::SceneObject* body = nullptr;
  test* walker = nullptr;
  eng::SkinnedMeshRenderer* face = nullptr;

  CharacterScene() {
    // The scene has to be started before find() can see its objects. Each lookup falls back to
    // null when the one before it failed, so a missing object ends in a failed ready() and not in
    // a crash here.
    run.startUp();
    body = run.find("/halfup_sailor");
    walker = body ? body->getComponent<test>() : nullptr;
    face = walker ? walker->SkinnedMesh.get() : nullptr;
  }
  bool ready() const { return run.loaded() && walker && face; }
  eng::Input& input() { return eng::input(); }
  // Pressed in one frame, released in the next.
  void tap(const std::string& button) {
    // A frame has to run while the button is down or the press would never be seen. The frame
    // after the release lets the next tap of the same button count as a new press.
    input().pressButton(button);
    run.runFrames(1);
    input().releaseButton(button);
    run.runFrames(1);
  }
};

// Drops the height, so that distances count travel over the ground only.
eng::Vector3 flat(eng::Vector3 v) { return {v.x, 0, v.z}; }

TEST(CharacterTest, WalkerAtFullDeflectionOfBothAxes) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  s.input().setAxis("Horizontal", 1);
  s.input().setAxis("Vertical", 1);
  // One frame picks up the axes before the start position is taken, so the half second below is
  // measured at full speed: 24 * 0.5 = 12.
  s.run.runFrames(1);
  const eng::Vector3 from = s.body->transform().position();
  s.run.runSeconds(0.5);
  const eng::Vector3 moved = flat(s.body->transform().position() - from);
  EXPECT_NEAR(moved.magnitude(), 12.0f, 0.05f);  // 24 units per second
  EXPECT_FLOAT_EQ(s.walker->anim->getFloat("speed"), 24);
  // Heading between the camera's right and its (level) forward.
  const eng::Vector3 heading = s.body->transform().forward();
  EXPECT_NEAR(heading.y, 0, 1e-4);
  // A level unit heading midway between x and z has about 0.71 in both. Asking for more than 0.5
  // in each accepts 30 to 60 degrees and rejects a walker that follows one axis alone.
  EXPECT_GT(heading.x, 0.5f);
  EXPECT_GT(heading.z, 0.5f);

  s.input().setAxis("Horizontal", 0);
  s.input().setAxis("Vertical", 0);
  // The zeroed axes need a frame to take effect; only then is the position taken from which the
  // next ten frames must not drift.
  s.run.runFrames(1);
  const eng::Vector3 stop = s.body->transform().position();
  s.run.runFrames(10);
  EXPECT_FLOAT_EQ(s.walker->anim->getFloat("speed"), 0);
  EXPECT_LT(flat(s.body->transform().position() - stop).magnitude(), 1e-4f);
}

TEST(CharacterTest, CrouchButtonToggles) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  s.tap("joystick button 1");
  EXPECT_TRUE(s.walker->isCrouch);
  EXPECT_TRUE(s.walker->anim->getBool("Crouch"));
  s.tap("joystick button 1");
  EXPECT_FALSE(s.walker->isCrouch);
  EXPECT_FALSE(s.walker->anim->getBool("Crouch"));
}

enum class Preset { Normal, Angry, Scared, Dead, Joy, Sad };

// Lets the tests list presets as data. Joy and Sad take an argument, which is 0 throughout these
// tests.
void apply(test& t, Preset p) {
  switch (p) {
    case Preset::Normal: t.NormalFace(); break;
    case Preset::Angry: t.AngryFace(); break;
    case Preset::Scared: t.ScaredFace(); break;
    case Preset::Dead: t.DeadFace(); break;
    case Preset::Joy: t.JoyFace(0); break;
    case Preset::Sad: t.SadFace(0); break;
  }
}

// Every shape at 7, so that a shape a preset leaves alone shows.
void fill(eng::SkinnedMeshRenderer& face) {
  // 7 is none of the weights the preset table expects to be written (0, 20, 50, 80, 100), so a 7
  // read back means the shape was not touched.
  for (int i = 0; i < eng::SkinnedMeshRenderer::kMaxBlendShapes; ++i) face.setBlendShapeWeight(i, 7);
}

// Copies the weights out, so that one face can be kept while the same renderer is refilled for the
// next.
std::vector<float> weights(const eng::SkinnedMeshRenderer& face) {
  std::vector<float> w;
  for (int i = 0; i < eng::SkinnedMeshRenderer::kMaxBlendShapes; ++i) w.push_back(face.blendShapeWeight(i));
  return w;
}

TEST(CharacterTest, FacePresetsByModelName) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  // The LongPonny rows show that Normal is no full reset: Angry puts 20 on shape 35, and Normal
  // after it leaves that 20 in place while it sets shape 20 to 0.
  const struct {
    const char* model;
    std::vector<Preset> presets;  // applied in order to a face of 7s
    int shape;
    float weight;
  } rows[] = {
      {"EyeGlassTightSkirt", {Preset::Sad}, 18, 50},
      {"EyeGlassTightSkirt", {Preset::Sad}, 22, 7},
      {"LongPonny", {Preset::Sad}, 22, 50},
      {"LongPonny", {Preset::Sad}, 18, 7},
      {"LongPonny", {Preset::Angry}, 35, 20},
      {"LongPonny", {Preset::Angry, Preset::Normal}, 35, 20},
      {"LongPonny", {Preset::Angry, Preset::Normal}, 20, 0},
      {"LongPonny", {Preset::Normal}, 32, 0},
      {"LongPonny", {Preset::Normal}, 33, 7},
      {"ZomOyaji", {Preset::Angry}, 44, 100},
      {"CamiPink", {Preset::Joy}, 33, 20},
      {"halfup_sailor", {Preset::Dead}, 18, 80},
      {"Bob", {Preset::Scared}, 1, 50},
      {"PonnyGirl", {Preset::Joy}, 51, 100},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.model) + " shape " + std::to_string(row.shape));
    // Only the name changes, not the mesh: the presets choose their shapes by the name of the
    // object. The refill after it removes what the previous row wrote.
    s.body->setName(row.model);
    fill(*s.face);
    for (Preset p : row.presets) apply(*s.walker, p);
    EXPECT_FLOAT_EQ(s.face->blendShapeWeight(row.shape), row.weight);
  }
}

TEST(CharacterTest, KatameAndHalfupSailorShareEveryFace) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  for (Preset p : {Preset::Normal, Preset::Angry, Preset::Scared, Preset::Dead, Preset::Joy, Preset::Sad}) {
    SCOPED_TRACE(static_cast<int>(p));
    s.body->setName("halfup_sailor");
    fill(*s.face);
    apply(*s.walker, p);
    const std::vector<float> sailor = weights(*s.face);
    s.body->setName("Katame");
    fill(*s.face);
    apply(*s.walker, p);
    EXPECT_EQ(weights(*s.face), sailor);
    // Two untouched faces would be equal as well, so the preset must also have changed something.
    EXPECT_NE(sailor, std::vector<float>(sailor.size(), 7.0f));
  }
}

TEST(CharacterTest, UnknownModelKeepsItsFace) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  s.body->setName("halfup_sailor2");  // names are exact
  fill(*s.face);
  const std::vector<float> before = weights(*s.face);
  for (Preset p : {Preset::Normal, Preset::Angry, Preset::Scared, Preset::Dead, Preset::Joy, Preset::Sad})
    apply(*s.walker, p);
  EXPECT_EQ(weights(*s.face), before);
}

TEST(CharacterTest, SceneButtonsCallTheExpressionsAndTheBlink) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  ASSERT_TRUE(s.run.click("/Canvas/ButtonAngry"));
  EXPECT_FLOAT_EQ(s.face->blendShapeWeight(15), 100);
  // Normal has to follow Angry: only then does a 0 on shape 15 prove that the button wrote it.
  ASSERT_TRUE(s.run.click("/Canvas/ButtonNormal"));
  EXPECT_FLOAT_EQ(s.face->blendShapeWeight(15), 0);
  ASSERT_TRUE(s.run.click("/Canvas/ButtonBlink"));
  // The blink waits before it closes, up to about four seconds by the timing test below, hence the
  // long limit.
  EXPECT_TRUE(s.run.runUntil([&] { return s.face->blendShapeWeight(test::kBlinkShape) == 100; }, 4.5));
}

TEST(CharacterTest, BoneFacesMoveTheCrossedEyes) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  ASSERT_TRUE(s.walker->eyeRight && s.walker->eyeLeft && s.walker->jaw && s.walker->mayuLeft);
  // The fields are crossed against the bone names: eyeRight holds eye_Left and the other way
  // round. The check after DeadFace2 finds eye_Left by its path, so it pins the sign of the offset
  // to the bone and not to the field.
  EXPECT_EQ(s.walker->eyeRight->name(), "eye_Left");
  EXPECT_EQ(s.walker->eyeLeft->name(), "eye_Right");
  s.walker->DeadFace2();
  EXPECT_NEAR(s.run.find("/halfup_sailor/PelvisRoot/Hips/Spine/Neck/Head/eye_Left")->transform().localPosition().z,
              0.023207f, 1e-6);
  EXPECT_NEAR(s.walker->eyeLeft->transform().localPosition().z, -0.0232f, 1e-6);
  s.walker->AngryFace2();
  // No frame runs between the call and these checks, so the pose has to be set at once and not
  // eased in.
  EXPECT_EQ(s.walker->mayuRight->transform().localRotation(), eng::Quaternion::euler(0, 0, 12));
  EXPECT_EQ(s.walker->mayuLeft->transform().localRotation(), eng::Quaternion::euler(0, 0, -12));
  EXPECT_NEAR(s.walker->jaw->transform().localPosition().y, -0.0497f, 1e-6);
}

TEST(CharacterTest, BlinkClosesAndOpensOneStepAFrame) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  s.face->setBlendShapeWeight(test::kBlinkShape, 55);  // shows the closing's first 0
  const double start = s.run.engine().time().time;
  s.walker->startBlink();
  std::vector<float> seen;
  double firstChange = -1;
  // Samples once a frame. Both conditions run on the same weight, so the first entry of seen is
  // the very step that ended the 55. A start as late as 4.05 leaves 0.55 seconds for the 22
  // samples.
  while (s.run.engine().time().time - start < 4.6) {
    s.run.runFrames(1);
    const float w = s.face->blendShapeWeight(test::kBlinkShape);
    if (firstChange < 0 && w != 55) firstChange = s.run.engine().time().time - start;
    if (firstChange >= 0 && seen.size() < 22) seen.push_back(w);
  }
  // Eleven steps up and eleven down make the 22 samples, with 100 held for two frames. A blink
  // with more steps needs a larger cap in the loop above.
  const std::vector<float> blink = {0,   10,  20, 30, 40, 50, 60, 70, 80, 90, 100,
                                    100, 90,  80, 70, 60, 50, 40, 30, 20, 10, 0};
  EXPECT_EQ(seen, blink);
  // firstChange is still -1 if the shape never moved, which fails here.
  EXPECT_GE(firstChange, 2.0);
  EXPECT_LE(firstChange, 4.05);
}

TEST(CharacterTest, ProbeLogsReachablePointsOnly) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  s.tap("joystick button 0");
  const int onFloor = s.run.log.count("flag=True/False x=");
  EXPECT_GT(onFloor, 0);
  // A try logs one line at most, and nothing when it finds no reachable point.
  EXPECT_LE(onFloor, test::kProbeTries);

  // Far from any mesh: nothing within reach of any try.
  s.body->transform().setPosition({400, 0, 400});
  s.run.runFrames(2);
  // Cleared after the move, so that only the second probe can add to the count.
  s.run.log.clear();
  s.tap("joystick button 0");
  EXPECT_EQ(s.run.log.count("flag="), 0);
}

TEST(CharacterTest, KissAndHugPosesWithTheRagdollSwitched) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* kisser = s.run.find("/f02_h_tomoka");
  ASSERT_NE(kisser, nullptr);
  EXPECT_TRUE(kisser->getComponent<eng::Animator>()->getCurrentState(0).isName("Kiss"));

  eng::SceneObject* hugger = s.run.scene().instantiate("Tavinel/f02_h_noRag", {3, 0, 0}, eng::Quaternion::identity());
  ASSERT_NE(hugger, nullptr);
  hugger->setName("f02_h_ragdoll");
  // Name and drag are set before the first frame runs, and that single frame must bring both the
  // Hug pose and the switched bodies.
  hugger->addComponent<test2>()->ragDrag = 3;
  s.run.runFrames(1);
  EXPECT_TRUE(hugger->getComponent<eng::Animator>()->getCurrentState(0).isName("Hug"));
  for (const char* bone : {"Hips", "Spine", "LeftFoot", "RightForeArm"}) {
    SCOPED_TRACE(bone);
    auto* body = hugger->findDeepExact(bone)->getComponent<eng::Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->drag(), 3);
  }
  EXPECT_TRUE(hugger->findDeepExact("Hips")->getComponent<eng::BoxCollider>()->isTrigger());
  EXPECT_TRUE(hugger->findDeepExact("RightArm")->getComponent<eng::CapsuleCollider>()->isTrigger());
  // The full skeleton has every bone that is looked up; the next test counts these lines for one
  // that lacks some.
  EXPECT_FALSE(s.run.log.contains("FindDeep fail"));
}

TEST(CharacterTest, BodyWithoutHipsOrSpineIsSwitchedWithoutThem) {
  CharacterScene s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* bare = s.run.scene().createObject("Bob");
  eng::SceneObject* head = s.run.scene().createObject("Head", &bare->transform());
  // Head is the only bone with a rigidbody here. It must still become kinematic, which shows that
  // a missing bone is logged and passed over without ending the switch.
  auto* headBody = head->addComponent<eng::Rigidbody>();
  bare->addComponent<test>();
  eng::SceneObject* bare2 = s.run.scene().createObject("f02_h_tomoka");
  bare2->addComponent<test2>();
  s.run.runFrames(1);
  EXPECT_TRUE(headBody->isKinematic());
  EXPECT_EQ(s.run.log.count("Bob has no Hips"), 1);
  EXPECT_EQ(s.run.log.count("Bob has no Spine"), 1);
  // The two components report a missing bone in different words. Exactly one line each also means
  // that the scene's own characters lack neither bone.
  EXPECT_EQ(s.run.log.count("FindDeep fail :Hips"), 1);
  EXPECT_EQ(s.run.log.count("FindDeep fail :Spine"), 1);
}

}  // namespace
