#pragma once
// Registers the physics component types under their plain names, for scene
// and template files: "Rigidbody", "BoxCollider", "SphereCollider",
// "CapsuleCollider", "MeshCollider", "CharacterController", "WheelCollider",
// "FixedJoint", "HingeJoint", "CharacterJoint". Their data fields are listed
// in their headers.
namespace eng {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace eng
