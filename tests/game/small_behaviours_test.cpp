// The small engine-feature behaviours of the TestBehaviours scene: the path
// viewer, the wheel car, the spinners, the spawner and the mesh swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/testscenes/car_controller.h"
#include "game/testscenes/random_spawner.h"
#include "game/testscenes/skinned_mesh_updater.h"
#include "game_fixture.h"

namespace {

using game::testscene::CarController;

// Runs the TestBehaviours scene and checks its small behaviours through what they change in
// objects, components and the log. The constructor loads the scene at a chosen frame rate and runs
// one frame, so the behaviours have begun before a test touches them. A test then feeds input
// through the global eng::input() or edits a component, advances frames or seconds, and compares
// the result with values noted beforehand. ready() is asserted first, since at() and most lookups
// use what they find without a null check.
struct BehavioursScene {
  game_test::GameRun run;
  explicit BehavioursScene(float fps = 60) : run(1, fps, "TestBehaviours") { run.runFrames(1); }
  bool ready() const { return run.loaded(); }
  eng::Vector3 at(const std::string& path) { return run.find(path)->transform().position(); }
};

TEST(SmallBehaviours, PathViewerMovesOneMarkerPerCorner) {
  BehavioursScene s;
  ASSERT_TRUE(s.ready());
  // Both positions are copied before the button press, so the checks below can show that neither
  // object moved.
  const eng::Vector3 viewer = s.at("/PathViewer");
  const eng::Vector3 nav3 = s.at("/NAV3");
  eng::input().pressButton("joystick button 0");
  s.run.runFrames(1);
  // Open floor: the path is one straight leg, two corners.
  EXPECT_LT(std::abs(s.at("/NAV1").x - viewer.x) + std::abs(s.at("/NAV1").z - viewer.z), 0.05f);
  // Height is left out of the comparison: a path corner lies on the floor and the goal object need
  // not.
  EXPECT_LT(std::abs(s.at("/NAV2").x - s.at("/GOAL").x) + std::abs(s.at("/NAV2").z - s.at("/GOAL").z), 0.05f);
  // Two corners use up NAV1 and NAV2, so the third marker must stay where it was.
  EXPECT_EQ(s.at("/NAV3"), nav3);
  EXPECT_EQ(s.at("/PathViewer"), viewer);  // its agent leaves it where it is
  auto* line = s.run.find("/PathViewer")->getComponent<eng::LineRenderer>();
  ASSERT_EQ(line->positionCount(), 2);
  // The line is drawn half a metre above the markers.
  EXPECT_NEAR(line->getPosition(1).y - s.at("/NAV2").y, 0.5f, 1e-4);
  EXPECT_EQ(line->startColor, eng::Color::red());
  EXPECT_EQ(line->endColor, eng::Color::blue());
}

// The base constructor has loaded the scene by the time the car is looked up, so the lookup cannot
// move ahead of it.
struct CarScene : BehavioursScene {
  CarController* car = nullptr;
  CarScene() { car = run.find("/Car")->getComponent<CarController>(); }
};

// Half throttle gives each rear wheel a torque of 65, and half steering to the left turns the
// front wheels to -20 degrees. Releasing the throttle does not clear that torque: the rear wheels
// keep 65 and get a brake of 50 on top, so code reading motorTorque cannot tell from it that the
// throttle is released.
TEST(SmallBehaviours, CarBrakesOnReleasedThrottleAndKeepsItsTorque) {
  CarScene s;
  ASSERT_TRUE(s.ready() && s.car);
  ASSERT_EQ(s.car->wheels.size(), 4u);
  eng::input().setAxis("Vertical", 0.5f);
  eng::input().setAxis("Horizontal", -0.5f);
  s.run.runSeconds(0.5);
  for (const auto& rear : s.car->WheelColBack) {
    EXPECT_FLOAT_EQ(rear->motorTorque, 65);
    EXPECT_FLOAT_EQ(rear->brakeTorque, 0);
  }
  for (const auto& front : s.car->WheelColForward) {
    EXPECT_FLOAT_EQ(front->steerAngle, -20);
    EXPECT_FLOAT_EQ(front->motorTorque, 0);  // only the rear wheels drive
  }
  eng::input().setAxis("Vertical", 0);
  s.run.runFrames(3);
  for (const auto& rear : s.car->WheelColBack) {
    EXPECT_FLOAT_EQ(rear->motorTorque, 65);
    EXPECT_FLOAT_EQ(rear->brakeTorque, 50);
  }
  for (const auto& front : s.car->WheelColForward) EXPECT_FLOAT_EQ(front->brakeTorque, 0);
}

TEST(SmallBehaviours, WheelsRestOnTheGroundAndHangInTheAir) {
  CarScene s;
  ASSERT_TRUE(s.ready() && s.car);
  // A second lets the car settle on its suspension before the wheels are measured.
  s.run.runSeconds(1);
  const eng::Vector3 carUp = s.car->transform().up();
  for (const game::testscene::WheelData& w : s.car->wheels) {
    eng::WheelHit hit;
    ASSERT_TRUE(w.col->getGroundHit(hit));
    // Projecting onto the car's up direction measures the height of the wheel's centre above the
    // contact point, about 0.38, and ignores any sideways offset between the two.
    EXPECT_NEAR(eng::Vector3::dot(w.wheelTransform->transform().position() - hit.point, carUp), 0.38f, 0.02f);
  }
  auto* body = s.car->gameObject().getComponent<eng::Rigidbody>();
  // A kinematic body does not fall, so the car stays at height 30 during the three frames and its
  // wheels find no ground.
  body->setKinematic(true);
  s.car->transform().setPosition({6, 30, -6});
  s.run.runFrames(3);
  for (const game::testscene::WheelData& w : s.car->wheels) {
    SCOPED_TRACE(w.wheelTransform->name());
    EXPECT_FALSE(w.col->isGrounded());
    // Without ground the visible wheel hangs 0.1 below its starting height.
    EXPECT_NEAR(w.wheelTransform->transform().localPosition().y, w.wheelStartPos.y - 0.1f, 1e-5);
  }
}

TEST(SmallBehaviours, CarWithUnpairedWheelsSetsUpThePairs) {
  BehavioursScene s;
  ASSERT_TRUE(s.ready());
  eng::Scene& scene = s.run.scene();
  eng::SceneObject* chassis = scene.createObject("Cart");
  chassis->transform().setPosition({-12, 1, 10});
  chassis->addComponent<eng::Rigidbody>();
  auto wheel = [&](const char* name, float x, float z) {
    eng::SceneObject* o = scene.createObject(name, &chassis->transform());
    o->transform().setLocalPosition({x, -0.2f, z});
    return o;
  };
  // The component is added before its lists are filled, so the pairing has to happen in the frames
  // run afterwards and not on addComponent.
  auto* car = chassis->addComponent<CarController>();
  car->WheelColForward = {wheel("ColFL", -0.8f, 1.3f)->addComponent<eng::WheelCollider>(),
                          wheel("ColFR", 0.8f, 1.3f)->addComponent<eng::WheelCollider>()};
  // One visible wheel for two colliders: the front yields a single pair and the second collider is
  // left over.
  car->wheelsMeshF = {wheel("WheelFL", -0.8f, 1.3f)};
  car->WheelColBack = {wheel("ColB", 0, -1.3f)->addComponent<eng::WheelCollider>()};
  car->wheelsMeshB = {wheel("WheelB", 0, -1.3f)};
  s.run.runFrames(2);
  // One front pair and one rear pair, with the front pair first.
  ASSERT_EQ(car->wheels.size(), 2u);
  EXPECT_EQ(car->wheels[0].wheelTransform->name(), "WheelFL");
  EXPECT_EQ(car->wheels[1].wheelTransform->name(), "WheelB");
  EXPECT_EQ(s.run.log.count("2 front colliders but 1 visible wheels"), 1);
  // The rear lists match in length, so they cause no complaint.
  EXPECT_FALSE(s.run.log.contains("rear colliders"));
}

// The angle comes from the dot product of two unit vectors. Rounding can push that product just
// past 1, where acos gives NaN, hence the clamp. The result has no sign and folds back beyond 180
// degrees, so callers must keep the turn shorter than that.
float turnedDegrees(const eng::Transform& t, const eng::Vector3& rightAtStart) {
  const float cosine = std::clamp(eng::Vector3::dot(t.right(), rightAtStart), -1.0f, 1.0f);
  return std::acos(cosine) * 180.0f / 3.14159265f;
}

// The spinner turns 5 degrees per frame whatever the frame rate: 300 / 60 and 150 / 30 both give
// 5. Over 0.2 s that makes 12 frames and 60 degrees, or 6 frames and 30 degrees.
TEST(SmallBehaviours, FrameSpinnerTurnsByTheFrame) {
  const struct {
    float fps;
    float degreesPerSecond;
  } rows[] = {{60, 300}, {30, 150}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fps);
    BehavioursScene s(row.fps);
    ASSERT_TRUE(s.ready());
    // The reference follows the spinner as it turns, while the two vectors below are copies of its
    // starting directions.
    const eng::Transform& spinner = s.run.find("/FrameSpinner")->transform();
    const eng::Vector3 right = spinner.right();
    const eng::Vector3 axis = spinner.forward();
    s.run.runSeconds(0.2);
    EXPECT_NEAR(turnedDegrees(spinner, right), row.degreesPerSecond * 0.2f, 0.05f);
    EXPECT_LT((spinner.forward() - axis).magnitude(), 1e-4f);  // about its own z axis
  }
}

