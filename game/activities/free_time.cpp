// Free time: what a character does between the timetable's activities. It
// first takes an errand, an outing or its fixed job when one applies; then it
// runs its kind's endless loop until the timetable or an event sends it
// elsewhere: guards patrol, crowd people shop or wander, staff type at their
// desks and talk about the students, the nurse stays around her office, and
// students change into uniform if they need to and go from one free-time goal
// to the next, sitting, resting and greeting.
#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/free_time_decision.h"
#include "game/activities/routine_steps.h"
#include "game/activities/game_wait.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/world/chair.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kLibraryClub = 103;
constexpr int kRestPower = 30;
constexpr float kLockerStandOff = 0.5f;
constexpr float kGirlsLockerSpeed = 2;

bool inFreeTime(const Character* c) { return c->state == static_cast<int>(st::freetime); }

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string nameOf(const eng::ObjectRef& o) { return o ? o->name() : std::string(); }

int drawFromGame(int lo, int hi) { return eng::gameRandom().range(lo, hi); }
float realDraw(float lo, float hi) { return eng::gameRandom().range(lo, hi); }

void setBools(Character* c, std::initializer_list<const char*> names, bool value) {
  for (const char* name : names) setAnimBool(*c, name, value);
}

// Seated on `spot`: its position and rotation, "SitDown" on.
void sitOn(Character* c, const eng::SceneObject& spot) {
  c->transform().setPositionAndRotation(spot.transform().position(), spot.transform().rotation());
  setBools(c, {"SitDown"}, true);
  c->isSitdown = true;
}

// A small step sideways and out of the crowd around the goal.
void shuffleAside(Character* c) {
  const float aside = realDraw(-0.1f, 0.1f);
  c->transform().setPosition(c->transform().position() + c->transform().right() * aside);
  c->personalSpace();
}

// A seat or place claim whose holder is no longer in the roster is free.
bool claimFree(int& holder) { return liveHolder(holder) < 0; }

// Counts down `seconds` of game time one frame at a time.
eng::Routine stayFor(float seconds) {
  while (seconds > 0) {
    co_await eng::nextFrame();
    seconds -= eng::engineTime().deltaTime * Main::speed4;
  }
}

eng::Routine guardPatrol(Character* c) {
  for (;;) {
    c->goal = nullptr;
    c->goalNo = -1;
    eng::SceneObject* gate = nullptr;
    eng::SceneObject* spot = nullptr;
    if (drawFromGame(0, 999) < 100) {
      spot = mapPoint(c, 23);
    } else if (drawFromGame(0, 999) < 100) {
      spot = gate = mapPoint(c, 20);
    }
    // A random point when no spot was drawn or it is missing; the gate spot
    // is left out where the content gate is open.
    if (spot) c->goalPos = spot->transform().position();
    if (!spot || (gate && c->main && c->main->caniOS())) c->goalPos = c->getEscapePos(3);
    startWalk(c);
    while (!c->isGoal && !c->isGoal2) {
      if (!inFreeTime(c)) co_return;
      co_await eng::nextFrame();
    }
    if (c->isGoal) {
      const float pause = realDraw(5, 10);
      co_await gameWait(pause);
    }
    co_await eng::nextFrame();
  }
}

eng::Routine shopVisit(Character* c) {
  c->showTalkText("");
  c->goalNo = -1;
  eng::SceneObject* shop = mapPoint(c, 0);
  if (!shop) co_return;
  c->goal = shop;
  c->goalPos = shop->transform().position();
  startWalk(c);
  while (!c->isGoal) co_await eng::nextFrame();
  if (c->goal && c->goal->name() == "shop") sitOn(c, *c->goal);
}

eng::Routine wander(Character* c) {
  for (;;) {
    c->goal = nullptr;
    c->goalNo = -1;
    c->goalPos = c->getEscapePos(10);
    startWalk(c);
    while (!c->isGoal) {
      if (c->isGoal2) {
        const float pause = realDraw(3, 5);
        co_await gameWait(pause);
        startWalk(c);
      }
      co_await eng::nextFrame();
    }
    const float pause = realDraw(5, 15);
    co_await gameWait(pause);
  }
}

