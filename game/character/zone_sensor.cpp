/*
 * Turns contacts with named trigger volumes into flags, costumes and events on the character at
 * the root of the sensor's object. onStart looks up that character and the manager; both trigger
 * handlers then stop if either is missing and classify the other object by name through zoneOf.
 * Entry deals with the batter's box and mines first, then turns zombies away before flags and
 * pool; exit has no such filter. The batter's box keeps its state in the manager: inBatterBox
 * pairs enterBatterBox with leaveBatterBox, and pitcherNo decides whether findPitcher runs.
 */
#include "game/character/zone_sensor.h"

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/mime.h"
#include "game/manager/main.h"

namespace game {

namespace {

enum class Zone { none, mensToilet, womensToilet, dressingArea, basement, poolArea, water, swim, batterBox, photoBooth, mine };

Zone zoneOf(std::string_view name) {
  struct Row {
    std::string_view name;
    Zone zone;
  };
  static constexpr Row kRows[] = {
      {"MensToiletArea", Zone::mensToilet}, {"WomensToiletArea", Zone::womensToilet},
      {"DressingArea", Zone::dressingArea}, {"BasementArea", Zone::basement},
      {"poolInTrigger", Zone::poolArea},    {"waterCollider", Zone::water},
      {"swimCollider", Zone::swim},         {"inBatterBox", Zone::batterBox},
      {"inPrikura", Zone::photoBooth},      {"Mine", Zone::mine},
      {"BigMine", Zone::mine},
  };
  // The match is exact and case-sensitive: "BigMine" gives Zone::mine, while "Mine2" or "mine"
  // gives Zone::none.
  for (const Row& row : kRows)
    if (row.name == name) return row.zone;
  return Zone::none;
}

// The flag an area volume sets while the body is inside it, or nullptr.
bool* areaFlag(Character& c, Zone zone) {
  switch (zone) {
    case Zone::mensToilet: return &c.inMensToilet;
    case Zone::womensToilet: return &c.inWomensToilet;
    case Zone::dressingArea: return &c.inDressingArea;
    case Zone::basement: return &c.inBasement;
    default: return nullptr;
  }
}

bool isPoolZone(Zone zone) { return zone == Zone::poolArea || zone == Zone::water || zone == Zone::swim; }

// Entering a pool volume: the area itself, its water, the swimming depth.
void setPoolFlags(Character& c, Zone zone) {
  // The flags add up with depth, so the order of entry does not matter: touching "swimCollider"
  // first sets all three at once.
  c.inPool = true;
  if (zone == Zone::water || zone == Zone::swim) c.inWater = true;
  if (zone == Zone::swim) c.isSwim = true;
}

std::string distanceLine(int no, float distance) {
  std::string line = "#";
  line += std::to_string(no);
  line += " dist=";
  line += eng::formatFloat(distance);
  return line;
}

}  // namespace

void water::fields(eng::FieldVisitor& v) {
  v("root", root);
  v("cc", cc);
  v("main", main);
}

void water::onStart() {
  root = &transform().root().gameObject();
  cc = root->getComponent<Character>();
  if (eng::SceneObject* manager = gameObject().scene().find("/Main")) main = manager->getComponent<Main>();
}

// Reads cc unchecked, so callers must test it first, as both trigger handlers do.
bool water::isPlayer() const { return cc->no == cc->playerNo; }

void water::onTriggerEnter(eng::Collider& other) {
  Character* c = cc.get();
  if (!main || !c) return;
  const Zone zone = zoneOf(other.gameObject().name());
  if (zone == Zone::none) return;

  // The inBatterBox test keeps a second contact from setting up the bat again. There is no return:
  // this zone has no area flag and is no pool zone, so nothing below acts on it.
  if (zone == Zone::batterBox && isPlayer() && !main->inBatterBox && c->holdItem && c->holdItem->name() == "Bat")
    enterBatterBox();

  // Handled before the zombie test, so zombies set off mines too.
  if (zone == Zone::mine) {
    if (isPlayer()) return;
    if (Mime* mine = other.gameObject().getComponent<Mime>())
      mine->Explore();
    else
      eng::logWarning(other.gameObject().name() + " has no Mime component");
    return;
  }

  if (c->type >= static_cast<int>(CharacterType::zombie)) return;

  if (bool* flag = areaFlag(*c, zone)) {
    *flag = true;
    return;
  }
  if (!isPoolZone(zone)) return;
  // Only students change into a swimsuit; staff, guards and town people keep their look.
  if (c->type == static_cast<int>(CharacterType::student) && !c->inPool)
    main->costumeEyeChange(c->no, c->sex == 1 ? kMaleSwimsuit : kFemaleSwimsuit, c->eyeColor, 0);
  // Must follow the costume change, which runs only while inPool is still false. A student going
  // from "poolInTrigger" into "waterCollider" is therefore not changed twice.
  setPoolFlags(*c, zone);
}

void water::onTriggerExit(eng::Collider& other) {
  Character* c = cc.get();
  if (!main || !c) return;
  const Zone zone = zoneOf(other.gameObject().name());
  if (zone == Zone::photoBooth && isPlayer() && main->inPrecra) {
    main->inPrecra = false;
    return;
  }
  // Without a matching entry, as when the player walked in without the bat, inBatterBox is false
  // and there is nothing to undo.
  if (zone == Zone::batterBox && isPlayer() && main->inBatterBox) {
    leaveBatterBox();
    return;
  }
  // Leaving clears the flag whatever the kind, zombies included.
  if (bool* flag = areaFlag(*c, zone)) {
    *flag = false;
    return;
  }
  switch (zone) {
    // The costume goes back before inPool is cleared, because the test reads that flag.
    case Zone::poolArea:
      if (c->type == static_cast<int>(CharacterType::student) && c->inPool)
        main->costumeEyeChange(c->no, c->cosNo, c->eyeColor, 0);
      c->inPool = false;
      break;
    case Zone::water: c->inWater = false; break;
    case Zone::swim: c->isSwim = false; break;
    default: break;
  }
}

void water::enterBatterBox() {
  Character& player = *cc;
  main->inBatterBox = true;
  main->stopSound2();
  if (eng::Animator* animator = animatorOf(player)) animator->setBool("Hitter", true);
  if (eng::SceneObject* bat = main->bat0.get()) {
    // Parent first: the position and the half turn that follow are local, so they must be relative
    // to the player.
    bat->transform().setParent(&player.transform());
    bat->transform().setLocalPosition(eng::Vector3::zero());
    bat->transform().setLocalRotation(eng::Quaternion::euler({0, 180, 0}));
  } else {
    eng::logWarning("batter's box: the manager has no bat0");
  }
  // -1 means no pitcher yet. Leaving the box does not reset the number, so stepping out and back
  // in keeps the same one.
  if (main->pitcherNo == -1) findPitcher();
}

void water::leaveBatterBox() {
  main->inBatterBox = false;
  if (eng::Animator* animator = animatorOf(*cc)) animator->setBool("Hitter", false);
  if (eng::SceneObject* bat = main->bat0.get()) bat->transform().setParent(nullptr);
}

void water::findPitcher() {
  Character& player = *cc;
  const eng::Vector3 batter = player.transform().position();
  for (int i = 0; i < static_cast<int>(Main::ch.size()); ++i) {
    if (i == player.playerNo) continue;
    Character* c = Main::rosterCharacter(i);
    if (!c || c->isDead || c->isExit || c->isSleep || !c->isNoRagDoll || player.isDakko == i ||
        c->type >= static_cast<int>(CharacterType::zombie))
      continue;
    const float distance = eng::Vector3::distance(c->transform().position(), batter);
    eng::logMessage(distanceLine(i, distance));
    // The first candidate within reach wins, not the nearest: with #3 at 9 m and #5 at 2 m, #3
    // pitches. If nobody qualifies, pitcherNo stays -1 and the next entry searches again.
    if (distance >= kPitcherReach) continue;
    player.showTalkText(Main::English ? "Let's play" : "打棒球吧");
    c->showTalkText(Main::English ? "Okay" : "好的");
    main->pitcherNo = i;
    c->state = static_cast<int>(Character::st::toBaseBallClub);
    c->newGoal();
    return;
  }
}

void registerZoneSensor(eng::ComponentRegistry& registry) {
  registry.add<water>("water");
  registerMime(registry);
}

}  // namespace game
