// Row 18: a loaded gun in hand: X fires it. The UZI fires every 0.3 s while
// X is held; every other gun needs a click per shot.
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/attack_support.h"
#include "game/player/player_support.h"

namespace game {

namespace {

enum Sound { loud, pistol, flame };
struct Gun {
  std::string_view item;
  float pause;  // timer4 after the shot
  Sound sound;
  bool recoil;  // the "Fire" trigger
};
constexpr Gun kGuns[] = {
    {"RocketLauncher", 1.5f, loud, true}, {"Ak-47", 0.6f, loud, true},     {"Mk98", 1, loud, true},
    {"Shotgun", 2, loud, true},           {"M4_Rifle", 0.3f, loud, true},  {"Pistol", 1.3f, pistol, false},
    {"Revolver", 1.3f, pistol, false},    {"flamegun", 1.3f, flame, false},
};
constexpr float kUziPause = 0.3f;

const std::string& soundOf(const Main& m, Sound s) { return s == loud ? m.se1 : s == pistol ? m.se2 : m.se33; }

}  // namespace

RowOutcome gunRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const eng::SceneObject* held = p.holdItem.get();
  if (!held || !p.isAimWeapon() || p.reload < 1 || p.timer4 > 0) return RowOutcome::notApplicable;
  const std::string_view name = held->name();
  if (name == "UZI") {
    if (!m.buttonXdown()) return RowOutcome::notApplicable;
    p.timer4 = kUziPause;
    standUp(p);
    p.setNowSwing();
    p.playSound(m.se1);
    p.fire();
    return RowOutcome::endFrame;
  }
  if (!m.buttonX()) return RowOutcome::notApplicable;
  standUp(p);
  for (const Gun& g : kGuns) {
    if (g.item != name) continue;
    p.timer4 = g.pause;
    p.setNowSwing();
    p.playSound(soundOf(m, g.sound));
    if (eng::Animator* animator = playerAnimator(p); animator && g.recoil) animator->setTrigger("Fire");
    p.fire();
  }
  return RowOutcome::endFrame;
}

}  // namespace game
