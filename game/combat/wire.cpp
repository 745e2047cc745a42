/*
 * Sends a hook out in a straight line, then drags its catch back. rev picks the mode in onFrame:
 * grab() raises it at the first catch, and from then on the wire follows the player's hips. A
 * contact with one of two player bodies then frees the catch and destroys the wire.
 */
#include "game/combat/wire.h"

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr int kPlayer = 2;

void setKinematic(eng::SceneObject& object, bool on) {
  if (auto* body = object.getComponent<eng::Rigidbody>()) body->setKinematic(on);
}

}  // namespace

void Wire::fields(eng::FieldVisitor& v) {
  v("fw", fw);
  v("owner", owner);
  v("timer", timer);
  v("ps", ps);
  v("firstFlag", firstFlag);
  v("target", target);
  v("rev", rev);
}

void Wire::onStart() {
  rev = false;
  firstFlag = true;
}

void Wire::onFrame() {
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& t = transform();
  if (!rev) {
    t.setPosition(t.position() + fw * (dt * kMetresPerSecond));
    return;
  }
  const Character* player = Main::rosterCharacter(kPlayer);
  const eng::SceneObject* hips = player ? player->playerHipmaster.get() : nullptr;
  // With no hips to reel towards, the wire and its catch stay where they are for this frame.
  if (!hips) return;
  const eng::Vector3 toHips = hips->transform().position() - t.position();
  const float d = toHips.magnitude();
  // The step shrinks with the distance: at 4 m a 0.02 s frame moves 0.4 m, at 2 m just 0.2 m.
  if (d > kReelStop) t.setPosition(t.position() + toHips.normalized() * (dt * d * kReelRate));
}

void Wire::onTriggerEnter(eng::Collider& other) {
  eng::SceneObject& root = other.transform().root().gameObject();
  if (root.name() == "f02_h_tomoka" || root.name() == "m01_h_satosi") {
    // On the way out these bodies are ignored, so a launch beside them doesn't end the wire.
    if (!rev) return;
    if (eng::SceneObject* held = target.get()) {
      // Detached before the wire is destroyed, so the catch is no longer its child by then.
      held->transform().setParent(nullptr);
      setKinematic(*held, false);
    }
    gameObject().scene().destroy(&gameObject());
    return;
  }
  // One catch per wire: grab() lowers this flag.
  if (!firstFlag) return;
  if (other.gameObject().name() == "chair")
    grab(other.gameObject());
  else if (root.name() == "f02_h")
    grab(root);
}

void Wire::grab(eng::SceneObject& object) {
  firstFlag = false;
  target = &object;
  setKinematic(object, true);
  rev = true;
  object.transform().setParent(&transform());
}

void registerWire(eng::ComponentRegistry& registry) { registry.add<Wire>("Wire"); }

}  // namespace game
