// Lessons that are not in the classroom, the all-school assembly, the girls'
// physical measurement, the class of a roster number, and sending one
// character to the activity of the school-wide phase.
#include <array>
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/day_phase_roster.h"
#include "game/manager/main.h"

namespace game {
namespace {

using st = Character::st;

// One special lesson: its name in both languages and the state that TaikuClass gives to the
// class's teacher.
struct Subject {
  const char* english;
  const char* chinese;
  st lesson;  // the homeroom teacher's activity during it
};

// By special-lesson number 1-10: the club numbers, then the tea ceremony.
constexpr std::array<Subject, 10> kSubjects = {{
    {"tennis", "网球", st::toTennisClub},
    {"swimming", "游泳", st::toSwimmingClub},
    {"game", "游戏", st::toGameClub},
    {"karate", "空手", st::toKarateClub},
    {"baske", "篮球", st::toBaskeClub},
    {"gardening", "园艺", st::toGardeningClub},
    {"music", "音乐", st::toMusicClub},
    {"cooking", "调理", st::toCookingClub},
    {"soccker", "足球", st::toSoccerClub},
    {"sadoh", "茶道", st::freetime},
}};
// This is the number of the last row in kSubjects; the two must move together if a subject is
// added.
constexpr int kTeaCeremony = 10;
// A roster number, looked up directly in TaikuClass whatever class is being taught.
constexpr int kTeaCeremonyLeader = 62;

void messageToPlayer(const Main& m, const std::string& text) {
  if (Character* player = Main::rosterCharacter(m.playerNo)) player->showMessage(text);
}

// An event instead of a lesson: announced to the player, with the chime.
void startSchoolEvent(Main& m, const std::string& message, st event) {
  messageToPlayer(m, message);
  // No class counts as having started its lesson once an event replaces it.
  Main::startStudy.fill(false);
  m.playSound(m.se);
  // The manager's own state changes before the characters are sent. It is also what the event
  // functions test on entry, so a repeated call does not announce the event again.
  m.state = static_cast<int>(event);
}

// nullptr for a number that names no special lesson.
const Subject* subjectOf(int taikuNo) {
  // Numbers count from 1 and the array from 0: 1 is tennis at index 0, 10 is the tea ceremony at
  // index 9, and 0 or 11 gives nullptr.
  const bool known = taikuNo >= 1 && taikuNo <= static_cast<int>(kSubjects.size());
  return known ? &kSubjects[static_cast<std::size_t>(taikuNo - 1)] : nullptr;
}

}  // namespace

std::string Main::specialLessonName(int taikuNo, bool english) {
  const Subject* subject = subjectOf(taikuNo);
  if (!subject) return {};
  return english ? subject->english : subject->chinese;
}

// Sends one class to a special lesson. classNo counts from 0, while getMyClassNo and the message
// count from 1, hence classNumber. An unknown taikuNo still goes through, with an empty name and
// freetime as the teacher's activity.
void Main::TaikuClass(int classNo, int taikuNo) {
  const Subject* subject = subjectOf(taikuNo);
  const std::string name = specialLessonName(taikuNo, English);
  const int lesson = static_cast<int>(subject ? subject->lesson : st::freetime);
  const int classNumber = classNo + 1;
  messageToPlayer(*this, English ? "Class#" + std::to_string(classNumber) + ": next is " + name
                                 : std::to_string(classNumber) + "教室" + name + "教课");
  if (classNo >= 0 && classNo < static_cast<int>(startStudy.size())) startStudy[static_cast<std::size_t>(classNo)] = false;

  // Tea ceremony seats are handed out from 0 in the order forEachCharacter visits the students.
  int nextSeat = 0;
  forEachCharacter([&](Character& c, int no) {
    if (!followsSchoolDay(c) || getMyClassNo(no) != classNumber) return;
    if (c.type == static_cast<int>(CharacterType::student)) {
      // A student already on the way to the locker keeps the current goal, and is given no seat
      // number by this call.
      if (inState(c, st::gotoLocker)) return;
      if (taikuNo == kTeaCeremony) c.mySadohNo = nextSeat++;
      c.taikuNo = taikuNo;
      // Students are sent to the locker first instead of straight to the lesson; taikuNo, stored
      // just before, records which lesson they are changing for.
      c.newGoal0(static_cast<int>(st::gotoLocker), nullptr);
    } else if (c.type == static_cast<int>(CharacterType::teacher)) {
      // Either sign is enough to show that the teacher has been told, so a repeated call does not
      // restart the activity.
      if (c.state == lesson || c.taikuNo == taikuNo) return;
      c.taikuNo = taikuNo;
      c.newGoal0(lesson, nullptr);
    }
  });

  if (taikuNo != kTeaCeremony) return;
  if (Character* leader = rosterCharacter(kTeaCeremonyLeader)) {
    // The seats above start at 0, so -1 cannot clash with a student's. This block runs after the
    // loop, which makes its goal the last one given to number 62 even if the loop reached that
    // character too.
    leader->mySadohNo = -1;
    leader->taikuNo = kTeaCeremony;
    leader->newGoal0(static_cast<int>(st::sadouClub), nullptr);
  }
}

void Main::AllSchoolMeetings() {
  if (state == static_cast<int>(st::allSchoolMeetings)) return;
  startSchoolEvent(*this, English ? "All School Meetings" : "从现在开始举行全校集会", st::allSchoolMeetings);
  // The shop stays open during the assembly.
  forEachCharacter([](Character& c, int) {
    if (!followsSchoolDay(c) || c.type == static_cast<int>(CharacterType::clerk)) return;
    // Characters in one of these three states are left to finish what they are doing;
    // physicalMeasure makes the same exception.
    if (inState(c, st::gotoAccident) || inState(c, st::gotoCapture) || inState(c, st::mobile)) return;
    c.newGoal0(static_cast<int>(st::allSchoolMeetings), nullptr);
  });
}

void Main::physicalMeasure() {
  if (state == static_cast<int>(st::physicalMeasure)) return;
  startSchoolEvent(*this, English ? "Physical measurement" : "物理测量", st::physicalMeasure);
  // The girls are measured, the nurse measures them.
  forEachCharacter([](Character& c, int) {
    // Any student whose sex is not 1 counts as a girl here.
    const bool girl = c.type == static_cast<int>(CharacterType::student) && c.sex != 1;
    if (!girl && c.type != static_cast<int>(CharacterType::nurse)) return;
    if (inState(c, st::gotoAccident) || inState(c, st::gotoCapture) || inState(c, st::mobile)) return;
    c.newGoal0(static_cast<int>(st::physicalMeasure), nullptr);
  });
}

// Gives a class number from 1 up. The character's type is tested first, because a lecturer's
// roster number alone would lead to a different class. Next come the teachers, one per class from
// TeacherStartNo on, so TeacherStartNo + 2 belongs to class 3. Any other number is placed by
// blocks of classStudentMax.
int Main::getMyClassNo(int no) {
  constexpr int kLecturerClass = 7;
  if (const Character* c = rosterCharacter(no); c && c->type == static_cast<int>(CharacterType::lecturer))
    return kLecturerClass;
  const int teacher = no - TeacherStartNo;
  if (teacher >= 0 && teacher < classMax) return teacher + 1;
  // With blocks of 20, numbers 0-19 would be class 1 and 20-39 class 2. The last class needs no
  // test: whatever passes the loop falls into classMax, including staff numbers beyond the
  // teachers.
  for (int k = 1; k < classMax; ++k)
    if (no < k * classStudentMax) return k;
  return classMax;
}

// Gives one character the school-wide state together with the object to head for. A state without
// a case, or a path that isn't found, leaves the goal null, and the character still receives the
// state.
void Main::setMyState(int no) {
  Character* c = rosterCharacter(no);
  if (!c) return;
  eng::Scene& scene = gameObject().scene();
  eng::SceneObject* goal = nullptr;
  switch (static_cast<st>(state)) {
    case st::gotoClassRoom: {
      // The order of the tests matters: a clerk goes to the shop whatever the number, and students
      // are split off before staffPlace is used, since theirs is negative. Place 0 takes the
      // unnumbered chair, 1-5 the chair of the same number, 7 takes Chair (6) and 8 the nurse's
      // way point. Places without a branch, such as 6, get no goal unless the type is clerk or
      // lecturer.
      const int staffPlace = no - TeacherStartNo;
      if (c->type == static_cast<int>(CharacterType::clerk)) goal = scene.find("/School/shopChair");
      else if (no < TeacherStartNo) goal = getMyDesk(no);
      else if (c->type == static_cast<int>(CharacterType::lecturer)) goal = scene.find("/School/TeacherRoom/Chair (7)");
      else if (staffPlace == 0) goal = scene.find("/School/TeacherRoom/Chair");
      else if (staffPlace >= 1 && staffPlace <= 5)
        goal = scene.find("/School/TeacherRoom/Chair (" + std::to_string(staffPlace) + ")");
      else if (staffPlace == 7) goal = scene.find("/School/TeacherRoom/Chair (6)");
      else if (staffPlace == 8) goal = scene.find("/WayPoint/nurse");
      break;
    }
    case st::gotoSchool: goal = getMyDesk(no); break;
    // Nobody's home is known to the manager: going home has no goal here.
    case st::afterSchool: break;
    case st::gotoShop: goal = scene.find("/School/shop2"); break;
    default: break;
  }
  c->newGoal0(state, goal);
}

}  // namespace game
