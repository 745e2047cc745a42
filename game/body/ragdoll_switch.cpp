// Switching a body between its animated and limp forms: a body with a model
// child swaps that child for the other template of its pair; a body built on
// its own bones turns their rigid bodies kinematic or free in place.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "game/body/body_parts.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {
namespace {

// Only the heading stays: the body stands upright again.
void keepYaw(eng::SceneObject& c) {
  const float yaw = c.transform().eulerAngles().y;
  c.transform().setRotation(eng::Quaternion::euler(0, yaw, 0));
}

// The reference itself is not cleared; an empty one is skipped.
void destroyObject(eng::ObjectRef& ref) {
  if (eng::SceneObject* o = ref.get()) o->scene().destroy(o);
}

void destroyHair(Character& r) {
  destroyObject(r.myHair);
  destroyObject(r.myHair2);
  destroyObject(r.myHairObj);
}

// Looks one level down only, so a bone of the same name deeper in the model is not taken. With no
// match the pose copy that uses the result is skipped.
eng::Transform* directChild(eng::SceneObject& o, const std::string& name) {
  for (eng::Transform* child : o.transform().children())
    if (child->gameObject().name() == name) return child;
  return nullptr;
}

// A core bone of an in-place switch: rigid body, drag, box (and capsule) trigger.
void setCoreBone(Character& r, eng::SceneObject* bone, bool flag, bool flag2, bool withCapsule) {
  // In these setters flag true means held by the animation (kinematic) and false means free to
  // fall; flag2 is the trigger state of the colliders. A missing bone or component is passed over.
  if (!bone) return;
  if (auto* body = bone->getComponent<eng::Rigidbody>()) {
    body->setKinematic(flag);
    body->setDrag(r.ragDrag);
  }
  if (auto* box = bone->getComponent<eng::BoxCollider>()) box->setTrigger(flag2);
  if (withCapsule)
    if (auto* capsule = bone->getComponent<eng::CapsuleCollider>()) capsule->setTrigger(flag2);
}

// Limbs carry a capsule or a sphere, core bones a box, hence the separate setter. The drag is
// written in both directions of the switch.
void setLimb(Character& r, eng::SceneObject* limb, bool flag, bool flag2) {
  if (!limb) return;
  if (auto* body = limb->getComponent<eng::Rigidbody>()) {
    body->setDrag(r.ragDrag);
    body->setKinematic(flag);
  }
  if (auto* capsule = limb->getComponent<eng::CapsuleCollider>()) capsule->setTrigger(flag2);
  if (auto* sphere = limb->getComponent<eng::SphereCollider>()) sphere->setTrigger(flag2);
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Handles a body without a model child. Nothing is built or destroyed: the animator is turned on
// or off and the existing bones are made kinematic or free. The skeleton is recognised by the name
// of its root bone, and each kind has its own bone list.
void switchInPlace(Character& r, int no2, bool flag, bool flag2) {
  eng::SceneObject* c = Main::rosterBody(no2);
  if (!c) return;
  // An animator left on would keep writing the pose of bones that physics should move.
  if (auto* animator = componentAt<eng::Animator>(r.anim)) animator->setEnabled(flag);
  if (r.type == 50 && Character::FindDeep(c, "joint_HipMaster")) {
    r.isNoRagDoll = flag;
    r.restoreRagDoll2(no2, flag, flag2);
    return;
  }
  const int k = r.type;
  // Both the type or model and the bone must match; otherwise the search goes on to the Hips
  // skeleton.
  if ((r.model == 2 || r.model == 3 || k == 45 || k == 47 || k == 52 || k == 53) && Character::FindDeep2(c, "Root_M")) {
    r.isNoRagDoll = flag;
    r.restoreRagDoll3(no2, flag, flag2);
    // Lying limp may have tilted the body, so only its heading is carried over when it is animated
    // again.
    if (flag) keepYaw(*c);
    return;
  }
  eng::SceneObject* hips = Character::FindDeep2(c, "Hips");
  if (!hips) {
    eng::logMessage("not found Hips");
    return;
  }
  r.isNoRagDoll = flag;
  setCoreBone(r, hips, flag, flag2, false);
  setCoreBone(r, Character::FindDeep2(c, "Spine"), flag, flag2, false);
  for (const char* limb : {"Head", "LeftUpLeg", "LeftLeg", "LeftFoot", "RightUpLeg", "RightLeg", "RightFoot", "LeftArm",
                           "LeftForeArm"})
    r.ResetSpring(limb, flag, flag2);
  // The right arm is looked up with FindDeep2 and the limbs above with FindDeep; what is then
  // written to them is the same.
  r.ResetSpring2("RightArm", flag, flag2);
  r.ResetSpring2("RightForeArm", flag, flag2);
}

}  // namespace

// Switches roster member no2, who need not be this character, to animated (flag true) or limp
// (flag false). A model swap follows one pattern: check by name that the old model is in the
// opposite form, build the other template, carry the pose over when going limp, destroy the old
// model and bind the new one. Asking for the form a model already has ends at the name check.
// flag2 matters only to the in-place switch.
void Character::restoreRagDoll(int no2, bool flag, bool flag2) {
  Character* rp = Main::rosterCharacter(no2);
  eng::SceneObject* c = Main::rosterBody(no2);
  if (!rp || !c) return;
  Character& r = *rp;
  // Runs ahead of the name checks, so the body's own rigid body follows flag even when no model is
  // swapped.
  if (auto* own = componentAt<eng::Rigidbody>(r.rb)) own->setKinematic(flag);
  // The three marks are hidden in both directions.
  for (const eng::ObjectRef* mark : {&r.SmileImage, &r.NamidaImage, &r.WarnImage})
    if (auto* renderer = componentAt<eng::Renderer>(*mark)) renderer->enabled = false;

  Main* manager = managerOf(r);
  eng::Scene& scene = c->scene();
  eng::SceneObject* old = r.mecanim.get();

  // The new model in place of the old one, bound in its new form.
  auto build = [&](const std::string& path) { return placeTemplate(scene, path, &c->transform()); };
  // Binds at once, so that the character refers to the new model in this same frame; DelaySetup
  // looks again once the old bones are gone.
  auto bindAnimated = [&](eng::SceneObject* m) {
    if (!m) return;
    r.anim = m->getComponent<eng::Animator>() ? m : nullptr;
    if (auto* animator = m->getComponent<eng::Animator>()) animator->setEnabled(true);
    r.mecanim = m;
    r.setupNPC(no2, true);
    r.startRoutine(r.DelaySetup(&r, m, no2));
  };
  // The flag is cleared before the routine starts because DelaySetup2 reads it when it resumes,
  // not now.
  auto bindLimp = [&](eng::SceneObject* m) {
    if (!m) return;
    r.mecanim = m;
    r.setupNPC(no2, false);
    r.isNoRagDoll = false;
    r.startRoutine(r.DelaySetup2(&r, nullptr, no2));
  };
  // Puts a rider back at the bus's origin. Does nothing for a body that is not on the bus or when
  // there is no bus.
  auto toBus = [&] {
    if (!r.isBus || !manager || !manager->bus) return;
    c->transform().setParent(&manager->bus->transform(), true);
    c->transform().setLocalPosition({0, 0, 0});
  };
  auto allDestroy = [&](eng::SceneObject* o) {
    if (manager)
      manager->AllDestroy(o);
    else if (o)
      scene.destroy(o);
  };
  // Makes the limp model start from the pose the animated one was in, instead of the template's.
  // Without a manager the template pose stays.
  auto copyPose = [&](eng::Transform* from, eng::Transform* to) {
    if (from && to && manager) manager->CopyTransformRecursively(*from, *to);
  };

  // Stays null when the template could not be placed, and the joint step at the end then connects
  // to nothing.
  eng::SceneObject* swapped = nullptr;
  if (r.type == 50 && old) {
    const std::string& name = old->name();
    if (flag) {
      // The limp form has two names, with and without a head, and both lead back to the one
      // animated template.
      if (!isOneOf(name, {"ZomOyaji_rag", "ZomOyaji_nohead"})) return;
      scene.destroy(old);
      swapped = build("Tavinel/zomOyaji");
      bindAnimated(swapped);
      keepYaw(*c);
      r.isNoRagDoll = true;
    } else {
      if (!isOneOf(name, {"ZomOyaji_noRag", "zomOyaji"})) return;
      swapped = build(r.existHead ? "Tavinel/ZomOyaji_rag" : "Tavinel/ZomOyaji_nohead");
      // The old model is the source of the pose, so the copy has to come before its destruction.
      if (swapped) copyPose(&old->transform(), &swapped->transform());
      allDestroy(old);
      bindLimp(swapped);
    }
  } else if (r.type == 54 && old) {
    const std::string& name = old->name();
    if (flag) {
      if (name != "zgirl_rag") return;
      allDestroy(old);
      swapped = build("Tavinel/zgirl_noRag");
      bindAnimated(swapped);
      keepYaw(*c);
      r.isNoRagDoll = true;
    } else {
      if (name != "zgirl_noRag") return;
      swapped = build("Tavinel/zgirl_rag");
      // Only the bones under Root_M are copied; the new model's top object keeps the placement it
      // was built with.
      if (swapped) copyPose(directChild(*old, "Root_M"), directChild(*swapped, "Root_M"));
      allDestroy(old);
      bindLimp(swapped);
    }
  } else if (!old) {
    // The in-place switch sets its own flags and leaves before the joint step, since no new model
    // exists to connect.
    switchInPlace(r, no2, flag, flag2);
    return;
  } else {
    const std::string name = old->name();
    const bool furyo = name.find("furyo") != std::string::npos;
    const bool humanRag = isOneOf(name, {"f02_h_rag", "f05_h_rag", "m01_h_rag", "furyo_rag"});
    const bool humanAnimated = isOneOf(name, {"f02_h_noRag", "f05_h_noRag", "m01_h_noRag", "furyo_norag"});
    // True only when the current form is the opposite of the one asked for: f02_h_noRag with flag
    // true fails here, matches nothing below and returns unchanged.
    if ((flag && humanRag) || (!flag && humanAnimated)) {
      // The name decides first, then sex, then model. A male body called f02_h_rag therefore gets
      // m01_h, while furyo_rag stays furyo whatever its sex.
      std::string stem;
      if (furyo)
        stem = "furyo";
      else if (r.sex == 1)
        stem = "m01_h";
      else if (r.model == 0)
        stem = "f02_h";
      else if (r.model == 1)
        stem = "f05_h";
      // Tested before anything is destroyed, so a female body of model 2, for instance, keeps its
      // present model and hair.
      if (stem.empty()) {
        eng::logWarning("no body template for \"" + name + "\" on a female body of model " + std::to_string(r.model) +
                        " (roster number " + std::to_string(no2) + "); the body stays as it is");
        return;
      }
      // Hair goes in both directions of the swap, before the old model does.
      destroyHair(r);
      if (flag) {
        allDestroy(old);
        // The animated furyo template is spelled with a small r, giving furyo_norag against
        // f02_h_noRag.
        swapped = build("Tavinel/" + stem + (furyo ? "_norag" : "_noRag"));
        bindAnimated(swapped);
        keepYaw(*c);
        r.isNoRagDoll = true;
      } else {
        swapped = build("Tavinel/" + stem + "_rag");
        if (swapped) copyPose(directChild(*old, "PelvisRoot"), directChild(*swapped, "PelvisRoot"));
        allDestroy(old);
        bindLimp(swapped);
      }
      // Comes after the binding and only in this branch; the other pairs keep the parent they
      // have.
      toBus();
    } else if (flag && name == "Reimu_rag") {
      allDestroy(old);
      swapped = build("Tavinel/Reimu_norag");
      bindAnimated(swapped);
      keepYaw(*c);
      r.isNoRagDoll = true;
    } else if (!flag && name == "Reimu_norag") {
      // No pose is copied for this pair, so the old model can go first and the limp one starts in
      // its template pose.
      allDestroy(old);
      swapped = build("Tavinel/Reimu_rag");
      bindLimp(swapped);
    } else {
      return;
    }
  }

  // A limp model is tied to the body's joint by the rigid body on its top object; an animated one
  // leaves the joint without a partner.
  if (auto* joint = c->getComponent<eng::FixedJoint>())
    joint->setConnectedBody(flag || !swapped ? nullptr : swapped->getComponent<eng::Rigidbody>());
}

// Bone list of the joint_HipMaster skeleton. The core bones are those of roster member no2, but
// the limbs are searched under this character, so it must be called on no2's own character, as
// switchInPlace does.
void Character::restoreRagDoll2(int no2, bool flag, bool flag2) {
  eng::SceneObject* c = Main::rosterBody(no2);
  Character* rp = Main::rosterCharacter(no2);
  if (!rp || !c) return;
  if (auto* own = c->getComponent<eng::Rigidbody>()) own->setKinematic(flag);
  setCoreBone(*rp, FindDeep(c, "joint_HipMaster"), flag, flag2, false);
  setCoreBone(*rp, FindDeep(c, "joint_Torso"), flag, flag2, false);
  for (const char* limb : {"joint_Head", "joint_LeftHip", "joint_LeftKnee", "joint_LeftFoot", "joint_RightHip",
                           "joint_RightKnee", "joint_RightFoot", "joint_LeftArm", "joint_LeftElbow", "joint_RightArm",
                           "joint_RightElbow"})
    ResetSpring(limb, flag, flag2);
}

// Same rule as restoreRagDoll2 about whom to call it on. In this skeleton the two core bones may
// carry a capsule besides the box, so both are switched.
void Character::restoreRagDoll3(int no2, bool flag, bool flag2) {
  eng::SceneObject* c = Main::rosterBody(no2);
  Character* rp = Main::rosterCharacter(no2);
  if (!rp || !c) return;
  if (auto* own = c->getComponent<eng::Rigidbody>()) own->setKinematic(flag);
  setCoreBone(*rp, FindDeep2(c, "Root_M"), flag, flag2, true);
  setCoreBone(*rp, FindDeep2(c, "Spine1_M"), flag, flag2, true);
  for (const char* limb : {"Head_M", "Hip_L", "Knee_L", "Hip_R", "Knee_R", "Shoulder_L", "Elbow_L", "Shoulder_R", "Elbow_R"})
    ResetSpring(limb, flag, flag2);
}

void Character::ResetSpring(const std::string& name, bool flag, bool flag2) {
  setLimb(*this, FindDeep(&gameObject(), name), flag, flag2);
}

void Character::ResetSpring2(const std::string& name, bool flag, bool flag2) {
  setLimb(*this, FindDeep2(&gameObject(), name), flag, flag2);
}

// The rigid body passed in is ignored; the limb is found by name with FindDeep, as in the plain
// ResetSpring.
void Character::ResetSpring2(const std::string& name, eng::Rigidbody*, bool flag, bool flag2) {
  setLimb(*this, FindDeep(&gameObject(), name), flag, flag2);
}

// Searches under pa instead of the whole body, and leaves a limb without a rigid body entirely
// alone, colliders included.
void Character::ResetSpring(const std::string& name, eng::SceneObject* pa, bool flag, bool flag2) {
  eng::SceneObject* limb = FindDeep(pa, name);
  if (limb && limb->getComponent<eng::Rigidbody>()) setLimb(*this, limb, flag, flag2);
}

namespace {

// The old model's bones, requested for destruction by the swap, go at the end
// of the frame the swap ran in; a swap made between frames has them go one
// frame later than one made inside a frame.
bool oldBonesPending(const Character& r) {
  // Destruction is requested on the model's top object, so the walk climbs from the torso through
  // its parents; one pending ancestor is enough. Without a torso there is nothing to wait for.
  if (!r.playerTorso) return false;
  for (const eng::Transform* t = &r.playerTorso->transform(); t; t = t->parent())
    if (t->gameObject().destroyPending()) return true;
  return false;
}

}  // namespace

// Holds references rather than pointers, because the character or the model may be destroyed
// during the waits; each is looked up again after them.
eng::Routine Character::DelaySetup(eng::Ref<Character> cc2, eng::ObjectRef obj2, int no2) {
  co_await eng::nextFrame();
  if (cc2 && oldBonesPending(*cc2)) co_await eng::nextFrame();
  Character* r = cc2.get();
  if (!r) co_return;
  // bindAnimated has already turned the animator on, so the rest runs only if it was lost or
  // turned off in the meantime.
  if (auto* animator = componentAt<eng::Animator>(r->anim); animator && animator->enabled()) co_return;
  eng::SceneObject* model = obj2.get();
  // A later swap already replaced this model: binding it would hand the body
  // a model that is about to go.
  if (!model || model->destroyPending() || (r->mecanim && r->mecanim.get() != model)) co_return;
  auto* animator = model->getComponent<eng::Animator>();
  r->anim = animator ? model : nullptr;
  if (animator) animator->setEnabled(true);
  r->mecanim = model;
  r->setupNPC(no2, true);
}

// Binds the new model once the old one's objects are gone, in the form the
// body is in now: a limp body keeps its animator and agent off.
eng::Routine Character::DelaySetup2(eng::Ref<Character> cc2, eng::ObjectRef, int no2) {
  co_await eng::nextFrame();
  if (cc2 && oldBonesPending(*cc2)) co_await eng::nextFrame();
  Character* r = cc2.get();
  if (!r) co_return;
  // The form is read after the waits: a body that went limp and was switched back within that time
  // is set up as animated.
  r->setupNPC(no2, r->isNoRagDoll);
}

// Adds new colliders to the named bones without looking for ones already there; flag is their
// trigger state. Bones that are not found are skipped.
void Character::setCollider(bool flag) {
  eng::SceneObject* body = &gameObject();
  // With a box 0.2 high, the Hips centre spans -0.196 to 0.004, just below the bone, and the Spine
  // centre spans 0 to 0.2, just above it.
  const std::pair<const char*, eng::Vector3> cores[] = {{"Hips", {0, -0.096f, -0.016f}}, {"Spine", {0, 0.1f, -0.016f}}};
  for (const auto& [name, centre] : cores) {
    eng::SceneObject* bone = FindDeep(body, name);
    if (!bone) continue;
    auto* box = bone->addComponent<eng::BoxCollider>();
    box->setSize({0.18f, 0.2f, 0.2f});
    box->setCenter(centre);
    box->setTrigger(flag);
  }
  for (const char* limb : {"Head", "LeftUpLeg", "LeftLeg", "LeftFoot", "RightUpLeg", "RightLeg", "RightFoot", "LeftArm",
                           "LeftForeArm", "RightArm", "RightForeArm"})
    setPartsCollider(limb, nullptr, flag);
}

// Shape and size follow from the bone's name; the rigid body argument is not used. A name that
// fits no case gets a capsule with its default size.
void Character::setPartsCollider(const std::string& name, eng::Rigidbody*, bool flag) {
  eng::SceneObject* limb = FindDeep(&gameObject(), name);
  if (!limb) return;
  if (name.find("Head") != std::string::npos) {
    auto* sphere = limb->addComponent<eng::SphereCollider>();
    sphere->setRadius(0.1f);
    // Radius 0.1 raised by 0.1 makes the sphere rest on the bone's origin and reach 0.2 above it.
    sphere->setCenter({0, 0.1f, 0});
    sphere->setTrigger(flag);
    return;
  }
  auto* capsule = limb->addComponent<eng::CapsuleCollider>();
  capsule->setDirection(0);
  capsule->setTrigger(flag);
  const auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
  // The name tests do not overlap: LeftForeArm does not contain LeftArm, and LeftUpLeg does not
  // contain LeftLeg.
  if (has("RightArm") || has("LeftArm")) {
    capsule->setHeight(0.2f);
    capsule->setRadius(0.06f);
  } else if (has("ForeArm")) {
    capsule->setHeight(0.3f);
    capsule->setRadius(0.07f);
  } else if (has("UpLeg")) {
    capsule->setDirection(1);
    // Half of the height 0.318, so the capsule runs from the hip joint at 0 down to -0.318.
    capsule->setCenter({0, -0.159f, 0});
    capsule->setHeight(0.318f);
    capsule->setRadius(0.095f);
  } else if (has("RightLeg") || has("LeftLeg")) {
    capsule->setDirection(1);
    // Spans 0.1 to -0.3 along the bone, which covers the knee as well as the shin.
    capsule->setCenter({0, -0.1f, 0});
    capsule->setHeight(0.4f);
    capsule->setRadius(0.08f);
  } else if (has("RightFoot") || has("LeftFoot")) {
    capsule->setDirection(2);
    capsule->setHeight(0.3f);
    capsule->setRadius(0.04f);
    // Shifted forward by 0.03, the 0.3 long capsule reaches from -0.12 behind the ankle to 0.18 in
    // front of it.
    capsule->setCenter({0, -0.04f, 0.03f});
  }
}

// The four setters only store a number: 0 normal, 1 angry, 2 scared, 3 dead. The last call wins.
void Character::DeadFace() { emotionFace = 3; }
void Character::AngryFace() { emotionFace = 1; }
void Character::ScaredFace() { emotionFace = 2; }
void Character::NormalFace() { emotionFace = 0; }
void Character::updateEmotionFace() {}
void Character::NormalFace0() {}
void Character::AngryFace0() {}
void Character::ScaredFace0() {}
void Character::DeadFace0() {}

}  // namespace game
