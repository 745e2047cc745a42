/*
 * Switches a model's ragdoll bones to animated form and then starts a pose chosen by the object's
 * name. restoreRagDoll handles the root body, the two core bones and the limbs, with both
 * ResetSpring forms ending in the same bone switch. Bones are looked up by name on each call, so
 * renaming one in the model breaks its switch.
 */
#include "game/testscenes/kiss_hug_pose.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/testscenes/test_bodies.h"

namespace game::Tavinel {

void test2::fields(eng::FieldVisitor& v) {
  v("anim", anim);
  v("ragDrag", ragDrag);
}

void test2::onStart() {
  restoreRagDoll(true, true);
  // Replaces whatever the field data bound to anim; without an animator the ragdoll switch above
  // has still been done.
  anim = gameObject().getComponent<eng::Animator>();
  eng::Animator* a = anim.get();
  if (!a) return;
  if (gameObject().name() == "f02_h_tomoka")
    a->crossFade("Kiss", 0);
  else if (gameObject().name() == "f02_h_ragdoll")
    a->crossFade("Hug", 0);
}

eng::SceneObject* test2::FindDeep(eng::SceneObject* self, const std::string& name) {
  eng::SceneObject* found = self ? self->findDeepExact(name) : nullptr;
  if (!found) eng::logMessage("FindDeep fail :" + name);
  return found;
}

void test2::restoreRagDoll(bool flag, bool flag2) {
  if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->setKinematic(flag);
  testscene::switchRagdollBone(FindDeep(&gameObject(), "Hips"), testscene::RagdollBone::Core, flag, flag2, &ragDrag);
  eng::SceneObject* spine = FindDeep(&gameObject(), "Spine");
  testscene::switchRagdollBone(spine, testscene::RagdollBone::Core, flag, flag2, &ragDrag);
  int i = 0;
  for (std::string_view limb : testscene::kRagdollLimbs) {
    // The limbs up to the right arm are searched under the whole object, the rest only under the
    // spine. Without a spine those are skipped, which also spares a failed-search log line for
    // each.
    if (i++ < testscene::kRagdollLimbsBeforeRightArm)
      ResetSpring(std::string(limb), flag, flag2);
    else if (spine)
      ResetSpring(std::string(limb), spine, flag, flag2);
  }
}

void test2::ResetSpring(const std::string& name, bool flag, bool flag2) {
  ResetSpring(name, &gameObject(), flag, flag2);
}

void test2::ResetSpring(const std::string& name, eng::SceneObject* pa, bool flag, bool flag2) {
  testscene::switchRagdollBone(FindDeep(pa, name), testscene::RagdollBone::Limb, flag, flag2, &ragDrag);
}

}  // namespace game::Tavinel
