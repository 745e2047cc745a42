/*
 * Catches loose scene objects in a trigger volume and makes them ride along as children of the
 * cart. onStart looks up the manager, and until that reference is set onTriggerEnter ignores each
 * contact. A contact then has to pass a chain of rejections before anything on the object is
 * changed, so a refused object is left exactly as it was.
 */
#include "game/world/cart.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kSpread = 0.2f;

bool heldByPlayer(const Main& m, const eng::SceneObject& o) {
  const Character* player = Main::rosterCharacter(m.playerNo);
  return player && (player->holdItem.get() == &o || player->holdItem2.get() == &o);
}

void makeTrigger(eng::SceneObject& o) {
  // Only the first collider found is switched, in the order box, capsule, sphere.
  if (auto* box = o.getComponent<eng::BoxCollider>())
    box->setTrigger(true);
  else if (auto* capsule = o.getComponent<eng::CapsuleCollider>())
    capsule->setTrigger(true);
  else if (auto* sphere = o.getComponent<eng::SphereCollider>())
    sphere->setTrigger(true);
}

}  // namespace

void Cart::fields(eng::FieldVisitor& v) {
  v("target", target);
  v("center", center);
  v("main", main);
}

void Cart::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
}

void Cart::onTriggerEnter(eng::Collider& other) {
  if (!main) return;
  eng::SceneObject& o = other.gameObject();
  // A shared root covers the cart's own parts and also things caught earlier, because catching
  // parents them under the cart.
  if (&o.transform().root() == &transform().root()) return;
  if (o.compareTag("CafeFood") || o.compareTag("Toy") || heldByPlayer(*main, o)) return;
  if (o.transform().root().gameObject().getComponent<Character>()) return;
  if (std::find(target.begin(), target.end(), o.name()) == target.end()) return;
  auto* body = o.getComponent<eng::Rigidbody>();
  if (!body) return;
  body->setKinematic(true);
  makeTrigger(o);
  // Parenting has to come before setLocalPosition, which is meant in the cart's space.
  o.transform().setParent(&transform());
  // center's local position is reused as a position under the cart, so it fits when center is a
  // direct child; without a center the cart's origin serves.
  eng::Vector3 at = center ? center->transform().localPosition() : eng::Vector3{};
  eng::Random& random = eng::gameRandom();
  at.x += random.range(-kSpread, kSpread);
  at.y += random.range(-kSpread, kSpread);
  at.z += random.range(-kSpread, kSpread);
  o.transform().setLocalPosition(at);
}

eng::SceneObject* Cart::FindDeep2(eng::SceneObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (eng::Transform* child : root->transform().children())
    if (eng::SceneObject* found = FindDeep2(&child->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace game
