// Letting go of a character dragged alive (one who has died meanwhile is the
// dead body's situation, tried before this one).
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"

namespace game {

RowOutcome dropDraggedLiving(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (p.isDrag != -1 || p.isDrag2 == -1) return RowOutcome::notApplicable;
  Character* dragged = Main::rosterCharacter(p.isDrag2);
  if (!dragged) {
    eng::logMessage("drag: character " + std::to_string(p.isDrag2) + " is gone; nothing is held any more");
    p.isDrag2 = -1;
    return RowOutcome::notApplicable;
  }
  if (dragged->isDead) return RowOutcome::notApplicable;
  p.showActionText2(Main::English ? "(A)Drop" : "(A)松开");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  p.dragDisConnect(p.isDrag2);
  dragged->dropPositionY = dragged->transform().position().y;
  p.isDrag2 = -1;
  return RowOutcome::endFrame;
}

}  // namespace game
