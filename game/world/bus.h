#pragma once
// bus: the bus on "/bus", driving its loop of way points (`way`, set in the
// scene) round the school between the town and the beach, and taking
// characters on and off at its two stations, way points 1 and 3.
//
// Driving: 6 m/s at most (its pace is not scaled by the game speed), slowing
// to 2 within 4 m of a way point; it turns toward the point at a rate of 3 per
// second (a normalised blend of rotations) and moves along its forward axis.
// On reaching a station it runs rideNPC, stands 5 s, and runs rideNPC again
// as it pulls away. A character's body entering its trigger that is not riding
// stops it for 2 s, so a pedestrian in front holds it; a rider is a child of
// the bus, its colliders count as the bus, and so never holds it.
//
// rideNPC, one pass over the roster (the player's body only in auto play;
// zombies and the dead, asleep, petrified or frozen are left alone):
//   - a rider whose hunger or toilet need is above 75 gets off into free time
//     on the town side (z > 0);
//   - a rider in state mobile bound for the beach (nextState sea) gets off
//     into sea on the beach side (z < -160); one bound for another state gets
//     off into it on the town side; nextState -1 keeps it aboard;
//   - a character waiting in busStop1 or busStop2 within 6 m boards: a child
//     of the bus at a random spot of its floor (|x| <= 1.2, |z| <= 5, height
//     0.28, the ride area it then keeps), in state mobile; from bus stop 1 it
//     is bound for the beach, from bus stop 2 it keeps its nextState.
// Getting off detaches the rider where it stands; every change of state goes
// through Character::newGoal.
//
// A bus without "/Main", or with fewer than 5 way points or a missing one,
// stands (the fault logged once).
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Character;
class Main;

class bus : public eng::Behaviour {
 public:
  static constexpr int kMinWayPoints = 5;
  static constexpr float kStationSeconds = 5;
  static constexpr float kHeldSeconds = 2;
  static constexpr float kBoardingReach = 6;
  static constexpr float kRideRangeX = 1.2f;
  static constexpr float kRideRangeZ = 5;
  static constexpr float kRideFloorY = 0.28f;

  std::vector<eng::ObjectRef> way;  // the loop; stations at indices 1 and 3
  int index = 0;                    // the way point driven to
  float speed = 0;                  // 0..6 m/s
  bool stopFlag = false;            // standing
  float greenTimer = 0;             // seconds left of the stand
  eng::Ref<Main> main;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(eng::Collider& other) override;

  void rideNPC();
  // Puts rider aboard the bus whose transform is floor: its balloon cleared,
  // a child of the bus at a random place of the floor's walkable rectangle,
  // its ride ranges set. Its state is the caller's to give.
  static void takeAboard(Character& rider, eng::Transform& floor);

 private:
  bool wayReady() const;
  // Way point i, or nullptr when there is none (any more).
  eng::SceneObject* wayPoint(int i) const;
  bool bound_ = false;  // the manager and a whole loop were found at the start
};

}  // namespace game
