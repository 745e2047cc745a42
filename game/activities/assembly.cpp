// The all-school assembly in the gym: students line up in rows by class,
// staff stand in a line beside them, and the principal runs a fixed script of
// speeches, greetings and bows before sending everybody back to free time.
#include <cstddef>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kMasterOfCeremoniesBelowPrincipal = 2;
constexpr float kClassRowMetres = 1.2f;
constexpr float kSeatSpacingMetres = 1.5f;
constexpr float kStaffSpacingMetres = 0.5f;
constexpr float kLecturerSlotMetres = 3.5f;

// Where a member of the assembly stands and which spot's rotation it takes;
// the principal walks to his spot object itself. False when the spot is missing.
struct AssemblyPlace {
  eng::ObjectRef facing;
  eng::Vector3 position;
};

bool assemblyPlace(Character& c, AssemblyPlace& place) {
  const char* path = c.isKind(CharacterType::student)     ? "/WayPoint/Gym1"
                     : c.isKind(CharacterType::principal) ? "/WayPoint/Gym0"
                                                           : "/WayPoint/Gym2";
  place.facing = c.gameObject().scene().find(path);
  if (!place.facing) {
    logNotFound(path);
    return false;
  }
  const eng::Vector3 spot = place.facing->transform().position();
  if (c.isKind(CharacterType::student)) {
    place.position = spot + eng::Vector3{0, 0, kClassRowMetres * static_cast<float>(c.no / 8)} -
                     eng::Vector3{kSeatSpacingMetres * static_cast<float>(c.no % 8), 0, 0};
  } else if (c.isKind(CharacterType::lecturer)) {
    place.position = spot + eng::Vector3{0, 0, kLecturerSlotMetres};
  } else if (c.isKind(CharacterType::principal)) {
    place.position = spot;
  } else {
    place.position = spot + eng::Vector3{0, 0, kStaffSpacingMetres * static_cast<float>(c.no % 10)};
  }
  return true;
}

float assemblyWalkSpeed(const Character& c) {
  const float drawn = eng::gameRandom().range(1.5f, 2.5f);
  if (c.isKind(CharacterType::teacher) || c.isKind(CharacterType::clerk)) return 2.5f;
  if (c.isKind(CharacterType::principal)) return 1;
  return drawn;
}

// Every student whose body is in the scene, wherever it stands.
template <typename Step>
void forEachStudent(Step step) {
  for (std::size_t no = 0; no < Main::chcc.size(); ++no) {
    Character* c = Main::rosterCharacter(static_cast<int>(no));
    if (c && Main::rosterBody(static_cast<int>(no)) && c->isKind(CharacterType::student)) step(*c);
  }
}

void studentsGreet(const char* trigger, const char* english, const char* chinese) {
  forEachStudent([&](Character& s) {
    fireAnimTrigger(s, trigger);
    sayLine(s, english, chinese);
  });
}

// The master of ceremonies, looked up at each line: he may come or go
// while the script runs.
void mcSays(const Character& principal, const char* english, const char* chinese) {
  if (Character* mc = Main::rosterCharacter(principal.no - kMasterOfCeremoniesBelowPrincipal))
    sayLine(*mc, english, chinese);
}

}  // namespace

eng::Routine Character::stateAllSchoolMeetings() {
  if (isKind(CharacterType::clerk) || type > 39) {
    handOver(*this, st::freetime);
    co_return;
  }
  AssemblyPlace place;
  // Without its spot a member of the assembly stays where it is until released.
  if (!assemblyPlace(*this, place)) co_return;
  const bool principal = isKind(CharacterType::principal);
  for (;;) {
    goal = principal ? place.facing : eng::ObjectRef{};
    goalPos = place.position;
    speed = assemblyWalkSpeed(*this);
    eng::Routine walk = walkToTarget(this);
    co_await walk;
    if (isGoal) break;
    co_await gameWaitPlusOne(5);
  }
  if (!place.facing) co_return;
  transform().setPositionAndRotation(place.position, place.facing->transform().rotation());
  if (!principal) co_return;

  co_await gameWait(10);
  mcSays(*this, "We will start \n the all school meeting", "开始全校集会");
  co_await gameWait(3);
  mcSays(*this, "A speech from \nthe principal\n begins", "校长有话要跟您说");
  co_await gameWait(3);
  sayLine(*this, "Hello \neveryone!", "各位好!");
  mcSays(*this, "", "");
  co_await gameWait(2);
  studentsGreet("Greet", "hello", "你好");
  co_await gameWait(7);
  sayLine(*this, "You are \nnot energetic.\n once again!", "没有精神 再来一次!！");
  co_await gameWait(3);
  sayLine(*this, "Hello \neveryone!", "各位好！");
  co_await gameWait(1);
  studentsGreet("Greet2", "HELLO!", "你好！");
  co_await gameWait(5);
  sayLine(*this, "Good!", "好");
  co_await gameWait(3);
  forEachStudent([](Character& s) { s.showTalkText(""); });
  co_await gameWait(3);
  sayLine(*this, "(The speech from\n the principal)", "(校长的演讲)");
  co_await gameWait(13);
  sayLine(*this, "My speech is over", "这就是我的演讲");
  co_await gameWait(3);
  mcSays(*this, "All school meeting\n has ended.", "全校集会到此结束");
  co_await gameWait(3);
  mcSays(*this, "Rei!", "一同礼！");
  co_await gameWait(1);
  forEachStudent([](Character& s) {
    if (!animatorOf(s)) return;
    fireAnimTrigger(s, "Greet");
    s.showTalkText("");
  });
  co_await gameWait(5);
  mcSays(*this, "dissolve", "解散！");
  co_await gameWait(3);
  constexpr float kNoTalkSeconds = 20;
  for (std::size_t n = 0; n < Main::chcc.size(); ++n) {
    Character* c = Main::rosterCharacter(static_cast<int>(n));
    if (!c || !Main::rosterBody(static_cast<int>(n)) || c->type > 39) continue;
    c->timer2 = kNoTalkSeconds;
    c->newGoal0(static_cast<int>(st::freetime), nullptr);
  }
}

}  // namespace game
