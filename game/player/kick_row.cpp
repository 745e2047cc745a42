// Row 19: nothing held (or an item that is no weapon): X kicks. Every third
// kick in a row is the spinning kick where the content gate allows it; the
// strike sound follows 0.4 s later.
#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/attack_support.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr float kStrikeSoundDelay = 0.4f;
constexpr int kComboLength = 3;

// Weapons (100-108, 119-121) and unknown items (negative) swing or shoot instead.
bool kicksWith(const Character& p) {
  if (!p.holdItem) return true;
  const int n = p.isItemHave;
  return (n >= 0 && n <= 99) || (n >= 109 && n <= 118) || n >= 122;
}

}  // namespace

RowOutcome kickRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!kicksWith(p) || p.timer4 > 0 || !m.buttonX()) return RowOutcome::notApplicable;
  p.invoke("punchSound", kStrikeSoundDelay);
  p.timer4 = 1.5f;
  faceTarget(p, f.target);
  eng::Animator* animator = playerAnimator(p);
  if (animator) animator->setFloat("speed", 0);
  standUp(p);
  startMelee(m);
  const char* trigger = "Kick";
  if (++p.kickCombo >= kComboLength) {
    if (m.caniOS()) trigger = "Kick2";
    p.kickCombo = 0;
  }
  if (animator) animator->setTrigger(trigger);
  return RowOutcome::endFrame;
}

}  // namespace game
