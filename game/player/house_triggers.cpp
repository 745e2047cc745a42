// Rows 32 and 33: the trigger the player stands in, by its name. Money is
// taken at once; a house door, a bed, a sofa, a school desk and the gym's
// vaulting horse each offer their one action.
#include <string>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"
#include "game/world/desk.h"

namespace game {

namespace {

constexpr float kDoorStep = 2;
constexpr float kDoorSide = 0.5f;
// Where a put-away item lies inside a desk, in metres from the desk's origin.
const eng::Vector3 kInsideDesk{0, 0.542f, -0.058f};

const char* text(const char* english, const char* chinese) { return Main::English ? english : chinese; }

int moneyWorth(const std::string& name) {
  if (name == "Coin") return 60;
  if (name == "Dollar_bag") return 120;
  if (name == "Gold_bar") return 180;
  return 0;
}

RowOutcome door(Character& p, Main& m, eng::SceneObject& trigger) {
  const bool inside = m.inRoom;
  p.showActionText1(inside ? text("(A)go out of house", "(A)出去") : text("(A)enter house", "(A)进家门"));
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  const eng::Transform& t = trigger.transform();
  const float along = inside ? -kDoorStep : kDoorStep;
  p.transform().setPosition(t.position() + t.forward() * along + t.right() * kDoorSide);
  return RowOutcome::endFrame;
}

// The bed or the sofa: the player takes the place and the pose of the piece
// the trigger belongs to.
RowOutcome lieOrSit(Character& p, Main& m, eng::SceneObject& trigger, bool bed) {
  p.showActionText1(bed ? text("(A)Sleep", "(A)睡觉") : text("(A)Sit down", "(A)坐下"));
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  if (const eng::Transform* piece = trigger.transform().parent())
    p.transform().setPositionAndRotation(piece->position(), piece->rotation());
  eng::Animator* animator = playerAnimator(p);
  if (animator) {
    if (bed) animator->setFloat("speed", 0);
    animator->setBool("Crouch", false);
    animator->setBool(bed ? "Sleep" : "SitDown", true);
  }
  p.isCrouch = false;
  p.isSitdown = !bed;
  if (bed) p.isSleep = true;
  return RowOutcome::endFrame;
}

RowOutcome putInDesk(Character& p, Main& m, eng::SceneObject& trigger) {
  eng::SceneObject* held = p.holdItem.get();
  const std::string itemName = withoutClone(held->name());
  std::string prompt = "(A)";
  if (Main::English) {
    prompt += "Put ";
    prompt += itemName;
    prompt += " in the desk";
  } else {
    prompt += "在桌子里";
    prompt += itemName;
    prompt += "插入";
  }
  p.showActionText1(prompt);
  if (!m.buttonA()) return RowOutcome::endFrame;
  eng::Transform* piece = trigger.transform().parent();
  desk* record = piece ? piece->gameObject().getComponent<desk>() : nullptr;
  if (!record) {
    reportPlayerMissing(p, "desk record of a school desk");
    return RowOutcome::endFrame;
  }
  if (record->item) return RowOutcome::endFrame;
  p.playSound(m.se22);
  record->item = held;
  eng::Transform& item = held->transform();
  item.setParent(nullptr);
  item.setParent(piece);
  // The desk may be drawn scaled: the item keeps its own size and lies
  // kInsideDesk metres from the desk's origin, turned as the desk.
  item.setPositionAndRotation(piece->position() + piece->rotation() * kInsideDesk, piece->rotation());
  p.holdItem = {};
  p.isItemHave = -1;
  return RowOutcome::endFrame;
}

}  // namespace

RowOutcome moneyRow(ActionFrame& f) {
  Character& p = f.player;
  const int worth = p.pickupItemObj ? moneyWorth(p.pickupItemObj->name()) : 0;
  if (worth == 0) return RowOutcome::notApplicable;
  p.pickupMoney(worth);
  return RowOutcome::endFrame;
}

RowOutcome houseAndSchoolTriggersRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* trigger = p.pickupItemObj.get();
  if (!trigger) return RowOutcome::notApplicable;
  const std::string& name = trigger->name();
  if (name == "0door") return door(p, m, *trigger);
  if (name == "0bed" && !p.isSleep) return lieOrSit(p, m, *trigger, true);
  if (name == "0sofa" && !p.isSitdown) return lieOrSit(p, m, *trigger, false);
  if (name == "schoolDesk" && p.holdItem) return putInDesk(p, m, *trigger);
  if (name == "vaulting horse") {
    p.showActionText1("(A)跳马 ");
    if (m.buttonA()) p.startRoutine(p.tobibako());
    return RowOutcome::endFrame;
  }
  return RowOutcome::notApplicable;
}

}  // namespace game