TEST(SmallBehaviours, BodySpinnerTurnsSeventyDegreesASecond) {
  BehavioursScene s;
  ASSERT_TRUE(s.ready());
  const eng::Transform& spinner = s.run.find("/BodySpinner")->transform();
  const eng::Vector3 right = spinner.right();
  s.run.runSeconds(1);
  EXPECT_NEAR(turnedDegrees(spinner, right), 70, 2.0f);
  // An up direction that still points upwards shows the turn was about the vertical axis.
  EXPECT_NEAR(spinner.up().y, 1, 1e-4);
}

TEST(SmallBehaviours, SpawnerCopiesWithinRangeAndDestroysThemAfterFiveSeconds) {
  BehavioursScene s;
  ASSERT_TRUE(s.ready());
  s.run.find("/Spawner")->getComponent<game::testscene::Test>()->testObject = "Tavinel/ArmBand";
  // An ObjectRef tests false once its object is destroyed, which the checks at the end rely on; a
  // raw pointer would dangle.
  std::vector<eng::ObjectRef> copies;
  for (int i = 0; i < 12; ++i) {
    eng::input().pressKey("space");
    s.run.runFrames(1);
    // The key is let go between copies so that each round counts as a new press. Twelve rounds of
    // two frames take 24 frames, or 0.4 s.
    eng::input().releaseKey("space");
    s.run.runFrames(1);
  }
  for (eng::SceneObject* o : s.run.scene().allObjects())
    if (o->name().starts_with("ArmBand")) copies.push_back(o);
  ASSERT_EQ(copies.size(), 12u);
  for (const eng::ObjectRef& c : copies) {
    const eng::Vector3 p = c->transform().position();
    // Coordinates are whole numbers, and the ranges below include both ends: x, for example, has
    // the 40 values from -20 to 19.
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
    EXPECT_EQ(p.z, std::round(p.z));
    EXPECT_TRUE(p.x >= -20 && p.x <= 19) << p.x;
    EXPECT_TRUE(p.y >= -15 && p.y <= 14) << p.y;
    EXPECT_TRUE(p.z >= 0 && p.z <= 29) << p.z;
    EXPECT_EQ(c->transform().rotation(), eng::Quaternion::identity());
  }
  // The first copy came 2 frames before the second, and so on: 5 s after each.
  s.run.runSeconds(5 - 24 / 60.0 - 0.05);
  // The first copy is now just under 5 s old; the 0.1 s that follows takes it past its limit.
  EXPECT_TRUE(copies.front());
  s.run.runSeconds(0.1);
  EXPECT_FALSE(copies.front());
  // The last copy came 22 frames, about 0.37 s, after the first, so it is still some 0.3 s short
  // of its end, and the next 0.4 s removes it.
  EXPECT_TRUE(copies.back());
  s.run.runSeconds(0.4);
  EXPECT_FALSE(copies.back());
}

