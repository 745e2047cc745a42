/*
 * Drives a prototype character from the input axes and buttons, and offers methods for its facial
 * expressions, blinking and ragdoll switch. onCreate finds the agent and camera, onStart the bones
 * and animator, and onFrame uses them to walk, crouch, swing and probe the navigation mesh.
 * Expressions go through the shared preset table, while AngryFace2 and DeadFace2 pose bones
 * directly. Blinking runs as a routine of its own across frames.
 */
#include "game/testscenes/prototype_character.h"

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/testscenes/face_presets.h"
#include "game/testscenes/test_bodies.h"

namespace game::Tavinel {

using testscene::FaceExpression;

namespace {

// Bones are found by name and may be absent, so an unset one is skipped and the rest of a pose
// still applies.
void setLocalPosition(const eng::ObjectRef& bone, const eng::Vector3& p) {
  if (bone) bone->transform().setLocalPosition(p);
}

void setLocalRotation(const eng::ObjectRef& bone, const eng::Quaternion& q) {
  if (bone) bone->transform().setLocalRotation(q);
}

}  // namespace

void test::fields(eng::FieldVisitor& v) {
  v("agent", agent);
  v("cameraTransform", cameraTransform);
  v("anim", anim);
  v("ax", ax);
  v("ay", ay);
  v("isCrouch", isCrouch);
  // The other references here are looked up again in onCreate or onStart; this one is not, so it
  // must come from the field data. While it is unset, expressions do nothing and a blink routine
  // ends at its first step.
  v("SkinnedMesh", SkinnedMesh);
  v("jaw", jaw);
  v("mayuLeft", mayuLeft);
  v("mayuRight", mayuRight);
  v("eyeRight", eyeRight);
  v("eyeLeft", eyeLeft);
}

void test::onCreate() {
  agent = gameObject().getComponent<eng::NavMeshAgent>();
  cameraTransform = gameObject().scene().find("Camera");
  if (!cameraTransform) eng::logWarning("test: no scene object \"Camera\"; " + gameObject().name() + " walks along the world's axes");
}

void test::onStart() {
  eng::SceneObject* self = &gameObject();
  jaw = FindDeep(self, "jaw");
  mayuLeft = FindDeep(self, "eyebrow_b_Left");
  mayuRight = FindDeep(self, "eyebrow_b_Right");
  eyeRight = FindDeep(self, "eye_Left");
  eyeLeft = FindDeep(self, "eye_Right");
  anim = gameObject().getComponent<eng::Animator>();
  restoreRagDoll(true, true);
}

void test::onFrame() {
  eng::Input& input = eng::input();
  ax = input.getAxis("Horizontal");
  ay = input.getAxis("Vertical");
  // The speed grows with the square of the stick's deflection: one axis at 0.5 gives a quarter of
  // kWalkSpeed, and both axes at 1 give twice it.
  const float s = kWalkSpeed * (ax * ax + ay * ay);
  // Set before the movement test, so that releasing the stick sends 0 to the animator.
  if (eng::Animator* a = anim.get()) a->setFloat("speed", s);
  if (ax != 0 || ay != 0) {
    const eng::Transform* cam = cameraTransform ? &cameraTransform->transform() : nullptr;
    const eng::Vector3 right = cam ? cam->right() : eng::Vector3::right();
    const eng::Vector3 forward = cam ? cam->forward() : eng::Vector3::forward();
    eng::Vector3 d = right * ax + forward * ay;
    // Flattening keeps a tilted camera from pitching the character or lifting it off its height.
    d.y = 0;
    eng::Transform& t = transform();
    // The direction can vanish after flattening, for example with the camera looking straight
    // down, and then there is nothing to face. The old heading is kept and the step below follows
    // it.
    if (d.sqrMagnitude() > 0) t.setRotation(eng::Quaternion::lookRotation(d));
    // The turn comes first because the step goes along the new forward axis. Its length comes from
    // s, not from d, so the camera's tilt does not slow the walk.
    t.setPosition(t.position() + t.forward() * (s * eng::engineTime().deltaTime));
  }
  if (input.getButtonDown("joystick button 1")) {
    isCrouch = !isCrouch;
    if (eng::Animator* a = anim.get()) a->setBool("Crouch", isCrouch);
  }
  if (input.getButtonDown("joystick button 2"))
    if (eng::Animator* a = anim.get()) a->setTrigger("Swing");
  if (input.getButtonDown("joystick button 0")) probeNavMesh();
}

// Every try is made, reachable or not, so up to one line per try.
void test::probeNavMesh() {
  eng::NavMesh* mesh = eng::Engine::current().service<eng::NavMesh>();
  eng::Random& random = eng::gameRandom();
  const eng::Vector3 own = transform().position();
  for (int i = 0; i < kProbeTries; ++i) {
    // The draws come before the mesh test, so each try takes three numbers from the shared game
    // generator whether or not a mesh exists.
    const float u1 = random.range(-kProbeReach, kProbeReach);
    const float u2 = random.range(-kProbeReach, kProbeReach);
    const float u3 = random.range(-kProbeReach, kProbeReach);
    const eng::Vector3 p = own + eng::Vector3::forward() * u1 + eng::Vector3::right() * u2 + eng::Vector3::up() * u3;
    if (!mesh) continue;
    const auto hit = mesh->samplePosition(p, kProbeReach, 1);
    // Only points the agent's ray reaches without a hit are logged; a try without a sampled point,
    // or without an agent, is dropped.
    if (!hit || !agent || agent->raycast(hit->position).hit) continue;
    std::string line = "flag=True/False x=";
    line += eng::formatFloat(hit->position.x);
    line += " y=";
    line += eng::formatFloat(hit->position.y);
    line += " z=";
    line += eng::formatFloat(hit->position.z);
    eng::logMessage(line);
  }
}

// Returns null without logging, so a caller that wants a missing bone reported has to do it, as
// restoreRagDoll does for the two core bones.
eng::SceneObject* test::FindDeep(eng::SceneObject* self, const std::string& name) {
  return self ? testscene::findInHierarchy(*self, name, false) : nullptr;
}

void test::restoreRagDoll(bool flag, bool flag2) {
  eng::SceneObject* self = &gameObject();
  if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->setKinematic(flag);
  for (const char* core : {"Hips", "Spine"}) {
    eng::SceneObject* bone = FindDeep(self, core);
    if (!bone) {
      eng::logWarning("test: " + gameObject().name() + " has no " + core + "; the ragdoll switch skips it");
      continue;
    }
    testscene::switchRagdollBone(bone, testscene::RagdollBone::Core, flag, flag2, nullptr);
  }
  for (std::string_view limb : testscene::kRagdollLimbs) ResetSpring(std::string(limb), nullptr, flag, flag2);
}

// The body argument is ignored: the search starts at the own object whatever is passed. The null
// at the end means no drag value is handed on.
void test::ResetSpring(const std::string& name, eng::Rigidbody*, bool flag, bool flag2) {
  testscene::switchRagdollBone(FindDeep(&gameObject(), name), testscene::RagdollBone::Limb, flag, flag2, nullptr);
}

// Searches the bone list of a skinned mesh found under obj rather than the object tree, so an
// object that is not in that list is not found even if its name fits.
eng::SceneObject* test::GetBone(eng::SceneObject* obj, const std::string& boneName) {
  auto* renderer = obj ? obj->getComponentInChildren<eng::SkinnedMeshRenderer>(true) : nullptr;
  if (!renderer) return nullptr;
  for (const eng::ObjectRef& bone : renderer->bones)
    if (bone && bone->name() == boneName) return bone.get();
  return nullptr;
}

// The object's own name is the preset key and must equal a listed model name exactly. For another
// name nothing changes, and the false result is not reported.
void test::applyFace(FaceExpression expression) {
  if (eng::SkinnedMeshRenderer* face = SkinnedMesh.get()) testscene::applyFacePreset(*face, expression, gameObject().name());
}

void test::NormalFace() { applyFace(FaceExpression::Normal); }
void test::AngryFace() { applyFace(FaceExpression::Angry); }
void test::ScaredFace() { applyFace(FaceExpression::Scared); }
void test::DeadFace() { applyFace(FaceExpression::Dead); }
// The number is ignored here and in SadFace; the two Button methods give the same expressions to
// callers that pass no argument.
void test::JoyFace(int) { applyFace(FaceExpression::Joy); }
void test::SadFace(int) { applyFace(FaceExpression::Sad); }
void test::joyFaceButton() { JoyFace(0); }
void test::sadFaceButton() { SadFace(0); }

// A second press leaves the running blink alone rather than doubling it.
void test::startBlink() {
  if (!blink_.alive()) blink_ = startRoutine(Mabataki());
}

// The values are absolute local ones, so calling this twice changes nothing more. NormalFace does
// not undo it, since that clears blend shapes and not bones.
void test::AngryFace2() {
  setLocalRotation(mayuRight, eng::Quaternion::euler(0, 0, 12));
  setLocalRotation(mayuLeft, eng::Quaternion::euler(0, 0, -12));
  setLocalPosition(jaw, {-0.0064f, -0.0497f, 0});
}

void test::DeadFace2() {
  setLocalPosition(eyeRight, {-0.02089f, 0.0113f, 0.023207f});
  setLocalPosition(eyeLeft, {-0.02088f, 0.013f, -0.0232f});
}

// Runs until the renderer is gone, writing one blend shape per frame during a blink. A preset
// weight on that same shape would be overwritten by the next blink, which ends at 0.
eng::Routine test::Mabataki() {
  while (true) {
    // The pause is drawn anew before each blink and lies between 2 and 4 seconds.
    co_await eng::seconds(3.0 + eng::gameRandom().range(-1.0f, 1.0f));
    // Closing: 0, 10 ... 100 and 100 once more; opening: 90 ... 0; a frame each.
    for (int step = 0; step < 22; ++step) {
      // Fetched again each frame because the renderer may disappear while the routine is
      // suspended.
      eng::SkinnedMeshRenderer* face = SkinnedMesh.get();
      if (!face) co_return;
      // Counting back from 21 makes the opening mirror the closing: step 12 gives 90 and step 21
      // gives 0, so the eye is fully open when the next pause begins.
      const int weight = step <= 10 ? step * 10 : step == 11 ? 100 : (21 - step) * 10;
      face->setBlendShapeWeight(kBlinkShape, static_cast<float>(weight));
      co_await eng::nextFrame();
    }
  }
}

}  // namespace game::Tavinel