// The staff room seat of a staff member, none for one without a seat.
eng::SceneObject* staffSeat(Character* c) {
  std::string path;
  switch (static_cast<CharacterType>(c->type)) {
    case CharacterType::clerk: path = "/School/shopChair"; break;
    case CharacterType::principal: path = "/School/TeacherRoom/Chair (6)"; break;
    case CharacterType::lecturer: path = "/School/TeacherRoom/Chair (7)"; break;
    default: {
      const int k = c->no - Main::TeacherStartNo;
      if (k < 0 || k > 5) return nullptr;
      path = k == 0 ? "/School/TeacherRoom/Chair" : "/School/TeacherRoom/Chair (" + std::to_string(k) + ")";
    }
  }
  eng::SceneObject* seat = c->gameObject().scene().find(path);
  if (!seat) logNotFound(path);
  return seat;
}

// Typing at the desk once arrived at a chair; anywhere else the character stands.
void typeIfSeated(Character* c) {
  if (!c->isGoal || !contains(nameOf(c->goal), "Chair")) return;
  c->transform().setPositionAndRotation(c->goal->transform().position(), c->goal->transform().rotation());
  setBools(c, {"SitDown", "SitDown2"}, false);
  setBools(c, {"typing"}, true);
  c->isSitdown = true;
}

void remarkOnStudents(Character* c) {
  const int roll = drawFromGame(0, 9999);
  std::string best;
  std::string lowest;
  if (roll < 2000) {
    const Character* top = nullptr;
    const Character* bottom = nullptr;
    for (const eng::Ref<Character>& entry : Main::chcc) {
      const Character* s = entry.get();
      if (!s || s->type != static_cast<int>(CharacterType::student) || s->isDead) continue;
      if (s->inteli > 5 && (!top || s->inteli > top->inteli)) top = s;
      if (!bottom || s->inteli < bottom->inteli) bottom = s;
    }
    if (top) best = c->getName(top->no);
    if (bottom) lowest = c->getName(bottom->no);
  }
  const int club = roll >= 2000 && roll < 3000 ? drawFromGame(0, 9) : 0;
  c->showTalkText(staffRemark(roll, club, best, lowest, Main::English, c->clubNameE, c->clubNameJ));
}

eng::Routine staffDesk(Character* c) {
  c->goalNo = -1;
  c->goal = staffSeat(c);
  if (c->goal) {
    startWalk(c);
    setBools(c, {"SitDown", "SitDown2", "typing"}, false);
    while (!c->isGoal && !c->isGoal2) co_await eng::nextFrame();
  }
  if (!c->goal || c->isGoal2) {
    // The seat cannot be reached: the character's own spot instead.
    c->goal = c->getMyDesk(c->no);
    startWalk(c);
    while (!c->isGoal && !c->isGoal2) co_await eng::nextFrame();
  }
  typeIfSeated(c);
  if (c->type == static_cast<int>(CharacterType::clerk)) co_return;
  for (;;) {
    const float pause = realDraw(7, 20);
    co_await gameWait(pause);
    typeIfSeated(c);
    remarkOnStudents(c);
  }
}

eng::Routine nurseRounds(Character* c) {
  for (;;) {
    c->goalNo = -1;
    c->getFreeTimeGoal();
    c->calcPath();
    if (c->goal && c->goal->name() != "nurse") setBools(c, {"SitDown", "SitDown2"}, false);
    c->isGoal = false;
    c->isGoal2 = false;
    while (!c->isGoal) {
      if (c->isGoal2) {
        co_await gameWait(10);
        c->getFreeTimeGoal();
        startWalk(c);
      }
      co_await eng::nextFrame();
    }
    if (c->goal && c->goal->name() == "nurse") sitOn(c, *c->goal);
    const float pause = realDraw(5, 15);
    co_await eng::seconds(pause / Main::speed4 + 2);
  }
}

