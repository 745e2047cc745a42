// The characters the player holds: a sleeper taken by a limb (row 44), and
// in row 47 a dragged dead body dropped or thrown, a dragged living one let
// go, a carried one put down.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/bodies_trash_basement.h"
#include "game/player/near_character.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr float kSleeperNear = 0.1f;
constexpr float kSleeperReach = 1;
constexpr int kCafe = 34;
constexpr float kBusFloorY = 0.28f;  // local height of the bus floor
constexpr float kBusHalfWidth = 1.2f;
constexpr float kBusHalfLength = 5;

const char* tr(const char* english, const char* chinese) { return Main::English ? english : chinese; }

// A character with a body at roster number `no`, or nullptr.
Character* heldCharacter(int no) { return no >= 0 && Main::rosterBody(no) ? Main::rosterCharacter(no) : nullptr; }

std::string_view sleeperGrip(int kind) {
  switch (kind) {
    case 45: case 47:
      return "Root_M";
    case 48:
      return "RightLeg";
    case 49:
      return "RightKnee";
    default:
      return "RightFoot";
  }
}

void standFromCrouch(Character& p) {
  p.isCrouch = false;
  if (eng::Animator* animator = playerAnimator(p)) animator->setBool("Crouch", false);
}

}  // namespace

// Row 44: a sleeper next to the player (not a café customer waiting for its order).
RowOutcome sleeperRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  Character* sleeper = heldCharacter(f.target);
  if (!sleeper || !isHumanKind(sleeper->type) || !(f.targetDistance > kSleeperNear && f.targetDistance < kSleeperReach) ||
      !sleeper->sleep || (sleeper->state == kCafe && !sleeper->cafeOrder.empty()))
    return RowOutcome::notApplicable;
  const int n = sleeper->no;
  static std::string prompt;  // kept: rebuilt every frame the sleeper lies there
  prompt = Main::Spanish ? "(R)Arrastrar (L)Info.\n#" : tr("(R)Drag (L)Info.\n#", "(R)拉拽(L)信息\n#");
  prompt += std::to_string(n + 1);
  prompt += ' ';
  prompt += p.getName(n);
  p.showActionText1(prompt);
  p.lookTarget = n;
  p.lookWeight = 0;
  p.lookCount = 0;
  if (m.buttonL()) {
    p.playSound(m.se22);
    toggleInfoSheetOf(p, n);
  } else if (m.buttonR() && p.isDrag2 < 0 && p.isDrag < 0) {
    p.playSound(m.se22);
    sleeper->stopAllRoutines();
    p.dragConnect(n, dragGripOn(*sleeper, sleeperGrip(sleeper->type)));
    p.isDrag2 = n;
  }
  return RowOutcome::endFrame;
}

// Row 47: a dragged body (a dragged living character who has died counts as
// one) first, then a dragged living character, then a carried one.
RowOutcome draggingOrCarryingRow(ActionFrame& f) {
  if (const RowOutcome body = deadBodyDropOrThrow(f); body != RowOutcome::notApplicable) return body;
  if (const RowOutcome living = dropDraggedLiving(f); living != RowOutcome::notApplicable) return living;
  return putDownCarried(f);
}

RowOutcome deadBodyDropOrThrow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  int* hold = nullptr;
  if (p.isDrag >= 0) {
    hold = &p.isDrag;
  } else if (p.isDrag2 >= 0) {
    // One who is gone counts as a body, so that the hold can still be let go.
    const Character* dragged = heldCharacter(p.isDrag2);
    if (dragged && !dragged->isDead) return RowOutcome::notApplicable;
    hold = &p.isDrag2;
  } else {
    return RowOutcome::notApplicable;
  }
  p.showActionText2(tr("deadbody (A)Drop (L)Throw", "尸体(A)放开(L)投掷"));
  if (m.buttonA() && !inState(playerAnimator(p), {"Swing3"})) {
    p.playSound(m.se22);
    p.dragDisConnect(*hold);
    *hold = -1;
    standFromCrouch(p);
  } else if (m.buttonL()) {
    p.playSound(m.se22);
    // The throw acts on the body hold: one who died while dragged by a limb moves into it first.
    if (hold == &p.isDrag2 && p.isDrag < 0) {
      p.isDrag = p.isDrag2;
      p.isDrag2 = -1;
    }
    p.startRoutine(p.BodyThrow());
  }
  return RowOutcome::endFrame;
}

RowOutcome putDownCarried(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (p.isDakko < 0) return RowOutcome::notApplicable;
  p.showActionText2(tr("(A)Drop", "(A)松开"));
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  Character* carried = heldCharacter(p.isDakko);
  p.isDakko = -1;
  if (!carried) {
    eng::logWarning("carry: the carried character is gone; the arms are empty again");
    return RowOutcome::endFrame;
  }
  carried->transform().setParent(nullptr);
  if (eng::Animator* animator = animatorOf(*carried)) animator->crossFade("idle", 0);
  eng::SceneObject* bus = m.bus.get();
  if (p.isBus && bus) {
    carried->freeze = false;
    carried->isBus = true;
    carried->transform().setParent(&bus->transform());
    eng::Random& random = eng::gameRandom();
    const float x = random.range(-kBusHalfWidth, kBusHalfWidth);
    const float z = random.range(-kBusHalfLength, kBusHalfLength);
    carried->transform().setLocalPosition({x, kBusFloorY, z});
    carried->rideRangeX = kBusHalfWidth;
    carried->rideRangeZ = kBusHalfLength;
    carried->rideFloorY = kBusFloorY;
    carried->state = static_cast<int>(Character::st::mobile);
    carried->nextState = 0;
    carried->newGoal();
  } else if (!p.isGround) {
    p.restoreRagDoll(carried->no, false, false);
    carried->dropPositionY = carried->transform().position().y;
  } else {
    carried->freeze = false;
    carried->state = static_cast<int>(Character::st::freetime);
    carried->newGoal();
  }
  return RowOutcome::endFrame;
}

}  // namespace game
