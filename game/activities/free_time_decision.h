#pragma once
// What free time decides before its endless loop, as plain functions of the
// character's situation and the random draws, so the choice can be checked
// draw by draw: the errand or outing to hand over to, or the loop to run
// (guard patrol, crowd shop visit, crowd wandering, or settling in by kind);
// which changing locker a student uses; and the staff room's remarks.
#include <functional>
#include <string>
#include <vector>

namespace game {

// What the decision reads of the character and the clock.
struct FreeTimeSituation {
  int kind = 0;      // Character::type
  int no = 0;        // roster number
  int day = 0;       // Main::day: day % 7 of 0-4 is a school day, 5 and 6 the weekend
  float clock = 0;   // Main::datetime, seconds since midnight
  int money = 0;     // cents
  float hunger = 0;  // 0-100
  std::string heldItem;  // name of the object in the right hand, "" for none
  bool inBasement = false;
};

enum class FreeTimeNext {
  handOver,     // set `state` and end with newGoalTanomu
  restart,      // set `state` and restart the dispatcher at once (newGoal)
  guardPatrol,  // kind 45
  shopVisit,    // crowd kind 41
  wandering,    // crowd kind 40
  settle,       // staff, the nurse, students and the remaining kinds
};

struct FreeTimeStart {
  FreeTimeNext next = FreeTimeNext::settle;
  int state = -1;            // the next activity for handOver and restart
  bool schoolHours = false;  // no errand, ticket or outing applied (stackPoint and crouch are reset)
};

// A draw of an integer in lo..hi, both included. The game passes its one
// random source; tests pass exact values.
using FreeTimeDraw = std::function<int(int lo, int hi)>;
// The game's one random source as such a draw.
int drawFromGame(int lo, int hi);

// The start of free time, first match wins: the basement, a barber or
// clothes ticket in hand, the evening (18:00 on) and weekend outings of kinds
// 0-5 but the nurse (one draw of 0..2999), then during school hours a café
// visit of a hungry character with money (one roll of 0..9999, drawn only
// when the character qualifies) and the fixed jobs of the special kinds.
FreeTimeStart decideFreeTimeStart(const FreeTimeSituation& s, const FreeTimeDraw& draw);

// The locker a student changes at: girls "/SCHOOL_ALL/lockers/locker" +
// (no + 1), boys "/SCHOOL_ALL/Menslockers/locker" + n (1 to 6 for roster
// numbers 2, 7, 14, 22, 30, 45, 7 for everybody else).
std::string changingLockerPath(int sex, int no);

// A staff member's remark on a roll of 0..9999: below 1000 the best student
// (when there is one, else the lowest), 1000-1999 the lowest student, 2000-2999
// the club at `clubIndex` (0..9, entry 0 gives the sentence without a name),
// otherwise "" (the balloon is hidden). An empty name means no such student.
std::string staffRemark(int roll, int clubIndex, const std::string& bestName, const std::string& lowestName,
                        bool english, const std::vector<std::string>& clubNameE,
                        const std::vector<std::string>& clubNameJ);

}  // namespace game
