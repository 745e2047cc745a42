#pragma once
// CrawTrigger: the grip point of one claw crane of the arcade (the object
// under the carriage with a trigger volume and a hinge joint; Main::craw holds
// the three). A paid run moves the carriage `craw` in its parent's space,
// each leg at a fixed pace until its limit (or the player's button cuts legs
// 1 and 2 short):
//   1 back      -forward 0.10 m/s until local z <= -0.3
//   2 sideways  -right   0.10 m/s until local x <= -0.4
//   3 down      world down 0.15 m/s until local y <= 0.9
//   4 close     fingers -6 / +6 deg/s until RightCraw's local z angle <= 340
//   5 up        0.15 m/s until local y >= 1.4
//   6 back      +right 0.15 m/s until local x >= 0.4 (a held prize turns solid)
//   7 forward   +forward 0.15 m/s until local z >= 0.4
//   8 open      fingers +10 / -10 deg/s until the angle is back past zero
//   9 done      -> 0: carriage and fingers reset
// At the close a prize ("Toy") that entered the volume during 3 or 4 is
// tagged "Untagged"; one with a rigid body is parented to the grip, turned
// into a trigger and hung on the joint, and the grip table (below) decides
// how long it is kept (0: delivered to the chute at the opening). A prize
// dropped early is tagged "Toy" again and can be caught in a later run.
//
// The run is the crane's own routine: stopping the player's routines never
// leaves the machine half-way. A run stopped from outside (the crane
// deactivated or unloaded) lets go of its prize and stands idle again.
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Collider;
class HingeJoint;
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class CrawTrigger : public eng::Behaviour {
 public:
  static constexpr float kHomeX = 0.4f, kHomeY = 1.4f, kHomeZ = 0.4f;
  static constexpr float kBackLimit = -0.3f, kSideLimit = -0.4f, kDownLimit = 0.9f;

  float crawState = 0;  // 0 idle, 1..9 the legs of a run
  eng::ObjectRef craw;
  eng::ObjectRef RightCraw;
  eng::ObjectRef LeftCraw;
  eng::ObjectRef catchToy;
  eng::Ref<eng::HingeJoint> joint;

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;

  void resetCraw();
  eng::Routine ToyCrawMoving();
  void dropItem();

  // Seconds before an early drop for a grip `dist` metres off centre and a
  // draw g in 0..9999, before the 0.8..1.2 factor; 0 keeps the prize.
  static float keepSeconds(float dist, int g);

 private:
  // Hangs catchToy on the joint; the seconds before its early drop (0 keeps it).
  float gripPrize();
  void disconnect();
};

}  // namespace game