// Into the school uniform at the student's changing locker; girls change
// through the bath towel. A missing locker or door skips the change.
eng::Routine changeIntoUniform(Character* c) {
  const bool girl = c->sex != 1;
  const std::string path = changingLockerPath(c->sex, c->no);
  eng::SceneObject* locker = c->gameObject().scene().find(path);
  eng::Transform* doorAt = locker ? locker->transform().find("door") : nullptr;
  if (!doorAt) {
    logNotFound(locker ? path + "/door" : path);
    co_return;
  }
  const eng::ObjectRef lockerRef = locker;
  const eng::ObjectRef door = &doorAt->gameObject();
  c->goal = nullptr;
  c->goalNo = -1;
  c->goalBias = eng::Vector3::zero();
  c->goalPos = locker->transform().position() + locker->transform().forward() * kLockerStandOff;
  if (girl) c->speed = kGirlsLockerSpeed;
  startWalk(c);
  while (!c->isGoal) co_await eng::nextFrame();
  if (!lockerRef || !door) co_return;
  c->LookAtNow(lockerRef.get());
  setLockerDoorOpen(*door, true);
  co_await gameWaitPlusOne(5);
  eng::Routine change = changeIntoUniformAtLocker(c);
  co_await change;
  if (door) setLockerDoorOpen(*door, false);
}

// Tired after sitting: a break.
eng::Routine restCheck(Character* c) {
  if (c->power < kRestPower) {
    sayLine(*c, "I take a break", "休息");
    co_await gameWait(20);
  }
  co_await eng::nextFrame();
}

eng::Routine sitOnFreeSeat(Character* c) {
  sitOn(c, *c->goal);
  c->updateSeat();
  c->emotion += 15;
  sayLine(*c, "It's fun", "很开心");
  const float stay = realDraw(20, 50);
  co_await stayFor(stay);
  co_await restCheck(c);
}

eng::Routine sitOnOwnChair(Character* c) {
  // The chair record sits on the chair's root (a goal may be a spot on it).
  eng::SceneObject* seat = &c->goal->transform().root().gameObject();
  chair* own = componentAt<chair>(seat);
  if (!own) {
    logNotFound(seat->name());
  } else {
    c->lastSittingChair = seat;
    if (claimFree(own->reserveNo)) {
      own->reserveNo = c->no;
      sitOn(c, *seat);
      const float pause = realDraw(3, 6);
      co_await gameWait(pause);
      eng::Routine desk = c->stateGetItemFromDesk();
      co_await desk;
    }
  }
  co_await restCheck(c);
}

eng::Routine standAtToilet(Character* c) {
  c->emotion += 15;
  c->transform().setRotation(c->goal->transform().rotation());
  shuffleAside(c);
  const float pause = realDraw(10, 30);
  co_await gameWait(pause);
  co_await eng::nextFrame();
}

eng::Routine sitOnBench(Character* c) {
  Main2* pools = seatPools(c);
  int taken = -1;
  if (pools)
    for (std::size_t i = 0; i < pools->SeaChairs.size() && i < pools->SeaChairsOwn.size(); ++i)
      if (pools->SeaChairs[i] == c->goal && claimFree(pools->SeaChairsOwn[i])) {
        taken = static_cast<int>(i);
        break;
      }
  if (taken >= 0) {
    pools->SeaChairsOwn[static_cast<std::size_t>(taken)] = c->no;
    if (eng::Animator* animator = animatorOf(*c)) {
      animator->setFloat("speed", 0);
      animator->setBool("Crouch", false);
    }
    c->isCrouch = false;
    sitOn(c, *c->goal);
    const float stay = realDraw(20, 50);
    co_await stayFor(stay);
  }
  co_await eng::nextFrame();
}

eng::Routine meetThere(Character* c) {
  c->emotion += 10;
  shuffleAside(c);
  if (c->goalNo >= 0) {
    c->personalSpace();
    c->LookAtNow(c->goalNo);
    if (drawFromGame(0, 999) < 300)
      fireAnimTrigger(*c, "Greet");
    else if (drawFromGame(0, 999) <= 299)
      fireAnimTrigger(*c, "Greet2");
  }
  const float pause = realDraw(2, 5);
  co_await gameWait(pause);
  co_await eng::nextFrame();
}

