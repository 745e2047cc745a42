// Row 42: in zombie mode a classmate close by holding a pistol with a spare
// magazine is offered a reload; the prompt shows its roster number as it is.
#include <string>

#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/combat/weapon.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player/near_character.h"

namespace game {

RowOutcome reloadClassmateRow(ActionFrame& f) {
  Main& m = f.main;
  if (!m.isZombie) return RowOutcome::notApplicable;
  Character* n = closePerson(f);
  eng::SceneObject* held = n ? n->holdItem.get() : nullptr;
  if (!held || n->reload >= 1 || held->name() != "Pistol" || n->magazine < 1) return RowOutcome::notApplicable;
  auto* gun = held->getComponent<weapon>();
  if (!gun) return RowOutcome::notApplicable;
  Character& p = f.player;
  std::string prompt = "(A) ";
  prompt += p.getName(n->no);
  prompt += "(#";
  prompt += std::to_string(n->no);
  prompt += ") Reload";
  p.showActionText1(prompt);
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  n->pointText("Reload", eng::Color::white());
  n->playSound(m.se9);
  n->reload = gun->maxBullets;
  gun->bullets = n->reload;
  --n->magazine;
  --gun->magazine;
  n->showTalkText("");
  return RowOutcome::endFrame;
}

}  // namespace game
