/*
 * Turns one detonation into effects, sound and hits. blast() takes the centre from the explosive,
 * then walks the roster once and sorts its characters into those skipped, corpses thrown and
 * living ones wounded. The living go through Character::getDamage, which settles hp and death; the
 * player's end is handled here afterwards, whatever that call did.
 */
#include "game/combat/blast.h"

#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr float kEffectSeconds = 6;
constexpr int kBlaster = 2;  // every blast is the player's

void effect(const char* templatePath, eng::Vector3 at, float scale) {
  eng::SceneObject* o = instantiateNamed(templatePath, at, eng::Quaternion::identity());
  if (!o) return;
  if (scale != 1) o->transform().setLocalScale({scale, scale, scale});
  o->scene().destroy(o, kEffectSeconds);
}

void catchPlayer(Character& player, Main* main) {
  player.clearMurderNo(kBlaster);
  Main::isGameOver = true;
  if (main) main->playBGM(main->se20);
}

}  // namespace

// The cast cuts toward zero: 80 at 1.5 m gives 72.5, so 72.
int blastPush(int pushAtCentre, float distance) {
  return static_cast<int>(static_cast<float>(pushAtCentre) - 5 * distance);
}

void blast(eng::SceneObject& explosive, const BlastKind& kind, Main* main) {
  const eng::Vector3 at = explosive.transform().position();
  // `at` is copied first because a removeAfter of 0 lets the explosive go with no delay.
  explosive.scene().destroy(&explosive, kind.removeAfter);
  effect("Smoke", at, 1);
  effect("Explosion", at, kind.explosionScale);
  if (main) main->playSound(main->se34);

  const int count = static_cast<int>(Main::chcc.size());
  for (int i = 0; i < count; ++i) {
    Character* c = Main::rosterCharacter(i);
    if (!c) continue;
    eng::SceneObject* bone = kind.hips ? c->playerHipmaster.get() : c->playerTorso.get();
    const float d = (c->transform().position() - at).magnitude();
    // A character standing exactly on the radius is still hit.
    if (!bone || d > kind.radius) continue;
    const int push = blastPush(kind.pushAtCentre, d);
    if (c->isDead) {
      if (auto* body = bone->getComponent<eng::Rigidbody>())
        body->addForce(eng::Vector3::up() * (static_cast<float>(kind.pushAtCentre) - 5 * d), eng::ForceMode::Impulse);
      continue;
    }
    c->getDamage(kBlaster, bone->name(), c->transform().position(), -c->transform().forward(), push, kind.damage);
    // getDamage may return early, on a running timer3 for instance, yet the player is still
    // caught.
    if (i == c->playerNo) catchPlayer(*c, main);
  }
}

}  // namespace game
