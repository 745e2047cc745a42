/*
 * Hands a caller's registry the engine's physics components, one add call per type, and keeps no
 * state of its own.
 */
#include "engine/physics/physics_components.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/registry.h"

namespace eng {

// A string here is what scene and template files refer to, so changing one cuts off files that
// still use the old name, while renaming just the C++ class does not.
void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.add<Rigidbody>("Rigidbody");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<MeshCollider>("MeshCollider");
  registry.add<CharacterController>("CharacterController");
  registry.add<WheelCollider>("WheelCollider");
  registry.add<FixedJoint>("FixedJoint");
  registry.add<HingeJoint>("HingeJoint");
  registry.add<CharacterJoint>("CharacterJoint");
}

}  // namespace eng
