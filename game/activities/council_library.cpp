// Free time in the student council room or the library: the visitor walks to
// the room and then, turn by turn, strolls about it or sits for a while on a
// free chair of the room's pool. The library member stays at the librarian's
// place instead; library visitors leave now and then, council members stay
// until the day moves them on.
#include "game/activities/council_library.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main2.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kLibraryClub = 103;
constexpr std::size_t kLibraryWayPoint = 0;
constexpr std::size_t kCouncilWayPoint = 2;
constexpr std::size_t kLibrarianWayPoint = 12;
constexpr float kSeatForwardMetres = 0.13f;
constexpr float kStrollMetres = 2;

const std::vector<eng::ObjectRef>* chairsOf(const Main2& pools, ChairRoom room) {
  return room == ChairRoom::library ? &pools.libChairs : &pools.CouncilChairs;
}

// The owner cell of chair `i` of the room's pool, nullptr past the end of
// the chairs or of the owner list, or without the pools.
int* ownerCell(Character& c, ChairRoom room, std::size_t i) {
  Main2* pools = seatPools(&c);
  if (!pools) return nullptr;
  std::vector<int>& owners = room == ChairRoom::library ? pools->libChairsOwn : pools->CouncilChairsOwn;
  if (i >= owners.size() || i >= chairsOf(*pools, room)->size()) return nullptr;
  return &owners[i];
}

eng::ObjectRef chairAt(Character& c, ChairRoom room, std::size_t i) {
  const Main2* pools = seatPools(&c);
  return pools ? (*chairsOf(*pools, room))[i] : eng::ObjectRef{};
}

bool cellStillFree(Character& c, ChairRoom room, std::size_t i) {
  const int* cell = ownerCell(c, room, i);
  return cell && *cell == -1;
}

void sitOnPoolChair(Character& c, const eng::SceneObject& seat) {
  const eng::Transform& place = seat.transform();
  c.transform().setPositionAndRotation(place.position() + place.forward() * kSeatForwardMetres, place.rotation());
  setAnimBool(c, "SitDown", true);
  c.isSitdown = true;
}

eng::Routine visitChairRoom(Character* c, ChairRoom room) {
  const bool library = room == ChairRoom::library;
  if (library)
    sayLine(*c, "I'll go to\nthe library.", "去图书馆。");
  else
    sayLine(*c, "I'll go to\nthe council.", "去学生会办公室");
  const bool member = library && c->clubNo == kLibraryClub;
  const std::size_t spotNo = !library ? kCouncilWayPoint : member ? kLibrarianWayPoint : kLibraryWayPoint;
  const eng::ObjectRef spot = wayPoint(c, spotNo);
  // Without its spot a visitor goes back as after a failed walk; the member,
  // whom free time would send straight back, stays where it is.
  if (!spot) {
    if (!member) handOver(*c, st::freetime);
    co_return;
  }
  c->goal = {};
  c->goalNo = -1;
  c->goalPos = spot->transform().position();
  eng::Routine there = walkToTarget(c);
  co_await there;
  if (member) {
    if (spot) c->transform().setPositionAndRotation(spot->transform().position(), spot->transform().rotation());
    co_return;
  }
  if (!c->isGoal) {
    handOver(*c, st::freetime);
    co_return;
  }

  for (;;) {
    const RoomTurn turn = decideRoomTurn(room, drawFromGame);
    if (turn == RoomTurn::leave) {
      c->showTalkText("");
      handOver(*c, st::freetime);
      co_return;
    }
    c->speed = eng::gameRandom().range(1.0f, 2.0f);
    if (turn == RoomTurn::lookForChair) {
      c->showTalkText("");
      eng::Routine seat = lookForChair(c, room);
      co_await seat;
      continue;
    }
    if (turn == RoomTurn::strollAskingForBooks)
      sayLine(*c, "Any good book?", "有没有什么好书呢");
    else
      c->showTalkText("");
    c->goal = {};
    c->goalNo = -1;
    c->goalPos = c->getEscapePos_2(kStrollMetres);
    eng::Routine stroll = walkToTarget(c);
    co_await stroll;
    const float linger = eng::gameRandom().range(1.0f, 10.0f);
    co_await gameWait(linger);
  }
}

}  // namespace

RoomTurn decideRoomTurn(ChairRoom room, const FreeTimeDraw& draw) {
  const bool library = room == ChairRoom::library;
  if (library && draw(0, 9999) < 500) return RoomTurn::leave;
  if (draw(0, 9999) > 7999) return RoomTurn::lookForChair;
  if (library && draw(0, 9999) < 5000) return RoomTurn::strollAskingForBooks;
  return RoomTurn::stroll;
}

eng::Routine lookForChair(Character* c, ChairRoom room) {
  bool missingLogged = false;
  for (std::size_t i = 0; ownerCell(*c, room, i); ++i) {
    if (!cellStillFree(*c, room, i)) {
      co_await eng::nextFrame();
      continue;
    }
    const eng::ObjectRef seat = chairAt(*c, room, i);
    if (!seat) {
      if (!missingLogged) logNotFound(std::string(room == ChairRoom::library ? "libChairs[" : "CouncilChairs[") +
                                      std::to_string(i) + "]");
      missingLogged = true;
      co_await eng::nextFrame();
      continue;
    }
    c->goal = {};
    c->goalNo = -1;
    c->goalPos = seat->transform().position();
    startWalk(c);
    while (!c->isGoal && !c->isGoal2 && cellStillFree(*c, room, i)) co_await eng::nextFrame();
    int* cell = ownerCell(*c, room, i);
    if (!c->isGoal || !cell || !seat) {
      co_await eng::nextFrame();
      continue;
    }
    *cell = c->no;
    sitOnPoolChair(*c, *seat);
    const float stay = eng::gameRandom().range(10.0f, 25.0f);
    co_await gameWait(stay);
    setAnimBool(*c, "SitDown", false);
    c->isSitdown = false;
    co_return;
  }
}

eng::Routine Character::stateCouncil() { return visitChairRoom(this, ChairRoom::council); }
eng::Routine Character::stateLibrary() { return visitChairRoom(this, ChairRoom::library); }

}  // namespace game
