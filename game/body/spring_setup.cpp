/*
 * Swings chains of bones by tracking one tip point per bone and turning the bone to face it.
 * onStart fills sc with collider spheres and sb with springs, and onLateFrame hands the
 * component's shared values to each spring and steps it against sc. A spring's motion is carried
 * by the difference between its current and previous tip, so those two must be updated together.
 */
#include "game/body/spring_setup.h"

#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

namespace {

constexpr float kTipRadius = 0.02f;
constexpr float kChainStiffness = 0.1f;
constexpr float kChainDrag = 0.1f;

// Front and back hair, then the collar, in the order they are built.
constexpr const char* kChainRoots[] = {"98.joint_BackHair1", "58.joint_FrontHair1", "59.joint_FrontHair3",
                                       "59.joint_FrontHair1", "60.joint_FrontHair2", "61.joint_FrontHair3",
                                       "88.joint_BackHair1",  "6.joint_eri"};

eng::Transform* transformOf(const eng::ObjectRef& ref) {
  eng::SceneObject* o = ref.get();
  return o ? &o->transform() : nullptr;
}

eng::Vector3 onSphere(const eng::Vector3& centre, const eng::Vector3& p, float radius) {
  return centre + (p - centre).normalized() * radius;
}

}  // namespace

void SpringSetup::SpringCollider::fields(eng::FieldVisitor& v) {
  v("transform", transform);
  v("radius", radius);
  v("collider", collider);
}

void SpringSetup::SpringBone::fields(eng::FieldVisitor& v) {
  v("gg", gg);
  v("name", name);
  v("radius", radius);
  v("stiffnessForce", stiffnessForce);
  v("dragForce", dragForce);
  v("child", child);
  v("localRotation", localRotation);
  v("trs", trs);
  v("currTipPos", currTipPos);
  v("prevTipPos", prevTipPos);
  v("springLength", springLength);
  v("boneAxis", boneAxis);
  v("springForce", springForce);
  v("radiusVolume", radiusVolume);
  v("org", org);
}

void SpringSetup::fields(eng::FieldVisitor& v) {
  v("radiusVolume", radiusVolume);
  v("boneAxis", boneAxis);
  v("springForce", springForce);
  v("debug", debug);
  v("sb", sb);
  v("sc", sc);
}

eng::SceneObject* SpringSetup::FindDeep(eng::SceneObject* self, const std::string& name) {
  return self ? self->findDeepExact(name) : nullptr;
}

void SpringSetup::setupSpringCollider(const std::string& bone, const std::string& colName, eng::Vector3 pos,
                                      float radius) {
  eng::SceneObject* b = FindDeep(&gameObject(), bone);
  if (!b) return;
  // Created under the bone, so the sphere follows it and pos is an offset in the bone's own space.
  eng::SceneObject* centre = gameObject().scene().createObject(colName, &b->transform());
  centre->transform().setLocalPosition(pos);
  SpringCollider c;
  c.radius = radius;
  c.collider = centre;
  sc.push_back(c);
}

void SpringSetup::setupSpringBone(const std::string& root, float stiffnessForce, float dragForce) {
  eng::SceneObject* bone = FindDeep(&gameObject(), root);
  // A spring needs a child to give its tip and length, so the leaf gets none: a chain A, B, C
  // yields springs for A and B.
  while (bone && bone->transform().childCount() > 0) {
    eng::Transform& trs = bone->transform();
    eng::Transform* child = trs.child(0);
    SpringBone s;
    s.gg = &gameObject();
    s.trs = s.org = bone;
    s.localRotation = trs.localRotation();
    s.child = &child->gameObject();
    s.radius = kTipRadius;
    s.stiffnessForce = stiffnessForce;
    s.dragForce = dragForce;
    s.springLength = (child->position() - trs.position()).magnitude();
    // Equal tips mean the spring starts with no motion.
    s.currTipPos = s.prevTipPos = child->position();
    s.name = bone->name();
    sb.push_back(s);
    bone = &child->gameObject();
  }
}

void SpringSetup::onStart() {
  setupSpringCollider("3.joint_Head", "HeadCollider", {0, 0.12f, 0}, 0.1f);
  setupSpringCollider("1.joint_Torso", "BodyCollider", transform().forward() * -0.03f + eng::Vector3(0, 0.15f, 0),
                      0.08f);
  for (const char* root : kChainRoots) setupSpringBone(root, kChainStiffness, kChainDrag);
}

void SpringSetup::onLateFrame() {
  const float dt = eng::engineTime().deltaTime;
  // UpdateSpring divides by dt squared, so zero must not reach it; the negated test turns away NaN
  // too.
  if (!(dt > 0)) return;
  for (SpringBone& s : sb) {
    // Copied every frame so that a change to the component's values takes effect at once; values
    // set on a single spring are overwritten.
    s.radiusVolume = radiusVolume;
    s.boneAxis = boneAxis;
    s.springForce = springForce;
    s.UpdateSpring(sc, dt);
  }
}

void SpringSetup::SpringBone::UpdateSpring(const std::vector<SpringCollider>& colliders, float dt) {
  eng::Transform* bone = transformOf(trs);
  if (!bone) return;
  // Back to the rest rotation first, so that swings do not pile up and the force below follows the
  // parent's present pose.
  bone->setLocalRotation(localRotation);
  const float s = dt * dt;
  // Each term is divided by s and multiplied by it again below, so the shift does not scale with
  // dt. With drag 0.1, a tip that moved 0.01 last frame carries on by 0.009, to which the
  // stiffness pull along the bone axis and springForce are added.
  const eng::Vector3 force = (bone->rotation() * boneAxis) * stiffnessForce / s +
                             (prevTipPos - currTipPos) * dragForce / s + springForce / s;
  const eng::Vector3 kept = currTipPos;
  const eng::Vector3 base = bone->position();
  currTipPos = onSphere(base, (currTipPos - prevTipPos) + currTipPos + force * s, springLength);
  for (const SpringCollider& c : colliders) {
    eng::Transform* centre = transformOf(c.collider);
    if (!centre) continue;
    // With radiusVolume 1, a tip radius of 0.02 and the head's 0.1 keep the tip 0.12 from the
    // collider's centre.
    const float reach = (radius + c.radius) * radiusVolume;
    const eng::Vector3 at = centre->position();
    if ((currTipPos - at).magnitude() > reach) continue;
    // Pushed out to the sphere's surface first, then put back at springLength from the bone; the
    // length comes last, so the bone never stretches.
    currTipPos = onSphere(base, onSphere(at, currTipPos, reach), springLength);
  }
  // The tip from before this step, so the next step's motion includes the length and collider
  // corrections.
  prevTipPos = kept;
  const eng::Vector3 aim = bone->transformDirection(boneAxis);
  // Multiplied on the left, the turn is applied in world space, where both aim and the tip
  // direction are measured.
  bone->setRotation(eng::Quaternion::fromToRotation(aim, currTipPos - base) * bone->rotation());
}

}  // namespace game
