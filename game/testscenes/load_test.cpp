/*
 * Loads the scene with many animated figures while measuring the frame rate, and lets the keyboard
 * move the camera through them. onStart sets up physics, light, camera and counter before
 * seatGhosts fills the scene; onFrame then ticks the counter and moves the camera. restoreRagDoll
 * stands apart from that path and works on whichever body it is given.
 */
#include "game/testscenes/load_test.h"

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/scene_util.h"
#include "game/testscenes/test_bodies.h"

namespace game::testscene {
namespace {

const eng::Vector3 kGhostSpot{-63, 0.2f, 20};

}  // namespace

void test3::fields(eng::FieldVisitor& v) {
  v("speed", speed);
  v("ragDrag", ragDrag);
}

void test3::onStart() {
  eng::engineTime().fixedDeltaTime = kPhysicsStep;
  eng::Scene& scene = gameObject().scene();
  eng::SceneObject* sun = scene.findAnyPath("/Directional light");
  if (auto* light = sun ? sun->getComponent<eng::Light>() : nullptr)
    light->shadows = eng::LightShadows::None;
  else
    eng::logWarning("test3: no light at /Directional light");
  eng::Camera* camera = eng::Camera::main(scene);
  cam = camera ? &camera->gameObject() : nullptr;
  if (!cam) eng::logWarning("test3: no main camera; the camera keys do nothing");
  counter_.start(scene);
  seatGhosts();
}

// Each ghost lands at a random point of a square around kGhostSpot: x from -65 to -61, z from 18
// to 22, with y fixed at 0.2.
void test3::seatGhosts() {
  eng::Random& random = eng::gameRandom();
  for (int i = 0; i < kGhosts; ++i) {
    eng::SceneObject* ghost =
        instantiateNamed("Tavinel/netGhost", eng::Vector3{0, 0, 0}, eng::Quaternion::identity());
    // Leaving the loop is enough, since the remaining ghosts would need the same template.
    if (!ghost) return;  // the missing template is logged once by the load
    const float u1 = random.range(-kSpread, kSpread);
    const float u2 = random.range(-kSpread, kSpread);
    ghost->transform().setPositionAndRotation(kGhostSpot + eng::Vector3{u1, 0, u2}, eng::Quaternion::identity());
    if (auto* animator = ghost->getComponent<eng::Animator>()) {
      animator->setEnabled(true);
      animator->setBool("SitDown", true);
    }
  }
}

void test3::onFrame() {
  counter_.tick(&readingText);
  // The counter is ticked before this test, so the reading goes on even without a camera.
  if (!cam) return;
  eng::Input& input = eng::input();
  eng::Transform& t = cam->transform();
  // Scaling by the frame time keeps the speed independent of the frame rate: 5 units per second
  // over a 0.02 s frame is 0.1 units.
  const float step = speed * eng::engineTime().deltaTime;
  // The four keys are tested separately, so opposite keys cancel out and two adjacent ones add up
  // to a diagonal move about 1.4 times as long.
  if (input.getKey("a")) t.setPosition(t.position() - t.right() * step);
  if (input.getKey("d")) t.setPosition(t.position() + t.right() * step);
  if (input.getKey("w")) t.setPosition(t.position() + t.forward() * step);
  if (input.getKey("x")) t.setPosition(t.position() - t.forward() * step);
}

std::string test3::readingText(float reading) {
  std::string text = eng::formatFixed(reading, 1);
  text += "fps";
  return text;
}

void test3::restoreRagDoll(eng::SceneObject* ob, bool flag, bool flag2) {
  if (!ob) return;
  // Searching from the root lets ob be any part of the body, not just its top object.
  eng::SceneObject& root = ob->transform().root().gameObject();
  switchRagdollBone(root.findDeep("Hips"), RagdollBone::Core, flag, flag2, &ragDrag);
  switchRagdollBone(root.findDeep("Spine"), RagdollBone::Core, flag, flag2, &ragDrag);
  int i = 0;
  for (std::string_view limb : kRagdollLimbs) {
    // The counter has to advance for every limb, found or not, because its value alone decides
    // which kind of name search is used.
    eng::SceneObject* bone = i++ < kRagdollLimbsBeforeRightArm ? root.findDeep(limb) : root.findDeepExact(limb);
    switchRagdollBone(bone, RagdollBone::Limb, flag, flag2, &ragDrag);
  }
}

}  // namespace game::testscene
