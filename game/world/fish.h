#pragma once
// fish: a sea animal ("Tuna", "Shark", "Orca", "Dolphin", "Turtle"). It swims
// only while the player is down at the sea (the player's body at z -180 or
// less) and it is itself in the water (height -0.8 or lower), and not while
// the player holds it. It swims forward at `speed` m/s, turning toward its
// goal at the same rate; at the goal it now and then pauses (10 %, up to 1 s)
// and draws the next within 15 m and at a height of -1.5..-0.8, redrawn frame
// by frame while rock is in the way (at most 100 times). An animal put back
// into the water turns kinematic and upright before it swims on. Swimming
// follows frame time, not the game speed.
#include <string>

#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Rigidbody;
}  // namespace eng

namespace game {

class fish : public eng::Behaviour {
 public:
  static constexpr float kSurface = -0.8f;
  static constexpr float kDeepest = -1.5f;
  static constexpr float kSeaZ = -180;
  static constexpr float kReach = 0.6f;
  static constexpr float kCheckSeconds = 0.3f;

  float speed = 1;
  eng::Vector3 goal;
  eng::Ref<eng::Rigidbody> rb;
  float timer = 0;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  eng::Routine stateMove();

  // Swimming speed by the animal's name (1 for a name not listed).
  static float speedOf(const std::string& name);

 private:
  eng::Random random_;  // see creature_random.h
  bool inWater() const;
  bool heldByPlayer() const;
  void swim(float dt);
};

}  // namespace game