TEST(SmallBehaviours, MeshSwapMapsBonesByName) {
  BehavioursScene s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* source = s.run.find("/MeshSource");
  eng::SceneObject* swap = s.run.find("/MeshSwap");
  auto* from = source->getComponentInChildren<eng::SkinnedMeshRenderer>();
  auto* own = swap->getComponentInChildren<eng::SkinnedMeshRenderer>();
  ASSERT_TRUE(from && own);
  // This bone exists under the source alone, so the name lookup in the swapped object has nothing
  // to match it with.
  eng::SceneObject* tail = s.run.scene().createObject("TailBone", &source->transform());
  from->bones = {source->findDeepExact("Hips"), tail, source->findDeepExact("LeftForeArm")};
  eng::input().pressKey("space");
  s.run.runFrames(1);
  EXPECT_EQ(own->sharedMesh(), from->sharedMesh());
  // An unmatched bone keeps its place as an empty entry. Dropping it would shift LeftForeArm from
  // index 2 to 1, and skin weights refer to bones by index.
  ASSERT_EQ(own->bones.size(), 3u);
  // The entries must be the swapped object's own bones; the source's would make the mesh follow
  // the wrong skeleton.
  EXPECT_EQ(own->bones[0].get(), swap->findDeepExact("Hips"));
  EXPECT_FALSE(own->bones[1]);
  EXPECT_EQ(own->bones[2].get(), swap->findDeepExact("LeftForeArm"));
}

TEST(SmallBehaviours, MeshSwapWithoutASourceChangesNothing) {
  BehavioursScene s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* swap = s.run.find("/MeshSwap");
  auto* updater = swap->getComponent<game::testscene::SkinnedMeshUpdater>();
  auto* own = swap->getComponentInChildren<eng::SkinnedMeshRenderer>();
  // Mesh and bone count are noted before the key press, because a swap would change this same
  // renderer in place.
  const eng::MeshHandle mesh = own->sharedMesh();
  const std::size_t bones = own->bones.size();
  updater->original = nullptr;
  eng::input().pressKey("space");
  s.run.runFrames(1);
  // The key press still reaches the updater, which reports the lack of a source once and leaves
  // the renderer alone.
  EXPECT_EQ(s.run.log.count("SkinnedMeshUpdater on MeshSwap: no source renderer"), 1);
  EXPECT_EQ(own->sharedMesh(), mesh);
  EXPECT_EQ(own->bones.size(), bones);
}

}  // namespace
