// Free time: the start decision draw by draw, the changing lockers, the staff
// room's remarks, and on the school scene staff typing at their seats,
// students changing into uniform at their lockers, a student at its own
// chair, and a crowd visit to the park shop.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/free_time_decision.h"
#include "game/character/character.h"
#include "game/character/character_words.h"
#include "game/character/walk_support.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"
#include "game/world/chair.h"

namespace {

using game::Character;
using game::FreeTimeNext;
using game::Main;
using game_test::GameRun;
using st = Character::st;

// Character::state and the decision's state are compared as plain ints. The expected rows write -1
// where the decision names no state.
int of(st s) { return static_cast<int>(s); }

// The game clock counts seconds from midnight: 12 * 3600 = 43200, and 18 * 3600 = 64800 for the
// evening.
constexpr float kNoon = 43200;
constexpr float kSixPm = 64800;

// Exact draws in order; records each range asked for.
struct ScriptedDraws {
  std::deque<int> values;
  std::vector<std::pair<int, int>> asked;
  // The returned function keeps a pointer to this object, so the object must stay alive and in
  // place while the function is in use. When the script runs out it answers with the low bound
  // instead of failing; the surplus draw still shows in `asked`. Scripted values are not checked
  // against the range asked for.
  game::FreeTimeDraw source() {
    return [this](int lo, int hi) {
      asked.emplace_back(lo, hi);
      if (values.empty()) return lo;
      const int v = values.front();
      values.pop_front();
      return v;
    };
  }
};

// A missing character, balloon or text mesh reads as an empty string, so comparing with "" also
// passes when there is no balloon at all.
std::string balloon(const Character* c) {
  const auto* text = c && c->fukidasi ? c->fukidasi->getComponent<eng::TextMesh>() : nullptr;
  return text ? text->text : std::string();
}

// The character must not be null. Without an animator the answer is false, so an expected false
// does not prove that an animator is there.
bool animBool(const Character* c, const char* name) {
  eng::Animator* animator = game::animatorOf(*c);
  return animator && animator->getBool(name);
}

// At a locker's standing spot, as near as the walkable floor allows (the
// last lockers of a row stand close to the wall).
void expectInFrontOf(const eng::Vector3& at, const eng::Vector3& spot) {
  EXPECT_LT(eng::Vector3::distance(at, spot), 0.6f);
}

// Compares the door's pose relative to its locker: shifted by the fixed offset and turned 90
// degrees about y. A missing door counts as not open. The closed pose has a local position of
// zero.
bool doorOpen(const eng::SceneObject* door) {
  return door && eng::Vector3::distance(door->transform().localPosition(), {0.015f, 0, 0.523f}) < 1e-4f &&
         eng::Quaternion::angle(door->transform().localRotation(), eng::Quaternion::euler(0, 90, 0)) < 0.1f;
}

// The state has to be set first, because newGoal starts the routine of whatever state it finds.
// Part of that routine runs inside the call, so its first effects can be checked without running a
// frame.
void startFreeTime(Character* c) {
  c->state = of(st::freetime);
  c->newGoal();
}

// Runs the decision alone, without a scene. The rows fix its order of precedence: the basement
// comes before a ticket in hand, and a ticket comes before the weekend outing. The limits are
// tested from both sides, such as 17:59 against 18:00, money 149 against 150 and roll 999 against
// 1000.
TEST(FreeTimeRoutine, StartDecisionByExactDraws) {
  struct Row {
    const char* what;
    // Days 5, 6 and 12 behave as weekend and days 0 and 7 as school days, which fits a week of
    // seven days counted from 0: 12 % 7 = 5 and 7 % 7 = 0.
    int kind, no, day;
    float clock;
    int money;
    float hunger;
    const char* held;
    bool basement;
    // Some rows script a 0 although no draw is expected. A 0 is under the café limit of 1000, so a
    // roll made by mistake would change the outcome as well as the list of ranges.
    std::vector<int> draws;
    FreeTimeNext next;
    int state;
    // This does not follow from the clock alone: the nurse and the crowd expect true at noon on
    // day 5, while a ticket holder expects false at noon on day 0.
    bool schoolHours;
    std::vector<std::pair<int, int>> asked;
  };
  // The outing draw is made at the weekend or from 18:00 on. For student 10, 2000 means the café
  // and 2500 the shrine; the change lies right after 2499. A draw of 1499 means the bus stop,
  // except for student 5, who goes to the maid café with it and to the bus stop with 1500.
  const std::pair<int, int> outing{0, 2999};
  // The café roll in school hours is made only with at least 150 money and a hunger above 20. A
  // roll of 999 goes and 1000 stays.
  const std::pair<int, int> roll{0, 9999};
  const Row rows[] = {
      {"weekend noon, 2600", 0, 10, 5, kNoon, 0, 0, "", false, {2600}, FreeTimeNext::handOver, of(st::shrine), false, {outing}},
      {"school day 17:59, same draw", 0, 10, 0, kSixPm - 60, 0, 0, "", false, {2600}, FreeTimeNext::settle, -1, true, {}},
      {"school day 18:00", 0, 10, 0, kSixPm, 0, 0, "", false, {2600}, FreeTimeNext::handOver, of(st::shrine), false, {outing}},
      {"day 12 is a weekend day", 1, 48, 12, kNoon, 0, 0, "", false, {2499}, FreeTimeNext::handOver, of(st::cafe), false, {outing}},
      {"day 7 is a school day", 0, 10, 7, kNoon, 0, 0, "", false, {}, FreeTimeNext::settle, -1, true, {}},
      {"student 5, 1499", 0, 5, 6, kSixPm + 3600, 0, 0, "", false, {1499}, FreeTimeNext::handOver, of(st::cafeMaid), false, {outing}},
      {"student 5, 1500", 0, 5, 6, kSixPm + 3600, 0, 0, "", false, {1500}, FreeTimeNext::handOver, of(st::busStop1), false, {outing}},
      {"another student, 1499", 0, 6, 6, kSixPm + 3600, 0, 0, "", false, {1499}, FreeTimeNext::handOver, of(st::busStop1), false, {outing}},
      {"2000 goes to the café", 0, 10, 5, kNoon, 0, 0, "", false, {2000}, FreeTimeNext::handOver, of(st::cafe), false, {outing}},
      {"2500 goes to the shrine", 0, 10, 5, kNoon, 0, 0, "", false, {2500}, FreeTimeNext::handOver, of(st::shrine), false, {outing}},
      {"the nurse stays at the weekend", 4, 57, 5, kNoon, 0, 0, "", false, {}, FreeTimeNext::settle, -1, true, {}},
      {"the crowd never goes out", 40, 60, 5, kNoon, 0, 0, "", false, {}, FreeTimeNext::wandering, -1, true, {}},
      {"money 150, hungry 21, roll 999", 0, 10, 0, kNoon, 150, 21, "", false, {999}, FreeTimeNext::handOver, of(st::cafe), true, {roll}},
      {"money 150, hungry 21, roll 1000", 0, 10, 0, kNoon, 150, 21, "", false, {1000}, FreeTimeNext::settle, -1, true, {roll}},
      {"money 149 never rolls", 0, 10, 0, kNoon, 149, 90, "", false, {0}, FreeTimeNext::settle, -1, true, {}},
      {"hungry 20 never rolls", 0, 10, 0, kNoon, 500, 20, "", false, {0}, FreeTimeNext::settle, -1, true, {}},
      {"a guard never goes to the café", 45, 70, 0, kNoon, 500, 90, "", false, {0}, FreeTimeNext::guardPatrol, -1, true, {}},
      {"the clothes maid", 47, 68, 0, kNoon, 500, 90, "", false, {0}, FreeTimeNext::handOver, of(st::clothes), true, {}},
      {"the café maid", 47, 67, 0, kNoon, 0, 0, "", false, {}, FreeTimeNext::handOver, of(st::cafeMaid), true, {}},
      {"the hairdresser", 44, 66, 0, kNoon, 0, 0, "", false, {}, FreeTimeNext::handOver, of(st::barber), true, {}},
      {"a bad girl", 46, 62, 0, kNoon, 0, 0, "", false, {}, FreeTimeNext::handOver, of(st::bad), true, {}},
      {"a bad boy", 48, 63, 0, kNoon, 0, 0, "", false, {}, FreeTimeNext::handOver, of(st::bad), true, {}},
      {"the shrine maiden", 49, 65, 0, kNoon, 0, 0, "", false, {}, FreeTimeNext::handOver, of(st::reimu), true, {}},
      {"crowd 41 shops", 41, 61, 0, kNoon, 0, 0, "", false, {}, FreeTimeNext::shopVisit, -1, true, {}},
      {"HairTicket", 0, 10, 5, kNoon, 0, 0, "HairTicket", false, {}, FreeTimeNext::restart, of(st::barber), false, {}},
      {"HairUndoTicket", 0, 10, 0, kNoon, 0, 0, "HairUndoTicket", false, {}, FreeTimeNext::restart, of(st::barber), false, {}},
      {"ClothTicket", 0, 10, 0, kNoon, 0, 0, "ClothTicket", false, {}, FreeTimeNext::restart, of(st::clothes), false, {}},
      {"ClothUndoTicket", 0, 10, 0, kNoon, 0, 0, "ClothUndoTicket", false, {}, FreeTimeNext::restart, of(st::clothes), false, {}},
      {"the basement first", 0, 10, 5, kNoon, 0, 0, "HairTicket", true, {}, FreeTimeNext::handOver, of(st::basement), false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    game::FreeTimeSituation s;
    s.kind = row.kind;
    s.no = row.no;
    s.day = row.day;
    s.clock = row.clock;
    s.money = row.money;
    s.hunger = row.hunger;
    s.heldItem = row.held;
    s.inBasement = row.basement;
    ScriptedDraws draws;
    draws.values.assign(row.draws.begin(), row.draws.end());
    const game::FreeTimeStart start = game::decideFreeTimeStart(s, draws.source());
    EXPECT_EQ(start.next, row.next);
    EXPECT_EQ(start.state, row.state);
    EXPECT_EQ(start.schoolHours, row.schoolHours);
    // The whole list is compared, so a draw too many, one left out or one with another range fails
    // even when the outcome happens to be right.
    EXPECT_EQ(draws.asked, row.asked);
  }
}

// With sex 0 the locker is the roster number plus one, so number 10 gets locker11. With sex 1 the
// numbers 2, 7, 14, 22, 30 and 45 have lockers 1 to 6 to themselves, and the other numbers tried
// here, 3, 10 and 46, share locker7.
TEST(FreeTimeRoutine, ChangingLockerByRosterNumber) {
  struct Row {
    int sex, no;
    const char* path;
  };
  const Row rows[] = {
      {0, 0, "/SCHOOL_ALL/lockers/locker1"},      {0, 10, "/SCHOOL_ALL/lockers/locker11"},
      {0, 47, "/SCHOOL_ALL/lockers/locker48"},    {1, 2, "/SCHOOL_ALL/Menslockers/locker1"},
      {1, 7, "/SCHOOL_ALL/Menslockers/locker2"},  {1, 14, "/SCHOOL_ALL/Menslockers/locker3"},
      {1, 22, "/SCHOOL_ALL/Menslockers/locker4"}, {1, 30, "/SCHOOL_ALL/Menslockers/locker5"},
      {1, 45, "/SCHOOL_ALL/Menslockers/locker6"}, {1, 10, "/SCHOOL_ALL/Menslockers/locker7"},
      {1, 3, "/SCHOOL_ALL/Menslockers/locker7"},  {1, 46, "/SCHOOL_ALL/Menslockers/locker7"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.no);
    EXPECT_EQ(game::changingLockerPath(row.sex, row.no), row.path);
  }
}

// The roll picks the kind of remark: 0 to 999 names the best student, 1000 to 1999 the lowest,
// 2000 to 2999 cheers on a club, and 3000 gives no line. When there is no best student, a roll of
// 500 falls through to the lowest one.
TEST(FreeTimeRoutine, StaffRemarks) {
  const auto& words = game::characterWordTables();
  struct Row {
    int roll, club;
    const char* best;
    const char* lowest;
    bool english;
    const char* line;
  };
  // The lines are compared character for character, line breaks included. Club 0 contributes no
  // name, so its line begins with the space before "club".
  const Row rows[] = {
      {2500, 0, "", "", true, " club is\ndoing his best"},
      {2000, 1, "", "", true, "tennis club is\ndoing his best"},
      {2999, 8, "", "", false, "烹饪部\n正在努力呢"},
      {999, 0, "Aoi", "Ken", true, "The most excllent\n student is\nAoi"},
      {0, 0, "Aoi", "Ken", false, "最优秀的学习能力\nAoi是先生吧"},
      {1000, 0, "Aoi", "Ken", true, "Ken is\nthe lowest\n academic ability."},
      {500, 0, "", "Ken", true, "Ken is\nthe lowest\n academic ability."},
      {1999, 0, "", "Ken", false, "学习能力最差的是\nKen是先生吧"},
      {3000, 1, "Aoi", "Ken", true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.roll);
    EXPECT_EQ(game::staffRemark(row.roll, row.club, row.best, row.lowest, row.english, words.clubNameE,
                                words.clubNameJ),
              row.line);
  }
}

TEST(FreeTimeRoutine, StaffTypeAtTheirSeatsOrStandAtTheirSpot) {
  GameRun run;
  walkers::startUp(run);
  // Set after the start-up, which may overwrite earlier settings. The fixture puts the flag back
  // to 1 when the run ends, so it does not leak into the next test.
  Main::speed4 = 4;
  struct Row {
    int no, type;
    const char* seat;
  };
  const Row rows[] = {
      {48, 1, "/School/TeacherRoom/Chair"},
      {54, 2, "/School/shopChair"},
      {56, 3, "/School/TeacherRoom/Chair (6)"},
  };
  // Kept in the order of `rows`, since the checks below pair the two by index.
  std::vector<Character*> staff;
  for (const Row& row : rows) {
    eng::SceneObject* seat = run.find(row.seat);
    ASSERT_TRUE(seat) << row.seat;
    // Placed 1.5 units from the seat, so each has to walk there before sitting down.
    Character* c = walkers::place(run, row.no, seat->transform().position() + eng::Vector3{0, 0, 1.5f}, row.type);
    ASSERT_TRUE(c);
    staff.push_back(c);
  }
  // Teacher 49's seat is gone: it makes do with its classroom spot.
  eng::SceneObject* spot = run.find("/School/ClassRoom (1)/Teacher");
  ASSERT_TRUE(spot);
  Character* stranded = walkers::place(run, 49, spot->transform().position() + eng::Vector3{0, 0, 1.2f}, 1);
  ASSERT_TRUE(stranded);
  // Destroyed before free time starts, with a frame run in between, so the teacher's search for
  // its seat comes up empty.
  run.scene().destroy(run.find("/School/TeacherRoom/Chair (1)"));
  run.runFrames(1);

  for (Character* c : staff) startFreeTime(c);
  startFreeTime(stranded);
  // One wait covers both outcomes: the seated staff must all be typing, and the stranded teacher
  // must have arrived at a goal that is still set.
  ASSERT_TRUE(run.runUntil(
      [&] {
        for (Character* c : staff)
          if (!animBool(c, "typing")) return false;
        return stranded->isGoal && stranded->goal;
      },
      15));
  for (std::size_t i = 0; i < staff.size(); ++i) {
    SCOPED_TRACE(rows[i].seat);
    const Character* c = staff[i];
    EXPECT_TRUE(c->isSitdown);
    // Seated staff show the typing pose instead of the sitting one, so isSitdown is true while the
    // animator's SitDown stays false.
    EXPECT_FALSE(animBool(c, "SitDown"));
    EXPECT_LT(eng::Vector3::distance(c->transform().position(), run.find(rows[i].seat)->transform().position()), 0.01f);
  }
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=/School/TeacherRoom/Chair (1)"));
  EXPECT_EQ(stranded->goal.get(), spot);
  // A walker only has to stop near its spot, hence 0.45, whereas a seated character is put right
  // on the chair and must be within 0.01.
  EXPECT_LT(eng::Vector3::distance(stranded->transform().position(), spot->transform().position()), 0.45f);
  EXPECT_FALSE(animBool(stranded, "typing"));
  EXPECT_FALSE(stranded->isSitdown);

  // Seated, the clerk's free time is over: it neither talks nor leaves.
  Character* clerk = staff[1];
  run.runSeconds(8);
  // The routine has ended but the pose must outlast it, so typing is checked again after the eight
  // seconds.
  EXPECT_FALSE(clerk->routine.alive());
  EXPECT_TRUE(animBool(clerk, "typing"));
  EXPECT_EQ(balloon(clerk), "");
}

TEST(FreeTimeRoutine, StudentsChangeIntoUniformAtTheirLockers) {
  GameRun run;
  walkers::startUp(run);
  // The balloon texts below are compared in English.
  Main::English = true;
  Main::speed4 = 4;
  // Noon, between lessons: before 08:00 the decision tick dresses an idle
  // student in uniform on the spot, and in a lesson it sends it to class.
  run.main()->datetime = 43200;
  struct Row {
    int no, sex;
    const char* locker;
  };
  const Row rows[] = {
      {10, 0, "/SCHOOL_ALL/lockers/locker11"},
      {11, 1, "/SCHOOL_ALL/Menslockers/locker7"},
  };
  std::vector<Character*> students;
  std::vector<eng::Vector3> spots;
  for (const Row& row : rows) {
    eng::SceneObject* locker = run.find(row.locker);
    ASSERT_TRUE(locker) << row.locker;
    // The standing spot is half a unit in front of the locker, along the way the locker faces.
    const eng::Vector3 spot = locker->transform().position() + locker->transform().forward() * 0.5f;
    Character* c = walkers::place(run, row.no, spot + eng::Vector3{0, 0, 2}, 0, row.sex);
    ASSERT_TRUE(c);
    c->cosNo = 2;  // a gym suit, for either sex
    // The starting clothes must not count as a uniform, or the first check would record a change
    // that never took place.
    ASSERT_FALSE(c->isUniform(c->no));
    students.push_back(c);
    spots.push_back(spot);
  }
  // Student 12's locker is gone: she skips the change.
  Character* lockerless = walkers::place(run, 12, spots[0] + eng::Vector3{1, 0, 2});
  ASSERT_TRUE(lockerless);
  lockerless->cosNo = 2;
  // This is the locker the roster rule gives to number 12: 12 + 1 = 13.
  run.scene().destroy(run.find("/SCHOOL_ALL/lockers/locker13"));
  run.runFrames(1);

  for (Character* c : students) startFreeTime(c);
  startFreeTime(lockerless);
  Character* girl = students[0];
  Character* boy = students[1];
  bool boyInTowel = false;
  // Where each stood when the uniform went on (they walk off right after).
  std::vector<eng::Vector3> changedAt(students.size());
  std::vector<bool> changed(students.size(), false);
  std::vector<bool> opened(students.size(), false);
  // Has to run on every frame, because an open door and the moment of changing pass quickly. What
  // it sees is kept in the flags, so calling it twice for the same frame does no harm.
  const auto watch = [&] {
    // Costume 4 is the bath towel. The boy must never be seen in it, while the girl wears it on
    // the way to her uniform.
    boyInTowel = boyInTowel || boy->cosNo == 4;
    for (std::size_t i = 0; i < students.size(); ++i)
      if (doorOpen(run.find(std::string(rows[i].locker) + "/door"))) opened[i] = true;
    for (std::size_t i = 0; i < students.size(); ++i)
      if (!changed[i] && students[i]->isUniform(students[i]->no)) {
        // Set once per student, so the position, balloon and door are those of the first frame in
        // uniform and not of the walk that follows.
        changed[i] = true;
        changedAt[i] = students[i]->transform().position();
        EXPECT_EQ(balloon(students[i]), "I changed to uniform");
        eng::SceneObject* door = run.find(std::string(rows[i].locker) + "/door");
        // By the time the uniform is on, the door must be shut again, back at its local origin.
        EXPECT_TRUE(door && eng::Vector3::distance(door->transform().localPosition(), eng::Vector3::zero()) < 1e-4f);
      }
  };
  ASSERT_TRUE(run.runUntil(
      [&] {
        // The watch already runs during this first wait, since the boy may finish while the girl
        // is still on her way to the towel.
        watch();
        return girl->cosNo == 4;
      },
      10));
  EXPECT_EQ(balloon(girl), "I changed to bath towel");
  expectInFrontOf(girl->transform().position(), spots[0]);
  eng::SceneObject* girlsDoor = run.find(std::string(rows[0].locker) + "/door");
  // The girl stands in her towel while the locker is still open; it closes only with the change to
  // uniform.
  EXPECT_TRUE(doorOpen(girlsDoor));

  ASSERT_TRUE(run.runUntil(
      [&] {
        watch();
        return changed[0] && changed[1];
      },
      10));
  EXPECT_FALSE(boyInTowel);
  for (std::size_t i = 0; i < students.size(); ++i) {
    SCOPED_TRACE(rows[i].locker);
    expectInFrontOf(changedAt[i], spots[i]);
    EXPECT_TRUE(opened[i]);
  }
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=/SCHOOL_ALL/lockers/locker13"));
  // She keeps her gym suit and stays in free time: a missing locker skips the change without
  // ending her state.
  EXPECT_EQ(lockerless->cosNo, 2);
  EXPECT_EQ(lockerless->state, of(st::freetime));
}

TEST(FreeTimeRoutine, TiredStudentsAtTheirOwnChairs) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::speed4 = 4;
  // Every free-time seat is taken, so a tired student makes for its own chair.
  for (int i = 0; i <= 10; ++i) Main::FreeSeats[static_cast<std::size_t>(i)] = 30 + i;
  eng::SceneObject* seat = run.find("/School/ClassRoom (1)/Chair (2)");
  eng::SceneObject* bare = run.find("/School/ClassRoom (1)/Chair (3)");
  ASSERT_TRUE(seat && bare);
  // Chairs stand on their own in play (the start-up builds each student's),
  // and the seat record sits on the chair's root.
  seat->transform().setParent(nullptr);
  bare->transform().setParent(nullptr);
  // Only the first chair gets a seat record. The second one is left bare on purpose, to test a
  // chair that cannot be claimed.
  auto* own = seat->addComponent<game::chair>();
  // The list is indexed by roster number, so entries 10 and 11 belong to the two students placed
  // below.
  Main::studentChair.assign(48, nullptr);
  Main::studentChair[10] = seat;
  Main::studentChair[11] = bare;
  Character* seated = walkers::place(run, 10, seat->transform().position() + eng::Vector3{0, 0, -1.2f});
  Character* standing = walkers::place(run, 11, bare->transform().position() + eng::Vector3{0, 0, -1.2f});
  ASSERT_TRUE(seated && standing);
  // The chair's claim names a character that is gone.
  own->reserveNo = 60;
  // Makes sure the claim really is stale: with a character at number 60 the chair would be taken,
  // and the test would check something else.
  ASSERT_EQ(Main::rosterCharacter(60), nullptr);
  for (Character* c : {seated, standing}) {
    // Low enough for both to count as tired, which is what sends them to a chair.
    c->power = 25;
    c->cosNo = 0;
    startFreeTime(c);
  }
  ASSERT_TRUE(run.runUntil([&] { return seated->isSitdown; }, 10));
  // The stale claim has been replaced by the student's own number, so a claim left by a vanished
  // character does not block the chair.
  EXPECT_EQ(own->reserveNo, seated->no);
  EXPECT_EQ(seated->lastSittingChair.get(), seat);
  EXPECT_TRUE(animBool(seated, "SitDown"));
  EXPECT_LT(eng::Vector3::distance(seated->transform().position(), seat->transform().position()), 0.01f);
  // The remark comes some time after sitting down, so it gets a wait of its own.
  ASSERT_TRUE(run.runUntil([&] { return balloon(seated) == "I take a break"; }, 10));
  // A chair without its seat record is no chair: straight to the rest check.
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=Chair (3)"));
  // Read without another wait: the student without a usable chair skips the sitting and must
  // already show the remark.
  EXPECT_EQ(balloon(standing), "I take a break");
  EXPECT_FALSE(standing->isSitdown);
}

TEST(FreeTimeRoutine, CrowdShopVisit) {
  GameRun run;
  walkers::startUp(run);
  Main* manager = run.main();
  ASSERT_TRUE(manager && !manager->points.empty() && manager->points[0]);
  eng::SceneObject* shop = manager->points[0].get();
  // Kind 41 is the crowd kind that the start decision sends on a shop visit.
  Character* shopper = walkers::place(run, 61, shop->transform().position() + eng::Vector3{1.5f, 0, 0}, 41);
  ASSERT_TRUE(shopper);
  startFreeTime(shopper);
  ASSERT_TRUE(run.runUntil([&] { return shopper->isSitdown; }, 8));
  EXPECT_LT(eng::Vector3::distance(shopper->transform().position(), shop->transform().position()), 0.01f);
  EXPECT_TRUE(animBool(shopper, "SitDown"));
  // The visit is over once the shopper sits, and the sitting pose stays without a routine behind
  // it.
  EXPECT_FALSE(shopper->routine.alive());

  // Without the shop spot the visit ends where the shopper stands.
  manager->points[0] = nullptr;
  const eng::Vector3 here = shopper->transform().position();
  // Starts a second visit from the seat. With no target it must log the missing point and end,
  // without moving the shopper or changing its state.
  startFreeTime(shopper);
  run.runSeconds(1);
  EXPECT_TRUE(run.log.contains("finddeep:Notfound name=points[0]"));
  EXPECT_FALSE(shopper->routine.alive());
  EXPECT_EQ(shopper->state, of(st::freetime));
  EXPECT_LT(eng::Vector3::distance(shopper->transform().position(), here), 0.01f);
}

TEST(FreeTimeRoutine, WalksEndWhenTheStateChangesUnderThem) {
  GameRun run;
  walkers::startUp(run);
  Main::speed4 = 4;
  Character* guard = walkers::place(run, 70, walkers::kField, 45, 1);
  Character* student = walkers::place(run, 10, walkers::kField + eng::Vector3{3, 0, 0});
  ASSERT_TRUE(guard && student);
  student->cosNo = 0;
  for (Character* c : {guard, student}) startFreeTime(c);
  // Not having arrived could also be true before a walk begins, so the student's target is checked
  // too: a goalPos other than zero shows that one was chosen.
  ASSERT_TRUE(run.runUntil([&] { return !guard->isGoal && !student->isGoal && student->goalPos != eng::Vector3(); }, 5));
  run.runFrames(5);
  // Both routines must be running here, or finding them dead after the state change would prove
  // nothing.
  ASSERT_TRUE(guard->routine.alive() && student->routine.alive());
  // Set without a restart, as a conversation does: the walk stops at once.
  for (Character* c : {guard, student}) c->state = of(st::talking);
  // No newGoal is called, so the running routines have to notice the new state by themselves,
  // within two frames.
  run.runFrames(2);
  EXPECT_FALSE(guard->routine.alive());
  EXPECT_FALSE(student->routine.alive());

  // Run for a state without a routine of its own, free time keeps the state
  // and ends as soon as the student would walk.
  student->newGoal();
  EXPECT_TRUE(run.log.contains("#10 statetalking clubNo=0type=0 no=10"));
  ASSERT_TRUE(run.runUntil([&] { return !student->routine.alive(); }, 3));
  EXPECT_EQ(student->state, of(st::talking));
}

TEST(FreeTimeRoutine, ATicketInHandRestartsTheDispatcherAtOnce) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_TRUE(c);
  struct Row {
    const char* ticket;
    int state;
  };
  // The same character takes both rows, so the second ticket is handled while the routine from the
  // first may still be running.
  for (const Row& row : {Row{"HairTicket", of(st::barber)}, Row{"ClothUndoTicket", of(st::clothes)}}) {
    SCOPED_TRACE(row.ticket);
    // The ticket is recognised by the name of the held object, so an empty object with that name
    // is enough.
    c->holdItem = run.scene().createObject(row.ticket);
    startFreeTime(c);
    // Checked before any frame runs: the switch to the ticket's state has to happen inside newGoal
    // itself.
    EXPECT_EQ(c->state, row.state);
    EXPECT_TRUE(c->routine.alive());
  }
  // Checked after both rows, since the log spans the whole run: neither restart may have ended in
  // repeated hand-overs between states.
  EXPECT_FALSE(run.log.contains("hand-over loop"));
}

}  // namespace
