// An armed character's shot at a zombie (or whoever it fights): the "Fire"
// gesture, then half a second later the "NPCBullet" from the muzzle towards
// the target's torso. Guards shoot without counting; anyone else uses up a
// round of the held gun.
#include <string>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/combat/npc_bullet.h"
#include "game/combat/weapon.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr float kShotDelay = 0.5f;
constexpr float kFlashSeconds = 0.5f;

void noteUnarmed() {
  static bool noted = false;
  if (noted) return;
  noted = true;
  eng::logWarning("NPCfire: a shooter without a muzzle or a gun record fires nothing");
}

}  // namespace

void Character::NPCfire(int no2) {
  const bool guard = isKind(CharacterType::guard);
  if (no2 < 0 || !Main::rosterCharacter(no2) || isDead || (!guard && reload <= 0)) return;
  NPCfireTarget = no2;
  fireAnimTrigger(*this, "Fire");
  invoke("NPCfire", kShotDelay);
}

void Character::NPCfire() {
  if (isDead) return;
  // The target may have died since the gesture: the shot still flies at it.
  const Character* target = Main::rosterCharacter(NPCfireTarget);
  if (!target) return;
  const bool guard = isKind(CharacterType::guard);
  const eng::SceneObject* gun = holdItem.get();
  weapon* record = gun ? gun->getComponent<weapon>() : nullptr;
  const eng::SceneObject* muzzleObject = gunfire.get();
  if (!muzzleObject || (!guard && !record)) {
    noteUnarmed();
    return;
  }
  if (main) playSound(main->se2);
  const eng::Vector3 muzzle = muzzleObject->transform().position();
  const eng::Vector3 torso = target->playerTorso ? target->playerTorso->transform().position()
                                                 : target->transform().position() + eng::Vector3::up();
  const eng::Quaternion facing = eng::Quaternion::lookRotation(target->transform().position() - muzzle);
  if (eng::SceneObject* shot = instantiateNamed("NPCBullet", muzzle, facing))
    if (auto* b = shot->getComponent<NPCbullet>()) {
      b->fw = (torso - muzzle).normalized();
      b->owner = no;
    }
  if (!guard) {
    record->bullets -= 1;
    reload -= 1;
  }
  if (eng::SceneObject* flash = instantiateNamed(ps3, muzzle, eng::Quaternion::identity()))
    flash->scene().destroy(flash, kFlashSeconds);
}

}  // namespace game
