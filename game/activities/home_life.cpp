// Evenings and nights at home for the first eight roster numbers: turn by
// turn they sit on their sofa (or their flat's chair), lie down in bed, stroll
// to the park's counter, meeting point or fountain, or potter about the
// house; at night every turn is the bed. Roster numbers 0-3 live in the
// named homes, 4-7 in one-room flats; anybody else sent home leaves the world
// until the morning. The loops never end by themselves: the morning's phases
// move everybody on.
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/world/one_room.h"

namespace game {

namespace {

constexpr int kLastHomeNo = 7;
constexpr int kLastNamedHomeNo = 3;
constexpr float kNightFrom = 79200;  // 22:00
constexpr float kNightUntil = 21600;  // 06:00
constexpr float kPotterMetres = 4;

// Main::points entries of the named homes by roster number 0-3.
constexpr std::array<std::size_t, 4> kSofaSpot = {7, 12, 2, 15};
constexpr std::array<std::size_t, 4> kBedSpot = {6, 13, 3, 14};
// Main::points entries every home shares: the park's counter, meeting point and fountain.
constexpr std::array<std::size_t, 3> kSharedSpots = {1, 20, 21};

enum class HomeChoice { bed, seat, sharedSpot, potter };

// The places of one home, looked up once when the evening begins; a missing
// one is logged then and that choice later only waits.
struct HomePlaces {
  bool ownRoom = false;  // whether the routine knows this character's bed and seat
  eng::ObjectRef bed;
  eng::ObjectRef seat;  // the sofa of a named home, the chair of a flat
  std::array<eng::ObjectRef, 3> shared;
};

bool isNight(const Character& c) {
  const float clock = c.main ? c.main->datetime : 0;
  return clock >= kNightFrom || clock < kNightUntil;
}

bool nameHas(const eng::ObjectRef& o, const char* part) {
  return o && o->name().find(part) != std::string::npos;
}

HomePlaces findPlaces(Character& c, bool flat) {
  HomePlaces places;
  if (flat) {
    const std::string flatName = "/OneRooms/OneRoomM" + std::to_string(c.no);
    if (OneRoom* room = oneRoomOf(c.gameObject().scene(), c.no)) {
      places.bed = room->bed;
      places.seat = room->chair;
      if (!places.bed) logNotFound(flatName + "/bed");
      if (!places.seat) logNotFound(flatName + "/chair");
    } else {
      logNotFound(flatName);
    }
    places.ownRoom = true;
  } else if (c.no >= 0 && c.no <= kLastNamedHomeNo) {
    const auto no = static_cast<std::size_t>(c.no);
    places.bed = mapPoint(&c, kBedSpot[no]);
    places.seat = mapPoint(&c, kSofaSpot[no]);
    places.ownRoom = true;
  }
  for (std::size_t i = 0; i < kSharedSpots.size(); ++i) places.shared[i] = mapPoint(&c, kSharedSpots[i]);
  return places;
}

// The turn's choice from a roll of 0..999; a night clock always chooses the bed.
HomeChoice choose(bool night, int roll) {
  if (night || (roll >= 200 && roll <= 299)) return HomeChoice::bed;
  if (roll <= 199) return HomeChoice::seat;
  if (roll <= 599) return HomeChoice::sharedSpot;
  return HomeChoice::potter;
}

// Sets the turn's target and the poses it leaves; false when its place is
// missing.
bool aimAt(Character& c, const HomePlaces& places, HomeChoice choice, int roll) {
  switch (choice) {
    case HomeChoice::bed:
      setSeatedPoses(c, false);
      if (places.ownRoom) c.goal = places.bed;
      return !places.ownRoom || c.goal;
    case HomeChoice::seat:
      setAnimBool(c, "Sleep", false);
      if (places.ownRoom) c.goal = places.seat;
      return !places.ownRoom || c.goal;
    case HomeChoice::sharedSpot:
      setAnimBool(c, "Sleep", false);
      setSeatedPoses(c, false);
      c.goal = places.shared[static_cast<std::size_t>(roll / 100 - 3)];
      return static_cast<bool>(c.goal);
    case HomeChoice::potter:
      setSeatedPoses(c, false);
      setAnimBool(c, "Sleep", false);
      c.goal = {};
      c.goalPos = c.getEscapePos(kPotterMetres);
      return true;
  }
  return true;
}

void settleOn(Character& c, const eng::SceneObject& place) {
  c.transform().setPositionAndRotation(place.transform().position(), place.transform().rotation());
}

eng::Routine homeLife(Character* c, bool flat) {
  c->stackPoint = 0;
  if (c->no > kLastHomeNo) {
    leaveTheWorld(*c);
    co_return;
  }
  const HomePlaces places = findPlaces(*c, flat);
  const char* seatWord = flat ? "chair" : "sofa";
  // The evening's targets are places, never a character followed from the day.
  c->goalNo = -1;
  for (;;) {
    c->showTalkText("");
    const int roll = eng::gameRandom().range(0, 999);
    const HomeChoice choice = choose(isNight(*c), roll);
    if (!aimAt(*c, places, choice, roll)) {
      const float pause = eng::gameRandom().range(1.0f, 2.0f);
      co_await gameWait(pause);
      continue;
    }
    if (c->isAnime("Sleep") && nameHas(c->goal, "bed")) {
      const float sleep = eng::gameRandom().range(20.0f, 30.0f);
      co_await gameWait(sleep);
      continue;
    }
    eng::Routine walk = walkToTarget(c);
    co_await walk;
    float stay = 0;
    if (!c->isGoal) {
      stay = eng::gameRandom().range(1.0f, 2.0f);
    } else if (nameHas(c->goal, seatWord)) {
      settleOn(*c, *c->goal);
      setAnimBool(*c, "SitDown", true);
      c->isSitdown = true;
      stay = eng::gameRandom().range(6.0f, 20.0f);
    } else if (nameHas(c->goal, "bed")) {
      settleOn(*c, *c->goal);
      setAnimBool(*c, "Sleep", true);
      stay = eng::gameRandom().range(10.0f, 20.0f);
    } else {
      stay = eng::gameRandom().range(3.0f, 10.0f);
    }
    co_await gameWait(stay);
  }
}

}  // namespace

eng::Routine Character::stateHome() { return homeLife(this, false); }
eng::Routine Character::stateHome2() { return homeLife(this, true); }

}  // namespace game
