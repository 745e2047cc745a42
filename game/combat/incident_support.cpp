/*
 * Turns roster numbers stored in incident fields into characters that can be used, or nullptr, and
 * passes messages and body releases on to the player. Both public lookups go through checkedEntry,
 * which does the range check, the logging and the test for departed characters.
 */
#include "game/combat/incident_support.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr int kPlayerNo = 2;

Character* checkedEntry(int no, const char* what) {
  // Any negative number counts as none and is not logged.
  if (no < 0) return nullptr;
  Character* c = Main::rosterCharacter(no);
  if (!c && no >= static_cast<int>(Main::chcc.size())) {
    static std::vector<std::string> reported;
    const std::string field = what;
    bool seen = false;
    for (const std::string& r : reported) seen = seen || r == field;
    if (!seen) {
      reported.push_back(field);
      eng::logWarning("incident: " + field + " " + std::to_string(no) + " is outside the roster; taken as none");
    }
  }
  return c && !c->isExit ? c : nullptr;
}

}  // namespace

Character* livingEntry(int no, const char* what) {
  Character* c = checkedEntry(no, what);
  return c && !c->isDead ? c : nullptr;
}

Character* presentEntry(int no, const char* what) { return checkedEntry(no, what); }

// Returns one of its arguments by reference, so a result made from literals must be used within
// the same expression.
const std::string& inLanguage(const std::string& english, const std::string& chinese) {
  return Main::English ? english : chinese;
}

Character* playerCharacter() { return Main::rosterCharacter(kPlayerNo); }

void tellPlayer(const std::string& english, const std::string& chinese) {
  if (Character* player = playerCharacter()) player->showMessage(inLanguage(english, chinese));
}

void letPlayerDropBody(int body) {
  Character* player = playerCharacter();
  if (!player || body < 0) return;
  // isDrag and isDrag2 are checked separately, so a body held by either is released.
  if (player->isDrag == body) {
    player->dragDisConnect(body);
    player->isDrag = -1;
  }
  if (player->isDrag2 == body) {
    player->dragDisConnect(body);
    player->isDrag2 = -1;
  }
}

}  // namespace game
