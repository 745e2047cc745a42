/*
 * Carries a thrown object from release to rest, with owner as the switch: both contact handlers
 * ignore everything while it is -1, and each way a flight ends sets it back to -1. onFrame counts
 * timer down and, while it runs, passes contact with the player's capsule into onTriggerEnter by
 * hand, so that both routes share one set of rules. onCollisionEnter ends flights against scenery
 * and onTriggerEnter those against bodies. A throw has to set owner and timer together, since an
 * owner with no time left is cleared on the next frame.
 */
#include "game/world/ball2.h"

#include <array>
#include <string_view>

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/contact_names.h"
#include "game/manager/main.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr float kBallPush = 5;

// Things a flying object passes by: other weapons and bullets in the air.
bool isPassedBy(std::string_view rootName) {
  static constexpr std::array<std::string_view, 6> kNames{"bow", "arrow", "ThrowingKnife", "Bullet", "PoliceBullet",
                                                          "NPCBullet"};
  for (std::string_view n : kNames)
    if (n == rootName) return true;
  return false;
}

// States in which a character lets a thrown ball fly past.
bool letsBallPass(int state) {
  using st = Character::st;
  switch (static_cast<st>(state)) {
    case st::escape:
    case st::escape2:
    case st::gotoAccident:
    case st::gotoCapture:
    case st::gotoClassRoom:
    case st::actToilet:
    case st::talking:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ball2::fields(eng::FieldVisitor& v) {
  v("owner", owner);
  v("timer", timer);
  v("zansu", zansu);
}

void ball2::onStart() {
  // rb and main are not among the fields, so they are looked up here; without "/Main" onFrame does
  // nothing and a flight never times out.
  rb = gameObject().getComponent<eng::Rigidbody>();
  if (eng::SceneObject* o = gameObject().scene().find("/Main")) main = o->getComponent<Main>();
}

void ball2::onFrame() {
  if (!main) return;
  if (timer > 0) {
    // The frame that brings timer to zero or below still tests the capsule; gravity and the
    // cleared owner follow one frame later.
    timer -= eng::engineTime().deltaTime;
    if (owner != -1) meetPlayerCapsule();
    return;
  }
  if (owner == -1) return;
  if (eng::Rigidbody* body = rb.get()) body->setUseGravity(true);
  owner = -1;
}

void ball2::meetPlayerCapsule() {
  Character* player = Main::rosterCharacter(2);
  if (!player || player->no == owner) return;
  eng::CharacterController* capsule = playerController(*player);
  eng::Collider* own = ownCollider();
  if (!capsule || !capsule->enabled() || !own || !capsule->bounds().intersects(own->bounds())) return;
  // A hit or a catch clears owner, so it happens once; a player who lets the ball pass is tested
  // again each frame while the bounds overlap.
  onTriggerEnter(*capsule);
}

bool ball2::isBlade() const {
  const std::string& n = gameObject().name();
  return n == "arrow" || n == "ThrowingKnife";
}

eng::Collider* ball2::ownCollider() const {
  // The first kind found wins, so on an object with several colliders settle switches just that
  // one.
  if (auto* b = gameObject().getComponent<eng::BoxCollider>()) return b;
  if (auto* c = gameObject().getComponent<eng::CapsuleCollider>()) return c;
  return gameObject().getComponent<eng::SphereCollider>();
}

void ball2::settle(bool kinematic, bool gravity, bool trigger) {
  if (eng::Rigidbody* body = rb.get()) {
    body->setKinematic(kinematic);
    body->setUseGravity(gravity);
  }
  if (eng::Collider* c = ownCollider()) c->setTrigger(trigger);
}

void ball2::onCollisionEnter(const eng::Collision& collision) {
  if (owner == -1 || !collision.gameObject) return;
  eng::SceneObject& struck = *collision.gameObject;
  const std::string& rootName = struck.transform().root().gameObject().name();
  // Returning here leaves owner set, so the object can touch the ground and still hit someone
  // until timer runs out.
  if (struck.name() == "Ground" || isBodyRootName(rootName) || isPassedBy(rootName)) return;
  owner = -1;
  timer = 0;
  if (isBlade()) {
    settle(true, false, true);
    return;
  }
  settle(false, true, false);
  if (eng::Rigidbody* other = collision.rigidbody; other && !other->isKinematic())
    other->addForce(transform().forward() * kBallPush + eng::Vector3::up() * kBallPush, eng::ForceMode::Impulse);
}

void ball2::onTriggerEnter(eng::Collider& other) {
  if (owner == -1) return;
  eng::SceneObject& root = other.gameObject().transform().root().gameObject();
  if (!isBodyRootName(root.name())) return;
  Character* c = root.getComponent<Character>();
  if (!c || c->no == owner) return;
  // A thrower gone from the roster is nobody.
  const int attacker = Main::rosterCharacter(owner) ? owner : -1;
  eng::Transform& self = transform();
  if (isBlade()) {
    c->getDamage2(attacker, other.gameObject().name(), self.position(), self.forward(), kPush, kBladeDamage);
    settle(true, false, true);
    // The parent is the root of the body, not the part hit, so the blade moves with the character
    // as a whole.
    self.setParent(&root.transform());
    owner = -1;
    return;
  }
  if (letsBallPass(c->state)) return;
  if (isHumanKind(c->type)) {
    c->targetNo = attacker;
    owner = -1;
    // The old item is dropped before holdItem is overwritten, otherwise the character would lose
    // track of it.
    c->ItemDrop();
    settle(true, false, false);
    c->holdItem = &gameObject();
    if (gameObject().name() == "sball") {
      self.setParent(&root.transform(), false);
      self.setLocalPosition({0, 0.15f, 0});
    } else {
      c->itemEquipRightHand(&gameObject());
    }
    if (const Main* m = main.get()) c->playSound(m->se22);
    if (c->no != c->playerNo || Main::Auto) c->goCatchBall();
    return;
  }
  c->getDamage2(attacker, other.gameObject().name(), self.position(), self.forward(), kPush, kBallDamage);
  // The ball keeps its collider as it was; timer may still run, but without an owner it has no
  // effect.
  if (eng::Rigidbody* body = rb.get()) body->setUseGravity(true);
  owner = -1;
}

}  // namespace game
