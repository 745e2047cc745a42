// Row 45: while the player sits astride a character, the only thing on
// offer is getting off again.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"

namespace game {

RowOutcome getOffStraddledRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (p.isStraddle == -1) return RowOutcome::notApplicable;
  Character* ridden = Main::rosterCharacter(p.isStraddle);
  if (!ridden) {
    // The ridden character is gone: the player simply sits on nothing any more.
    eng::logMessage("straddle: character " + std::to_string(p.isStraddle) + " is gone; the player gets off");
    p.isStraddle = -1;
    if (eng::Animator* animator = playerAnimator(p)) animator->setBool("SitDown", false);
    return RowOutcome::notApplicable;
  }
  p.showActionText2(Main::English ? "(A)Get off" : "(A)下来");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  ridden->transform().setParent(nullptr);
  ridden->wait = false;
  p.isStraddle = -1;
  if (eng::Animator* animator = playerAnimator(p)) animator->setBool("SitDown", false);
  return RowOutcome::endFrame;
}

}  // namespace game
