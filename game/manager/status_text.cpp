// The HUD status line and the background music it chooses on the same pass.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;

// The clock counts seconds since midnight: 11.5 * 3600 = 41400.
constexpr float kLunchFrom = 41400;        // 11:30
constexpr float kAfterSchoolFrom = 64800;  // 18:00
constexpr float kMorningFrom = 25200;      // 07:00

struct PhaseWords {
  const char* english;
  const char* chinese;
  const char* spanish;
};

constexpr PhaseWords kHoliday{"Holiday", "休日", "Holiday"};
constexpr PhaseWords kMorning{"Morning", "早上", "mañana"};
constexpr PhaseWords kStudy{"Study #", "学习 #", "Study #"};
constexpr PhaseWords kFreeTime{"FreeTime", "自由时间", "tiempo libre"};
constexpr PhaseWords kMeasure{"PhysicalMeasure", "身体测量", ""};
constexpr PhaseWords kMeetings{"AllMeetings", "全校集会", ""};
constexpr PhaseWords kClubTime{"ClubTime", "俱乐部时间", "hora de ir al club"};
constexpr PhaseWords kSanity{"SanityTime", "扫除时间", ""};
constexpr PhaseWords kLunch{"LunchTime", "午休", "hora del almuerzo"};
constexpr PhaseWords kAfterSchool{"AfterSchool", "放学后", "despues de clases"};

// Spanish is tested first, so it wins when English is set as well; with neither set the Chinese
// word is used.
std::string inLanguage(const PhaseWords& words) {
  if (Main::Spanish) return words.spanish;
  return Main::English ? words.english : words.chinese;
}

// The label comes from the phase in `state`, then the clock may override it, so the order of the
// last three tests matters. Before 07:00 Morning only fills an empty label, while from 18:00
// AfterSchool replaces whatever was chosen. The sixth and seventh day of each week return before
// any of this.
std::string phaseLabel(const Main& m) {
  const int weekday = m.day % 7;
  if (weekday == 5 || weekday == 6) return inLanguage(kHoliday);
  std::string label;
  switch (static_cast<st>(m.state)) {
    case st::gotoSchool:
    case st::gotoGate: label = inLanguage(kMorning); break;
    // The lesson number is one less than the step: with timeSchedule at 2 the label reads "Study
    // #1".
    case st::gotoClassRoom: label = inLanguage(kStudy) + eng::formatFixed(m.timeSchedule - 1, 0); break;
    case st::freetime:
    case st::finStudy: label = inLanguage(kFreeTime); break;
    case st::physicalMeasure: label = inLanguage(kMeasure); break;
    case st::allSchoolMeetings: label = inLanguage(kMeetings); break;
    case st::finStudyAll: label = inLanguage(kClubTime); break;
    case st::cleanSchool: label = inLanguage(kSanity); break;
    default: break;
  }
  if (m.datetime >= kLunchFrom && m.timeSchedule == 5) label = inLanguage(kLunch);
  if (m.datetime < kMorningFrom && label.empty()) label = inLanguage(kMorning);
  if (m.datetime >= kAfterSchoolFrom) label = inLanguage(kAfterSchool);
  return label;
}

// "{0}".."{3}" replaced by the values.
std::string fillCounts(std::string format, const int (&values)[4]) {
  for (int i = 0; i < 4; ++i) {
    // Built by appending: g++ 12 warns wrongly about a literal added to a temporary.
    std::string key = "{";
    key += std::to_string(i);
    key += '}';
    // Searching from the front again after each replacement still ends, because the digits put in
    // never contain a key.
    for (std::size_t at = format.find(key); at != std::string::npos; at = format.find(key))
      format.replace(at, key.size(), std::to_string(values[i]));
  }
  return format;
}

// The head-count line: by platform, then by whether guards and zombies are about.
std::string countLine(bool english) {
  const int stu = Main::stuCount, tea = Main::teaCount, pol = Main::polCount, zom = Main::zomCount;
  const bool guards = pol > 0, zombies = zom > 0;
  const int both[4] = {stu, tea, pol, zom};
  // The formats number their slots without gaps, so {2} means police in one line and zombies in
  // another. With no police and four zombies, withZombies turns "Zom{2}" into "Zom4".
  const int withGuards[4] = {stu, tea, pol, 0};
  const int withZombies[4] = {stu, tea, zom, 0};
  // On iOS the zombie count appears beside the police count even when it is zero.
  if (guards && (zombies || Main::iOS))
    return fillCounts(english ? "\nStu{0} Tea{1} Pol{2} Zom{3}" : "\n学生{0} 教师{1} 警察{2} 僵尸{3}", both);
  if (guards) return fillCounts(english ? "\nStu{0} Tea{1} Pol{2}" : "\n学生{0} 教师{1} 警察{2} ", withGuards);
  if (zombies) {
    const char* chinese = Main::iOS ? "\n学生{0} 教师{1} 结束{2}" : "\n学生{0} 教师{1} 僵尸{2}";
    return fillCounts(english ? "\nStu{0} Tea{1} Zom{2}" : chinese, withZombies);
  }
  return fillCounts(english ? "\nStu{0} Tea{1}" : (Main::iOS ? "\n学生{0} 教师{1}" : "\n学生{0} 教{1}"), both);
}

