// Row 38: the ordinary way the player takes things. A loose object into
// empty hands (a movable chair can also be sat on), stealing what another
// character holds (an authority, or a victim of a delinquent or a guard
// player, gives chase), a medicine drawn into a held syringe, and a second
// object taken while the first is stowed on the torso.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/reaction_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"
#include "game/player/special_pickups.h"
#include "game/player/syringe_look.h"
#include "game/ui/language_help.h"
#include "game/world/desk.h"
#include "game/world/medicine.h"
#include "game/world/syringe.h"

namespace game {

namespace {

// Stored in captureReason by steal(), before the victim enters gotoCapture.
constexpr int kStealingReason = 4;
constexpr int kFoodsEnd = 99;  // item numbers up to here are foods
constexpr float kTheftOpinion = -30;
constexpr float kSeatAhead = 0.3f;  // metres in front of a chair where the player sits

// Fixtures the sensor reports that are never carried off.
constexpr std::array<std::string_view, 27> kFixtures{
    "chair01", "pianoChair", "chair01_2", "typingChair", "loungeChair", "bench01_red", "arbor_bench",
    "wct",     "toilet02",   "item",      "Chair",       "Ski",         "Bench",       "schoolDesk",
    "0door",   "0bed",       "0sofa",     "swing",       "swing2",      "precra",      "toycraw",
    "toycraw2", "toycraw3",  "trashbox2", "tail",        "BarberChair", "wait3"};
constexpr std::array<std::string_view, 9> kLooseFoods{"mushroom", "grape",      "Onigiri", "banana",  "Beer",
                                                      "Apple",    "icecream",   "IceCream", "Watermelon"};
// What nobody steals back from its owner: bags and tickets.
constexpr std::array<std::string_view, 5> kOwnersThings{"bag", "bag2", "bag3", "HairTicket", "ClothTicket"};

// Compares whole names, case included. "chair" therefore does not match the fixture "chair01",
// which is what lets a movable chair be picked up while the built-in ones stay put.
template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// "(A)Pick up " in English, "(A)Recoger " in Spanish.
std::string pickUpWords() { return Main::Spanish ? "(A)Recoger " : "(A)Pick up "; }

// The Chinese prompt "(A)捡起来 " + the item's Chinese name, which also goes to the log.
std::string chinesePickUp(eng::SceneObject& o) {
  std::string text = "(A)捡起来 ";
  text += LanguageHelp::GetStr(o.name());
  logPickupName(o);
  return text;
}

// Builds the prompt for the buttons emptyHands() reads, so the two must change together: B alone
// for a held object, A or B for a chair, A for the rest.
std::string emptyHandsPrompt(Character& p, eng::SceneObject& o, bool stealing) {
  const std::string& name = o.name();
  std::string text;
  if (stealing) {
    text = Main::English ? "(B)Steal " : "(B)偷窃 ";
    text += name;
    return text;
  }
  const bool english = Main::English || Main::Spanish;
  if (name == "chair") {
    if (!english) return "(A)捡起椅子\n(B)坐下";
    text = pickUpWords();
    text += name;
    text += "\n(B)Sit down";
    return text;
  }
  if (!english) return chinesePickUp(o);
  // Each bottle object has the plain name "medicine", so the label comes from its Medicine
  // component. If pickupMed yields none, the object's name is shown instead.
  const auto* bottle = name == "medicine" ? componentAt<Medicine>(p.pickupMed) : nullptr;
  text = pickUpWords();
  text += bottle ? bottle->name : name;
  return text;
}

// Seats the player without taking the chair: no hand slot changes and the chair stays where it is.
// A chair at (0, 0, 0) facing +z puts the player at (0, 0, 0.3), facing the same way as the chair.
void sitOnChair(Character& p, const eng::SceneObject& chairObject) {
  const eng::Transform& at = chairObject.transform();
  p.transform().setPositionAndRotation(at.position() + at.forward() * kSeatAhead, at.rotation());
  if (eng::Animator* animator = playerAnimator(p)) {
    animator->setFloat("speed", 0);
    animator->setBool("Crouch", false);
    animator->setBool("SitDown", true);
  }
  // The flags are set even when there is no animator, so the player's state does not depend on the
  // body having one. Crouching is cleared in both places so that it cannot overlap with sitting.
  p.isCrouch = false;
  p.isSitdown = true;
}

// Works with no umbrella too. The handle is cleared after the destroy so that kasa does not go on
// naming a discarded object.
void destroyUmbrella(Character& p) {
  if (eng::SceneObject* umbrella = p.kasa.get()) umbrella->scene().destroy(umbrella);
  p.kasa = {};
}

// The hint on the HUD message line for a few things picked up.
void showHint(Character& p, const std::string& name) {
  struct Hint {
    const char* name;
    const char* english;
    const char* chinese;
  };
  static const Hint kHints[] = {
      {"syringe", "You can inject after you suck a medicine", "用注射器吸药液就能注射"},
      {"medicine", "You can inject after you suck a medicine", "用注射器吸药液就能注射"},
      {"Cauldron", "You can restore the zombie classmates to humans", "让僵尸同学变回人类"},
      {"Axe", "You can attack the crawler zombies with the axe", "斧头可以攻击爬行的僵尸"},
      {"Pistol", "The classmates attack zombies if you give a pistol", "交出手枪，同学们也会战斗"},
      {"M4_Rifle", "You can buy spare bullets in the school store", "追加子弹可以在商店买到"},
      {"Mk98", "You can use telescope", "你可以用瞄准镜瞄准远处。"},
      {"ThrowingKnife", "You can restock after throwing", "投出去后可以扩展补充"},
  };
  for (const Hint& hint : kHints)
    if (name == hint.name) p.showMessage(Main::English ? hint.english : hint.chinese);
}

// What a newly held object makes of the player: a syringe is the one the
// injection uses, a gun is aimed.
void holdingNew(Character& p, const eng::SceneObject& o) {
  // Reads holdItem, so callers must fill the hand slot first; otherwise syr would be given the
  // previous item.
  if (o.name() == "syringe") p.syr = p.holdItem;
  if (p.isAimWeapon()) p.AimWeaponOn();
}

void takeIntoHands(Character& p, Main& m, eng::SceneObject& o) {
  // Asks the roster directly. The caller's holder number is also -1 when heldBySomeoneElse() said
  // no, so this stops an object in somebody's hands from being taken as a loose one.
  if (holderOf(p, &o) >= 0) return;
  p.playSound(m.se22);
  eng::Transform* parent = o.transform().parent();
  // An object lying in a desk is a child of "desk02". The desk's own reference is dropped as well,
  // so that it does not still list something the player has taken. Other parents, or none, need no
  // such step.
  if (auto* storage = parent && parent->gameObject().name() == "desk02" ? parent->gameObject().getComponent<desk>() : nullptr)
    storage->item = {};
  pickupTail(p);
  if (o.name() == "syringe") p.syr = &o;
  showHint(p, o.name());
  if (p.isAimWeapon()) {
    // A gun or a swing weapon replaces the umbrella; other objects leave it alone.
    destroyUmbrella(p);
    p.AimWeaponOn();
  } else if (p.isSwingWeapon()) {
    destroyUmbrella(p);
  }
}

// Moves the object from the victim's slot to the player's right hand, then decides whether the
// victim gives chase. The player's hands are empty here, since generalPickupRow() sends only that
// case this way, so nothing has to be stowed first.
void steal(Character& p, Main& m, eng::SceneObject& o, Character& victim) {
  p.playSound(m.se22);
  victim.showTalkText(Main::English ? "I'll never forgive you" : "不能原谅!");
  // Item 99 still counts as food for mission 5 and item 100 does not. Negative numbers were
  // already turned away by generalPickupRow().
  if (p.pickupItem <= kFoodsEnd) m.SetMissionComplete(5);
  victim.sendEval0(p.no, kTheftOpinion);
  // The holder was found by looking for this very object, so if it is not in the first slot it is
  // taken to be in the second. Number and handle are cleared together to keep the slot consistent.
  if (victim.holdItem.get() == &o) {
    victim.isItemHave = -1;
    victim.holdItem = {};
  } else {
    victim.isItemHave2 = -1;
    victim.holdItem2 = {};
  }
  p.isItemHave = p.pickupItem;
  p.holdItem = &o;
  p.itemEquipRightHand(&o);
  holdingNew(p, o);
  // A stolen hat or pair of cat ears may be the one being worn, so the number that marks it as
  // worn goes back to 0.
  if (victim.hatNo > 0 && m.isHat(o.name())) victim.hatNo = 0;
  if (victim.nekoMimi > 0 && Main::isNekoMimi(o.name())) victim.nekoMimi = 0;
  // Victims of types 1 to 5 and 45 chase any thief; the rest chase only a player of type 46 or 48.
  // A victim of type 10 chases a player of type 46 but lets one of type 20 go.
  const bool authority = (victim.type >= 1 && victim.type <= 5) || victim.type == 45;
  if (authority || p.type == 46 || p.type == 48) {
    // The culprit and the reason are written before the state change, so they are in place when
    // gotoCapture begins.
    victim.murderNo = p.no;
    victim.captureReason = kStealingReason;
    enterState(victim, Character::st::gotoCapture);
  }
}

// Ends the frame even when no button is pressed, because the prompt has claimed the action for
// this object. A does nothing on a held object, and on a chair A wins over B.
RowOutcome emptyHands(Character& p, Main& m, eng::SceneObject& o, int holder) {
  const bool stealing = holder >= 0;
  p.showActionText1(emptyHandsPrompt(p, o, stealing));
  if (stealing) {
    if (m.buttonB())
      if (Character* victim = Main::rosterCharacter(holder)) steal(p, m, o, *victim);
    return RowOutcome::endFrame;
  }
  if (m.buttonA()) {
    takeIntoHands(p, m, o);
  } else if (o.name() == "chair" && m.buttonB()) {
    p.playSound(m.se22);
    sitOnChair(p, o);
  }
  return RowOutcome::endFrame;
}

// Needs a syringe in holdItem, which generalPickupRow() has checked by name; it is used below
// without another test.
RowOutcome fillSyringe(Character& p, Main& m, eng::SceneObject& bottleObject, Medicine& bottle) {
  std::string prompt = Main::English || Main::Spanish ? "(A)Suck " : "(A)吸取 ";
  prompt += bottle.name;
  p.showActionText1(prompt);
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  eng::SceneObject* syringe = p.holdItem.get();
  if (auto* record = syringe->getComponent<Syringe>()) {
    // The contents are copied because the bottle is destroyed further down; the syringe keeps no
    // link to it.
    record->mname = bottle.name;
    record->no = bottle.no;
    record->empty = false;
  }
  std::string line = Main::English ? "I sucked " : "";
  line += bottle.name;
  line += Main::English ? "\nwith my syringe" : "吸了";
  p.showTalkText(line);
  showSyringeLook(m, *syringe, true);
  bottleObject.scene().destroy(&bottleObject);
  // With pickupItem at -1 generalPickupRow() no longer applies, so the used bottle is not offered
  // again.
  p.pickupItem = -1;
  p.pickupItemObj = {};
  p.pickupMed = {};
  return RowOutcome::endFrame;
}

RowOutcome secondObject(Character& p, Main& m, eng::SceneObject& o) {
  std::string prompt = Main::English || Main::Spanish ? pickUpWords() : "(A)捡起 ";
  prompt += o.name();
  p.showActionText1(prompt);
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  // Aiming stops while the gun is still in holdItem, before the slots shift.
  if (Main::isGunUse) p.AimWeaponOff();
  // The old object moves to the second slot before the first is overwritten. Holding item 12 and
  // taking item 40 leaves isItemHave2 at 12 and isItemHave at 40.
  p.holdItem2 = p.holdItem;
  p.isItemHave2 = p.isItemHave;
  p.itemEquipTorso(p.holdItem2.get());
  p.isItemHave = p.pickupItem;
  p.holdItem = &o;
  p.itemEquipRightHand(&o);
  holdingNew(p, o);
  return RowOutcome::endFrame;
}

}  // namespace

// True when the object may be taken: it is neither a fixture nor tagged "CafeFood". Having no
// object in reach also gives true, so callers must test for one themselves.
bool Character::noPickup() const {
  const eng::SceneObject* o = pickupItemObj.get();
  return !o || (!isOneOf(o->name(), kFixtures) && !o->compareTag("CafeFood"));
}

// True for the listed loose foods. Unlike noPickup(), it gives false when nothing is in reach.
bool Character::noPickupItem() const {
  const eng::SceneObject* o = pickupItemObj.get();
  return o && isOneOf(o->name(), kLooseFoods);
}

// Tries three cases in order: empty hands, a syringe facing a medicine, then a second object. The
// syringe case comes before the last one, or the bottle would be taken as a second object instead
// of being drawn up.
RowOutcome generalPickupRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* o = p.pickupItemObj.get();
  if (p.pickupItem < 0 || !o) return RowOutcome::notApplicable;
  // The object in reach can be one the player already holds; it must not be offered again.
  const bool inSlots = p.holdItem.get() == o || p.holdItem2.get() == o;
  const int holder = heldBySomeoneElse(p) ? holderOf(p, o) : -1;
  // A bag or ticket is refused only while someone holds it; lying loose it can be taken.
  if (!p.holdItem && !inSlots && !(holder >= 0 && isOneOf(o->name(), kOwnersThings)) && p.noPickup())
    return emptyHands(p, m, *o, holder);
  if (isNamed(p.holdItem.get(), "syringe") && o->name() == "medicine") {
    Medicine* bottle = componentAt<Medicine>(p.pickupMed);
    // pickupMed may not lead to a Medicine, so the object itself is asked next. If that has none
    // either, the bottle is treated as an ordinary second object.
    if (!bottle) bottle = o->getComponent<Medicine>();
    if (bottle) return fillSyringe(p, m, *o, *bottle);
  }
  // Needs a free second slot and an object nobody else holds, so stealing takes empty hands. A
  // cart cannot be stowed on the torso and rules this case out.
  if (p.holdItem && !isNamed(p.holdItem.get(), "cart") && !p.holdItem2 && holder < 0 && p.noPickup() && !inSlots)
    return secondObject(p, m, *o);
  return RowOutcome::notApplicable;
}

}  // namespace game
