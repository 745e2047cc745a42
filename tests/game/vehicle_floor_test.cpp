// The floors of the bus and the tram: the player's ground ray finds them, so
// the player rides on board and steps off again; cars cross them untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "game/vehicle_scene.h"
#include "game/world/car.h"
#include "game/world/car_ai.h"

namespace {

using vehicle_scene::Vehicles;

struct Player {
  explicit Player(Vehicles& vehicles) : v(vehicles), c(walkers::place(vehicles.run, 2, walkers::kField)) {}
  ~Player() {
    eng::input().setAxis("Horizontal", 0);
    eng::input().setAxis("Vertical", 0);
  }
  // Frames of the stick held toward world direction `way` (the stick is read
  // against the camera) until `done` holds; false after `seconds`.
  bool walk(const eng::Vector3& way, const std::function<bool()>& done, double seconds) {
    const bool reached = v.run.runUntil(
        [&] {
          const eng::SceneObject* camera = c->cameraTransform.get();
          if (camera) {
            eng::input().setAxis("Horizontal", eng::Vector3::dot(way, camera->transform().right()));
            eng::input().setAxis("Vertical", eng::Vector3::dot(way, camera->transform().forward()));
          }
          return done();
        },
        seconds);
    eng::input().setAxis("Horizontal", 0);
    eng::input().setAxis("Vertical", 0);
    return reached;
  }
  std::string ground() const { return c->hit && c->hit->object ? c->hit->object->name() : "<nothing>"; }

  Vehicles& v;
  game::Character* c;
};

TEST(VehicleFloor, APlayerSeatedOnTheBusStaysAboardThroughItsDriveAndItsStationHalt) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  Player p(v);
  ASSERT_TRUE(p.c);
  // As the bus-stop action will do: the player on the seat, riding the bus.
  eng::SceneObject* seat = v.run.find("/bus/seat");
  ASSERT_TRUE(seat);
  p.c->transform().setParent(&seat->transform(), false);
  p.c->transform().setLocalPosition({});
  p.c->isBus = true;
  p.c->busName = "bus";
  eng::Transform& bus = v.busObject->transform();
  const eng::Vector3 start = bus.position();
  bool halted = false;
  eng::Vector3 seatedAt;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    v.run.runFrames(1);
    ASSERT_TRUE(p.c->isBus) << "frame " << frame;
    ASSERT_EQ(p.ground(), "bus") << "frame " << frame;
    const eng::Vector3 onBoard = bus.inverseTransformPoint(p.c->transform().position());
    ASSERT_NEAR(onBoard.y, 0.26f, 0.05f) << "frame " << frame;
    if (frame == 30) seatedAt = onBoard;
    if (frame > 30) {
      ASSERT_LT(eng::Vector3::distance(onBoard, seatedAt), 0.05f) << "frame " << frame;
    }
    halted = halted || v.bus->stopFlag;
  }
  EXPECT_TRUE(halted);
  EXPECT_GT(eng::Vector3::distance(bus.position(), start), 60);
}

TEST(VehicleFloor, APlayerStepsOntoTheTramRidesItAndStepsOffOntoTheRoad) {
  Vehicles v;
  ASSERT_TRUE(v.ready());
  Player p(v);
  ASSERT_TRUE(p.c);
  eng::Transform& tram = v.tramObject->transform();
  v.tram->setEnabled(false);  // standing while the player gets on
  tram.setPosition({20, 0, 100});
  p.c->transform().setPosition({23, 0, 100});
  v.run.runFrames(10);
  ASSERT_FALSE(p.c->isBus);
  ASSERT_TRUE(p.walk({-1, 0, 0}, [&] { return p.c->isBus; }, 3));
  EXPECT_EQ(p.c->busName, "Tram");
  EXPECT_EQ(p.c->transform().parent(), v.tramObject->transform().find("Tram"));
  v.run.runFrames(30);  // the stick let go; standing on the floor

  v.tram->setEnabled(true);
  const eng::Vector3 onBoard = tram.inverseTransformPoint(p.c->transform().position());
  const float tramFrom = tram.position().z;
  v.run.runSeconds(2);
  EXPECT_TRUE(p.c->isBus);
  EXPECT_EQ(p.ground(), "Tram");
  EXPECT_LT(tram.position().z, tramFrom - 5);
  EXPECT_LT(eng::Vector3::distance(tram.inverseTransformPoint(p.c->transform().position()), onBoard), 0.05f);

  ASSERT_TRUE(p.walk({1, 0, 0}, [&] { return !p.c->isBus; }, 3));
  EXPECT_EQ(p.c->transform().parent(), nullptr);
  EXPECT_GT(p.c->transform().position().x, 21.2f);
}