// What the character does on reaching its free-time goal.
eng::Routine arrive(Character* c) {
  const eng::ObjectRef own = c->getMyDesk(c->no);
  const std::string name = nameOf(c->goal);
  eng::Routine stop;
  if (c->goal && contains(name, "Chair") && c->goal != own)
    stop = sitOnFreeSeat(c);
  else if (c->goal && c->goal == own)
    stop = sitOnOwnChair(c);
  else if (contains(name, "Toilet03") && eng::Vector3::distance(c->goal->transform().position(), c->goalPos) < 1e-3f)
    stop = standAtToilet(c);
  else if (contains(name, "Bench"))
    stop = sitOnBench(c);
  else
    stop = meetThere(c);
  co_await stop;
}

// Picks the next free-time goal and starts walking there.
void walkToNextGoal(Character* c) {
  c->goalNo = -1;
  c->getFreeTimeGoal();
  c->calcPath();
  setBools(c, {"SitDown", "SitDown2"}, false);
  c->isGoal = false;
  c->isGoal2 = false;
}

eng::Routine studentFreeTime(Character* c) {
  for (;;) {
    while (c->isCommunicate) {
      c->emotion += eng::engineTime().deltaTime;
      co_await eng::nextFrame();
    }
    if (c->clubNo == kLibraryClub || drawFromGame(0, 9999) < 500) {
      handOver(*c, st::library);
      co_return;
    }
    if (c->clubNo >= 100 && c->clubNo <= 102) {
      handOver(*c, st::council);
      co_return;
    }
    walkToNextGoal(c);
    while (!c->isGoal) {
      if (!inFreeTime(c)) co_return;
      if (c->isGoal2) {
        co_await gameWait(10);
        if (!inFreeTime(c)) co_return;
        c->goalNo = -1;
        c->getFreeTimeGoal();
        startWalk(c);
      }
      co_await eng::nextFrame();
    }
    eng::Routine stop = arrive(c);
    co_await stop;
  }
}

FreeTimeSituation situationOf(const Character& c) {
  FreeTimeSituation s;
  s.kind = c.type;
  s.no = c.no;
  s.day = c.main ? c.main->day : 0;
  s.clock = c.main ? c.main->datetime : 0;
  s.money = c.money;
  s.hunger = c.hungry;
  s.heldItem = nameOf(c.holdItem);
  s.inBasement = c.inBasement;
  return s;
}

bool isStaff(int type) {
  switch (static_cast<CharacterType>(type)) {
    case CharacterType::teacher: case CharacterType::clerk: case CharacterType::principal:
    case CharacterType::lecturer:
      return true;
    default:
      return false;
  }
}

}  // namespace

eng::Routine Character::stateFreeTime() {
  const FreeTimeStart start = decideFreeTimeStart(situationOf(*this), drawFromGame);
  if (start.schoolHours) {
    stackPoint = 0;
    isCrouch = false;
  }
  eng::Routine loop;
  switch (start.next) {
    case FreeTimeNext::handOver:
      state = start.state;
      newGoalTanomu = true;
      co_return;
    case FreeTimeNext::restart:
      state = start.state;
      newGoal();
      co_return;
    case FreeTimeNext::guardPatrol: loop = guardPatrol(this); break;
    case FreeTimeNext::shopVisit: loop = shopVisit(this); break;
    case FreeTimeNext::wandering: loop = wander(this); break;
    case FreeTimeNext::settle: break;
  }
  if (loop) {
    co_await loop;
    co_return;
  }

  const float settleIn = realDraw(1, 4);
  co_await gameWait(settleIn);
  isGoal = true;
  if (eng::Animator* animator = animatorOf(*this)) animator->setFloat("speed", 0);
  if (isStaff(type)) {
    loop = staffDesk(this);
  } else if (isKind(CharacterType::nurse)) {
    loop = nurseRounds(this);
  } else {
    if (isKind(CharacterType::student) && !isUniform(no)) {
      eng::Routine change = changeIntoUniform(this);
      co_await change;
    }
    loop = studentFreeTime(this);
  }
  co_await loop;
}

}  // namespace game
