/*
 * Checks how strands of bones swing when they are simulated: hanging under gravity, trailing a
 * moved root, stopping against a ball, drifting in wind and returning to a pose. A test builds a
 * two-link strand in a scene, changes settings on its chain, and then steps the simulation by
 * hand, because engine frames alone do not advance it. Results are read as the world offset from
 * root to tip, so moving the body does not blur them. Settings written after construction must be
 * in place before the stepping they are meant to affect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/spring_bones.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace {

using eng::Quaternion;
using eng::SceneObject;
using eng::SpringBoneChains;
using eng::Vector3;

constexpr float kStep = 1.0f / 60.0f;

// A body with one strand: "strand" 1.5 m up on the body, pointing along +x at
// rest through "strand_2" to the leaf "strand_tip", 0.2 m a link.
struct Strand {
  SceneObject* body = nullptr;
  SceneObject* root = nullptr;
  SceneObject* tip = nullptr;
  SpringBoneChains* chains = nullptr;

  // Positions are local, so the joints rest at x = 0, 0.2 and 0.4 at height 1.5. The chain finds
  // its first bone by name, which means the string in `chain.root` has to match the object created
  // above.
  explicit Strand(eng::Scene& scene, float stiffness, float drag = 4) {
    body = scene.createObject("body");
    root = scene.createObject("strand", &body->transform());
    root->transform().setLocalPosition({0, 1.5f, 0});
    SceneObject* middle = scene.createObject("strand_2", &root->transform());
    middle->transform().setLocalPosition({0.2f, 0, 0});
    tip = scene.createObject("strand_tip", &middle->transform());
    tip->transform().setLocalPosition({0.2f, 0, 0});
    chains = body->addComponent<SpringBoneChains>();
    eng::SpringChain chain;
    chain.root = "strand";
    chain.stiffness = stiffness;
    chain.drag = drag;
    chains->chains.push_back(chain);
  }
  Vector3 tipAt() const { return tip->transform().position(); }
  Vector3 rootAt() const { return root->transform().position(); }
  // Rounding to the nearest step keeps a quotient that lands just below a whole number from losing
  // a step: 0.5 s gives 30 calls and 0.2 s gives 12.
  void run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) chains->simulate(kStep);
  }
};

class SpringBoneTest : public ::testing::Test {
 protected:
  eng::Engine engine_;
  eng::Scene& scene() { return engine_.scene(); }
};

// With stiffness 0 nothing pulls the strand back to +x, and four seconds give the drag time to
// settle the swing. Two links of 0.2 m must still span 0.4 m.
TEST_F(SpringBoneTest, SpringBoneChainHangsAlongGravityAtRest) {
  Strand s(scene(), 0);
  s.run(4);
  const Vector3 hang = s.tipAt() - s.rootAt();
  EXPECT_NEAR(hang.magnitude(), 0.4f, 1e-3f) << "the links keep their length";
  EXPECT_NEAR(hang.normalized().y, -1.0f, 0.01f);
}

TEST_F(SpringBoneTest, SpringBoneTipsLagAMovedRootAndStiffnessBringsThemBack) {
  Strand s(scene(), 60);
  // Without gravity the rest direction is exactly +x, so an offset in z can come only from the
  // move below.
  s.chains->chains[0].gravity = Vector3{0, 0, 0};
  s.run(0.5f);
  const Vector3 rest = s.tipAt() - s.rootAt();
  EXPECT_NEAR(rest.x, 0.4f, 1e-3f);

  // The root jumps 0.5 m along +z and a single step follows, so the tip has had no time to catch
  // up and its z relative to the root is negative.
  s.body->transform().setPosition({0, 0, 0.5f});
  s.chains->simulate(kStep);
  const Vector3 dragged = s.tipAt() - s.rootAt();
  EXPECT_LT(dragged.z, -0.05f) << "the tip trails behind the move";

  s.run(3);
  const Vector3 back = s.tipAt() - s.rootAt();
  EXPECT_NEAR(back.x, 0.4f, 0.01f);
  EXPECT_NEAR(back.z, 0.0f, 0.01f);
}

TEST_F(SpringBoneTest, SpringBoneColliderPushesTipsOutToBothRadii) {
  Strand s(scene(), 0);
  // A ball right under the first link's end, in the way of the fall.
  SceneObject* ball = scene().createObject("ball", &s.body->transform());
  // The ball sits at the strand's root and the collider's offset moves its centre to (0.2, 1.3,
  // 0), which is 0.2 m below the first link's resting end.
  ball->transform().setLocalPosition({0, 1.5f, 0});
  eng::SpringCollider c;
  c.bone = "ball";
  c.offset = Vector3{0.2f, -0.2f, 0};
  c.radius = 0.1f;
  s.chains->colliders.push_back(c);
  // The two radii add up: 0.1 for the ball and 0.02 for the tip give the smallest allowed distance
  // of 0.12 tested below.
  s.chains->chains[0].tipRadius = 0.02f;
  s.run(3);
  const Vector3 centre = ball->transform().position() + Vector3{0.2f, -0.2f, 0};
  const SceneObject* firstTip = s.root->transform().child(0) ? &s.root->transform().child(0)->gameObject() : nullptr;
  ASSERT_NE(firstTip, nullptr);
  const float d = (firstTip->transform().position() - centre).magnitude();
  EXPECT_GE(d, 0.12f - 1e-3f) << "the tip stays outside the ball and its own radius";
  EXPECT_LT(d, 0.2f) << "it rests against the ball, not far from it";
}

TEST_F(SpringBoneTest, SpringBoneWindDeflectsOnlyTipsInsideItsRadius) {
  struct Case {
    const char* label;
    Vector3 zoneAt;
    float radius;
    bool blown;
  };
  // Radius 0 stands for no limit, so a zone 50 m away still blows. With radius 3, the zone at the
  // strand's root reaches it and the one at x = 50 does not.
  const Case cases[] = {
      {"everywhere", {50, 0, 0}, 0, true},
      {"near", {0, 1.5f, 0}, 3, true},
      {"far", {50, 0, 0}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh engine for each case keeps the wind zone of the previous case out of the scene.
    eng::Engine engine;
    Strand s(engine.scene(), 0);
    SceneObject* zone = engine.scene().createObject("wind");
    zone->transform().setPosition(c.zoneAt);
    // The zone blows along its forward axis, so the deflection is looked for in z, where gravity
    // has no part.
    zone->transform().setForward({0, 0, 1});
    auto* wind = zone->addComponent<eng::SpringWindZone>();
    wind->strength = 20;
    wind->radius = c.radius;
    s.run(3);
    const Vector3 hang = s.tipAt() - s.rootAt();
    if (c.blown)
      EXPECT_GT(hang.z, 0.1f);
    else
      EXPECT_NEAR(hang.z, 0.0f, 1e-4f);
  }
}

TEST_F(SpringBoneTest, SpringBoneOneLongCallEqualsTwoShortOnes) {
  eng::Engine other;
  Strand once(scene(), 20);
  Strand twice(other.scene(), 20);
  for (int frame = 0; frame < 30; ++frame) {
    // The bodies move by the same amount each frame, so the two strands are compared while
    // swinging and not just at rest.
    const Vector3 at{0.01f * static_cast<float>(frame), 0, 0.02f * static_cast<float>(frame)};
    once.body->transform().setPosition(at);
    twice.body->transform().setPosition(at);
    once.chains->simulate(2 * kStep);
    twice.chains->simulate(kStep);
    twice.chains->simulate(kStep);
    const Vector3 a = once.tipAt();
    const Vector3 b = twice.tipAt();
    ASSERT_NEAR(a.x, b.x, 1e-5f) << frame;
    ASSERT_NEAR(a.y, b.y, 1e-5f) << frame;
    ASSERT_NEAR(a.z, b.z, 1e-5f) << frame;
  }
}

TEST_F(SpringBoneTest, SpringBoneUncalledOrResetLeavesThePose) {
  Strand s(scene(), 0);
  const Quaternion pose = Quaternion::euler(0, 0, 10);
  s.root->transform().setLocalRotation(pose);
  const Vector3 posed = s.tipAt();
  for (int i = 0; i < 30; ++i) engine_.frame();
  EXPECT_TRUE(s.root->transform().localRotation() == pose) << "frames alone move no bone";
  EXPECT_NEAR((s.tipAt() - posed).magnitude(), 0.0f, 1e-6f);

  s.run(1);
  EXPECT_GT((s.tipAt() - posed).magnitude(), 0.1f) << "simulated, it falls";
  s.chains->reset();
  EXPECT_TRUE(s.root->transform().localRotation() == pose);
  EXPECT_NEAR((s.tipAt() - posed).magnitude(), 0.0f, 1e-4f) << "reset puts the pose back";
}

TEST_F(SpringBoneTest, SpringBoneFollowsAPoseTheAnimationWrites) {
  Strand s(scene(), 200, 20);
  s.chains->chains[0].gravity = Vector3{0, 0, 0};
  s.run(0.2f);
  // The animation now points the strand straight down every frame.
  const Quaternion down = Quaternion::euler(0, 0, -90);
  for (int i = 0; i < 120; ++i) {
    // The pose is written again before each step, as an animation would do, replacing whatever
    // rotation the previous step left on the root. Turning +x by -90 degrees about z gives -y,
    // hence the expected direction.
    s.root->transform().setLocalRotation(down);
    s.chains->simulate(kStep);
  }
  const Vector3 hang = s.tipAt() - s.rootAt();
  EXPECT_NEAR(hang.normalized().y, -1.0f, 0.02f);
}

TEST_F(SpringBoneTest, SpringBoneMissingBoneIsSkippedAndLoggedOnce) {
  eng::LogCapture log;
  Strand s(scene(), 10);
  eng::SpringChain ghost;
  ghost.root = "no_such_bone";
  // The unknown chain goes in front, so the test also fails if a missing bone stops the chains
  // after it from being handled.
  s.chains->chains.insert(s.chains->chains.begin(), ghost);
  s.run(1);
  // One second is 60 calls, yet the message may appear once. The two bound bones belong to the
  // strand's two links.
  EXPECT_EQ(log.count("no bone \"no_such_bone\""), 1);
  EXPECT_EQ(s.chains->boundBones(), 2u);
  EXPECT_LT((s.tipAt() - s.rootAt()).normalized().y, -0.5f) << "the strand that exists still swings";
}

TEST_F(SpringBoneTest, SpringBoneZeroOrNegativeTimeChangesNothing) {
  Strand s(scene(), 10);
  s.run(0.5f);
  const Vector3 before = s.tipAt();
  // The strand is stopped in mid-swing, where a step would show. NaN needs its own check because
  // comparisons such as `dt <= 0` are false for it.
  s.chains->simulate(0);
  s.chains->simulate(-1);
  s.chains->simulate(std::nanf(""));
  const Vector3 after = s.tipAt();
  EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z));
  EXPECT_NEAR((after - before).magnitude(), 0.0f, 1e-7f);
}

}  // namespace
