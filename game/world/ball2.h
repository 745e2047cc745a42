#pragma once
// ball2: a thrown thing: a ball ("sball", "bball", "vball", ...), an arrow or
// a throwing knife ("arrow", "ThrowingKnife": blades), told apart by the
// object's own name. While it flies `owner` is its thrower's roster number and
// `timer` the seconds of flight left; when they run out gravity takes it and
// `owner` is -1. `zansu` is the count of arrows or knives a bow or a stack
// carries (the weapons keep it).
//
// In flight (owner not -1):
//   - striking anything but the ground, a body, or another bow, arrow, knife or
//     bullet: a blade sticks there (kinematic, its collider a trigger); a ball
//     drops as an ordinary body and pushes a loose body it struck (forward x 5
//     + up x 5);
//   - a body other than the thrower's entering it: a blade deals 60 to the part
//     it met (push 10) and stays in the body; a ball passes a character that
//     flees, goes to an incident or to class, is on the toilet or talks; a human
//     catches it (a held thing dropped, the ball in the hand, "sball" at the
//     body, the clip se22; the catcher answers the thrower in the catch-ball
//     state unless it is the player without autopilot); a zombie takes 30.
// The player's movement capsule counts as the player's body: it steps away
// from whatever overlaps it, so a ball in flight would never reach the limbs'
// volumes inside; a flying thing inside its bounds meets the player.
// A thrower whose roster number names no character is nobody.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

namespace game {

class Main;

class ball2 : public eng::Behaviour {
 public:
  static constexpr float kBladeDamage = 60;
  static constexpr float kBallDamage = 30;
  static constexpr float kPush = 10;

  int owner = -1;   // the thrower while in flight, -1 at rest
  float timer = 0;  // flight time left, seconds
  int zansu = 0;    // arrows or knives left on a bow or a stack
  eng::Ref<Main> main;
  eng::Ref<eng::Rigidbody> rb;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onTriggerEnter(eng::Collider& other) override;

  bool isBlade() const;

 private:
  // The object's own collider: box, else capsule, else sphere.
  eng::Collider* ownCollider() const;
  void meetPlayerCapsule();
  void settle(bool kinematic, bool gravity, bool trigger);
};

}  // namespace game
