/*
 * Turns each contact of a hitbox into at most one effect. onTriggerEnter finds the characters on
 * both sides and offers the contact to the strike methods in a fixed order until one claims it,
 * with knockLooseObject as the last resort. What a character's blow does is read from its current
 * animation, through Motion and, for the player's blows on people, playerBlow. Main::FirstAttack
 * is shared by all hitboxes: onFrame swells them while it is set, and most of the player's hits
 * clear it. Other characters use their own firstAttack instead.
 */
#include "game/combat/attack.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/body/item_release.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/contact_names.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/car.h"
#include "game/world/goat.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kGrowthPerSecond = 0.8f;
constexpr float kGrowthMax = 2;
// Compared with timer, which is a growth factor, not seconds: going from 1 to 4 at 0.8 per second
// takes 3.75 s.
constexpr float kSwingGiveUp = 4;
constexpr int kWeaponLayer = 3;
constexpr int kBaseLayer = 0;
constexpr float kLooseSpeed = 4;  // m/s
constexpr int kPlayer = 2;        // the credited attacker of the rotor and of loose objects

bool isFootHitbox(std::string_view name) { return name == "RightFoot" || name == "Ankle_R"; }

bool isWindow(std::string_view name) {
  return name == "win" || name == "win1" || name == "win2" || name == "win3" || name == "win4" || name == "win5" ||
         name == "bigWin";
}

// False for null, so code past a passed isPlayer(owner) test may use owner without another check.
bool isPlayer(const Character* c) { return c && c->no == c->playerNo; }

// What the owner's animator plays, on the layers the blows are read on.
struct Motion {
  // When null, every query below answers false, so an owner without an animator lands no blows.
  eng::Animator* animator = nullptr;
  bool weapon(std::string_view state) const {
    return animator && animator->getCurrentState(kWeaponLayer).isName(state);
  }
  bool base(std::string_view state) const { return animator && animator->getCurrentState(kBaseLayer).isName(state); }
  // The swings that strike with an item, "HitterHitting" (the bat) included.
  bool anySwing() const {
    return weapon("Swing") || weapon("Swing2") || weapon("Swing3") || weapon("kama") || base("HitterHitting");
  }
};

Motion motionOf(const Character* owner) { return Motion{owner ? animatorOf(*owner) : nullptr}; }

// A blow of the player's on a person.
struct Blow {
  int push = 0;
  float damage = 0;
  bool endsSwing = true;  // clears Main::FirstAttack
  bool kick = false;
};

// The player's hit table: an item's swing first, then the foot's kick.
std::optional<Blow> playerBlow(const Main& m, const Character& player, const Character& victim, const Motion& motion,
                               bool item, bool foot) {
  // item and foot are never both true: callers set item only for hitboxes that are not feet. A
  // held item in no known swing therefore ends at nullopt.
  if (item) {
    if (motion.weapon("Swing") || motion.base("HitterHitting") || motion.weapon("Swing2")) return Blow{13, 80};
    if (motion.weapon("Swing3")) {
      const bool teddy = player.holdItem && player.holdItem->name() == "TeddyBear";
      return teddy ? Blow{5, 3} : Blow{15, 70};
    }
    // The false leaves FirstAttack set, so the hitbox stays swollen and the same swing can hit
    // more people until something else ends it.
    if (motion.weapon("kama")) return Blow{13, 80, false};
  }
  if (foot) {
    const bool club4 = player.clubNo == 4;
    const bool person = isHumanKind(victim.type);
    // A kick on a human kind can be reduced to push 13 without damage; other victims get the full
    // values. For example, "Kick2" from a player with clubNo 4 on a zombie gives push 30 and
    // damage 150.
    if (motion.base("Kick")) {
      if (person && m.caniOS()) return Blow{13, 0, true, true};
      return club4 ? Blow{20, 6, true, true} : Blow{16, 3, true, true};
    }
    if (motion.base("Kick2")) {
      if (person && Main::iOS) return Blow{13, 0, true, true};
      return Blow{30, club4 ? 150.0f : 100.0f, true, true};
    }
  }
  return std::nullopt;
}

}  // namespace

void attack::fields(eng::FieldVisitor& v) {
  v("main", main);
  v("firstFlag", firstFlag);
  v("rb", rb);
  v("col1", col1);
  v("col1rad", col1rad);
  v("col2", col2);
  v("col2size", col2size);
  v("timer", timer);
}