// The floors lie below a car's solid box: a car crossing under the tram or
// alongside the bus keeps its height and its heading.
TEST(VehicleFloor, ACarMeetingTheTramOrTheBusIsNotThrownByItsFloor) {
  struct Row {
    const char* what;
    const char* vehicle;
    eng::Vector3 vehicleAt;
    float vehicleYaw;
    int from, to, then;  // the car's route points: from `from` to `to`, then straight on to `then`
  };
  const Row rows[] = {
      {"across the tram", "/Tram", {20, 0, 82}, 0, 9, 10, 11},
      {"across the bus", "/bus", {-12, 0, 60}, 90, 14, 9, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    game_test::GameRun run;
    walkers::startUp(run);
    game::CarAI* traffic = run.find("/CarAI")->getComponent<game::CarAI>();
    ASSERT_TRUE(traffic && !traffic->cars.empty());
    for (std::size_t i = 1; i < traffic->cars.size(); ++i) traffic->cars[i]->setActive(false);
    eng::SceneObject* vehicle = run.find(row.vehicle);
    for (eng::Behaviour* b : vehicle->getComponents<eng::Behaviour>()) b->setEnabled(false);
    vehicle->transform().setPositionAndRotation(row.vehicleAt, eng::Quaternion::euler(0, row.vehicleYaw, 0));
    game::Car& car = *traffic->cars[0]->getComponent<game::Car>();
    const eng::Vector3 from = traffic->point(row.from)->transform().position();
    const eng::Vector3 to = traffic->point(row.to)->transform().position();
    const float heading = eng::Quaternion::lookRotation(to - from).eulerAngles().y;
    car.transform().setPositionAndRotation(from, eng::Quaternion::euler(0, heading, 0));
    car.old = row.from;
    car.next = row.to;
    car.timer = 0.1f;
    // Straight on at `to`, never along the tram's rails.
    for (int slot = 0; slot < game::CarAI::kSlotsPerPoint; ++slot)
      car.cross[static_cast<std::size_t>(row.to * game::CarAI::kSlotsPerPoint + slot)] = row.then;
    // Until the car has passed the vehicle's far side (stopping for it on the way).
    const eng::Vector3 ahead = (to - from).normalized();
    const float across = eng::Vector3::distance(from, row.vehicleAt) + 3;
    float highest = 0;
    float aside = 0;
    float worstTurn = 0;
    ASSERT_TRUE(run.runUntil(
        [&] {
          const eng::Vector3 at = car.transform().position();
          highest = std::max(highest, std::abs(at.y));
          aside = std::max(aside, (eng::Vector3::project(at - from, ahead) - (at - from)).magnitude());
          worstTurn = std::max(worstTurn, eng::Quaternion::angle(car.transform().rotation(),
                                                                 eng::Quaternion::euler(0, heading, 0)));
          return eng::Vector3::dot(at - from, ahead) > across;
        },
        15));
    EXPECT_LT(highest, 0.01f);
    EXPECT_LT(aside, 0.01f);
    EXPECT_LT(worstTurn, 0.5f);
  }
}

}  // namespace
