/*
 * Drives animators frame by frame on a small skeleton built in code and checks the states, blends,
 * bone positions, IK results and log lines that come out. The fixture starts an engine with an
 * animation service over a test assets folder; each test then builds bodies in its scene, sets
 * parameters or cross-fades, runs frames and reads the animator or the bones. Most expected
 * numbers follow from the skeleton's bone lengths and from 60 frames making one second. Some tests
 * bring their own controller as JSON text, so that logging remembered per controller starts
 * afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/registry.h"

namespace {

using eng::Animator;
using eng::IkGoal;
using eng::Quaternion;
using eng::SceneObject;
using eng::Transform;
using eng::Vector3;

// Writes a vector for failure messages, so that a failed comparison shows the position that was
// reached.
std::string text(const Vector3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A small humanoid: hips 1 m up, arms hanging, legs straight, facing +z.
// Shoulder to hand 0.53 m, hip to foot 0.9 m.
struct FixtureBody {
  // Both pointers refer to things living in the scene. The struct has no destructor, so a body
  // going out of scope leaves its objects in the scene, and a test that wants them gone destroys
  // root itself.
  SceneObject* root = nullptr;
  Animator* animator = nullptr;

  // Builds the bones first and adds the animator last. A test with its own controller passes an
  // empty name and calls setController afterwards.
  FixtureBody(eng::Scene& scene, const std::string& controller, const std::string& name = "body") {
    root = scene.createObject(name);
    auto add = [&](const char* boneName, SceneObject* parent, Vector3 at) {
      SceneObject* o = scene.createObject(boneName, &parent->transform());
      // Offsets are relative to the parent, so heights add up: the foot is at 1 - 0.05 - 0.45 -
      // 0.45 = 0.05 m, the shoulder at 1 + 0.1 + 0.35 = 1.45 m.
      o->transform().setLocalPosition(at);
      return o;
    };
    SceneObject* hips = add("Hips", root, {0, 1.0f, 0});
    SceneObject* spine = add("Spine", hips, {0, 0.1f, 0});
    SceneObject* neck = add("Neck", spine, {0, 0.4f, 0});
    add("Head", neck, {0, 0.1f, 0});
    // The sign of side mirrors the x offsets: -1 builds the left limbs at negative x, 1 the right
    // ones at positive x.
    for (float side : {-1.0f, 1.0f}) {
      const std::string s = side < 0 ? "Left" : "Right";
      SceneObject* arm = add((s + "Arm").c_str(), spine, {0.2f * side, 0.35f, 0});
      SceneObject* fore = add((s + "ForeArm").c_str(), arm, {0, -0.28f, 0});
      add((s + "Hand").c_str(), fore, {0, -0.25f, 0});
      SceneObject* up = add((s + "UpLeg").c_str(), hips, {0.1f * side, -0.05f, 0});
      SceneObject* leg = add((s + "Leg").c_str(), up, {0, -0.45f, 0});
      add((s + "Foot").c_str(), leg, {0, -0.45f, 0});
    }
    animator = root->addComponent<Animator>();
    animator->controller = controller;
  }

  // Finds a bone by name at any depth below the root; a wrong name is printed with the failure.
  Transform& bone(const char* path) const {
    SceneObject* o = root->findDeepExact(path);
    EXPECT_NE(o, nullptr) << path;
    return o->transform();
  }
};

// Gives each test a fresh engine and scene, so bodies and engine time do not carry over from one
// test to the next. What the process keeps, such as a failed load, does carry over.
class AnimationTest : public ::testing::Test {
 protected:
  // The assets folder is switched before the engine is made, so nothing the engine loads comes
  // from the previous folder.
  void SetUp() override {
    previousAssets_ = eng::assetsFolder();
    // For a CAMPUS_ASSETS_DIR of "/x/assets" this gives "/x/tests/fixtures/anim". A trailing slash
    // would break it, since parent_path would then only strip the slash.
    eng::setAssetsFolder(std::filesystem::path(CAMPUS_ASSETS_DIR).parent_path() / "tests/fixtures/anim");
    engine_ = std::make_unique<eng::Engine>();
    engine_->addService(std::make_unique<eng::AnimationSystem>());
  }
  // The engine goes first, while its own assets folder is still set; only then is the process-wide
  // folder put back for other tests.
  void TearDown() override {
    engine_.reset();
    eng::setAssetsFolder(previousAssets_);
  }

  eng::Engine& engine() { return *engine_; }
  eng::Scene& scene() { return engine_->scene(); }
  // Turns seconds into whole frames at 60 a second, rounding halves up: 0.7 s is 42 frames, 0.125
  // s is 7.5 and so runs 8.
  void runSeconds(float s) { engine_->runFrames(static_cast<std::int64_t>(std::lround(s * 60.0f))); }

  std::filesystem::path previousAssets_;
  std::unique_ptr<eng::Engine> engine_;
};

// ---- state machine ----

struct ConditionCase {
  const char* label;
  std::function<void(Animator&)> set;
  const char* expected;
  const char* transitionName;  // of the first frame, "" when the change is immediate or none
  // Undoes the condition to test the way back to idle; null in the cases where the body never left
  // idle.
  std::function<void(Animator&)> unset;
};

// Each case gets its own body, so a parameter set for one case cannot reach the next. The pairs
// 0.5 and 0.1 for "speed", and 2 and 1 for "FlyMove", show that Greater excludes the threshold and
// Equals takes only its own number.
TEST_F(AnimationTest, TransitionsFireWhenTheirConditionsHoldAndNotOtherwise) {
  const std::vector<ConditionCase> cases = {
      {"float Greater", [](Animator& a) { a.setFloat("speed", 0.5f); }, "Walk", "idle -> Walk",
       [](Animator& a) { a.setFloat("speed", 0); }},
      {"float at threshold", [](Animator& a) { a.setFloat("speed", 0.1f); }, "idle", "", nullptr},
      {"bool If", [](Animator& a) { a.setBool("SitDown", true); }, "SitDown", "idle -> SitDown",
       [](Animator& a) { a.setBool("SitDown", false); }},
      {"int Equals", [](Animator& a) { a.setInteger("FlyMove", 2); }, "Fly", "",
       [](Animator& a) { a.setInteger("FlyMove", 3); }},
      {"int not equal", [](Animator& a) { a.setInteger("FlyMove", 1); }, "idle", "", nullptr},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.label);
    FixtureBody body(scene(), "fixture_body", c.label);
    // One frame before the condition is set, so the body starts from idle and the next frame shows
    // the first step of the change alone.
    engine().frame();
    c.set(*body.animator);
    engine().frame();
    EXPECT_EQ(body.animator->getTransitionInfo(0).name, c.transitionName);
    // The std::string makes this a comparison of text; two bare const char pointers would be
    // compared by address. The fly case expects no transition although its state changes, because
    // that change has no blend.
    EXPECT_EQ(body.animator->isInTransition(0), std::string(c.transitionName) != "");
    // Thirty frames, enough for each blend of the table to end, so the new state is current and
    // not merely next.
    runSeconds(0.5f);
    EXPECT_EQ(body.animator->getCurrentState(0).name, c.expected);
    EXPECT_FALSE(body.animator->isInTransition(0));
    if (!c.unset) continue;
    c.unset(*body.animator);
    runSeconds(0.5f);
    EXPECT_EQ(body.animator->getCurrentState(0).name, "idle") << "the way back";
  }
}

// While a blend runs, its target shows only as the next state. Code that waits for the current
// state to change therefore waits until the blend is over.
TEST_F(AnimationTest, TheStandUpTransitionCarriesItsName) {
  FixtureBody body(scene(), "fixture_body");
  body.animator->setBool("SitDown", true);
  runSeconds(1.5f);
  ASSERT_TRUE(body.animator->getCurrentState(0).isName("SitDown"));
  body.animator->setBool("SitDown", false);
  engine().frame();
  EXPECT_TRUE(body.animator->getTransitionInfo(0).isName("SitDown -> idle"));
  EXPECT_TRUE(body.animator->getNextState(0).isName("idle"));
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("SitDown")) << "the current state stays until the blend ends";
}

TEST_F(AnimationTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
  FixtureBody body(scene(), "fixture_body");
  engine().frame();
  body.animator->setTrigger("Kick");
  // A trigger reads as a true bool until a transition uses it, which is how the test sees it set
  // here and cleared one frame later.
  EXPECT_TRUE(body.animator->getBool("Kick"));
  engine().frame();
  EXPECT_TRUE(body.animator->getTransitionInfo(0).isName("Any State -> Kick"));
  EXPECT_FALSE(body.animator->getBool("Kick"));
  // A trigger left set would send the body back into the kick from any state.
  int kickStarts = 0;
  // Starts true because the blend into the kick is already under way; starting at false would
  // count this first kick as a restart.
  bool wasKicking = true;
  // Three seconds, well past the end of the kick, so a trigger still set would have time to start
  // another one.
  for (int i = 0; i < 180; ++i) {
    engine().frame();
    // The next state is looked at too, so a kick counts from the first frame of its blend and not
    // only once it is current.
    const bool kicking = body.animator->getCurrentState(0).isName("Kick") || body.animator->getNextState(0).isName("Kick");
    if (kicking && !wasKicking) ++kickStarts;
    wasKicking = kicking;
  }
  EXPECT_EQ(kickStarts, 0);
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("idle"));

  body.animator->setTrigger("Kick");
  // Set and reset with no frame between them, so no transition ever gets to see the trigger.
  body.animator->resetTrigger("Kick");
  runSeconds(0.5f);
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("idle")) << "a reset trigger fires nothing";
}

// Waits on state names the way the game's routines do.
class KickWatcher : public eng::Behaviour {
 public:
  // Must be assigned before the component's start runs, because the routine uses it at once. The
  // test does so right after adding the component, before any frame.
  eng::Ref<Animator> animator;
  // The -1 means the moment never came; the test checks both times for being above 0 before it
  // subtracts them.
  double entered = -1;
  double left = -1;

  void onStart() override { startRoutine(watch()); }

 private:
  // The order of the waits matters. Right after the trigger the current state is still idle, so a
  // wait for "not Kick" alone would end at once; the routine first sees the kick become current
  // and then sees it go.
  eng::Routine watch() {
    animator->setTrigger("Kick");
    co_await eng::until([this] { return animator->getCurrentState(0).isName("Kick"); });
    entered = eng::engineTime().time;
    co_await eng::until([this] { return !animator->getCurrentState(0).isName("Kick"); });
    left = eng::engineTime().time;
  }
};

// The span is taken between two changes of the current state. With the figures below the kick
// should stay current for 0.65 s, give or take 0.05 s, or three frames.
TEST_F(AnimationTest, AnExitTimeEndsTheStateSoThatAWaitOnItsNameEnds) {
  FixtureBody body(scene(), "fixture_body");
  auto* watcher = body.root->addComponent<KickWatcher>();
  watcher->animator = body.animator;
  runSeconds(1.5f);
  ASSERT_GT(watcher->entered, 0) << "never entered the kick";
  ASSERT_GT(watcher->left, 0) << "the wait on the kick never ended";
  // Kick: 0.6 s to its exit time, then a 0.1 s blend back to idle.
  EXPECT_NEAR(watcher->left - watcher->entered, 0.6 + 0.1 - 0.05, 0.05);
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("idle"));
}

// With a length of 1 s and an exit time of 0.5 the marks fall at 0.5 s, 1.5 s and so on. The
// condition turns true at 0.7 s, after the first mark, so the change has to wait for 1.5 s: still
// "a" at 1.4 s, "b" at 1.6 s.
TEST_F(AnimationTest, ALoopingStatesExitTimeComesOncePerLoop) {
  const auto controller = eng::AnimatorController::fromJsonText(R"({
      "parameters": [ { "name": "go", "type": "bool" } ],
      "layers": [ { "states": [ { "name": "a", "length": 1, "loop": true }, { "name": "b", "length": 1 } ],
        "transitions": [ { "from": "a", "to": "b", "hasExitTime": true, "exitTime": 0.5,
                           "conditions": [ { "parameter": "go", "mode": "If" } ] } ] } ] })",
                                                                   "looper");
  FixtureBody body(scene(), "");
  body.animator->setController(controller);
  runSeconds(0.7f);
  body.animator->setBool("go", true);
  runSeconds(0.7f);  // 1.4 s: this loop's half-way mark has not come yet
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("a"));
  runSeconds(0.2f);
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("b"));
}

// Covers the three ways into a state by name: a cross-fade of no length, one with a blend, and
// play with a start time. The checks that follow each call at once run no frame, so the call
// itself must have made the change.
TEST_F(AnimationTest, CrossFadeWithZeroSecondsSetsTheStateAtOnce) {
  FixtureBody body(scene(), "fixture_body");
  engine().frame();
  body.animator->crossFade("Dance", 0);
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("Dance"));
  EXPECT_FLOAT_EQ(body.animator->getCurrentState(0).normalizedTime, 0);
  EXPECT_FALSE(body.animator->isInTransition(0));

  body.animator->crossFade("idle", 0.25f);
  EXPECT_TRUE(body.animator->isInTransition(0));
  EXPECT_EQ(body.animator->getTransitionInfo(0).name, "Dance -> idle");
  EXPECT_TRUE(body.animator->getNextState(0).isName("idle"));
  // This is 8 frames of a 15-frame blend, or 0.53 of it, not an exact half; hence the tolerance of
  // 0.04.
  runSeconds(0.125f);
  // Halfway through, the arm the dance raises by about 60 degrees is halfway down.
  EXPECT_NEAR(body.animator->getTransitionInfo(0).normalizedTime, 0.5f, 0.04f);
  EXPECT_NEAR(Quaternion::angle(body.bone("LeftArm").localRotation(), Quaternion::identity()), 31, 3);
  runSeconds(0.175f);
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("idle"));

  // The last argument is a fraction of the state's length, not seconds: 0.5 of the 4 s dance
  // starts it 2 s in.
  body.animator->play("Dance", 0, 0.5f);
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("Dance"));
  EXPECT_FLOAT_EQ(body.animator->getCurrentState(0).normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(body.animator->getCurrentState(0).length, 4);
  EXPECT_TRUE(body.animator->getCurrentState(0).loop);
}

// Infos are read every frame and kept by their readers: their names must
// outlive the state changes and the body that gave them.
TEST_F(AnimationTest, KeptInfosStillReadTheirNamesAfterTheBodyMovesOnOrGoes) {
  // Held by pointer so the test can drop the body halfway while the two infos copied from it live
  // on.
  auto body = std::make_unique<FixtureBody>(scene(), "fixture_body");
  engine().frame();
  body->animator->crossFade("Dance", 0);
  body->animator->crossFade("idle", 0.25f);
  const eng::AnimStateInfo dancing = body->animator->getCurrentState(0);
  const eng::AnimTransitionInfo blending = body->animator->getTransitionInfo(0);
  runSeconds(0.5f);
  // The second cross-fade comes before any frame has run for the first, so the animator passes
  // through more state and blend names before the old infos are read again.
  body->animator->crossFade("Walk", 0.25f);
  body->animator->crossFade("Dance", 0.25f);
  runSeconds(0.5f);
  body->animator->crossFade("idle", 0.25f);
  // Compares addresses, not text: the second blend from Dance to idle must hand out the very same
  // stored name as the first.
  EXPECT_EQ(body->animator->getTransitionInfo(0).name.data(), blending.name.data())
      << "one cross-fade name is kept once, not built per blend";
  // The object is destroyed and frames are run before the names are read, so a name stored inside
  // the body or its animator would be gone by then.
  scene().destroy(body->root);
  body.reset();
  engine().frame();
  engine().frame();
  EXPECT_EQ(dancing.name, "Dance");
  EXPECT_EQ(blending.name, "Dance -> idle");
}

// Cross-fading with 0 seconds puts the body into each state without meeting that state's
// conditions. The trigger is set before the next frame, and that single frame must end in damage
// with no blend.
TEST_F(AnimationTest, AnyStateTransitionsLeaveEveryState) {
  for (const char* start : {"idle", "Walk", "SitDown", "Fly", "Dance", "Kick"}) {
    SCOPED_TRACE(start);
    FixtureBody body(scene(), "fixture_body", start);
    engine().frame();
    body.animator->crossFade(start, 0);
    body.animator->setTrigger("damage");
    engine().frame();
    EXPECT_TRUE(body.animator->getCurrentState(0).isName("damage"));
    EXPECT_FALSE(body.animator->isInTransition(0));
  }
}

// The condition holds on each of the 30 frames. If it started Fly again each time, the normalized
// time would stay near 0 instead of reaching 0.5.
TEST_F(AnimationTest, AnAnyStateConditionThatStaysTrueDoesNotRestartItsState) {
  FixtureBody body(scene(), "fixture_body");
  body.animator->setInteger("FlyMove", 2);
  runSeconds(0.5f);
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("Fly"));
  EXPECT_NEAR(body.animator->getCurrentState(0).normalizedTime, 0.5f, 0.04f);
}

TEST_F(AnimationTest, PlaybackSpeedZeroFreezesStatesAndBlends) {
  FixtureBody body(scene(), "fixture_body");
  body.animator->crossFade("Walk", 0);
  // This "speed" is a parameter of the controller: above its threshold it keeps the body from
  // going back to idle. The animator's own speed field, set to 0 below, is another thing and
  // scales the playback.
  body.animator->setFloat("speed", 1);
  runSeconds(0.25f);
  const float before = body.animator->getCurrentState(0).normalizedTime;
  EXPECT_NEAR(before, 0.25f, 0.02f);
  body.animator->speed = 0;
  runSeconds(1);
  EXPECT_FLOAT_EQ(body.animator->getCurrentState(0).normalizedTime, before);
  // A blend asked for while playback stands still is accepted but stays at 0, and picks up from
  // there once the speed is 1 again: 0.25 s is then enough for its 0.2 s.
  body.animator->crossFade("Dance", 0.2f);
  runSeconds(1);
  EXPECT_TRUE(body.animator->isInTransition(0)) << "a frozen body does not finish a blend";
  EXPECT_FLOAT_EQ(body.animator->getTransitionInfo(0).normalizedTime, 0);
  body.animator->speed = 1;
  runSeconds(0.25f);
  EXPECT_FALSE(body.animator->isInTransition(0));
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("Dance"));
}

// The bone is turned by hand after the animator is disabled. An animator that still wrote its pose
// would overwrite the leg within the 30 frames, and its state time would have moved on.
TEST_F(AnimationTest, ADisabledAnimatorAdvancesNothingAndLeavesTheBones) {
  FixtureBody body(scene(), "fixture_body");
  body.animator->crossFade("Walk", 0);
  runSeconds(0.2f);
  const float before = body.animator->getCurrentState(0).normalizedTime;
  body.animator->setEnabled(false);
  Transform& leg = body.bone("RightUpLeg");
  leg.setLocalRotation(Quaternion::euler(10, 20, 30));  // as a limp body's physics would
  runSeconds(0.5f);
  EXPECT_FLOAT_EQ(body.animator->getCurrentState(0).normalizedTime, before);
  EXPECT_TRUE(leg.localRotation() == Quaternion::euler(10, 20, 30));
}

// ---- poses ----

TEST_F(AnimationTest, AKickMovesTheFootThroughSpaceAndBack) {
  FixtureBody body(scene(), "fixture_body");
  // Away from the origin, so the expected foot at (5.1, 0.05, 5) holds the root's position plus
  // the bone offsets.
  body.root->transform().setPosition({5, 0, 5});
  engine().frame();
  const Vector3 rest = body.bone("RightFoot").position();
  EXPECT_TRUE(rest == Vector3(5.1f, 0.05f, 5)) << text(rest);

  body.animator->setTrigger("Kick");
  runSeconds(0.3f);  // the top of the kick
  const Vector3 top = body.bone("RightFoot").position();
  // For a straight leg of 0.9 m the two limits mean a swing of more than about 70 degrees: 0.9 x
  // sin 70 is 0.85 m forward and 0.9 x (1 - cos 70) is 0.59 m up.
  EXPECT_GT(top.z - rest.z, 0.8f) << text(top);
  EXPECT_GT(top.y - rest.y, 0.6f) << text(top);
  EXPECT_TRUE(body.bone("LeftFoot").position() == Vector3(4.9f, 0.05f, 5)) << "the other leg is not in the pose";

  // By now 1.3 s have passed since the trigger, longer than the kick and its blend, so the foot
  // must be exactly back and not left slightly off.
  runSeconds(1);
  const Vector3 after = body.bone("RightFoot").position();
  EXPECT_LT(Vector3::distance(after, rest), 1e-4f) << text(after);
}

// With the hips at 0.55 m the thigh joint is at 0.5 m. A level thigh puts the knee 0.45 m ahead at
// that height, and a hanging shin brings the foot down to 0.05 m, the height it has when standing.
TEST_F(AnimationTest, SittingBendsTheLegsAndLowersTheHips) {
  FixtureBody body(scene(), "fixture_body");
  body.animator->setBool("SitDown", true);
  runSeconds(1.5f);
  EXPECT_NEAR(body.bone("Hips").position().y, 0.55f, 1e-4f);
  const Vector3 knee = body.bone("RightLeg").position();
  const Vector3 foot = body.bone("RightFoot").position();
  EXPECT_NEAR(knee.z, 0.45f, 1e-3f) << "the thigh points forward: " << text(knee);
  EXPECT_NEAR(foot.z, 0.45f, 1e-3f) << "the shin hangs down: " << text(foot);
  EXPECT_NEAR(foot.y, knee.y - 0.45f, 1e-3f);
}

TEST_F(AnimationTest, ALoopingWalkSwingsTheLegsBothWays) {
  FixtureBody body(scene(), "fixture_body");
  body.animator->crossFade("Walk", 0);
  body.animator->setFloat("speed", 1);
  // Start values outside the leg's reach, so the first frame replaces both.
  float minZ = 10, maxZ = -10;
  // Sixty frames cover one full second, a whole cycle of the walk, so both ends of the swing are
  // met. A swing of 30 degrees moves the foot 0.9 x 0.5 = 0.45 m each way; the tolerance allows
  // for a frame that falls beside the peak.
  for (int i = 0; i < 60; ++i) {
    engine().frame();
    const float z = body.bone("RightFoot").position().z;
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
  }
  EXPECT_NEAR(maxZ, 0.9f * std::sin(30 * eng::kDeg2Rad), 0.01f);
  EXPECT_NEAR(minZ, -0.9f * std::sin(30 * eng::kDeg2Rad), 0.01f);
}

// The upper layer runs its states whatever its weight, so Swing is current even at weight 0; the
// weight only decides how much of the pose reaches the arm.
TEST_F(AnimationTest, ASwingOnAnUpperLayerMovesTheArmByTheLayerWeight) {
  for (float weight : {1.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(weight);
    FixtureBody body(scene(), "fixture_body", "w" + std::to_string(weight));
    engine().frame();
    const Vector3 rest = body.bone("RightHand").position();
    body.animator->setLayerWeight(1, weight);
    body.animator->setTrigger("Swing");
    runSeconds(0.25f);  // the top of the swing
    EXPECT_TRUE(body.animator->getCurrentState(1).isName("Swing"));
    EXPECT_TRUE(body.animator->getCurrentState(0).isName("idle")) << "the base layer goes on underneath";
    // The distance is a straight line, not an arc: an arm of 0.53 m has to turn about 69 degrees
    // to move the hand 0.6 m.
    const float moved = Vector3::distance(body.bone("RightHand").position(), rest);
    if (weight == 1.0f)
      EXPECT_GT(moved, 0.6f);
    else if (weight == 0.0f)
      EXPECT_LT(moved, 1e-4f);
    else
      EXPECT_TRUE(moved > 0.2f && moved < 0.6f) << moved;
  }
}

// Two bodies share one controller and neither has a "Tail", yet 30 frames of both give a single
// line. The other bone of the same pose is still turned: the key [0, -45, 0, 0] is a time followed
// by three angles.
TEST_F(AnimationTest, AMissingBoneIsSkippedAndLoggedOncePerController) {
  const auto controller = eng::AnimatorController::fromJsonText(R"({
      "layers": [ { "name": "Base Layer", "states": [
        { "name": "wag", "length": 1, "loop": true,
          "pose": { "rotations": { "Tail": [[0, 0, 30, 0]], "RightUpLeg": [[0, -45, 0, 0]] } } } ] } ] })",
                                                                   "tailed");
  ASSERT_NE(controller, nullptr);
  eng::LogCapture log;
  FixtureBody first(scene(), "", "first");
  FixtureBody second(scene(), "", "second");
  first.animator->setController(controller);
  second.animator->setController(controller);
  runSeconds(0.5f);
  EXPECT_EQ(log.count("\"Tail\""), 1);
  EXPECT_TRUE(second.bone("RightUpLeg").localRotation() == Quaternion::euler(-45, 0, 0));
}

// This rig has only two bones, under other names, so further bones of the controller may well be
// logged as missing. The test looks only at whether the mapped thigh is found and turned.
TEST_F(AnimationTest, ABoneMapLetsOneControllerDriveAnotherRig) {
  SceneObject* root = scene().createObject("zombie");
  SceneObject* hip = scene().createObject("Root_M", &root->transform());
  SceneObject* thigh = scene().createObject("Hip_R", &hip->transform());
  auto* animator = root->addComponent<Animator>();
  animator->bones.hips = "Root_M";
  animator->bones.rightUpperLeg = "Hip_R";
  animator->controller = "fixture_body";
  eng::LogCapture log;
  animator->setTrigger("Kick");
  runSeconds(0.3f);
  // The bone was made without a rotation, so its angle from identity is how far the kick has
  // turned it.
  EXPECT_GT(Quaternion::angle(thigh->transform().localRotation(), Quaternion::identity()), 60.0f);
  EXPECT_FALSE(log.contains("\"Hip_R\""));
}

// ---- IK ----

// Sets the goals an IK hook sets in the game, every pass.
class Reacher : public eng::Behaviour {
 public:
  // Set by the test, and not necessarily the animator of the object this component sits on; one
  // test below relies on that difference.
  Animator* animator = nullptr;
  Vector3 handGoal;
  float handWeight = 1;
  bool rotateHand = false;
  Quaternion handRotation;
  bool moveBody = false;
  Vector3 bodyAt;
  bool look = false;
  Vector3 lookAt;
  // One entry for each call of the hook, so a test can tell which layers ran the pass and how
  // often.
  std::vector<int> layers;

  // Position, rotation, body and look goals are all set again on each call, because a goal does
  // not last beyond its pass.
  void onIK(int layer) override {
    layers.push_back(layer);
    animator->setIKPosition(IkGoal::RightHand, handGoal);
    animator->setIKPositionWeight(IkGoal::RightHand, handWeight);
    if (rotateHand) {
      animator->setIKRotation(IkGoal::RightHand, handRotation);
      animator->setIKRotationWeight(IkGoal::RightHand, 1);
    }
    if (moveBody) animator->setBodyPosition(bodyAt);
    if (look) {
      animator->setLookAtPosition(lookAt);
      animator->setLookAtWeight(1, 0, 1, 0, 0);
    }
  }
};

struct ReachCase {
  const char* label;
  Vector3 goal;  // relative to the body's root
  float weight;
  Vector3 expected;  // hand position relative to the root
};

TEST_F(AnimationTest, IkPutsTheHandOnItsGoalByItsWeight) {
  // Right shoulder at (0.2, 1.45, 0); hand hangs to (0.2, 0.92, 0); reach 0.53 m.
  const std::vector<ReachCase> cases = {
      {"reachable, in front", {0.25f, 1.3f, 0.35f}, 1, {0.25f, 1.3f, 0.35f}},
      {"reachable, to the side", {0.55f, 1.2f, 0.1f}, 1, {0.55f, 1.2f, 0.1f}},
      {"weight zero", {0.25f, 1.3f, 0.35f}, 0, {0.2f, 0.92f, 0}},
      {"half weight", {0.2f, 1.2f, 0.3f}, 0.5f, {0.2f, 1.06f, 0.15f}},
      {"out of reach: arm straight toward it", {0.2f, 1.45f, 2.0f}, 1, {0.2f, 1.45f, 0.53f}},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.label);
    FixtureBody body(scene(), "fixture_body", c.label);
    // The body is moved and turned so that local and world coordinates differ; mixing them up in
    // the solve would miss the expected place.
    body.root->transform().setPositionAndRotation({3, 0, -2}, Quaternion::euler(0, 90, 0));
    auto* reacher = body.root->addComponent<Reacher>();
    reacher->animator = body.animator;
    // The animator takes its goal in world space while the table is relative to the root, so the
    // goal is converted here and the resulting hand position is converted back below.
    reacher->handGoal = body.root->transform().transformPoint(c.goal);
    reacher->handWeight = c.weight;
    engine().frame();
    const Vector3 hand = body.root->transform().inverseTransformPoint(body.bone("RightHand").position());
    EXPECT_LT(Vector3::distance(hand, c.expected), 2e-3f) << text(hand);
    // Compared with the whole list, so this also says that one frame runs exactly one pass.
    EXPECT_EQ(reacher->layers, std::vector<int>{0}) << "only the base layer runs the IK pass";
    // The forearm keeps its length: the solve turns bones, never stretches them.
    EXPECT_NEAR(Vector3::distance(body.bone("RightForeArm").position(), body.bone("RightHand").position()), 0.25f,
                1e-4f);
  }
}

TEST_F(AnimationTest, IkGoalsLastOnePassOnly) {
  FixtureBody body(scene(), "fixture_body");
  auto* reacher = body.root->addComponent<Reacher>();
  reacher->animator = body.animator;
  reacher->handGoal = {0.25f, 1.3f, 0.35f};
  engine().frame();
  ASSERT_LT(Vector3::distance(body.bone("RightHand").position(), reacher->handGoal), 2e-3f);
  // Only the hook is switched off; the animator goes on, so the next frame shows what it does
  // without a goal.
  reacher->setEnabled(false);
  engine().frame();
  EXPECT_LT(Vector3::distance(body.bone("RightHand").position(), {0.2f, 0.92f, 0}), 1e-4f)
      << "without a hook setting it again the goal is gone and the pose is back";
}

TEST_F(AnimationTest, IkTurnsTheHandMovesTheBodyAndTurnsTheHead) {
  FixtureBody body(scene(), "fixture_body");
  auto* reacher = body.root->addComponent<Reacher>();
  reacher->animator = body.animator;
  reacher->handGoal = {0.3f, 1.25f, 0.3f};
  reacher->rotateHand = true;
  reacher->handRotation = Quaternion::euler(0, 45, 0);
  reacher->moveBody = true;
  // Moves the hips 0.1 m down and 0.05 m forward. The shoulder is then at (0.2, 1.35, 0.05), about
  // 0.29 m from the hand goal and well within the arm's reach.
  reacher->bodyAt = {0, 0.9f, 0.05f};
  reacher->look = true;
  reacher->lookAt = {3, 1.6f, 3};
  engine().frame();
  EXPECT_TRUE(body.bone("Hips").position() == reacher->bodyAt);
  EXPECT_LT(Vector3::distance(body.bone("RightHand").position(), reacher->handGoal), 2e-3f)
      << "the hand reaches its goal after the body moved";
  EXPECT_LT(Quaternion::angle(body.bone("RightHand").rotation(), reacher->handRotation), 0.5f);
  Transform& head = body.bone("Head");
  // The direction is taken from the head's place after the body has moved, at a height of 1.5 m;
  // measured from the old place it would be slightly off.
  EXPECT_LT(Vector3::angle(head.forward(), reacher->lookAt - head.position()), 0.5f);
}

// The hook component holds a pointer to the body's animator but sits on another object. The pass
// must look for hooks on the animator's object, not at who refers to it.
TEST_F(AnimationTest, TheIkHookRunsOnlyForTheAnimatorsOwnObject) {
  FixtureBody body(scene(), "fixture_body");
  SceneObject* bystander = scene().createObject("bystander");
  auto* other = bystander->addComponent<Reacher>();
  other->animator = body.animator;
  engine().frame();
  EXPECT_TRUE(other->layers.empty());
}

// ---- data ----

TEST_F(AnimationTest, AnAnimatorComesFromSceneData) {
  // Has to come before the load, which looks up the type name "Animator" in this registry.
  eng::registerAnimationComponents(eng::ComponentRegistry::instance());
  ASSERT_TRUE(scene().loadFromText(R"({ "name": "t", "objects": [
      { "name": "rider", "components": [ { "type": "Animator", "fields": {
          "controller": "fixture_body", "speed": 0.5, "applyRootMotion": true,
          "bones": { "hips": "Root_M" } } } ] } ] })",
                                   "test"));
  auto* a = scene().find("rider")->getComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controller, "fixture_body");
  EXPECT_FLOAT_EQ(a->speed, 0.5f);
  EXPECT_TRUE(a->applyRootMotion);
  EXPECT_EQ(a->bones.hips, "Root_M");
  // The data names only the hips, so the other entries of the bone map must keep their defaults.
  EXPECT_EQ(a->bones.head, "Head");
  // No frame has run yet, so the controller named in the data must be found when it is first asked
  // about.
  EXPECT_EQ(a->layerCount(), 2);
}

TEST_F(AnimationTest, UnknownNamesAndMissingControllersChangeNothingAndLogOnce) {
  // A fresh copy of the fixture: what was logged once is remembered per controller.
  const auto text = eng::readResourceText("anim/fixture_body.json");
  ASSERT_TRUE(text);
  const auto controller = eng::AnimatorController::fromJsonText(*text, "fixture_copy");
  eng::LogCapture log;
  FixtureBody body(scene(), "");
  FixtureBody other(scene(), "", "other");
  // Both bodies use the same controller object; the six calls with "Sanity" below must therefore
  // leave one line, not one for each body.
  body.animator->setController(controller);
  other.animator->setController(controller);
  for (int i = 0; i < 3; ++i) {
    body.animator->setBool("Sanity", false);
    other.animator->setBool("Sanity", false);
    body.animator->play("NoSuchState");
    body.animator->setFloat("SitDown", 1);  // a bool used as a float
  }
  EXPECT_EQ(log.count("\"Sanity\""), 1);
  EXPECT_EQ(log.count("\"NoSuchState\""), 1);
  EXPECT_EQ(log.count("wrong type"), 1);
  // A write of the wrong type is dropped, not converted: the 1 did not turn the bool on.
  EXPECT_FALSE(body.animator->getBool("SitDown"));
  EXPECT_TRUE(body.animator->getCurrentState(0).isName("idle"));
  // A layer index beyond the last gives a state without a name instead of a failure.
  EXPECT_EQ(body.animator->getCurrentState(7).name, "");

  // A failed load is remembered too, so each run of this test asks for a new name.
  static int run = 0;
  const std::string missing = "no_such_controller_" + std::to_string(++run);
  FixtureBody lost(scene(), missing, "lost");
  for (int i = 0; i < 3; ++i) {
    lost.animator->setTrigger("Kick");
    engine().frame();
  }
  // Three triggers and three frames without a controller must together report the failed load
  // once.
  EXPECT_EQ(log.count("\"" + missing + "\""), 1);
  EXPECT_EQ(lost.animator->getCurrentState(0).name, "");
  EXPECT_FALSE(lost.animator->isInTransition(0));
}

// One key object is used on two controllers that hold the same parameter at different places. An
// index remembered from one of them must not be used on the other.
TEST_F(AnimationTest, AParameterKeyFindsItsParameterInEachControllerItMeets) {
  // A second controller with the parameters in another order and no "speed".
  const auto text = eng::readResourceText("anim/fixture_body.json");
  ASSERT_TRUE(text);
  std::string reordered = *text;
  // The whole line of the parameter `name` in the fixture's text (one a line).
  const auto cut = [&reordered](const std::string& name) {
    const std::size_t at = reordered.find("{ \"name\": \"" + name + "\"");
    if (at == std::string::npos) return std::string();
    // The start lies just behind the line break before the match and the end just behind the one
    // after it, so the cut takes the whole line with its break and leaves no blank line.
    const std::size_t start = reordered.rfind('\n', at) + 1, end = reordered.find('\n', at) + 1;
    std::string line = reordered.substr(start, end - start);
    reordered.erase(start, end - start);
    return line;
  };
  // Stops the test if the fixture's layout no longer matches the search text; without the cut, the
  // later check for a missing "speed" would mean nothing.
  ASSERT_FALSE(cut("speed").empty());
  const std::string moved = cut("FlyMove") + cut("Kick");
  // The two lines go in directly before the one of "SitDown". The check that its index differs
  // between the controllers makes sure the reordering had an effect.
  reordered.insert(reordered.rfind('\n', reordered.find("{ \"name\": \"SitDown\"")) + 1, moved);
  // Fresh controllers: what was logged once is remembered per controller.
  const auto one = eng::AnimatorController::fromJsonText(*text, "fixture_first");
  const auto other = eng::AnimatorController::fromJsonText(reordered, "fixture_reordered");
  ASSERT_TRUE(one && other);
  ASSERT_NE(other->findParameter("SitDown"), one->findParameter("SitDown"));

  eng::LogCapture log;
  static const eng::AnimParameterKey kSitDown{"SitDown"};
  static const eng::AnimParameterKey kSpeed{"speed"};
  FixtureBody first(scene(), "");
  FixtureBody second(scene(), "", "second");
  first.animator->setController(one);
  second.animator->setController(other);
  // The second round meets keys that have already been used on both controllers, and shows that a
  // repeated complaint stays at one line.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (bool sitting : {true, false}) {
      first.animator->setBool(kSitDown, sitting);
      // The two bodies get opposite values, so a write that went to the wrong animator or the
      // wrong parameter shows up in the reads below.
      second.animator->setBool(kSitDown, !sitting);
      EXPECT_EQ(first.animator->getBool("SitDown"), sitting);
      EXPECT_EQ(second.animator->getBool(kSitDown), !sitting);
      EXPECT_EQ(second.animator->getInteger("FlyMove"), 0) << "the key's index is the second controller's own";
    }
    first.animator->setFloat(kSpeed, 0.5f);
    // This controller has no "speed", so the call must change nothing there, while the same key
    // still works on the first one.
    second.animator->setFloat(kSpeed, 0.5f);
    EXPECT_FLOAT_EQ(first.animator->getFloat("speed"), 0.5f);
    first.animator->setFloat(kSitDown, 1);  // a bool used as a float
  }
  EXPECT_EQ(log.count("no parameter \"speed\" in controller \"fixture_reordered\""), 1);
  EXPECT_EQ(log.count("\"SitDown\" of controller \"fixture_first\" is used with the wrong type"), 1);
}

struct BadData {
  const char* label;
  const char* json;
  // Whether a controller comes back at all: unreadable text or missing layers give null, while
  // smaller faults cost only the faulty part.
  bool usable;
  const char* logged;
};

TEST_F(AnimationTest, BadControllerDataIsLoggedAndWhatCanBeKeptIsKept) {
  const std::vector<BadData> cases = {
      {"syntax", R"({ "layers": [ )", false, "not valid JSON"},
      {"no layers", R"({ "parameters": [] })", false, "no \"layers\""},
      {"transition to a missing state",
       R"({ "layers": [ { "states": [ { "name": "idle", "length": 1 } ],
            "transitions": [ { "from": "idle", "to": "Gone", "hasExitTime": true } ] } ] })",
       true, "names a state the layer lacks"},
      {"transition that would fire every frame",
       R"({ "layers": [ { "states": [ { "name": "a", "length": 1 }, { "name": "b", "length": 1 } ],
            "transitions": [ { "from": "a", "to": "b" } ] } ] })",
       true, "neither conditions nor an exit time"},
      {"condition on an unknown parameter",
       R"({ "layers": [ { "states": [ { "name": "a", "length": 1 }, { "name": "b", "length": 1 } ],
            "transitions": [ { "from": "a", "to": "b", "conditions": [ { "parameter": "x", "mode": "If" } ] } ] } ] })",
       true, "unknown parameter or mode"},
      {"state without a length",
       R"({ "layers": [ { "states": [ { "name": "a" } ] } ] })", true, "needs a positive length"},
  };
  for (const BadData& c : cases) {
    SCOPED_TRACE(c.label);
    // A new capture for each case, so a line logged by an earlier case cannot satisfy this one.
    eng::LogCapture log;
    const auto controller = eng::AnimatorController::fromJsonText(c.json, c.label);
    EXPECT_EQ(controller != nullptr, c.usable);
    EXPECT_TRUE(log.contains(c.logged));
    if (controller) {
      // The same two checks fit each usable case: the faulty transition out of the first state was
      // dropped, and a state's length is 1, either as given or filled in where it was left out.
      EXPECT_TRUE(controller->layers()[0].stateTransitions[0].empty());
      EXPECT_FLOAT_EQ(controller->layers()[0].states[0].length, 1);
    }
  }
}

}  // namespace
