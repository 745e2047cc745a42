#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

// Ends this character's conversation on both sides.
void Character::stopTaklingEachOther() {
  if (Character* partner = Main::rosterCharacter(talkingNo)) {
    partner->isCommunicate = false;
    partner->talkingNo = -1;
  }
  isCommunicate = false;
  talkingNo = -1;
}

}  // namespace game
