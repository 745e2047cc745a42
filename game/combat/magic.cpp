/*
 * Flies a spell ball forward, counts down its life and turns its contacts into paid spell effects.
 * onStart finds Main and the launcher supplies owner; without either, onFrame and onTriggerEnter
 * return at once. Types 0 and 1 clear flag on their first paid contact, which ends further
 * contacts while the ball itself flies on until its timer runs out.
 */
#include "game/combat/magic.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/contact_names.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kPush = 10;
constexpr float kStrongHit = 90;
constexpr float kPiercingHit = 40;

Character* livingCaster(int owner) {
  Character* c = rosterCharacter(owner);
  return c && !c->isDead ? c : nullptr;
}

}  // namespace

void magic::fields(eng::FieldVisitor& v) {
  v("type", type);
  v("owner", owner);
  v("timer", timer);
  v("main", main);
  v("flag", flag);
}

void magic::onStart() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
}

void magic::onFrame() {
  if (!main || owner == -1) return;
  const float dt = eng::engineTime().deltaTime;
  transform().setPosition(transform().position() + transform().forward() * (dt * kMetresPerSecond));
  // The test comes before the subtraction, so a timer that drops from 0.01 to -0.01 still leaves
  // the ball alive until the next frame.
  if (timer > 0) {
    timer -= dt;
    return;
  }
  gameObject().scene().destroy(&gameObject());
}

void magic::onTriggerEnter(eng::Collider& other) {
  if (!main || !flag || owner == -1) return;
  Character* caster = livingCaster(owner);
  // Checked again at each contact: with 25 points a type 2 ball pays twice, 25 to 15 to 5, and a
  // third contact does nothing.
  if (!caster || caster->mp < kCost) return;
  const std::string& root = other.transform().root().gameObject().name();
  if (root != "npc" && root != "Sakura" && root != "Naoko") return;
  Character* victim = bodyCharacterOf(other.gameObject());
  if (!victim) return;
  caster->mp -= kCost;
  auto hit = [&](float damage) {
    victim->getDamage2(owner, other.gameObject().name(), transform().position(), transform().forward(), kPush,
                       damage);
  };
  switch (type) {
    case 0:
      flag = false;
      startRoutine(upMagic(victim->no).named("upMagic"));
      break;
    case 1:
      flag = false;
      // At magicLevel 1.5 this is 135 damage; the piercing hit below would be 60.
      hit(caster->magicLevel * kStrongHit);
      break;
    case 2:
      hit(caster->magicLevel * kPiercingHit);
      break;
    default:
      break;
  }
}

eng::Routine magic::upMagic(int no2) {
  const eng::Ref<Character> lifted = rosterCharacter(no2);
  if (!lifted) co_return;
  lifted->freeze = true;
  lifted->restoreRagDoll(no2, false, false);
  const eng::Vector3 start = lifted->transform().position();
  for (int i = 0; static_cast<float>(i) <= lifted->magicLevel * kLiftFramesPerLevel; ++i) {
    // Set from start rather than added to the current height, so movement between frames does not
    // build up.
    lifted->transform().setPosition(start + eng::Vector3::up() * (static_cast<float>(i) * kLiftPerFrame));
    co_await eng::nextFrame();
    // The character may be gone after the wait, and the loop condition reads its magicLevel next.
    if (!lifted) co_return;
  }
  lifted->dropPositionY = lifted->transform().position().y;
}

void registerMagic(eng::ComponentRegistry& registry) { registry.add<magic>("magic"); }

}  // namespace game
