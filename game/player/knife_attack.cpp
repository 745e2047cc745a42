// The player's knife stab: both stay frozen while the stabbing animation
// plays, then the blow lands on the victim's spine 3.2 s after the start,
// however short the frames. A stab cut short (the victim killed or gone, the
// player's routines stopped) lets both move again.
#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kStabSeconds = 3.2f;
constexpr float kStabPush = 10;
constexpr float kStabDamage = 60;

void unfreeze(int player, int victim) {
  for (int no : {player, victim})
    if (Character* c = Main::rosterCharacter(no)) c->freeze = false;
}

}  // namespace

eng::Routine Character::KnifeAttack(int no2) {
  const int self = no;
  eng::StopGuard release = eng::onStop([self, no2] { unfreeze(self, no2); });
  for (float t = kStabSeconds; t > 0; t -= eng::engineTime().deltaTime) {
    const Character* victim = Main::rosterCharacter(no2);
    if (!victim || victim->isDead) {
      release.disarm();
      unfreeze(self, no2);
      co_return;
    }
    LookAtNow(no2);
    co_await eng::nextFrame();
  }
  release.disarm();
  Character* victim = Main::rosterCharacter(no2);
  if (!victim || victim->isDead) {
    unfreeze(self, no2);
    co_return;
  }
  const eng::SceneObject* torso = victim->playerTorso ? victim->playerTorso.get() : &victim->gameObject();
  const eng::Vector3 at = torso->transform().position();
  if (main) main->getBloodFlush(at, Main::rosterBody(no2));
  victim->getDamage2(no, "Spine", at, transform().forward(), kStabPush, kStabDamage);
  unfreeze(self, no2);
}

}  // namespace game
