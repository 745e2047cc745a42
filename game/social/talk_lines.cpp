/*
 * Picks one random line for a speaker: the current language, then the sex, selects one of the
 * character's own lists, and an entry is drawn from it.
 */
#include "game/social/talk_lines.h"

#include <vector>

#include "engine/core/random.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

const std::vector<std::string>& listFor(const Character& c, TalkLines list, int sex) {
  const bool boy = sex == 1;
  switch (list) {
    case TalkLines::thanks: return Main::English ? c.goodE : boy ? c.b_good : c.good;
    case TalkLines::hurt: return Main::English ? c.badE : boy ? c.b_bad : c.bad;
    case TalkLines::praise: return Main::English ? c.good2E : boy ? c.b_good2 : c.good2;
    // Leaves the switch for the last return, so a value outside the enum gets the insult list too.
    case TalkLines::insult: break;
  }
  return Main::English ? c.bad2E : boy ? c.b_bad2 : c.bad2;
}

}  // namespace

std::string drawTalkLine(const Character& speaker, TalkLines list, int sex) {
  const std::vector<std::string>& lines = listFor(speaker, list, sex);
  if (lines.empty()) return {};
  return eng::gameRandom().pick(lines);
}

}  // namespace game
