/*
 * Finds bones by name and switches one bone's physics. The search walks the transform tree
 * recursively, and the switch accepts its null result, so a caller can pass a lookup straight on.
 */
#include "game/testscenes/test_bodies.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"

namespace game::testscene {

eng::SceneObject* findInHierarchy(eng::SceneObject& root, std::string_view name, bool exact) {
  const std::string& own = root.name();
  // A partial search for "Leg" already stops at "LeftUpLeg", an exact one goes past it. An empty
  // partial name matches the root itself.
  if (exact ? own == name : own.find(name) != std::string::npos) return &root;
  for (eng::Transform* child : root.transform().children())
    if (eng::SceneObject* found = findInHierarchy(child->gameObject(), name, exact)) return found;
  return nullptr;
}

void switchRagdollBone(eng::SceneObject* bone, RagdollBone kind, bool kinematic, bool trigger, const float* drag) {
  if (!bone) return;
  if (auto* body = bone->getComponent<eng::Rigidbody>()) {
    body->setKinematic(kinematic);
    // Without a drag value the body keeps the one it has.
    if (drag) body->setDrag(*drag);
  }
  if (kind == RagdollBone::Core) {
    if (auto* box = bone->getComponent<eng::BoxCollider>()) box->setTrigger(trigger);
    // A capsule or sphere on a core bone is left as it is.
    return;
  }
  if (auto* capsule = bone->getComponent<eng::CapsuleCollider>()) capsule->setTrigger(trigger);
  if (auto* sphere = bone->getComponent<eng::SphereCollider>()) sphere->setTrigger(trigger);
}

}  // namespace game::testscene
