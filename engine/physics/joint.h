#pragma once
// Joints: a constraint between the Rigidbody on the joint's own object and a
// connected body (none: the world, at the joint's place when it was made).
//
// The joint takes hold of the two bodies where they stand when it is made:
// when its object becomes active, when it is added, and again whenever the
// connected body, anchor, axis or enableCollision change. `anchor` (local
// metres) and `axis` (local direction) are in the own object's frame. A joint
// needs a Rigidbody on its own object (without one it logs once and does
// nothing). `enableCollision` false keeps the two bodies from colliding with
// each other. When the force the joint needs exceeds `breakForce` (newtons;
// infinite by default) the joint breaks: it lets go at once and the component
// is destroyed at the end of the frame.
// Scene data fields: "connectedBody", "anchor", "axis", "breakForce",
// "enableCollision".
#include <limits>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct JointRecord;
}

enum class JointKind { Fixed, Hinge, Character };

class Joint : public Component {
 public:
  Joint() = default;
  ~Joint() override;

  Rigidbody* connectedBody() const;
  void setConnectedBody(Rigidbody* body);
  const Vector3& anchor() const { return anchor_; }
  void setAnchor(const Vector3& local);
  const Vector3& axis() const { return axis_; }
  void setAxis(const Vector3& local);
  float breakForce() const { return breakForce_; }
  void setBreakForce(float newtons);
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool on);
  bool broken() const { return broken_; }

  virtual JointKind kind() const = 0;

  void fields(FieldVisitor& v) override;
  void onObjectActiveChanged(bool activeInHierarchy) override;
  void onDetach() override;

  // Engine-internal.
  physics_detail::JointRecord* record() const { return record_; }
  void setRecord(physics_detail::JointRecord* r) { record_ = r; }
  void markBroken() { broken_ = true; }

 protected:
  // The joint takes hold again (see the header comment).
  void rebuild();
  // Limits, springs and motors change in place, keeping the joint's zero.
  void settingsChanged();

 private:
  void joinWorld();
  void leaveWorld();

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_{0, 0, 0};
  Vector3 axis_{1, 0, 0};
  float breakForce_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  bool broken_ = false;
  physics_detail::JointRecord* record_ = nullptr;
};

}  // namespace eng
