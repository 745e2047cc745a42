// Row 17: a swing weapon in hand: X swings it. The animation trigger depends
// on the weapon; light things (the bat, the shovel, the bin) mark no swing.
// The halberd shares the kicks' combo counter.
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/attack_support.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr int kPitchInFlight = 1;

struct Swing {
  std::string_view item;
  const char* trigger;  // nullptr: the knife, no trigger of its own
  bool marked;          // setNowSwing
};
constexpr Swing kSwings[] = {
    {"Flail", "Swing3", true},      {"trashbox", "Swing3", false}, {"chair", "Swing3", false},
    {"TeddyBear", "Swing3", false}, {"Axe", "Swing", true},        {"Shovel", "Swing", false},
    {"notepc", "Swing", false},     {"katana", "Swing2", true},    {"Sword", "Swing2", true},
    {"Knife", nullptr, true},       {"tacticKnife", nullptr, true},
};

const char* halberdTrigger(Character& p) {
  ++p.kickCombo;
  if (p.kickCombo <= 1) return "Swing";
  if (p.kickCombo == 2) return "Swing3";
  p.kickCombo = 0;
  return "kama";
}

}  // namespace

RowOutcome swingRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const eng::SceneObject* held = p.holdItem.get();
  if (!held || p.timer4 > 0 || !p.isSwingWeapon() || !m.buttonX()) return RowOutcome::notApplicable;
  p.timer4 = 1.5f;
  standUp(p);
  startMelee(m);
  faceTarget(p, f.target);
  eng::Animator* animator = playerAnimator(p);
  const std::string_view name = held->name();
  const char* trigger = nullptr;
  bool marked = true;
  if (name == "Halberd") {
    trigger = halberdTrigger(p);
  } else if (name == "Claymore") {
    trigger = eng::gameRandom().range(0, 9999) <= 4999 ? "Swing" : "Swing3";
  } else if (name == "Bat" || name == "Bat2") {
    trigger = "HitterHitting";
    marked = false;
    if (animator) animator->setBool("Hitter", true);
    if (m.stateBaseBall == kPitchInFlight) p.startRoutine(p.bat0Swing().named("bat0Swing"));
  } else {
    for (const Swing& s : kSwings)
      if (s.item == name) {
        trigger = s.trigger;
        marked = s.marked;
      }
  }
  if (animator && trigger) animator->setTrigger(trigger);
  if (marked) p.setNowSwing();
  return RowOutcome::endFrame;
}

}  // namespace game