// Counts the living cast into the head counters; true when anyone is pursuing.
bool countHeads(int studentMax) {
  // The counters are static and start from zero on each pass, so anyone who has died or left since
  // the last one drops out.
  Main::stuCount = Main::teaCount = Main::polCount = Main::zomCount = 0;
  bool pursuit = false;
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    const Character* c = Main::chcc[i].get();
    if (!c || c->isDead || c->isExit) continue;
    const int kind = c->type;
    // A studentMax of -1 sets no limit. Otherwise type 0 counts only up to that index: with 30,
    // entries 0 to 30 are students and entry 31 is not counted. Types 46 and 48 count at any
    // index.
    const bool takesPart = studentMax == -1 || static_cast<int>(i) <= studentMax;
    if (kind == 46 || kind == 48 || (kind == 0 && takesPart))
      ++Main::stuCount;
    else if (kind >= 1 && kind <= 5)
      ++Main::teaCount;
    else if (kind == 45)
      ++Main::polCount;
    else if (kind > 49)
      ++Main::zomCount;
    // Tested for every living, present character, including those whose type falls under no
    // counter.
    if (c->state == static_cast<int>(st::gotoCapture)) pursuit = true;
  }
  return pursuit;
}

// An index outside the list gives an empty string, so a short or empty weekday table leaves a gap
// in the line instead of reading past its end.
std::string entryOf(const std::vector<std::string>& names, int i) {
  return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : std::string();
}

// The beach side of the map.
bool onTheBeach(const Character& player) {
  const eng::Vector3 at = player.gameObject().transform().position();
  return at.z <= -182 && at.y < 5;
}

}  // namespace

// Builds the line, recounts the cast and picks the music. countHeads has to run before countLine,
// which reads the counters it fills, and before the mode is chosen, which needs its pursuit
// answer.
void Main::updateStatusText() {
  const std::string label = phaseLabel(*this);
  const int weekday = day % 7;
  std::string line;
  // `day` counts from zero: day 8 is shown as 9 and takes entry 1 of the weekday table.
  if (English) {
    line = numberName(day + 1) + " 星期(" + entryOf(weeklyE, weekday) + ") " + label + " ";
  } else {
    line = std::to_string(day + 1) + "星期(" + entryOf(weekly, weekday) + ") " + label + " ";
  }
  line += getDatetime();

  const bool pursuit = countHeads(env1.studentMax);

  const Character* player = rosterCharacter(playerNo);
  int mode = 0;
  // The first match wins, so the order is the precedence: a dead player on the beach gets mode 5,
  // not 3, and a pursuit is heard only when nothing above it applies.
  if (isGameOver || (player && player->isDead))
    mode = 5;
  else if (playMusic == 1)
    mode = 4;
  else if (player && (onTheBeach(*player) || (player->isMobile && player->mobileNo == 2)))
    mode = 3;
  else if (isZombie)
    mode = 2;
  else if (pursuit)
    mode = 1;
  // playBGM is called only when the mode changes, so passes with the same mode leave the current
  // track alone.
  if (mode != BGMmode) {
    BGMmode = mode;
    // Indexed by mode, so the order must match the chain above: a pursuit, mode 1, plays se18. A
    // new mode needs an entry here too.
    const std::string* const clips[] = {&se19, &se18, &se17, &se32, &se37, &se20};
    playBGM(*clips[mode]);
  }

  line += countLine(English);
  // Hiding the line comes last, so the head counts and the music are kept up even when no text is
  // shown.
  if (vr == 1 || UImode >= 1) line.clear();
  eng::Text* text = StatusText ? StatusText->getComponent<eng::Text>() : nullptr;
  if (text) {
    text->text = line;
  } else if (!statusTextMissingLogged) {
    // Set with the first warning so that later passes do not log it again.
    statusTextMissingLogged = true;
    eng::logWarning("updateStatusText: no status text to write to");
  }
}

}  // namespace game
