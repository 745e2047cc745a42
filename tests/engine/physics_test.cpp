/*
 * Builds small scenes in a real engine with a physics world attached and checks what queries,
 * triggers, collisions, joints, wheels and a character controller do in them. A shared fixture
 * owns the engine, places named objects and advances time by whole frames, with one frame equal to
 * one physics step of 0.02 s, so expected values can be worked out by hand. Contact tests put a
 * recording behaviour on an object, step, then compare the text entries it kept. Queries see a new
 * or changed collider without a step, but contacts, motion and destruction need one, so the place
 * of each step between a change and its check matters. Tables of cases run the same body over many
 * masks, rays and shape pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/registry.h"

namespace {

using eng::BoxCollider;
using eng::CapsuleCollider;
using eng::CharacterController;
using eng::Collider;
using eng::Collision;
using eng::ControllerHit;
using eng::PhysicsWorld;
using eng::Quaternion;
using eng::Rigidbody;
using eng::SceneObject;
using eng::SphereCollider;
using eng::TriggerInteraction;
using eng::Vector3;

// Returns an assertion result rather than a bool so that a failed EXPECT_TRUE prints both vectors.
// The tolerance is a straight-line distance and is inclusive, not a limit on each coordinate.
testing::AssertionResult near(const Vector3& a, const Vector3& b, float tolerance) {
  if (Vector3::distance(a, b) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                     << ", " << b.z << ")";
}

// Writes down every contact its object hears, as "<kind> <other object>".
class ContactLog : public eng::Behaviour {
 public:
  // The recorded name is the other side's collider object, not the object of the body it belongs
  // to. A part on a child therefore appears under the child's name.
  void onTriggerEnter(Collider& c) override { add("trigger enter", c); }
  void onTriggerStay(Collider& c) override { add("trigger stay", c); }
  void onTriggerExit(Collider& c) override { add("trigger exit", c); }
  void onCollisionEnter(const Collision& c) override {
    add("collision enter", *c.collider);
    // Copied because the checks run after the step that delivered the contact. A later enter
    // overwrites it, so it describes the latest one.
    lastEnter = c;
  }
  void onCollisionStay(const Collision& c) override { add("collision stay", *c.collider); }
  void onCollisionExit(const Collision& c) override { add("collision exit", *c.collider); }
  // Kept apart from the other events and without a kind, so count() and clear() do not touch these
  // entries.
  void onControllerHit(const ControllerHit& h) override { controllerHits.push_back(h.gameObject->name()); }

  // Counts entries equal to the whole text, kind and object name together. An event that was not
  // heard, or a misspelt one, gives 0, so a check for 0 depends on the exact wording.
  int count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  void clear() { events.clear(); }

  std::vector<std::string> events;
  std::vector<std::string> controllerHits;
  Collision lastEnter;

 private:
  void add(const char* kind, Collider& other) { events.push_back(std::string(kind) + " " + other.gameObject().name()); }
};

// 1 / 50 s equals the fixed step of 0.02 s, which keeps frames and physics steps in lockstep.
// Changing one value without the other would upset the durations the tests count in frames, such
// as 50 frames for one second.
eng::EngineConfig fixedSteps() {
  eng::EngineConfig c;
  c.framesPerSecond = 50;  // one physics step of 0.02 s per frame
  c.fixedDeltaTime = 0.02f;
  return c;
}

class PhysicsTest : public testing::Test {
 protected:
  // The engine takes ownership of the world; the pointer kept here is for the tests' direct calls.
  // It is assigned in the constructor body, after the member initialisers have built the engine
  // and set the pointer to null.
  PhysicsTest() : engine(fixedSteps()) { world = engine.addService(std::make_unique<PhysicsWorld>()); }

  eng::Scene& scene() { return engine.scene(); }

  // The position is in world space even when a parent is given, since it is set after the object
  // has been attached. A child meant to sit 1 m beside a parent at (0, 2, -6) is therefore passed
  // (1, 2, -6).
  SceneObject* object(const std::string& name, const Vector3& position, SceneObject* parent = nullptr) {
    SceneObject* o = scene().createObject(name, parent ? &parent->transform() : nullptr);
    o->transform().setPosition(position);
    return o;
  }

  // Adds no body, so the box is static scenery unless the object or one of its parents has a
  // Rigidbody.
  BoxCollider* box(const std::string& name, const Vector3& position, const Vector3& size, SceneObject* parent = nullptr) {
    auto* c = object(name, position, parent)->addComponent<BoxCollider>();
    c->setSize(size);
    return c;
  }

  // The fixture level: a 40 x 40 m floor with its top at y = 0, a wall whose
  // face stands at x = 5, and a 1 m box obstacle at (0, 0.5, 3).
  void buildLevel() {
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // It spans y = 0 to 3 and z = -20 to 20, so a character walking along it does not run past its
    // end in these tests.
    box("Wall", {5.5f, 1.5f, 0}, {1, 3, 40});
    // Occupies z = 2.5 to 3.5 and reaches y = 1. Rays and drops meant for the bare floor use other
    // z values, often -2 or -3.
    box("Obstacle", {0, 0.5f, 3}, {1, 1, 1});
  }

  Rigidbody* kinematic(SceneObject* o) {
    auto* rb = o->addComponent<Rigidbody>();
    rb->setKinematic(true);
    return rb;
  }

  // Contacts are delivered and pending destruction is carried out while frames run, so checks on
  // either follow a call to this.
  void step(int frames = 1) { engine.runFrames(frames); }

  eng::Engine engine;
  PhysicsWorld* world = nullptr;
};

// ---- queries ----

TEST_F(PhysicsTest, RaycastReportsTheNearestHitWithItsColliderAndObject) {
  // The first ray comes down at z = -2, clear of the obstacle, and travels from y = 10 to the
  // floor's top at 0. The second meets the obstacle's top at y = 1, hence 10 - 1 = 9.
  buildLevel();
  auto hit = world->raycast({0, 10, -2}, Vector3::down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Floor");
  EXPECT_EQ(hit->collider.get(), scene().find("Floor")->getComponent<Collider>());
  EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
  EXPECT_TRUE(near(hit->point, {0, 0, -2}, 1e-3f));
  EXPECT_TRUE(near(hit->normal, Vector3::up(), 1e-3f));
  // The floor has a collider but no body, so the hit carries none.
  EXPECT_FALSE(hit->rigidbody);

  auto obstacle = world->raycast({0, 10, 3}, Vector3::down());
  ASSERT_TRUE(obstacle);
  EXPECT_EQ(obstacle->object->name(), "Obstacle");
  EXPECT_NEAR(obstacle->distance, 9.0f, 1e-3f);

  // The floor is 10 m away, so a limit of 9.5 m ends the ray half a metre above it.
  EXPECT_FALSE(world->raycast({0, 10, -2}, Vector3::down(), 9.5f)) << "max distance";
  EXPECT_FALSE(world->raycast({0, 10, -2}, Vector3::up())) << "nothing above";
  EXPECT_FALSE(world->raycast({0, 10, -2}, Vector3::zero())) << "no direction";
}

// One blocker setup and one query filter. The floor lies under the blocker on layer 0, so "Floor"
// as the expected name means the ray passed through the blocker.
struct MaskCase {
  const char* name;
  int blockerLayer;
  bool blockerIsTrigger;
  std::uint32_t mask;
  TriggerInteraction triggers;
  const char* expected;  // the object hit
};

// The suite names its cases through test_names::byPrinter, which relies on this text, so the names
// should stay unique within a table.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class RayMaskTest : public PhysicsTest, public testing::WithParamInterface<MaskCase> {};

// Asks the same question as a ray and as a line, so both queries must apply the mask and the
// trigger rule alike.
TEST_P(RayMaskTest, MaskAndTriggerRuleDecideWhatTheRaySees) {
  const MaskCase& c = GetParam();
  buildLevel();
  // Covers y = 1.75 to 2.25 above the floor at z = -2, directly in the ray's path.
  BoxCollider* blocker = box("Blocker", {0, 2, -2}, {2, 0.5f, 2});
  blocker->gameObject().setLayer(c.blockerLayer);
  blocker->setTrigger(c.blockerIsTrigger);
  auto hit = world->raycast({0, 10, -2}, Vector3::down(), eng::kInfiniteDistance, c.mask, c.triggers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), c.expected);
  // The end lies 0.1 m below the floor's top, so the line really crosses the floor when the
  // blocker is filtered out.
  auto line = world->linecast({0, 10, -2}, {0, -0.1f, -2}, c.mask, c.triggers);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->object->name(), c.expected);
}

// A mask has one bit per layer: 1u admits layer 0 alone, and (1u << 8) | 1u admits layers 0 and 8.
// The floor's bit is in every mask used here, so each case has something to hit. Ignoring triggers
// must not affect a solid blocker, which has a case of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayMaskTest,
    testing::Values(MaskCase{"solidDefault", 0, false, eng::kDefaultRaycastLayers, TriggerInteraction::Collide, "Blocker"},
                    MaskCase{"triggerHitByDefault", 0, true, eng::kDefaultRaycastLayers, TriggerInteraction::Collide,
                             "Blocker"},
                    MaskCase{"triggerIgnoredWhenAsked", 0, true, eng::kDefaultRaycastLayers,
                             TriggerInteraction::Ignore, "Floor"},
                    MaskCase{"solidNotIgnoredByTriggerRule", 0, false, eng::kDefaultRaycastLayers,
                             TriggerInteraction::Ignore, "Blocker"},
                    MaskCase{"ignoreRaycastLayerSkipped", eng::kIgnoreRaycastLayer, false, eng::kDefaultRaycastLayers,
                             TriggerInteraction::Collide, "Floor"},
                    MaskCase{"layerOutsideMask", 8, false, 1u, TriggerInteraction::Collide, "Floor"},
                    MaskCase{"layerInMask", 8, false, (1u << 8) | 1u, TriggerInteraction::Collide, "Blocker"}),
    test_names::byPrinter);

// A negative distance marks a ray that must miss, which leaves one table for both outcomes.
struct ShapeRayCase {
  const char* name;
  Vector3 origin;
  Vector3 direction;
  float distance;  // < 0: no hit
};

void PrintTo(const ShapeRayCase& c, std::ostream* os) { *os << c.name; }

class ShapeRayTest : public PhysicsTest, public testing::WithParamInterface<ShapeRayCase> {};

// A capsule lying along z (radius 0.5, 3 m long), a sphere and a turned box.
TEST_P(ShapeRayTest, RaysMeetEachShapeExactly) {
  auto* capsule = object("Capsule", {0, 0, 0})->addComponent<CapsuleCollider>();
  // Axis 2 is z. With radius 0.5 and a height of 3 m that includes the caps, the straight part
  // runs from z = -1 to 1 and the tips lie at z = -1.5 and 1.5.
  capsule->setDirection(2);
  capsule->setHeight(3);
  object("Sphere", {0, 10, 0})->addComponent<SphereCollider>();
  auto* turned = box("Box", {10, 0, 0}, {2, 1, 1});
  // After the quarter turn the 2 m side lies along z, so the box spans x = 9.5 to 10.5 and z = -1
  // to 1.
  turned->transform().setEulerAngles({0, 90, 0});
  const ShapeRayCase& c = GetParam();
  auto hit = world->raycast(c.origin, c.direction, 20);
  if (c.distance < 0) {
    // The streamed name is evaluated only when the check fails, which is when there is a hit to
    // read it from.
    EXPECT_FALSE(hit) << hit->object->name();
  } else {
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  }
}

// The cap case meets the round end: at z = 1.3 the ray is 0.3 m from the cap's centre at z = 1, so
// the surface is at x = -sqrt(0.25 - 0.09) = -0.4 and the distance is 5 - 0.4 = 4.6. A ray at z =
// 1.6 passes beyond the tip. The turned box gives 5 - 1 = 4 on its long axis and 9.5 - 5 = 4.5 on
// its short one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeRayTest,
    testing::Values(ShapeRayCase{"capsuleSide", {-5, 0, 0}, {1, 0, 0}, 4.5f},
                    ShapeRayCase{"capsuleSideNearItsEnd", {-5, 0, 0.9f}, {1, 0, 0}, 4.5f},
                    ShapeRayCase{"capsuleCap", {-5, 0, 1.3f}, {1, 0, 0}, 4.6f},
                    ShapeRayCase{"capsuleAlongItsAxis", {0, 0, 5}, {0, 0, -1}, 3.5f},
                    ShapeRayCase{"capsulePassedBeyondItsEnd", {-5, 0, 1.6f}, {1, 0, 0}, -1},
                    ShapeRayCase{"fromInsideTheCapsule", {0, 0, 0.5f}, {-1, 0, 0}, -1},
                    ShapeRayCase{"sphere", {0, 13, 0}, {0, -1, 0}, 2.5f},
                    ShapeRayCase{"sphereMissedBeside", {0.6f, 13, 0}, {0, -1, 0}, -1},
                    ShapeRayCase{"turnedBoxLongSide", {10, 0, -5}, {0, 0, 1}, 4},
                    ShapeRayCase{"turnedBoxShortSide", {5, 0, 0}, {1, 0, 0}, 4.5f}),
    test_names::byPrinter);

// The first line ends at x = 4, 1 m short of the wall's face. The second runs on to x = 8 and is
// stopped after 5 - (-2) = 7 m. The normal points back toward the side the line came from.
TEST_F(PhysicsTest, LinecastIsClearWhenNothingLiesBetweenThePoints) {
  buildLevel();
  EXPECT_FALSE(world->linecast({-2, 1, 0}, {4, 1, 0}));
  auto blocked = world->linecast({-2, 1, 0}, {8, 1, 0});
  ASSERT_TRUE(blocked);
  EXPECT_EQ(blocked->object->name(), "Wall");
  EXPECT_NEAR(blocked->distance, 7.0f, 1e-3f);
  EXPECT_TRUE(near(blocked->normal, Vector3::left(), 1e-3f));
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderSeesPastIt) {
  buildLevel();
  // A character's own capsule around the ray's start, and a roof above.
  auto* self = object("Self", {0, 1, -2})->addComponent<CapsuleCollider>();
  // Self stays on layer 0, which the mask 1u includes. The rays must pass it because they start
  // inside it, not because it was filtered out.
  kinematic(&self->gameObject());
  box("Roof", {0, 6, -2}, {4, 0.2f, 4});
  auto up = world->raycast({0, 1, -2}, Vector3::up(), 30, 1u);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->object->name(), "Roof");
  auto down = world->raycast({0, 1.5f, -2}, Vector3::down(), 5, 1u);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object->name(), "Floor");
}

// At y = 0.8 the ray runs above the floor and below the obstacle's top. It enters Near at z =
// -1.1, Far at 0.9, the mesh cube at 1.5 and the obstacle at 2.5. The mesh's distance is 1.5 + 5 =
// 6.5, and its far side must not add a second entry.
TEST_F(PhysicsTest, RaycastAllListsEachColliderOnceByDistance) {
  buildLevel();
  box("Near", {0, 1, -1}, {1, 1, 0.2f})->setTrigger(true);
  box("Far", {0, 1, 1}, {1, 1, 0.2f});
  auto* mesh = object("Mesh", {0, 1, 2})->addComponent<eng::MeshCollider>();
  mesh->setMesh("Cube");
  auto hits = world->raycastAll({0, 0.8f, -5}, Vector3::forward(), 20);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Far", "Mesh", "Obstacle"}));
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
  EXPECT_NEAR(hits[2].distance, 6.5f, 1e-3f) << "the mesh cube's near face";
  // Near is the one trigger on the path, so ignoring triggers leaves three of the four hits.
  EXPECT_EQ(world->raycastAll({0, 0.8f, -5}, Vector3::forward(), 20, eng::kDefaultRaycastLayers, TriggerInteraction::Ignore)
                .size(),
            3u);
}

TEST_F(PhysicsTest, SphereCastAndOverlapsFindTheColliders) {
  buildLevel();
  // The distance is how far the sphere's centre travels: it stops one radius before the face at x
  // = 5, after 4.5 m. The contact point itself is on the face.
  auto cast = world->sphereCast({0, 1, 0}, 0.5f, Vector3::right(), 20);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->object->name(), "Wall");
  EXPECT_NEAR(cast->distance, 4.5f, 0.02f);
  EXPECT_NEAR(cast->point.x, 5.0f, 0.02f);

  // Added after the cast, which starts inside this volume and is meant to report the wall.
  box("Zone", {0, 1, 0}, {2, 2, 2})->setTrigger(true);
  auto names = [](const std::vector<Collider*>& list) {
    std::vector<std::string> out;
    for (Collider* c : list) out.push_back(c->gameObject().name());
    // Sorted so that the comparisons do not depend on the order in which the world lists overlaps.
    std::sort(out.begin(), out.end());
    return out;
  };
  // The sphere covers z = 0.95 to 2.55, reaching 0.05 m into the zone, which ends at z = 1, and
  // 0.05 m into the obstacle, which starts at 2.5. Its lowest point is y = 0.1, so the floor stays
  // out of the list.
  EXPECT_EQ(names(world->overlapSphere({0, 0.9f, 1.75f}, 0.8f)), (std::vector<std::string>{"Obstacle", "Zone"}));
  EXPECT_EQ(names(world->overlapSphere({0, 0.9f, 1.75f}, 0.8f, eng::kAllLayers, TriggerInteraction::Ignore)),
            (std::vector<std::string>{"Obstacle"}));
  EXPECT_EQ(names(world->overlapBox({0, 0.2f, -3}, {0.5f, 0.5f, 0.5f})), (std::vector<std::string>{"Floor"}));
  // The same volume as the line before, but the mask admits layer 5 alone and the floor is on
  // layer 0.
  EXPECT_TRUE(world->overlapBox({0, 0.2f, -3}, {0.5f, 0.5f, 0.5f}, Quaternion::identity(), 1u << 5).empty());
}

// A hit does not keep its collider or object alive: both references turn empty once the target is
// gone. Code that stores a hit across frames can therefore test them before use.
TEST_F(PhysicsTest, AHitKeptAcrossFramesReadsAsNoneOnceItsColliderIsDestroyed) {
  buildLevel();
  auto hit = world->raycast({0, 10, 3}, Vector3::down());
  ASSERT_TRUE(hit && hit->collider);
  scene().destroy(scene().find("Obstacle"));
  // Destruction happens at the end of a frame, so one has to run before the references can read as
  // none.
  step();
  EXPECT_FALSE(hit->collider);
  EXPECT_FALSE(hit->object);
  auto again = world->raycast({0, 10, 3}, Vector3::down());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->object->name(), "Floor");
}

// No frame runs anywhere in this test, so each query has to take in the pending addition,
// disabling, enabling and resizing by itself. The final height of 4 m puts the top at 3 + 2 = 5,
// which is 5 m below the ray's start.
TEST_F(PhysicsTest, CollidersChangedThisFrameAreSeenByQueriesAtOnce) {
  buildLevel();
  BoxCollider* added = box("Added", {0, 3, -2}, {1, 1, 1});
  auto hit = world->raycast({0, 10, -2}, Vector3::down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Added");
  added->setEnabled(false);
  EXPECT_EQ(world->raycast({0, 10, -2}, Vector3::down())->object->name(), "Floor");
  added->setEnabled(true);
  added->setSize({1, 4, 1});
  EXPECT_NEAR(world->raycast({0, 10, -2}, Vector3::down())->distance, 5.0f, 1e-3f);
}

// ---- triggers ----

class TriggerTest : public PhysicsTest {
 protected:
  // Two kinematic trigger spheres, as melee hit boxes on animated bones are.
  void SetUp() override {
    a = object("A", {-5, 1, 0});
    b = object("B", {5, 1, 0});
    for (SceneObject* o : {a, b}) {
      // Trigger contacts need a body on at least one side. Kinematic ones also keep gravity from
      // moving the spheres, so they stay where a test puts them.
      kinematic(o);
      o->addComponent<SphereCollider>()->setTrigger(true);
    }
    logA = a->addComponent<ContactLog>();
    logB = b->addComponent<ContactLog>();
  }
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  ContactLog* logA = nullptr;
  ContactLog* logB = nullptr;
};

// Walks one pair through apart, touching, still touching and apart again. The enter comes in the
// first step after the move, each later step gives one stay, and the exit comes once.
TEST_F(TriggerTest, EnterStayAndExitReachBothSidesOncePerStep) {
  step(2);
  EXPECT_TRUE(logA->events.empty());
  // The centres are 0.5 m apart, less than the two radii added together, 1 m.
  b->transform().setPosition({-4.5f, 1, 0});  // spheres of radius 0.5 overlapping
  step();
  EXPECT_EQ(logA->events, std::vector<std::string>{"trigger enter B"});
  EXPECT_EQ(logB->events, std::vector<std::string>{"trigger enter A"});
  step(3);
  EXPECT_EQ(logA->count("trigger stay B"), 3);
  EXPECT_EQ(logB->count("trigger stay A"), 3);
  EXPECT_EQ(logA->count("trigger enter B"), 1);
  b->transform().setPosition({0, 1, 0});
  step();
  EXPECT_EQ(logA->events.back(), "trigger exit B");
  EXPECT_EQ(logB->events.back(), "trigger exit A");
  // Emptied so that a repeated exit, or a late stay, would show up in the next two steps.
  logA->clear();
  step(2);
  EXPECT_TRUE(logA->events.empty());
}

TEST_F(TriggerTest, SpheresWhoseBoxesOverlapButShapesDoNotStayApart) {
  // Along the diagonal the bounding boxes of two 0.5 m spheres overlap 0.25 m
  // before the spheres do.
  b->transform().setPosition({-5 + 0.8f, 1 + 0.8f, 0});
  // With 0.8 m on both axes the centres are 0.8 * sqrt(2) = 1.13 m apart, more than the 1 m the
  // radii add up to, although the boxes overlap by 0.2 m on each axis. With 0.6 m the distance is
  // 0.85 m and the spheres touch.
  step(2);
  EXPECT_TRUE(logA->events.empty());
  b->transform().setPosition({-5 + 0.6f, 1 + 0.6f, 0});
  step();
  EXPECT_EQ(logA->count("trigger enter B"), 1);
}

// A trigger shape: 'b' a box of `size`, 's' a sphere of radius size.x, 'c' a
// capsule of radius size.x and height size.y along axis size.z.
struct TriggerShape {
  char kind;
  Vector3 size;
  Vector3 euler;
};

// Positions and directions are given before the common turn, so the numbers can be read off the
// plain shapes.
struct TouchCase {
  const char* name;
  TriggerShape a;  // at the origin
  TriggerShape b;
  Vector3 touching;  // where b just touches a
  Vector3 away;      // unit: moving b this way parts them
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class TriggerTouchTest : public PhysicsTest, public testing::WithParamInterface<TouchCase> {
 protected:
  // The whole case is turned, so that the shapes' bounding boxes overlap
  // while the shapes are still apart: the pair is tested exactly.
  const Quaternion turn = Quaternion::euler({30, 45, 0});

  // Turns the position about the origin with the same rotation as the shape, so the case moves as
  // one rigid whole and the distances between its surfaces stay as listed.
  SceneObject* make(const char* name, const TriggerShape& shape, const Vector3& at) {
    SceneObject* o = object(name, turn * at);
    // The shape's own rotation applies first and the case's turn second. Swapping the factors
    // would change how a shape with its own angles sits against the other one.
    o->transform().setRotation(turn * Quaternion::euler(shape.euler));
    kinematic(o);
    Collider* c = nullptr;
    if (shape.kind == 'b') {
      auto* box = o->addComponent<BoxCollider>();
      box->setSize(shape.size);
      c = box;
    } else if (shape.kind == 's') {
      auto* sphere = o->addComponent<SphereCollider>();
      sphere->setRadius(shape.size.x);
      c = sphere;
    } else {
      auto* capsule = o->addComponent<CapsuleCollider>();
      capsule->setRadius(shape.size.x);
      capsule->setHeight(shape.size.y);
      // The axis travels as a float in the size vector: 0 for x, 1 for y, 2 for z.
      capsule->setDirection(static_cast<int>(shape.size.z));
      c = capsule;
    }
    c->setTrigger(true);
    return o;
  }
};

// Five millimetres apart the shapes stay apart, five millimetres into each
// other they touch: for every pair of shapes, on faces, sides, caps and
// crossings.
TEST_P(TriggerTouchTest, ShapesTouchExactlyWhereTheyMeet) {
  const TouchCase& c = GetParam();
  make("A", c.a, Vector3::zero());
  auto* log = scene().find("A")->addComponent<ContactLog>();
  // Starts 5 mm beyond the touching position, and the later move puts it 5 mm inside. The surface
  // is thus pinned to a 10 mm band for the pair.
  SceneObject* b = make("B", c.b, c.touching + c.away * 0.005f);
  step(2);
  EXPECT_TRUE(log->events.empty()) << "apart";
  // make() turned the first position itself; this one is set directly and has to be turned here.
  b->transform().setPosition(turn * (c.touching - c.away * 0.005f));
  step();
  EXPECT_EQ(log->count("trigger enter B"), 1) << "touching";
}

// Each touching offset is the sum of both shapes' reach along the parting direction. Crossed
// capsules give 0.1 + 0.1 = 0.2, capsules end to end 1 + 1 = 2, a capsule's tip on another's side
// 0.5 + 0.1 = 0.6, and a sphere on a cap 1 + 0.3 = 1.3. The turned box shows its 1 m side along x,
// so its reach there is 0.5, and the capsule adds 0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTouchTest,
    testing::Values(
        TouchCase{"spheres", {'s', {0.5f, 0, 0}, {}}, {'s', {0.25f, 0, 0}, {}}, {0.75f, 0, 0}, {1, 0, 0}},
        TouchCase{"crossedCapsules", {'c', {0.1f, 2, 2}, {}}, {'c', {0.1f, 2, 0}, {}}, {0, 0.2f, 0}, {0, 1, 0}},
        TouchCase{"parallelCapsules", {'c', {0.1f, 2, 1}, {}}, {'c', {0.1f, 2, 1}, {}}, {0.2f, 0, 0}, {1, 0, 0}},
        TouchCase{"capsulesEndToEnd", {'c', {0.1f, 2, 1}, {}}, {'c', {0.1f, 2, 1}, {}}, {0, 2, 0}, {0, 1, 0}},
        TouchCase{"capsuleCapOnAnothersSide", {'c', {0.1f, 2, 1}, {}}, {'c', {0.1f, 1, 0}, {}}, {0.6f, 0.3f, 0},
                  {1, 0, 0}},
        TouchCase{"sphereOnACapsuleCap", {'c', {0.2f, 2, 1}, {}}, {'s', {0.3f, 0, 0}, {}}, {0, 1.3f, 0}, {0, 1, 0}},
        TouchCase{"sphereOnABoxFace", {'b', {1, 1, 1}, {}}, {'s', {0.25f, 0, 0}, {}}, {0.75f, 0.2f, 0}, {1, 0, 0}},
        TouchCase{"capsuleOnATurnedBoxFace", {'b', {2, 1, 1}, {0, 90, 0}}, {'c', {0.1f, 1, 1}, {}}, {0.6f, 0, 0.5f},
                  {1, 0, 0}},
        TouchCase{"capsuleLyingAcrossABox", {'b', {1, 1, 1}, {}}, {'c', {0.1f, 3, 0}, {}}, {0, 0.6f, 0}, {0, 1, 0}},
        TouchCase{"boxesFaceToFace", {'b', {1, 1, 1}, {}}, {'b', {0.5f, 0.5f, 0.5f}, {30, 0, 0}}, {0.75f, 0, 0},
                  {1, 0, 0}}),
    test_names::byPrinter);

// The pair stays overlapped throughout; what ends the contact each time is a side leaving the
// world. Enabling or activating it again must give a fresh enter, not a stay.
TEST_F(TriggerTest, ExitFiresWhenAColliderIsDisabledDeactivatedOrDestroyedInside) {
  b->transform().setPosition({-4.5f, 1, 0});
  step();
  ASSERT_EQ(logA->count("trigger enter B"), 1);

  b->getComponent<SphereCollider>()->setEnabled(false);
  step();
  EXPECT_EQ(logA->events.back(), "trigger exit B");
  EXPECT_EQ(logB->events.back(), "trigger exit A") << "its own object is still active";
  b->getComponent<SphereCollider>()->setEnabled(true);
  step();
  EXPECT_EQ(logA->events.back(), "trigger enter B");

  b->setActive(false);
  step();
  EXPECT_EQ(logA->events.back(), "trigger exit B");
  b->setActive(true);
  step();
  EXPECT_EQ(logA->events.back(), "trigger enter B");

  logA->clear();
  scene().destroy(b);  // at the end of the frame, after this frame's step
  step();
  // The step runs before the destruction in the same frame, so the log shows a stay followed by
  // the exit. The second frame then proves that the exit is not repeated.
  EXPECT_EQ(logA->events, (std::vector<std::string>{"trigger stay B", "trigger exit B"}));
  step();
  EXPECT_EQ(logA->events, (std::vector<std::string>{"trigger stay B", "trigger exit B"}));
}

// Whether a touching pair counts as a trigger contact follows the current flags of both sides.
// Clearing one flag changes nothing for the pair, and clearing the second ends the contact with an
// exit although nothing moved.
TEST_F(TriggerTest, TheTriggerContactLastsWhileEitherSideIsATrigger) {
  b->transform().setPosition({-4.5f, 1, 0});
  step();
  b->getComponent<SphereCollider>()->setTrigger(false);
  step();
  EXPECT_EQ(logA->events.back(), "trigger stay B") << "a is still a trigger";
  a->getComponent<SphereCollider>()->setTrigger(false);
  step(2);
  EXPECT_EQ(logA->events.back(), "trigger exit B");
  EXPECT_EQ(logA->count("collision enter B"), 0) << "two kinematic bodies do not collide";
}

TEST_F(PhysicsTest, TriggersNeedABodyOnOneSideAndHonourTheLayerMatrix) {
  buildLevel();
  box("Zone", {0, 1, -3}, {2, 2, 2})->setTrigger(true);
  auto* zoneLog = scene().find("Zone")->addComponent<ContactLog>();
  // Shares the zone's space but, like the zone, has no body, so this pair must stay silent from
  // beginning to end.
  box("Still", {0, 1, -3}, {0.5f, 0.5f, 0.5f});
  SceneObject* mover = object("Mover", {0, 1, -3});
  kinematic(mover);
  mover->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  mover->setLayer(9);
  // Kept apart, the mover is unheard even though it lies inside the zone and has a body. Passing
  // false later allows the pair again, and the next step reports the enter without any movement.
  world->setIgnoreLayerCollision(0, 9);
  step();
  EXPECT_TRUE(zoneLog->events.empty()) << "static with static, and layers 0 and 9 kept apart";
  world->setIgnoreLayerCollision(0, 9, false);
  step();
  EXPECT_EQ(zoneLog->events, std::vector<std::string>{"trigger enter Mover"});
}

// The sphere sits on the child while the body is on the root, so a contact is told to both
// objects. Each must hear it once and with the same other collider.
TEST_F(PhysicsTest, ContactsReachTheColliderObjectAndItsBodysObject) {
  buildLevel();
  SceneObject* root = object("Root", {0, 1, -3});
  kinematic(root);
  SceneObject* hand = object("Hand", {0, 1, -3}, root);
  hand->addComponent<SphereCollider>()->setTrigger(true);
  auto* rootLog = root->addComponent<ContactLog>();
  auto* handLog = hand->addComponent<ContactLog>();
  rootLog->setEnabled(false);  // disabled behaviours still hear contacts
  box("Zone", {0, 1, -3}, {2, 2, 2})->setTrigger(true);
  step();
  EXPECT_EQ(handLog->events, std::vector<std::string>{"trigger enter Zone"});
  EXPECT_EQ(rootLog->events, std::vector<std::string>{"trigger enter Zone"});
  EXPECT_EQ(hand->getComponent<Collider>()->attachedRigidbody(), root->getComponent<Rigidbody>());
}

// ---- who hears contacts ----

struct Quiet : eng::Behaviour {};
// The behaviours below cover the ways a hook can be present: overridden directly, inherited from a
// base, or overridden in a private section. Each needs a distinct type because the hooks are
// worked out from the type.
struct EnterOnly : eng::Behaviour {
  void onTriggerEnter(Collider&) override {}
};
// Overrides nothing itself, yet must report the hook of its base, or a derived behaviour would
// miss its contacts.
struct FromItsBase : EnterOnly {};
struct HiddenStay : eng::Behaviour {
 private:
  // Private access must not hide the override: the call arrives through the base class, where
  // access here plays no part.
  void onCollisionStay(const Collision&) override {}
};
// Hears only exits, and keeps them.
struct ExitOnly : eng::Behaviour {
  void onTriggerExit(Collider& c) override { exits.push_back(c.gameObject().name()); }
  std::vector<std::string> exits;
};

// A behaviour's hooks form a bit mask. The table checks the mask worked out from the type, then
// the two ways of making a component are checked to store that same mask in the instance.
TEST(ContactHooks, ABehaviourHearsTheHooksItsTypeOverrides) {
  using B = eng::Behaviour;
  struct Case {
    const char* type;
    std::uint8_t hooks, expected;
  };
  const Case cases[] = {
      {"Quiet", eng::contactHooksOf<Quiet>(), 0},
      {"EnterOnly", eng::contactHooksOf<EnterOnly>(), B::kTriggerEnterHook},
      {"FromItsBase", eng::contactHooksOf<FromItsBase>(), B::kTriggerEnterHook},
      {"HiddenStay", eng::contactHooksOf<HiddenStay>(), B::kCollisionStayHook},
      {"ContactLog", eng::contactHooksOf<ContactLog>(), B::kAllContactHooks},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.type;

  eng::Engine engine;
  SceneObject* o = engine.scene().createObject("O");
  EXPECT_EQ(o->addComponent<EnterOnly>()->contactHooks(), B::kTriggerEnterHook) << "addComponent";
  // The registry is shared by the whole process, so this name stays registered after the test
  // ends.
  eng::ComponentRegistry::instance().add<FromItsBase>("FromItsBase");
  auto made = eng::ComponentRegistry::instance().create("FromItsBase");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->asBehaviour()->contactHooks(), B::kTriggerEnterHook) << "the registry's factory";
}

// The pair has to be followed while nobody listens for its enter or stays, or the exit could not
// be told later. The watch sees the notes that are sent, and must show just the single exit.
TEST_F(PhysicsTest, ASideThatHearsOnlyExitsIsToldTheExitAndNothingElse) {
  SceneObject* a = object("A", {-5, 1, 0});
  SceneObject* b = object("B", {5, 1, 0});
  for (SceneObject* o : {a, b}) {
    kinematic(o);
    o->addComponent<SphereCollider>()->setTrigger(true);
  }
  auto* exitOnly = a->addComponent<ExitOnly>();
  std::vector<std::string> watched;
  // Writes the kind as its number followed by both object names, giving one comparable text for
  // each note.
  world->setContactWatch([&](const PhysicsWorld::ContactNote& n) {
    watched.push_back(std::to_string(static_cast<int>(n.kind)) + " " + n.a->gameObject().name() + " " +
                      n.b->gameObject().name());
  });
  step();
  b->transform().setPosition({-4.5f, 1, 0});
  step(3);
  EXPECT_TRUE(exitOnly->exits.empty());
  EXPECT_TRUE(watched.empty()) << "nobody hears the enter or the stays";
  b->transform().setPosition({0, 1, 0});
  step(2);
  EXPECT_EQ(exitOnly->exits, std::vector<std::string>{"B"});
  const std::string exit = std::to_string(static_cast<int>(PhysicsWorld::ContactKind::TriggerExit));
  ASSERT_EQ(watched.size(), 1u);
  // Which of the two comes first in a note is not laid down, so both orders are accepted.
  EXPECT_TRUE(watched[0] == exit + " A B" || watched[0] == exit + " B A") << watched[0];
}

// The new listener gets an enter, not a stay, although the boxes have overlapped for three steps.
// This lets code that pairs enters with exits start from a consistent state.
TEST_F(PhysicsTest, AListenerThatComesWhileAPairTouchesHearsItFromTheNextStep) {
  box("Zone", {0, 1, -3}, {2, 2, 2})->setTrigger(true);
  SceneObject* mover = object("Mover", {0, 1, -3});
  kinematic(mover);
  mover->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  step(3);  // touching, unheard, and neither box moves again
  auto* zoneLog = scene().find("Zone")->addComponent<ContactLog>();
  step();
  EXPECT_EQ(zoneLog->events, std::vector<std::string>{"trigger enter Mover"});
  step();
  EXPECT_EQ(zoneLog->events.back(), "trigger stay Mover");
}

// The body exists for three steps before it has any shape. Its first collider arrives on a child
// and already inside the zone, so the overlap has to be found without a movement to prompt it.
TEST_F(PhysicsTest, ABodyWhoseFirstSolidPartComesInsideATriggerTouchesIt) {
  box("Zone", {0, 1, -3}, {2, 2, 2})->setTrigger(true);
  auto* zoneLog = scene().find("Zone")->addComponent<ContactLog>();
  SceneObject* holder = object("Holder", {0, 1, -3});
  kinematic(holder);
  step(3);
  EXPECT_TRUE(zoneLog->events.empty()) << "a body with no collider touches nothing";
  object("Part", {0, 1, -3}, holder)->addComponent<SphereCollider>();
  step();
  EXPECT_EQ(zoneLog->events, std::vector<std::string>{"trigger enter Part"});
}

// ---- bodies and collisions ----

TEST_F(PhysicsTest, AFallingBodyLandsOnTheFloorAndTellsBothSides) {
  buildLevel();
  SceneObject* crate = object("Crate", {0, 3, -3});
  auto* rb = crate->addComponent<Rigidbody>();
  crate->addComponent<BoxCollider>();
  auto* crateLog = crate->addComponent<ContactLog>();
  auto* floorLog = scene().find("Floor")->addComponent<ContactLog>();
  // Three seconds: about 0.7 s of falling 2.5 m, and the rest for coming to rest and collecting
  // stays.
  step(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(crate->transform().position().x, 0.0f, 0.01f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  EXPECT_EQ(crateLog->count("collision enter Floor"), 1);
  EXPECT_EQ(floorLog->count("collision enter Crate"), 1);
  EXPECT_GT(crateLog->count("collision stay Floor"), 10);
  const Collision& hit = crateLog->lastEnter;
  EXPECT_EQ(hit.collider, scene().find("Floor")->getComponent<Collider>());
  EXPECT_EQ(hit.gameObject, scene().find("Floor"));
  EXPECT_FALSE(hit.rigidbody);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_TRUE(near(hit.contacts[0].normal, Vector3::up(), 1e-3f)) << "toward the crate";
  EXPECT_GT(hit.impulse.y, 0.0f);
  // The relative velocity is the other side's minus one's own. The crate arrives at about sqrt(2 *
  // 9.81 * 2.5) = 7 m/s downward and the floor is still, so the crate reads roughly +7.
  EXPECT_GT(hit.relativeVelocity.y, 4.0f) << "the floor rises toward the falling crate";
  // The floor hears the same contact from its own side, so the normal is reversed and the crate's
  // body is filled in.
  EXPECT_TRUE(near(floorLog->lastEnter.contacts[0].normal, Vector3::down(), 1e-3f));
  EXPECT_EQ(floorLog->lastEnter.rigidbody, rb);
}

TEST_F(PhysicsTest, ForceModesAndConstraintsMoveTheBodyAsDocumented) {
  // Without gravity the velocities come from the applied forces alone.
  world->setGravity(Vector3::zero());
  SceneObject* o = object("Ball", {0, 0, 0});
  auto* rb = o->addComponent<Rigidbody>();
  o->addComponent<SphereCollider>();
  rb->setMass(2);
  rb->setAngularDrag(0);
  // An impulse is divided by the mass, 4 / 2 = 2 m/s, and can be read back without a step. The
  // velocity change that follows ignores the mass and adds 1 m/s.
  rb->addForce({4, 0, 0}, eng::ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
  rb->addForce({1, 0, 0}, eng::ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
  // The gain is 10 / 2 * 0.02 = 0.1 m/s and appears after the step. In that step the ball also
  // covers 3 * 0.02 = 0.06 m along x.
  rb->addForce({0, 10, 0}, eng::ForceMode::Force);  // 10 N on 2 kg for 0.02 s
  step();
  EXPECT_NEAR(rb->velocity().y, 0.1f, 1e-4f);
  EXPECT_NEAR(o->transform().position().x, 0.06f, 1e-3f);
  rb->setConstraints(Rigidbody::kFreezePositionX);
  rb->addForce({0, 0, 5}, eng::ForceMode::Acceleration);
  step();
  EXPECT_NEAR(rb->velocity().z, 0.1f, 1e-4f);
  // Read after a step with the constraint in force, so it is the position the freeze has to hold.
  const float x = o->transform().position().x;
  step(5);
  EXPECT_NEAR(o->transform().position().x, x, 1e-5f) << "x frozen";
  rb->setAngularVelocity({0, 90, 0});
  step(50);
  EXPECT_NEAR(rb->angularVelocity().y, 90.0f, 0.5f);
  EXPECT_NEAR(o->transform().eulerAngles().y, 90.0f, 2.0f) << "turned a quarter in a second";
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndReportTheirMotion) {
  buildLevel();
  SceneObject* lift = object("Lift", {0, 0.25f, -5});
  auto* rb = kinematic(lift);
  lift->addComponent<BoxCollider>()->setSize({2, 0.5f, 2});
  SceneObject* crate = object("Crate", {0, 1.0f, -5});
  crate->addComponent<Rigidbody>();
  crate->addComponent<BoxCollider>();
  // Lets the crate settle on the lift, whose top at y = 0.5 is where the crate's lower face
  // starts.
  step(20);
  for (int i = 0; i < 50; ++i) {
    lift->transform().translate({0, 0.02f, 0}, eng::Space::World);  // 1 m/s up
    step();
  }
  EXPECT_NEAR(rb->velocity().y, 1.0f, 0.05f);
  // 0.25 m from the lift's centre to its top plus 0.5 m of half crate gives the 0.75 m between the
  // two centres.
  EXPECT_NEAR(crate->transform().position().y, lift->transform().position().y + 0.75f, 0.05f) << "carried up";
}

// Destroying the body must leave its collider in the world, now static. The height is therefore
// compared exactly and not within a tolerance.
TEST_F(PhysicsTest, RemovingTheBodyLeavesItsColliderStatic) {
  buildLevel();
  SceneObject* crate = object("Crate", {0, 3, -3});
  auto* rb = crate->addComponent<Rigidbody>();
  crate->addComponent<BoxCollider>();
  step(10);
  const float y = crate->transform().position().y;
  EXPECT_LT(y, 3.0f);
  // The pointer must not be used after the following step, which carries out the destruction.
  scene().destroy(rb);
  step();
  EXPECT_EQ(crate->getComponent<Collider>()->attachedRigidbody(), nullptr);
  const float stopped = crate->transform().position().y;
  step(10);
  EXPECT_EQ(crate->transform().position().y, stopped);
  auto hit = world->raycast({0, 10, -3}, Vector3::down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Crate");
  EXPECT_FALSE(hit->rigidbody);
}

TEST_F(PhysicsTest, TransformScaleAppliesToShapesAndMeshesMakeFloors) {
  auto* plane = object("Plane", {0, 0, 0})->addComponent<eng::MeshCollider>();
  plane->setMesh("Plane");
  plane->transform().setLocalScale({3, 1, 3});  // 30 x 30 m
  auto* crate = box("Crate", {12, 5, 0}, {1, 1, 1});
  crate->transform().setLocalScale({2, 3, 2});
  // Scaled by 3 the box is 3 m high around y = 5, so its top is at 6.5 and the ray travels 3.5 m.
  // Back at scale 1 the top is at 5.5, which gives 4.5 m.
  EXPECT_NEAR(world->raycast({12, 10, 0}, Vector3::down())->distance, 10 - 5 - 1.5f, 1e-3f);
  EXPECT_NEAR(crate->bounds().size().x, 2.0f, 1e-3f);
  crate->transform().setLocalScale({1, 1, 1});
  step();
  EXPECT_NEAR(world->raycast({12, 10, 0}, Vector3::down())->distance, 10 - 5 - 0.5f, 1e-3f) << "rescaled";
  // The 30 m plane ends at x = 15, so x = 16 has nothing below it.
  EXPECT_FALSE(world->raycast({16, 10, 0}, Vector3::down())) << "past the plane's edge";

  SceneObject* ball = object("Ball", {0, 3, 0});
  ball->addComponent<Rigidbody>();
  ball->addComponent<SphereCollider>()->setRadius(0.3f);
  step(100);
  EXPECT_NEAR(ball->transform().position().y, 0.3f, 0.03f) << "rests on the mesh";
}

TEST_F(PhysicsTest, ABodyMovesAsOneWithItsChildCollidersAroundItsCentreOfMass) {
  buildLevel();
  // A dumbbell: two boxes on children, its middle hanging over nothing.
  SceneObject* bell = object("Bell", {0, 2, -6});
  auto* rb = bell->addComponent<Rigidbody>();
  box("Left", {-1, 2, -6}, {0.5f, 0.5f, 0.5f}, bell);
  box("Right", {1, 2, -6}, {0.5f, 0.5f, 0.5f}, bell);
  step();
  // Equal boxes 1 m to either side balance around the parent's origin, which has no collider of
  // its own.
  EXPECT_TRUE(near(rb->centerOfMass(), Vector3::zero(), 1e-4f));
  EXPECT_EQ(scene().find("Left")->getComponent<Collider>()->attachedRigidbody(), rb);
  step(100);
  EXPECT_NEAR(bell->transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(scene().find("Right")->transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(bell->transform().eulerAngles().z, 0.0f, 1.0f) << "level";
  // The centre is given in the body's local space. The bell is level at this point, so the world
  // value is its position plus the same offset.
  rb->setCenterOfMass({1, 0, 0});
  EXPECT_TRUE(near(rb->worldCenterOfMass(), bell->transform().position() + Vector3{1, 0, 0}, 1e-3f));
}

TEST_F(PhysicsTest, ACollidingObjectParentedToABodyJoinsIt) {
  buildLevel();
  SceneObject* hand = object("Hand", {3, 1, -3});
  kinematic(hand);
  auto* knife = box("Knife", {0, 2, -3}, {0.1f, 0.1f, 0.6f});
  knife->setTrigger(true);
  EXPECT_EQ(knife->attachedRigidbody(), nullptr);
  // The knife first enters the world without a body, so the next step has to move an existing
  // collider onto the hand's.
  step();
  // Passing false does not preserve the world position. The local position is then zeroed to put
  // the knife exactly at the hand.
  knife->transform().setParent(&hand->transform(), false);
  knife->transform().setLocalPosition(Vector3::zero());
  step();
  EXPECT_EQ(knife->attachedRigidbody(), hand->getComponent<Rigidbody>());
  // From z = -3 to z = 1, where the ray then looks. The knife itself is not touched, so it can be
  // there only if it followed.
  hand->transform().translate({0, 0, 4}, eng::Space::World);
  step();
  auto hit = world->raycast({3, 10, 1}, Vector3::down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Knife") << "moved with the hand";
  EXPECT_EQ(hit->rigidbody.get(), hand->getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, SleepingBodiesStayPutUntilWoken) {
  buildLevel();
  SceneObject* crate = object("Crate", {0, 0.5f, -6});
  auto* rb = crate->addComponent<Rigidbody>();
  crate->addComponent<BoxCollider>();
  rb->sleep();
  EXPECT_TRUE(rb->isSleeping());
  rb->wakeUp();
  EXPECT_FALSE(rb->isSleeping());
  step(200);
  EXPECT_TRUE(rb->isSleeping()) << "a body at rest falls asleep";
  // At 5 m/s the crate rises about 5 * 0.2 - 0.5 * 9.81 * 0.04 = 0.8 m in the ten steps, well past
  // the 0.7 m mark from its rest at 0.5.
  rb->addForce({0, 5, 0}, eng::ForceMode::VelocityChange);
  EXPECT_FALSE(rb->isSleeping());
  step(10);
  EXPECT_GT(crate->transform().position().y, 0.7f);
}

TEST_F(PhysicsTest, DebugDrawingSendsTheCollidersOutlines) {
  buildLevel();
  int lines = 0;
  world->drawDebug([&lines](const Vector3&, const Vector3&, const eng::Color&) { ++lines; });
  // A box has 12 edges; "at least" leaves room for further lines.
  EXPECT_GE(lines, 3 * 12) << "three boxes";
}

TEST_F(PhysicsTest, IgnoredLayersFallThroughEachOther) {
  buildLevel();
  SceneObject* ghost = object("Ghost", {0, 1, -3});
  ghost->setLayer(10);
  ghost->addComponent<Rigidbody>();
  ghost->addComponent<SphereCollider>();
  world->setIgnoreLayerCollision(0, 10);
  // Set as (0, 10) and asked as (10, 0): the rule has no direction.
  EXPECT_TRUE(world->ignoresLayerCollision(10, 0));
  EXPECT_EQ(world->layerCollisionMask(10) & 1u, 0u);
  // One second of free fall covers about 4.9 m, taking the ghost from y = 1 to about -3.9, past
  // the floor.
  step(50);
  EXPECT_LT(ghost->transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, SwitchingKinematicLetsAHeldItemDropWithAThrow) {
  buildLevel();
  SceneObject* item = object("Item", {0, 2, -3});
  auto* rb = kinematic(item);
  item->addComponent<SphereCollider>()->setRadius(0.2f);
  step(10);
  EXPECT_NEAR(item->transform().position().y, 2.0f, 1e-5f);
  // The switch must take effect at once, because the impulse comes before any step and would be
  // lost on a body that is still kinematic.
  rb->setKinematic(false);
  rb->addForce({0, 0, 2}, eng::ForceMode::Impulse);  // the same frame, as a throw does
  EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-4f);
  step(100);
  EXPECT_NEAR(item->transform().position().y, 0.2f, 0.03f);
  EXPECT_GT(item->transform().position().z, -2.0f);
}

// ---- character controller ----

class ControllerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    buildLevel();
    // Starts about 0.1 m above its resting height. Settling moves it down 0.04 m a frame for ten
    // frames, which is enough to reach the floor.
    player = object("Player", {0, 1.1f, -5});
    cc = player->addComponent<CharacterController>();
    log = player->addComponent<ContactLog>();
    settle();
  }
  // Walks with gravity's pull, as a character's frame does.
  void walk(const Vector3& velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      // The 0.02 turns a speed into the distance of one frame. The downward 2 m/s becomes 0.04 m a
      // frame and presses the character onto the ground, which keeps it grounded.
      cc->move((velocity + Vector3{0, -2, 0}) * 0.02f);
      step();
    }
  }
  void settle() { walk(Vector3::zero(), 10); }
  SceneObject* player = nullptr;
  CharacterController* cc = nullptr;
  ContactLog* log = nullptr;
};

TEST_F(ControllerTest, StandsOnTheFloorAndIsGrounded) {
  EXPECT_TRUE(cc->isGrounded());
  // The transform is at the capsule's middle, 1 m above its lowest point, and the skin keeps the
  // capsule that little way off the floor.
  EXPECT_NEAR(player->transform().position().y, 1.0f + cc->skinWidth(), 0.01f);
  EXPECT_EQ(log->controllerHits.back(), "Floor");
  EXPECT_EQ(cc->collisionFlags(), eng::kCollidedBelow);
}

TEST_F(ControllerTest, WalksIntoAWallAndSlidesAlongIt) {
  // At 0.12 m a frame on both axes the walk would cover 12 m each way. The wall holds x one radius
  // and the skin short of 5, while z runs on from -5 to about 7.
  walk({6, 0, 6}, 100);  // diagonally into the wall at x = 5
  const Vector3 p = player->transform().position();
  EXPECT_NEAR(p.x, 5 - 0.5f - cc->skinWidth(), 0.02f);
  EXPECT_GT(p.z, 5.0f) << "slid along the wall";
  EXPECT_TRUE(cc->collisionFlags() & eng::kCollidedSides);
  EXPECT_TRUE(cc->isGrounded());
  // Floor hits are mixed in with the wall's, so the whole list is searched and not just its end.
  EXPECT_NE(std::find(log->controllerHits.begin(), log->controllerHits.end(), "Wall"), log->controllerHits.end());
}

TEST_F(ControllerTest, ClimbsAStepBelowTheStepOffsetButNotAHigherOne) {
  box("Step", {0, 0.1f, 0}, {4, 0.2f, 2});        // 0.2 m high, from z = -1
  box("Ledge", {-3, 0.25f, -5}, {0.5f, 0.5f, 4});  // 0.5 m high, x from -3.25 to -2.75
  walk({0, 0, 2}, 150);
  EXPECT_NEAR(player->transform().position().y, 1.2f + cc->skinWidth(), 0.03f) << "on the step";
  EXPECT_GT(player->transform().position().z, -0.5f);
  EXPECT_TRUE(cc->isGrounded());

  player->transform().setPosition({-1, 1.1f, -5});
  settle();
  walk({-2, 0, 0}, 60);
  // The ledge's face at x = -2.75 plus the 0.5 m radius gives -2.25, and the skin adds a little.
  // Unblocked, the walk would have ended at -1 - 2.4 = -3.4.
  EXPECT_NEAR(player->transform().position().x, -2.2f, 0.05f) << "stopped at the ledge";
  EXPECT_NEAR(player->transform().position().y, 1.0f + cc->skinWidth(), 0.03f);
}

TEST_F(ControllerTest, StaysGroundedWalkingDownAWalkableSlopeAndCannotClimbASteepOne) {
  // A 30 degree ramp rising toward -x, its top edge at x = -8.
  auto* ramp = box("Ramp", {-8 + 4 * std::cos(30 * eng::kDeg2Rad), 0, 5}, {8, 0.2f, 4});
  // The box is turned about its centre and then raised by 4 * sin(30°) - 0.1 = 1.9 m. Its upper
  // end comes to x = -8, and its lower end dips slightly below the floor.
  ramp->transform().setRotation(Quaternion::euler(0, 0, -30));
  ramp->transform().translate({0, 4 * std::sin(30 * eng::kDeg2Rad) - 0.1f, 0}, eng::Space::World);
  player->transform().setPosition({-7.5f, 5, 5});
  settle();
  ASSERT_TRUE(cc->isGrounded());
  int airborne = 0;
  for (int i = 0; i < 60; ++i) {
    // Walked one frame at a time so that a single airborne frame is counted. At 0.06 m a frame the
    // slope falls 0.06 * tan(30°) = 0.035 m, less than the 0.04 m pull, so the character can stay
    // in contact.
    walk({3, 0, 0}, 1);
    airborne += !cc->isGrounded();
  }
  EXPECT_EQ(airborne, 0) << "every step of the way down";
  EXPECT_GT(player->transform().position().x, -4.5f);

  // A 60 degree ramp rising toward +z from the floor.
  auto* steep = box("Steep", {-12, 0, -2}, {3, 0.2f, 6});
  steep->transform().setRotation(Quaternion::euler(-60, 0, 0));
  player->transform().setPosition({-12, 1.1f, -6});
  settle();
  // 80 frames would carry it 4.8 m, from z = -6 to -1.2, well onto the ramp if it could climb.
  walk({0, 0, 3}, 80);
  EXPECT_LT(player->transform().position().y, 1.6f) << "did not climb the steep ramp";
}

TEST_F(ControllerTest, CrouchingLowersTheCapsuleUnderALowBar) {
  box("Bar", {0, 1.5f, -2}, {4, 0.4f, 0.4f});  // underside at 1.3 m
  walk({0, 0, 2}, 60);
  // The bar's near face is at z = -2.2, and the character stops one radius and the skin before it.
  EXPECT_NEAR(player->transform().position().z, -2.2f - 0.5f - cc->skinWidth(), 0.02f) << "too tall for the bar";
  cc->setHeight(1.0f);
  // With the height halved, lowering the centre by 0.5 m keeps the feet where they were: -0.5 -
  // 0.5 = -1, the same as half of 2 m. The top is now about 1 m above the floor, below the bar's
  // 1.3 m.
  cc->setCenter({0, -0.5f, 0});
  walk({0, 0, 2}, 80);
  EXPECT_GT(player->transform().position().z, -1.0f) << "crouched under it";
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->bounds().size().y, 1.0f, 0.01f);
}

TEST_F(ControllerTest, RidesAMovingPlatformItIsParentedTo) {
  SceneObject* platform = object("Platform", {0, 0.1f, -10});
  kinematic(platform);
  platform->addComponent<BoxCollider>()->setSize({3, 0.2f, 3});
  player->transform().setPosition({0, 1.3f, -10});
  player->transform().setParent(&platform->transform());
  settle();
  ASSERT_TRUE(cc->isGrounded());
  for (int i = 0; i < 50; ++i) {
    platform->transform().translate({0.04f, 0.01f, 0}, eng::Space::World);
    // The move holds no sideways part, so the 50 * 0.04 = 2 m along x come from the parent. The
    // pull of 0.04 m is needed while the platform rises 0.01 m a frame.
    cc->move({0, -0.04f, 0});
    step();
    EXPECT_TRUE(cc->isGrounded()) << "frame " << i;
  }
  EXPECT_NEAR(player->transform().position().x, 2.0f, 0.02f);
  EXPECT_NEAR(player->transform().position().y, platform->transform().position().y + 0.1f + 1 + cc->skinWidth(), 0.03f);
}

TEST_F(ControllerTest, WhatItCarriesNeitherPushesNorBlocksIt) {
  // A tray held before the chest, reaching into the capsule.
  SceneObject* tray = object("Tray", {0, 0, 0}, player);
  kinematic(tray);
  tray->addComponent<BoxCollider>()->setSize({0.5f, 0.04f, 0.5f});
  // The tray covers z = 0.15 to 0.65 in front of the player, inside the capsule's 0.5 m radius.
  tray->transform().setLocalPosition({0, 0.3f, 0.4f});
  settle();
  const Vector3 start = player->transform().position();
  walk(Vector3::zero(), 50);
  EXPECT_LT((player->transform().position() - start).magnitude(), 0.01f) << "not pushed out of its own tray";
  walk({0, 0, 2}, 50);
  EXPECT_NEAR(player->transform().position().z, start.z + 2, 0.05f) << "not blocked by it either";
  EXPECT_EQ(std::count(log->controllerHits.begin(), log->controllerHits.end(), "Tray"), 0);

  // The same box left standing in the way blocks it.
  tray->transform().setParent(nullptr);
  player->transform().setPosition(start);
  settle();
  walk({0, 0, 2}, 50);
  EXPECT_LT(player->transform().position().z, tray->transform().position().z - 0.25f);
}

TEST_F(ControllerTest, ADisabledControllerDoesNotMove) {
  cc->setEnabled(false);
  const Vector3 before = player->transform().position();
  // A disabled controller reports no contact and must leave the position exactly as it was.
  EXPECT_EQ(cc->move({1, 0, 0}), eng::kCollidedNone);
  EXPECT_EQ(player->transform().position(), before);
}

TEST_F(ControllerTest, TriggersSeeTheController) {
  box("Zone", {0, 1, -3}, {2, 2, 2})->setTrigger(true);
  // The zone begins at z = -4 and the capsule's front at about -4.5. The walk of 1.2 m takes it
  // inside and leaves it there, so many steps of contact must still give a single enter.
  walk({0, 0, 2}, 30);
  EXPECT_EQ(log->count("trigger enter Zone"), 1);
}

// A vehicle's controller carries its rider, whose own capsule and body
// overlap it: nothing below the vehicle's object blocks or shoves it, while
// what is not below it still does.
TEST_F(ControllerTest, CollidersBelowItsOwnObjectNeverBlockIt) {
  SceneObject* rider = object("Rider", player->transform().position(), player);
  rider->addComponent<CharacterController>();
  // Two levels below the controller and overlapping its capsule, so the rule has to cover all
  // descendants and not just direct children.
  box("Seat", player->transform().position() + Vector3{0, 0.4f, 0.4f}, {0.6f, 0.4f, 0.6f}, rider);
  const Vector3 before = player->transform().position();
  settle();
  EXPECT_NEAR(Vector3::distance(player->transform().position(), before), 0, 0.01f) << "not pushed out of its rider";
  walk({0, 0, 2}, 50);
  EXPECT_NEAR(player->transform().position().z, -3, 0.05f);
  EXPECT_NEAR(player->transform().position().x, 0, 0.01f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_EQ(std::count(log->controllerHits.begin(), log->controllerHits.end(), "Seat"), 0);
  walk({6, 0, 0}, 100);
  EXPECT_NEAR(player->transform().position().x, 5 - 0.5f - cc->skinWidth(), 0.02f) << "the wall still stops it";
}

// ---- joints ----

TEST_F(PhysicsTest, AHingeMotorTurnsItsBodyAndLimitsStopIt) {
  world->setGravity(Vector3::zero());
  SceneObject* door = object("Door", {0, 1, 0});
  door->addComponent<Rigidbody>();
  door->addComponent<BoxCollider>()->setSize({1, 2, 0.1f});
  auto* hinge = door->addComponent<eng::HingeJoint>();
  hinge->setAxis(Vector3::up());
  // Half a metre to the left of the centre is the edge of the 1 m wide door, so the centre travels
  // on a circle of radius 0.5 m.
  hinge->setAnchor({-0.5f, 0, 0});
  hinge->setMotor({90, 100});
  hinge->setUseMotor(true);
  // Half a second at 90 degrees a second gives the 45 degrees expected below. The door's middle is
  // then at z = -0.5 * sin(45°) = -0.35.
  step(25);
  EXPECT_NEAR(hinge->velocity(), 90.0f, 3.0f);
  EXPECT_NEAR(hinge->angle(), 45.0f, 4.0f);
  // Positive turns about up take forward toward right: the free edge swings to -z.
  EXPECT_LT(door->transform().position().z, -0.2f);
  EXPECT_NEAR(Vector3::distance(door->transform().position(), {-0.5f, 1, 0}), 0.5f, 0.01f) << "about the anchor";
  hinge->setLimits({-10, 60});
  hinge->setUseLimits(true);
  // The motor keeps driving and would add another 90 degrees in this second, so the stop at 60 is
  // the work of the limit.
  step(50);
  EXPECT_NEAR(hinge->angle(), 60.0f, 3.0f);
}

TEST_F(PhysicsTest, AHingeSpringPullsTowardItsTargetAngle) {
  world->setGravity(Vector3::zero());
  SceneObject* flap = object("Flap", {0, 1, 0});
  flap->addComponent<Rigidbody>();
  flap->addComponent<BoxCollider>()->setSize({1, 0.1f, 1});
  auto* hinge = flap->addComponent<eng::HingeJoint>();
  hinge->setAxis(Vector3::right());
  hinge->setSpring({0.5f, 0.05f, 30});
  hinge->setUseSpring(true);
  // Five seconds allow the swing to die out. Angle and velocity are both checked, so that merely
  // passing through 30 degrees is not enough.
  step(250);
  EXPECT_NEAR(hinge->angle(), 30.0f, 2.0f);
  EXPECT_NEAR(hinge->velocity(), 0.0f, 2.0f);
}

TEST_F(PhysicsTest, ACharacterJointKeepsTwistAndSwingWithinTheirLimits) {
  world->setGravity(Vector3::zero());
  SceneObject* arm = object("Arm", {0, 2, 0});
  auto* rb = arm->addComponent<Rigidbody>();
  // Drag would slow the spin, and the arm might then stop short of its limit for the wrong reason.
  rb->setAngularDrag(0);
  arm->addComponent<CapsuleCollider>()->setDirection(0);
  auto* joint = arm->addComponent<eng::CharacterJoint>();
  joint->setAxis(Vector3::right());        // twist about the arm
  joint->setSwingAxis(Vector3::forward());
  joint->setLowTwistLimit(-30);
  joint->setHighTwistLimit(30);
  joint->setSwing1Limit(0);
  joint->setSwing2Limit(0);
  step();
  rb->setAngularVelocity({200, 0, 0});
  // A free arm would turn 200 degrees in this second, so ending near 30 shows the twist limit at
  // work.
  step(50);
  // The signed difference from 0 brings an angle such as 330 to -30, and the absolute value
  // accepts a stop at either limit.
  const float twist = std::fabs(eng::deltaAngle(0, arm->transform().eulerAngles().x));
  EXPECT_NEAR(twist, 30.0f, 4.0f) << "twist stops at its limit";
  // No part of this spin is about the arm's own axis. With both swing limits at 0, the arm must
  // keep pointing along x.
  rb->setAngularVelocity({0, 200, 200});
  step(50);
  const Vector3 along = arm->transform().right();
  EXPECT_NEAR(along.y, 0.0f, 0.05f) << "no swing";
  EXPECT_NEAR(along.z, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, AJointHoldsItsBodyUntilItBreaksOrLetsGo) {
  SceneObject* hook = object("Hook", {0, 5, 0});
  kinematic(hook);
  SceneObject* weight = object("Weight", {0, 4, 0});
  auto* body = weight->addComponent<Rigidbody>();
  weight->addComponent<SphereCollider>()->setRadius(0.2f);
  // A Ref turns empty when its target is destroyed, so the joint can still be asked about after it
  // breaks. A plain pointer could not be used for that check.
  eng::Ref<eng::FixedJoint> joint = weight->addComponent<eng::FixedJoint>();
  joint->setConnectedBody(hook->getComponent<Rigidbody>());
  step(50);
  EXPECT_NEAR(weight->transform().position().y, 4.0f, 0.02f) << "hangs";
  joint->setConnectedBody(nullptr);  // held to the world where it is
  step(20);
  EXPECT_NEAR(weight->transform().position().y, 4.0f, 0.02f);
  joint->setBreakForce(5);  // less than its 9.81 N weight
  step();
  EXPECT_FALSE(joint) << "a broken joint is removed at the end of the frame";
  EXPECT_EQ(weight->getComponent<eng::FixedJoint>(), nullptr);
  // 0.4 s of free fall is about 0.78 m, from 4 m down to roughly 3.2.
  step(20);
  EXPECT_LT(weight->transform().position().y, 3.5f);
  EXPECT_LT(body->velocity().y, -1.0f);
}

TEST_F(PhysicsTest, AJointWithoutABodySaysSoOnce) {
  eng::LogCapture capture;
  SceneObject* o = object("Lonely", {0, 0, 0});
  o->addComponent<eng::HingeJoint>();
  step(3);
  // Three steps run, so a message repeated on every step would count 3.
  EXPECT_EQ(capture.count("needs a Rigidbody"), 1);
}

// ---- wheels ----

class VehicleTest : public PhysicsTest {
 protected:
  void SetUp() override {
    buildLevel();
    car = object("Car", {0, 0.9f, -15});
    body = car->addComponent<Rigidbody>();
    body->setMass(800);
    car->addComponent<BoxCollider>()->setSize({1.6f, 0.5f, 3.6f});
    for (float x : {-0.8f, 0.8f})
      for (float z : {-1.3f, 1.3f}) {
        // Wheels are children of the car's object, which holds the body, and their positions are
        // given in world space like other fixture objects. The sign of z decides the axle.
        SceneObject* w = object(z > 0 ? "Front" : "Rear", car->transform().position() + Vector3{x, -0.1f, z}, car);
        auto* wheel = w->addComponent<eng::WheelCollider>();
        wheel->setRadius(0.35f);
        wheel->setSuspensionDistance(0.3f);
        (z > 0 ? front : rear).push_back(wheel);
      }
    // The car is placed by estimate, so a second passes for the springs to take its weight before
    // a test begins.
    step(50);
  }
  SceneObject* car = nullptr;
  Rigidbody* body = nullptr;
  std::vector<eng::WheelCollider*> front, rear;
};

TEST_F(VehicleTest, RestsOnItsWheelsAndDrivesForward) {
  for (auto* w : rear) EXPECT_TRUE(w->isGrounded());
  eng::WheelHit ground;
  ASSERT_TRUE(rear[0]->getGroundHit(ground));
  EXPECT_EQ(ground.collider->gameObject().name(), "Floor");
  // A quarter of the weight is 800 * 9.81 / 4 = 1962 N. Half of that is required, which leaves
  // room for an uneven load.
  EXPECT_GT(ground.force, 800 * 9.81f / 4 * 0.5f);
  const float rest = car->transform().position().y;
  // Lying on its own box the car would have its centre at 0.25 m, so more than 0.5 m means that
  // the wheels carry it.
  EXPECT_GT(rest, 0.5f) << "held up by the springs";

  // Torque over radius gives 400 / 0.35 = 1143 N for each rear wheel. The two could speed up 800
  // kg by about 2.9 m/s², or some 5.7 m in two seconds, and the checks ask for less.
  for (auto* w : rear) w->motorTorque = 400;
  step(100);
  EXPECT_GT(car->transform().position().z, -10.0f);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.1f);
  EXPECT_GT(body->velocity().z, 2.0f);
  EXPECT_GT(rear[0]->rpm(), 30.0f);
  Vector3 pos;
  Quaternion rot;
  rear[0]->getWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, 0.35f, 0.05f) << "the wheel's centre one radius above the floor";

  // The motor is switched off as well, so that the brakes do not work against it.
  for (auto* w : rear) {
    w->motorTorque = 0;
    w->brakeTorque = 2000;
  }
  step(100);
  EXPECT_LT(body->velocity().magnitude(), 0.05f) << "braked to a stop";
}

TEST_F(VehicleTest, SteeringRightTurnsTowardPositiveX) {
  for (auto* w : rear) w->motorTorque = 400;
  for (auto* w : front) w->steerAngle = 20;
  step(150);
  EXPECT_GT(car->transform().position().x, 1.0f);
  EXPECT_GT(car->transform().eulerAngles().y, 10.0f);
  // Together the two bounds accept a right turn only: a left turn of 10 degrees fails whether it
  // reads as -10 or as 350.
  EXPECT_LT(car->transform().eulerAngles().y, 180.0f);
}

// ---- data files ----

TEST_F(PhysicsTest, SceneFilesBuildPhysicsComponentsByName) {
  // Has to come before loading, since the scene text refers to the components by type name.
  eng::registerPhysicsComponents(eng::ComponentRegistry::instance());
  const char* text = R"({"name": "t", "objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [20, 1, 20], "material": {"bounciness": 0}}}]},
    {"name": "Zone", "position": [0, 3, 0], "components": [
      {"type": "SphereCollider", "fields": {"radius": 1.5, "isTrigger": true}}]},
    {"name": "Ball", "position": [0, 6, 0], "components": [
      {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0}},
      {"type": "SphereCollider", "fields": {"radius": 0.25}}]}
  ]})";
  ASSERT_TRUE(scene().loadFromText(text, "test"));
  auto* log = scene().find("Ball")->addComponent<ContactLog>();
  // The zone spans y = 1.5 to 4.5. The ball starts above it, passes through without being stopped
  // and reaches the floor after about 1.1 s of these two seconds, which gives one enter, one exit
  // and one landing.
  step(100);
  EXPECT_NEAR(scene().find("Ball")->transform().position().y, 0.25f, 0.03f);
  EXPECT_EQ(scene().find("Ball")->getComponent<Rigidbody>()->mass(), 3.0f);
  EXPECT_EQ(log->count("trigger enter Zone"), 1);
  EXPECT_EQ(log->count("trigger exit Zone"), 1);
  EXPECT_EQ(log->count("collision enter Floor"), 1);
}

}  // namespace
