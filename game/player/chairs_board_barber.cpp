// Row 36 of the player's situations: taking a free chair (the own classroom
// chair also puts the school bags into the desk, a café chair takes the
// order), getting off the ski board, and the barber chair.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/activities/desk_bags.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/cafeteria.h"
#include "game/player/player_support.h"
#include "game/world/chair.h"

namespace game {

namespace {

constexpr int kSeatMission = 0;  // "Sitdown my seat"
constexpr int kCafeOrderMoney = 150;  // cents the player must have to order
constexpr int kFirstSitDownBelow = 7000;  // of 0..9999: "SitDown", else "SitDown2"
// The barber chair's seat, where the hairdresser's routine expects the customer.
const eng::Vector3 kBarberSeat{-28.7f, 0.15f, 58.52f};

// Seated: no walking, no crouch, the given sitting pose.
void sitDown(Character& p, eng::Animator* animator, const char* pose) {
  if (animator) {
    animator->setFloat("speed", 0);
    animator->setBool("Crouch", false);
    animator->setBool(pose, true);
  }
  p.isCrouch = false;
  p.isSitdown = true;
}

// The own chair: the seat mission, and the school bags in either hand put
// into the desk ("bag", "bag2", "bag3" in turn; the right hand first).
void sitOnOwnChair(Character& p, Main& m) {
  m.SetMissionComplete(kSeatMission);
  for (const char* bag : {"bag", "bag2", "bag3"}) {
    if (isNamed(p.holdItem, bag))
      putBagOnDesk(p, p.holdItem, p.isItemHave);
    else if (isNamed(p.holdItem2, bag))
      putBagOnDesk(p, p.holdItem2, p.isItemHave2);
  }
}

RowOutcome takeChair(Character& p, Main& m, eng::Animator* animator) {
  eng::SceneObject* seat = p.pickupChair.get();
  chair* record = componentAt<chair>(seat);
  if (p.pickupItem < 0 || !isNamed(p.pickupItemObj, "Chair") || !record || record->reserveNo != -1 ||
      inState(animator, {"SitDown"}))
    return RowOutcome::notApplicable;
  p.showActionText1(Main::English || Main::Spanish ? "(A)Sit Down" : "(A)坐下");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  if (seat == p.myChair.get()) sitOnOwnChair(p, m);
  if (p.isAimWeapon()) p.AimWeaponOff();
  record->reserveNo = p.no;
  p.lastSittingChair = seat;
  p.transform().setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
  sitDown(p, animator, eng::gameRandom().range(0, 9999) < kFirstSitDownBelow ? "SitDown" : "SitDown2");
  if (!p.holdItem && p.money >= kCafeOrderMoney && seat->compareTag("CafeChair")) orderFromCafeChair(p, *record);
  return RowOutcome::endFrame;
}

// While the player rides the board nothing later in the list is reached.
RowOutcome getOffBoard(Character& p, Main& m) {
  if (!p.isSki) return RowOutcome::notApplicable;
  p.showActionText2(Main::English ? "(A)Get off Board" : "(A)下滑板");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  p.transform().setParent(nullptr);
  p.isSki = false;
  if (eng::CharacterController* controller = playerController(p)) controller->setEnabled(true);
  p.skiRb = {};
  return RowOutcome::endFrame;
}

// The hairdresser on duty serves whoever sits here (the ticket decides).
RowOutcome takeBarberChair(Character& p, Main& m, eng::Animator* animator) {
  eng::SceneObject* seat = p.pickupItemObj.get();
  if (!isNamed(p.pickupItemObj, "BarberChair") || m.barber != -1 || m.barber2 == -1 || inState(animator, {"SitDown"}))
    return RowOutcome::notApplicable;
  p.showActionText1(Main::English ? "(A)change hairStyle" : "(A)改变发型");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  p.transform().setPositionAndRotation(kBarberSeat, seat->transform().rotation());
  sitDown(p, animator, "SitDown");
  m.barber = p.no;
  return RowOutcome::endFrame;
}

}  // namespace

RowOutcome chairsBoardBarberRow(ActionFrame& f) {
  Character& p = f.player;
  eng::Animator* animator = playerAnimator(p);
  if (RowOutcome chairTaken = takeChair(p, f.main, animator); chairTaken != RowOutcome::notApplicable) return chairTaken;
  if (RowOutcome board = getOffBoard(p, f.main); board != RowOutcome::notApplicable) return board;
  return takeBarberChair(p, f.main, animator);
}

}  // namespace game
