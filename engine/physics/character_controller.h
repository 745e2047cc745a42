#pragma once
// A character controller: an upright capsule that game code walks through the
// world with move(motion). It is not simulated: it moves only when told to, it
// never pushes bodies, and bodies bump into it. Triggers see it as a body.
//
// The capsule stands on the object's position plus `center` (local, scaled),
// `height` metres tall (caps included) and `radius` wide, always upright in
// world space whatever the object's rotation; height scales by the world y
// scale, the radius by the larger of x and z. All three may change at run time
// (crouching); a capsule that grows into a ceiling is pushed out on its next move.
//
// move(motion) — metres, world space — in three passes:
//   up     the upward part of the motion, plus stepOffset while grounded and
//          moving sideways (a stair step is climbed by going up first);
//   side   the horizontal part, sliding along the horizontal part of the
//          normal of whatever it meets (a lifted side pass that meets a wall
//          is tried again unlifted, so that a low bar can be passed under);
//   down   the downward part plus whatever the up pass added; landing on a
//          surface no steeper than slopeLimit (degrees) makes it grounded,
//          steeper surfaces are slid down. Slopes are climbed by the lift.
// So steps up to stepOffset + skinWidth high are climbed.
// It keeps skinWidth metres away from what it touches and starts each move by
// pushing itself out of anything it overlaps. Motions shorter than
// minMoveDistance are ignored (the flags of the last move stay). Solid
// colliders whose layer meets the controller's layer block it (triggers never
// do, nor the colliders of its own object and of the objects below it: what
// it carries, such as a held tray, never pushes or stops it). Every collider touched during a move is
// reported through onControllerHit to the behaviours of the controller's own
// object, after the move, in the order touched.
//
// Because the controller reads its world position at each move, it rides along
// when its parent (a vehicle, a lift) moves it; a disabled controller (or one
// on an inactive object) does not move and reports no flags.
// Scene data fields: those of every collider (isTrigger and material unused),
// "center", "radius", "height", "slopeLimit", "stepOffset", "skinWidth",
// "minMoveDistance".
#include "engine/math/vector.h"
#include "engine/physics/collider.h"

namespace eng {

class CharacterController;
class Rigidbody;
class SceneObject;

enum CollisionFlags : int {
  kCollidedNone = 0,
  kCollidedSides = 1 << 0,
  kCollidedAbove = 1 << 1,
  kCollidedBelow = 1 << 2,
};

// What onControllerHit receives; valid during the call only.
struct ControllerHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  SceneObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;     // the collider's body, or none
  Vector3 point;
  Vector3 normal;         // of the surface touched
  Vector3 moveDirection;  // unit direction of the pass that touched it
  float moveLength = 0;   // metres that pass still had to go
};

class CharacterController : public Collider {
 public:
  // Moves by `motion` (see the header comment); returns the collision flags.
  int move(const Vector3& motion);

  bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
  int collisionFlags() const { return flags_; }

  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);
  float radius() const { return radius_; }
  void setRadius(float metres);
  float height() const { return height_; }
  void setHeight(float metres);
  float slopeLimit() const { return slopeLimit_; }
  void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float metres) { stepOffset_ = metres; }
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float metres) { skinWidth_ = metres; }
  float minMoveDistance() const { return minMoveDistance_; }
  void setMinMoveDistance(float metres) { minMoveDistance_ = metres; }

  ColliderShape shape() const override;
  ColliderRole role() const override { return ColliderRole::Controller; }
  void fields(FieldVisitor& v) override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  int flags_ = kCollidedNone;
};

}  // namespace eng
