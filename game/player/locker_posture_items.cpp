// The end of the player's on-foot chain (row 56 after the free seats): the
// own locker, the B posture cycle, the stowed item taken in hand, the item
// menu; and the bath at the manager's bath spots (row 55).
#include <initializer_list>

#include "engine/anim/animator.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/player_support.h"
#include "game/player/resting.h"

namespace game {

namespace {

// Answers A and B for a player on foot in a fixed order: the own locker, the posture step, the
// stowed item, then the item menu. The first that applies takes the frame, and a prompt does so
// even without a press, so beside the locker neither B nor the items are reached. takePosture
// advances sitType and sets isCrouch before fitPosture fits the shield and capsule to it. The bath
// is a separate entry that moves the player, and a lover close by, to the given spot.
constexpr float kLockerReach = 1;
constexpr int kPostures = 6;  // stand, crouch, bath pose, kneel, lie, sleep
constexpr int kGatedPosture = 3;  // kneeling and beyond need the content gate
constexpr float kBathLover = 4;
constexpr float kFullEmotion = 100;
constexpr float kBathEmotion = 10;
constexpr int kFemaleBathCostume = 4;
constexpr int kMaleBathCostume = 5;

const Bilingual kFeelGood{"It's feel good.", "心情舒畅"};
const Bilingual kTakeBath{"(A)Take a bath", "(A)洗个澡"};
const Bilingual kItemEquip{"(A)Item equip", "(A)物品装备"};
const Bilingual kItemMenu{"(A)Item Menu", "(A)项目菜单"};

void setBools(eng::Animator* animator, std::initializer_list<const char*> names, bool on) {
  if (!animator) return;
  for (const char* name : names) animator->setBool(name, on);
}

void crossFade(eng::Animator* animator, const char* state) {
  if (animator) animator->crossFade(state, 0);
}

RowOutcome openLocker(ActionFrame& f) {
  Character& p = f.player;
  p.showActionText1("(A)Open MyLocker");
  if (!f.main.buttonA()) return RowOutcome::endFrame;
  p.gunDrop();
  p.playSound(f.main.se22);
  if (eng::SceneObject* door = lockerDoor(p)) {
    door->transform().setLocalRotation(eng::Quaternion::euler(0, 90, 0));
    door->transform().setLocalPosition({0.015f, 0, 0.523f});
  }
  // This flag hands the following frames to lockerWindowRow in locker_window.cpp. A missing door
  // does not stop the window from opening.
  p.lockerWindow = true;
  setActiveIfChanged(p.PanelImage, true);
  return RowOutcome::endFrame;
}

void takePosture(Character& p, const Main& m) {
  const bool gate = m.caniOS();
  // Steps run from 0 to 5 and wrap. Without the gate 3 also falls back to 0, so the cycle is 0, 1,
  // 2, 0.
  p.sitType = (p.sitType + 1) % kPostures;
  if (!gate && p.sitType >= kGatedPosture) p.sitType = 0;
  eng::Animator* animator = playerAnimator(p);
  p.isCrouch = p.sitType == 1;
  switch (p.sitType) {
    case 0:
      setBools(animator, {"Sleep", "Bath", "Crouch"}, false);
      crossFade(animator, "idle");
      break;
    case 1:
      crossFade(animator, "idle");
      setBools(animator, {"Crouch"}, true);
      setBools(animator, {"Bath"}, false);
      break;
    case 2:
      crossFade(animator, "idle");
      setBools(animator, {"Crouch"}, false);
      // Posture 2 is reachable without the gate, but then it shows Seiza and leaves the Bath flag
      // alone.
      if (gate)
        setBools(animator, {"Bath"}, true);
      else
        crossFade(animator, "Seiza");
      break;
    case 3:
      setBools(animator, {"Crouch", "Bath"}, false);
      crossFade(animator, "Seiza");
      p.loverComeOn();
      break;
    case 4:
      setBools(animator, {"Crouch", "Bath"}, false);
      crossFade(animator, "Sleep2");
      break;
    default:
      crossFade(animator, "idle");
      setBools(animator, {"Crouch", "Bath"}, false);
      setBools(animator, {"Sleep"}, true);
      break;
  }
}

// The held shield and the capsule follow the new posture.
void fitPosture(Character& p) {
  if (isNamed(p.holdItem, "shield")) {
    eng::Transform& shield = p.holdItem->transform();
    if (p.isCrouch) {
      shield.setLocalPosition({-0.143f, 0.589f, 0.106f});
      shield.setLocalRotation(eng::Quaternion::euler(-52, -19.4f, 5.97f));
    } else {
      shield.setLocalPosition({-0.216f, 0.065f, 0.2f});
      shield.setLocalRotation(eng::Quaternion::euler(0, -39.5f, 0));
    }
  }
  eng::CharacterController* capsule = enabledController(p);
  if (!capsule) return;
  setBools(playerAnimator(p), {"Crouch"}, p.isCrouch);
  // The center moves along with the height: standing, 1.2 around 0.6 puts the capsule's bottom at
  // the character's origin.
  capsule->setHeight(p.isCrouch ? 0.15f : 1.2f);
  capsule->setCenter({0, p.isCrouch ? 0.2f : 0.6f, 0});
}

void equipStowed(Character& p, Main& m) {
  p.playSound(m.se22);
  // Tested before the item changes slots, because holdItem2 is emptied below.
  if (isNamed(p.holdItem2, "Anbumask") || isNamed(p.holdItem2, "Anbumask2")) p.clearMurderNo(p.no);
  p.isItemHave = p.isItemHave2;
  p.holdItem = p.holdItem2;
  // An empty slot is number -1 plus a null reference. The null holdItem2 is what keeps the equip
  // prompt from returning.
  p.isItemHave2 = -1;
  p.holdItem2 = {};
  p.itemEquipRightHand(p.holdItem.get());
  // Asked last, when the item and its number are already in the hand slot.
  if (p.isAimWeapon()) p.AimWeaponOn();
}

int bathCostume(const Character& c) { return c.sex == 1 ? kMaleBathCostume : kFemaleBathCostume; }

// Rested and glad: full health, the line, and +10 emotion below the full 100.
void feelGood(Character& c) {
  c.hp = c.hpMax;
  c.showTalkText(tr(kFeelGood));
  if (c.emotion < kFullEmotion) {
    c.pointText("+10 emotion", eng::Color::white());
    c.emotion += kBathEmotion;
  }
}

void loverJoinsBath(Character& p, Main& m, Character& lover, const eng::SceneObject& spot) {
  m.setupHair(lover.no, lover.hairNo, lover.rev, lover.hairColor, lover.eyeColor, lover.megane, bathCostume(lover));
  lover.ItemDrop();
  // Freezing the lover and clearing state and both goal fields drops whatever walk was under way
  // before the move to the spot.
  lover.freeze = true;
  lover.state = 0;
  lover.goalNo = -1;
  lover.goal = {};
  lover.transform().setPositionAndRotation(spot.transform().position(), eng::Quaternion::euler(0, 90, 0));
  setBools(animatorOn(lover.anim), {"Bath"}, true);
  feelGood(lover);
  p.startRoutine(p.loverAfterBath(lover.no));
}

void takeBath(Character& p, Main& m, const eng::SceneObject& spot) {
  m.fullRestore();
  p.gunDrop();
  // The bath costume is only an argument here. When the bath ends, getUp in locomotion.cpp calls
  // setupHair again with cosNo.
  m.setupHair(p.no, p.hairNo, p.rev, p.hairColor, p.eyeColor, p.megane, bathCostume(p));
  p.playSound(m.se22);
  p.transform().setPositionAndRotation(spot.transform().position(), spot.transform().rotation());
  eng::Animator* animator = playerAnimator(p);
  if (animator) animator->setFloat("speed", 0);
  setBools(animator, {"Crouch", "SitDown", "SitDown2", "SitDown3", "Sleep"}, false);
  setBools(animator, {"Bath"}, true);
  // Both flags are cleared by getUp once the player moves the stick; isCrouch is set here without
  // a posture step.
  p.isBath = true;
  p.isCrouch = true;
  feelGood(p);
  // A lover the player is dragging is left out. The distance below is measured after the player
  // was moved, so it counts from the bath spot, up to and including 4 units.
  Character* lover = p.lover != p.isDrag2 ? Main::rosterCharacter(p.lover) : nullptr;
  if (lover && eng::Vector3::distance(p.transform().position(), lover->transform().position()) <= kBathLover)
    loverJoinsBath(p, m, *lover, spot);
}

}  // namespace

RowOutcome bathAt(ActionFrame& f, const eng::SceneObject& spot) {
  f.player.showActionText1(tr(kTakeBath));
  if (f.main.buttonA()) takeBath(f.player, f.main, spot);
  return RowOutcome::endFrame;
}

RowOutcome lockerPostureOrItems(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  // Opening needs less than 1 unit, while the open window closes beyond 1.5, so small steps at the
  // edge do not make it flicker.
  if (const eng::SceneObject* locker = p.myLocker.get();
      locker && !p.lockerWindow &&
      eng::Vector3::distance(p.transform().position(), locker->transform().position()) < kLockerReach)
    return openLocker(f);
  if (m.buttonB()) {
    takePosture(p, m);
    fitPosture(p);
    return RowOutcome::endFrame;
  }
  // Eating blocks the two item branches below but not the locker or the postures above.
  if (p.isStateEat) return RowOutcome::notApplicable;
  if (!p.holdItem && p.holdItem2) {
    p.showActionText2(tr(kItemEquip));
    if (m.buttonA()) equipStowed(p, m);
    return RowOutcome::endFrame;
  }
  if (p.holdItem && !p.itemWindow) {
    p.showActionText2(tr(kItemMenu));
    if (m.buttonA()) {
      p.playSound(m.se22);
      p.itemWindow = true;
      setActiveIfChanged(p.PanelImage, true);
    }
    return RowOutcome::endFrame;
  }
  return RowOutcome::notApplicable;
}

}  // namespace game