void attack::onCreate() {
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
  firstFlag = false;
  rb = gameObject().getComponent<eng::Rigidbody>();
  col1 = gameObject().getComponent<eng::CapsuleCollider>();
  // A box is looked for only when there is no capsule. The stored size is the one at rest, which
  // resize needs later.
  if (col1)
    col1rad = col1->radius();
  else if ((col2 = gameObject().getComponent<eng::BoxCollider>()))
    col2size = col2->size();
  timer = 1;
}

// Scales from the size at rest, not the current one, so calls do not compound and resize(1)
// restores the shape. A radius of 0.1 at factor 1.5 becomes 0.15; a capsule's height is left
// alone.
void attack::resize(float factor) {
  if (eng::CapsuleCollider* capsule = col1.get())
    capsule->setRadius(col1rad * factor);
  else if (eng::BoxCollider* box = col2.get())
    box->setSize(col2size * factor);
}

void attack::onFrame() {
  Main* m = main.get();
  if (!m) return;
  if (m->FirstAttack) {
    timer += kGrowthPerSecond * eng::engineTime().deltaTime;
    // Past 2 the timer keeps counting towards kSwingGiveUp, but the shape holds its last size.
    if (timer < kGrowthMax) resize(timer);
  }
  // The timer > 1 test keeps an idle hitbox from being resized every frame. Each hitbox has its
  // own timer, yet the first to pass the limit ends the swing for all.
  if ((!m->FirstAttack && timer > 1) || timer > kSwingGiveUp) {
    if (timer > kSwingGiveUp) m->FirstAttack = false;
    timer = 1;
    resize(1);
  }
}

bool attack::strikeGoat(eng::SceneObject& root, Character* owner) {
  if (root.name() != "goat" || !isPlayer(owner)) return false;
  const bool foot = isFootHitbox(gameObject().name());
  const bool item = !foot && owner->holdItem;
  const Motion motion = motionOf(owner);
  float damage = 0;
  if (foot && motion.base("Kick"))
    damage = 5;
  else if ((foot && motion.base("Kick2")) || (item && motion.anySwing()))
    damage = 10;
  // Claims the contact even without a blow, so the goat never reaches knockLooseObject and is not
  // pushed like a loose object. strikeCar does the same.
  if (damage == 0) return true;
  if (Goat* goat = root.getComponent<Goat>()) goat->getDamage(damage, transform().position());
  main->FirstAttack = false;
  return true;
}

bool attack::strikeCar(eng::SceneObject& root, Character* owner) {
  if ((root.name() != "Car" && root.name() != "Car2") || !isPlayer(owner)) return false;
  const bool foot = isFootHitbox(gameObject().name());
  const bool item = !foot && owner->holdItem;
  const Motion motion = motionOf(owner);
  float strength = 0;
  if (foot && motion.base("Kick"))
    strength = 5;
  else if (foot && motion.base("Kick2"))
    strength = 20;
  else if (item && motion.anySwing())
    strength = 5;
  if (strength == 0) return true;
  if (Car* car = root.getComponent<Car>()) car->fire(transform().forward(), strength);
  main->FirstAttack = false;
  return true;
}

bool attack::strikeFromRotor(eng::Collider& other, Character* owner, Character* victim) {
  if (gameObject().name() != "rotor" || !victim || owner) return false;
  // The rotor has no owner, so the player is fetched by number to check what it is riding.
  const Character* player = Main::rosterCharacter(main->playerNo);
  if (!player || !player->isMobile || player->mobileNo != 4) return false;
  eng::logMessage("rotoar dead");
  constexpr float kRotorBlow = 50;
  victim->getDamage2(kPlayer, other.gameObject().name(), other.transform().position(), transform().forward(),
                     kRotorBlow, kRotorBlow);
  return true;
}

bool attack::strikeAsLooseObject(eng::Collider& other, Character* owner, Character* victim) {
  if (owner || !victim || isPlayer(victim)) return false;
  const eng::Rigidbody* body = rb.get();
  if (!body || body->isKinematic()) return false;
  // The limit is exclusive: a velocity of (3, 0, 3) is about 4.24 m/s and strikes, exactly 4 does
  // not.
  const float speed = body->velocity().magnitude();
  if (speed <= kLooseSpeed) return false;
  const auto* victimBody = componentAt<eng::Rigidbody>(victim->rb);
  if (!victimBody || !victimBody->isKinematic()) return false;  // a limp body is not struck
  const std::string& name = gameObject().name();
  // Keeps a rotor that strikeFromRotor turned down from counting as a flying object.
  if (name == "rotor" || isFootHitbox(name)) return false;
  std::string line = name;
  line += " v=";
  line += eng::formatFloat(speed);
  eng::logMessage(line);
  victim->getDamage(kPlayer, other.gameObject().name(), other.transform().position(), transform().forward(), 15,
                    name == "Rock" ? 50.0f : 5.0f);
  return true;
}

