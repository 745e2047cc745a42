/*
 * Stores a firearm's ammunition counts as fields and hooks a loose gun onto a cart it touches.
 */
#include "game/combat/weapon.h"

#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "game/combat/contact_names.h"

namespace game {

void weapon::fields(eng::FieldVisitor& v) {
  v("maxBullets", maxBullets);
  v("bullets", bullets);
  v("magazine", magazine);
}

void weapon::onTriggerEnter(eng::Collider& other) {
  eng::SceneObject& cart = other.gameObject();
  // The touched object itself must bear the name, not its root.
  if (cart.name() != "cart" || bodyCharacterOf(gameObject())) return;
  transform().setParent(&cart.transform());
  // Kinematic, so that physics no longer moves the gun apart from its new parent.
  if (auto* body = gameObject().getComponent<eng::Rigidbody>()) body->setKinematic(true);
}

void registerWeapon(eng::ComponentRegistry& registry) { registry.add<weapon>("weapon"); }

}  // namespace game
