/*
 * Pushes a rigid body away from certain objects that touch its trigger: the body is looked up once
 * at creation, and each contact is matched by object name against a small table of impulses.
 */
#include "game/combat/get_attacked.h"

#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace game {

namespace {

struct Pusher {
  const char* name;
  float impulse;
};
constexpr Pusher kPushers[] = {{"Bat", 150}, {"RightFoot", 200}};

}  // namespace

void getAttacked::fields(eng::FieldVisitor& v) { v("rb", rb); }

void getAttacked::onCreate() { rb = gameObject().getComponent<eng::Rigidbody>(); }

void getAttacked::onTriggerEnter(eng::Collider& other) {
  eng::Rigidbody* body = rb.get();
  if (!body) return;
  // Normalised, so distance does not change the push: a bat gives 150 from near or far.
  const eng::Vector3 away = (transform().position() - other.transform().position()).normalized();
  for (const Pusher& pusher : kPushers)
    if (other.gameObject().name() == pusher.name) body->addForce(away * pusher.impulse, eng::ForceMode::Impulse);
}

void registerGetAttacked(eng::ComponentRegistry& registry) { registry.add<getAttacked>("getAttacked"); }

}  // namespace game
