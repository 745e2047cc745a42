#pragma once
// Car: one car of the town's traffic, on the templates "Car" and "Car2" (a
// dynamic rigid body with a trigger "sensor" ahead of the bonnet). It drives
// from route point to route point of "/CarAI" at random, never straight back
// to the point it came from, slows to 5 m/s near a point and turns there.
//
// Driving: on a decision tick every 0.1 s (or when a stop's time is up) the
// car checks its distance to the point it drives to; each frame its speed
// factor `brake` grows by 10 % toward 1, or while braking falls by 10 % to
// 0.1, where the car stands (both per frame, not per second). The move scales
// with Main::speed2 and Main::speed4 and sets the position and the heading
// together (a car standing exactly on its target point neither moves nor
// turns that frame).
//
// Contacts (trigger enter on the car's colliders; the toucher is named by its
// topmost ancestor, so a rider of the bus or the tram counts as the vehicle):
//   - the tram, the bus or another car more than 0.5 m ahead along the
//     heading (the offset is not normalised): a stop of 1 s;
//   - a non-player body ("npc", "Sakura", "Naoko"): a stop of 2 s;
//   - the player's body while not riding: getDamage2 from no one with push 40
//     and damage 10, and the car drives on.
// Contacts are ignored while a stop runs (a stop never lengthens) and by a
// wreck.
//
// fire(fw, pow) is a hit from outside: a yellow "-<pow>" at the car, smoke
// once at hp 5 or less, and at 0 or less the explosion, the flames and the
// clip se34; from then on the wreck only takes pushes.
//
// A car without "/Main", without "/CarAI" or with a route of other than 16
// present points stays idle where it was made (the route fault is logged once
// by CarAI).
#include <array>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/world/car_ai.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace game {

class Main;

class Car : public eng::Behaviour {
 public:
  static constexpr float kStartHp = 20;
  static constexpr float kSmokeHp = 5;
  static constexpr float kVehicleStopSeconds = 1;
  static constexpr float kBodyStopSeconds = 2;
  static constexpr float kRunOverPush = 40;
  static constexpr float kRunOverDamage = 10;

  eng::Ref<eng::Rigidbody> rb;  // the car's own body
  eng::Ref<Main> main;
  float timer = 0;  // to the next decision tick; a stop's length while stopping
  std::array<int, CarAI::kRoutePoints * CarAI::kSlotsPerPoint> cross = CarAI::kRouteGraph;
  float speed = 0;    // cruising speed, m/s
  float brake = 0.1f;  // speed factor, 0.1..1
  int next = 0;       // the route point driven to
  int old = 0;        // the route point last left
  eng::Ref<CarAI> cars;
  int carMax = 0;  // envData.cars as the car started
  bool stopFlag = false;
  float hp = kStartHp;
  eng::Vector3 offset{2.164f, 0.871f, -0.405f};  // local point of damage texts and effects
  bool flagSmoke = false;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;

  // A hit of strength `pow` pushing along `fw` (a unit direction).
  void fire(eng::Vector3 fw, float pow);

 private:
  // One draw of the successor slots of `next`: true (and old, next moved on)
  // when it found a successor other than `old`, within 100 draws.
  bool chooseNext();
  void stopFor(float seconds);
  void push(eng::Vector3 fw, float pow);
  void explode();

  bool bound_ = false;  // the manager and a whole route were found at the start
};

}  // namespace game