bool attack::strikeAsCharacter(eng::Collider& other, Character* owner, Character* victim) {
  if (!owner || !victim || owner == victim || isPlayer(owner) || !owner->firstAttack) return false;
  const bool foot = isFootHitbox(gameObject().name());
  const bool item = !foot && owner->holdItem;
  const Motion motion = motionOf(owner);
  float damage = 0;
  // These swings are read on the base layer, unlike the player's, which Motion::anySwing reads
  // mostly on the weapon layer.
  if ((motion.base("Swing3") || motion.base("Swing")) && item)
    damage = 50;
  else if (motion.base("Kick") && foot)
    damage = 10;
  // firstAttack stays set here, so touching the victim before the striking animation plays does
  // not use up the strike.
  if (damage == 0) return true;
  victim->getDamage2(owner->no, other.gameObject().name(), other.transform().position(), transform().forward(), 13,
                     damage);
  owner->firstAttack = false;
  return true;
}

bool attack::strikeWindow(eng::Collider& other, Character* owner, Character* victim) {
  eng::SceneObject& window = other.gameObject();
  if (victim || !isPlayer(owner) || !isWindow(window.name())) return false;
  const bool foot = isFootHitbox(gameObject().name());
  const bool item = !foot && owner->holdItem;
  const Motion motion = motionOf(owner);
  const bool struck = (foot && (motion.base("Kick") || motion.base("Kick2"))) || (item && motion.anySwing());
  // Unlike the goat and the cars, an unstruck window is not claimed and passes on to the later
  // cases.
  if (!struck) return false;
  owner->setNowSwing();
  main->FirstAttack = false;
  startRoutine(Main::GlassBreak(transform().position(), window.name() == "bigWin" ? 20 : 6).named("GlassBreak"));
  window.setActive(false);
  main->playSound(main->se42);
  return true;
}

bool attack::strikeAsPlayer(eng::Collider& other, Character* owner, Character* victim) {
  if (!owner || !victim || owner == victim || !isPlayer(owner)) return false;
  // victim is not null here, so a lookup that finds nobody cannot match it.
  if (Main::rosterCharacter(owner->isDakko) == victim) return false;
  const bool foot = isFootHitbox(gameObject().name());
  const bool item = !foot && owner->holdItem;
  const std::optional<Blow> blow = playerBlow(*main, *owner, *victim, motionOf(owner), item, foot);
  if (!blow) return false;
  // Comes before the karate club test, so a kick that club absorbs still ends the swing, though it
  // draws no blood and does no damage.
  if (blow->endsSwing) main->FirstAttack = false;
  if (blow->kick && victim->state == static_cast<int>(st::toKarateClub)) return true;  // the karate club takes kicks
  eng::SceneObject* victimRoot = &victim->gameObject();
  main->getBloodFlush(transform().position(), victimRoot);
  victim->getDamage2(kPlayer, other.gameObject().name(), other.transform().position(), transform().forward(),
                     static_cast<float>(blow->push), blow->damage);
  return true;
}

void attack::knockLooseObject(eng::Collider& other, Character* owner, Character* victim) {
  if (!main->FirstAttack || !owner || victim) return;
  eng::Rigidbody* body = other.attachedRigidbody();
  if (!body || body->isKinematic()) return;
  main->FirstAttack = false;
  // An impulse is divided by mass: with a level forward axis it is about 7.1 at 45 degrees
  // upwards, giving a 2 kg body roughly 3.5 m/s.
  body->addForce(transform().forward() * 5 + eng::Vector3::up() * 5, eng::ForceMode::Impulse);
  armExplosive(body->gameObject());
}

void attack::onTriggerEnter(eng::Collider& other) {
  // The strike methods use main unchecked and rely on this test.
  if (!main) return;
  eng::SceneObject& targetRoot = other.transform().root().gameObject();
  Character* owner = bodyCharacterOf(gameObject());
  Character* victim = bodyCharacterOf(other.gameObject());
  // The order matters, since the first true ends the search. A method returning false must have
  // changed nothing, because the next one judges the same contact afresh.
  if (strikeGoat(targetRoot, owner) || strikeCar(targetRoot, owner) || strikeFromRotor(other, owner, victim) ||
      strikeAsLooseObject(other, owner, victim) || strikeAsCharacter(other, owner, victim) ||
      strikeWindow(other, owner, victim) || strikeAsPlayer(other, owner, victim))
    return;
  knockLooseObject(other, owner, victim);
}

void registerAttack(eng::ComponentRegistry& registry) { registry.add<attack>("attack"); }

}  // namespace game
