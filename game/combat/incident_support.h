#pragma once
// What the witnesses, the pursuers and the game-over screens share: roster
// numbers read from the incident fields checked before use, the line in the
// player's language, and the HUD message on the player's screen.
#include <string>

#include "game/character/character.h"

namespace game {

// The roster entry `no` when it is a present (not gone) living character;
// nullptr otherwise. A number that is neither -1 (none) nor inside the roster
// is logged once per field name `what`.
Character* livingEntry(int no, const char* what);
// The same for a body that may be dead (a body one saw or walks to).
Character* presentEntry(int no, const char* what);
// The English or the Chinese text, as Main::English chooses.
const std::string& inLanguage(const std::string& english, const std::string& chinese);
// The player's HUD message; nothing without a player.
void tellPlayer(const std::string& english, const std::string& chinese);
// The player's roster record, or nullptr.
Character* playerCharacter();
// The player lets go of body `body` when dragging it.
void letPlayerDropBody(int body);

}  // namespace game
