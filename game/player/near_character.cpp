// The target's closeness and the info sheet toggle of the situations beside
// another character.
#include "game/player/near_character.h"

#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr float kNearest = 0.1f;
constexpr float kFarthest = 1;

}  // namespace

Character* closePerson(const ActionFrame& f) {
  // Both bounds are exclusive, so a distance of exactly 0.1 or 1 gives nullptr; the negated form
  // also turns down a NaN distance.
  if (f.target < 0 || !(f.targetDistance > kNearest && f.targetDistance < kFarthest)) return nullptr;
  Character* n = Main::rosterCharacter(f.target);
  return n && isHumanKind(n->type) && !n->isDead ? n : nullptr;
}

void toggleInfoSheetOf(Character& player, int no2) {
  // With the sheet of 3 open, a call for 3 closes it, while a call for 5 switches straight to 5
  // without closing first.
  if (player.informationWindow && player.informationNo == no2) {
    closeInfoSheet(player);
  } else {
    player.informationWindow = true;
    player.informationNo = no2;
  }
}

void closeInfoSheet(Character& player) {
  // The text component may be absent; the two fields are reset all the same, and -1 stands for no
  // character.
  if (auto* text = componentAt<eng::Text>(player.Text)) text->text.clear();
  player.informationWindow = false;
  player.informationNo = -1;
}

}  // namespace game
