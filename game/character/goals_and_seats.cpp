// Where a character goes when the timetable does not say: free-time goals,
// the free-seat pool, own desks and posts, places to flee to and random
// reachable points.
#include <array>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr int kFreeTimeSeatTries = 74;  // twice the pool
constexpr int kLunchSeatTries = 370;    // ten times the pool
// A claimed seat farther than this from its holder is given up at the next free-time choice.
constexpr float kStaleClaimMetres = 2;

constexpr std::array<const char*, 5> kWayPoints = {"/WayPoint/way", "/WayPoint/way2", "/WayPoint/way3",
                                                   "/WayPoint/way4", "/WayPoint/way5"};

// A scene object by path; a missing one is logged and gives none, so the
// goal stays none and the stored goalPos remains the target.
eng::SceneObject* place(const std::string& path) {
  eng::SceneObject* found = eng::Engine::exists() ? eng::currentScene().find(path) : nullptr;
  if (!found) eng::logWarning("goal: no place " + path);
  return found;
}

std::string freeSeatPath(int n) { return "/School/FreeSeat/Chair (" + std::to_string(n) + ")"; }

// The first of a numbered series has no suffix: k = 0 gives the bare name, k = 3 gives the name
// followed by " (3)".
std::string numbered(const char* base, int k) {
  return k == 0 ? std::string(base) : std::string(base) + " (" + std::to_string(k) + ")";
}

bool isSeatCell(int i) { return i >= 0 && i < static_cast<int>(Main::FreeSeats.size()); }

// Claims the first free seat of `tries` draws from 0..maxSeat.
void claimFreeSeat(Character& c, int tries, int maxSeat) {
  // Draws may repeat, so a free seat can be missed. When every try hits a taken seat, c.goal is
  // left alone; callers clear it beforehand and read a goal that is still empty as failure.
  for (int t = 0; t < tries; ++t) {
    const int n = eng::gameRandom().range(0, maxSeat);
    if (Main::FreeSeats[static_cast<std::size_t>(n)] != -1) continue;
    c.goal = place(freeSeatPath(n));
    Main::FreeSeats[static_cast<std::size_t>(n)] = c.no;
    // A claim is not yet sitting. The seated list stays at -1 until updateSeat copies the claim
    // over.
    Main::sittingSeat[static_cast<std::size_t>(n)] = -1;
    return;
  }
}

// The favourite of a character is worth walking to: liked more than minLove
// (-infinity: any opinion), not
// itself, and a living human; the culprit test compares with the one that
// likes it most, as the game always has.
bool favouriteReachable(Character& c, float minLove) {
  // The comparison is strict: with minLove 40, a LoveMax of exactly 40 is not enough.
  if (c.LoveMaxNo < 0 || c.LoveMax <= minLove || c.LoveMaxNo == c.no || c.murderNo == c.LovedMaxNo) return false;
  const Character* favourite = rosterCharacter(c.LoveMaxNo);
  return favourite && isHumanKind(favourite->type) && !favourite->isDead;
}

void say(Character& c, const char* english, const char* chinese) { c.showTalkText(Main::English ? english : chinese); }

}  // namespace

// Gives up distant seat claims first, then chooses by type. Types 1 to 5 return from their own
// case; the others share the weighted draw below. A choice ends up in goal (an object), goalNo (a
// character) or goalPos (a fixed point, used while goal is empty).
void Character::getFreeTimeGoal() {
  const eng::Vector3 here = transform().position();
  for (std::size_t i = 0; i < Main::FreeSeats.size(); ++i) {
    if (Main::FreeSeats[i] != no) continue;
    eng::SceneObject* seat = eng::Engine::exists() ? eng::currentScene().find(freeSeatPath(static_cast<int>(i))) : nullptr;
    // A seat that the scene does not contain has no distance to test, so its claim is kept.
    if (seat && eng::Vector3::distance(seat->transform().position(), here) > kStaleClaimMetres) {
      Main::sittingSeat[i] = -1;
      Main::FreeSeats[i] = -1;
    }
  }
  const bool lunchQueue = state == static_cast<int>(st::gotoShop);
  const auto seatSearch = [&] {
    claimFreeSeat(*this, kFreeTimeSeatTries, lunchQueue ? 26 : 10);
    // The desk is only the fallback, so goal must be empty before seatSearch runs; an old goal
    // would pass for a found seat.
    if (!goal) goal = getMyDesk(no);
  };

  switch (type) {
    case 1:
      // Numbers TeacherStartNo to TeacherStartNo + 5 map to "Chair" and "Chair (1)" to "Chair
      // (5)". A type 1 character outside that range keeps the goal it had.
      if (no >= Main::TeacherStartNo && no <= Main::TeacherStartNo + 5)
        goal = place(numbered("/School/TeacherRoom/Chair", no - Main::TeacherStartNo));
      return;
    case 2:
      goal = place("/School/shopChair");
      return;
    case 3:
    case 5: {
      goal = nullptr;
      const int b = eng::gameRandom().range(0, 8);
      if (b <= 4)
        goal = place(kWayPoints[static_cast<std::size_t>(b)]);
      else if (b <= 6)
        seatSearch();
      else
        goalPos = getEscapePos(5);
      return;
    }
    case 4: {
      const int r = eng::gameRandom().range(0, 9999);
      // Below 3000 picks a point around nurse4, 3000 to 4999 the nurse place itself, and the rest
      // a point around the character. If nurse4 is missing, goalPos stays as it was.
      if (r < 3000) {
        goal = nullptr;
        if (eng::SceneObject* spot = place("/WayPoint/nurse4")) goalPos = getEscapePos(spot->transform().position(), 1.5f);
      } else if (r < 5000) {
        goal = place("/WayPoint/nurse");
      } else {
        goal = nullptr;
        goalPos = getEscapePos(5);
      }
      return;
    }
    default:
      break;
  }

  goal = nullptr;
  int b = eng::gameRandom().range(0, 13);
  // For sex 1 the toilet03 result is moved to 11, which falls in the random-point branch.
  if (sex == 1 && b == 5) b = 11;
  // The second draw happens only when there is a lover, and success skips the rest. goal is
  // already empty here, so goalNo alone names the destination.
  if (lover >= 0 && eng::gameRandom().range(0, 9999) < 3000) {
    goalNo = lover;
    say(*this, "I love someone", "我爱一个人");
    return;
  }
  if (power < 30) {
    say(*this, "I'm tired", "我累了");
    // Low power overrides the draw: 9 leads to the seat search.
    b = 9;
  }
  // Cleared first so that an offset from an earlier walk does not carry over to a seat or desk.
  // Only the way points and toilet03 take the new offset, up to half a unit along x and z.
  goalBias = eng::Vector3::zero();
  const float offsetX = eng::gameRandom().range(-0.5f, 0.5f);
  const float offsetZ = eng::gameRandom().range(-0.5f, 0.5f);
  const eng::Vector3 offset{offsetX, 0, offsetZ};
  const auto randomPoint = [&] {
    goal = nullptr;
    goalPos = getEscapePos(5);
  };
  if (b <= 4) {
    goal = place(kWayPoints[static_cast<std::size_t>(b)]);
    goalBias = offset;
  } else if (b == 5) {
    goal = toilet03;
    goalBias = offset;
  } else if (b == 6) {
    if (favouriteReachable(*this, 40)) {
      // Copies where the favourite stands at this moment, so the point does not move with them;
      // the next branch stores the number instead. The roster lookup is covered by
      // favouriteReachable, which has just found the same character.
      goalPos = rosterObject(LoveMaxNo)->transform().position();
      say(*this, "Have a crush\n on someone", "爱上某人了");
    } else {
      randomPoint();
    }
  } else if (b == 7) {
    if (favouriteReachable(*this, 60)) {
      goalNo = LoveMaxNo;
      say(*this, "I've feelings", "我的感情");
    } else {
      randomPoint();
    }
  } else if (b == 8) {
    goal = getMyDesk(no);
    if (!goal) randomPoint();
  } else if (b <= 10) {
    seatSearch();
  } else {
    randomPoint();
  }
}

// Unlike getFreeTimeGoal, this releases no earlier claim; it draws many more times before settling
// for the desk.
void Character::getSeat() {
  goal = nullptr;
  claimFreeSeat(*this, kLunchSeatTries, state == static_cast<int>(st::gotoShop) ? 30 : 10);
  if (!goal) goal = getMyDesk(no);
}

// Turns each claim this character holds into a seated entry without testing where it stands, so
// call it once the character has arrived.
void Character::updateSeat() {
  for (std::size_t i = 0; i < Main::FreeSeats.size(); ++i)
    if (Main::FreeSeats[i] == no) Main::sittingSeat[i] = no;
}

namespace {

// The average opinion of the holders of seats start..end (empty seats, seat
// `sno` and the seats the character sits on count in the divisor); `holders`
// is the claim or the seated list.
float seatOpinion(const Character& c, const std::array<int, 37>& holders, int sno, int start, int end) {
  float sum = 0;
  for (int i = start; i <= end; ++i) {
    if (i == sno || !isSeatCell(i)) continue;
    const int holder = holders[static_cast<std::size_t>(i)];
    if (holder < 0 || Main::sittingSeat[static_cast<std::size_t>(i)] == c.no) continue;
    sum += rosterRowValue(c.reputation, holder);
  }
  // The divisor is the length of the range, not the number of people. For seats 0 to 3 with sno 1,
  // opinions of 40 and 20 at seats 0 and 2 and seat 3 empty, the result is 60 / 4 = 15, so empty
  // neighbours pull the average towards zero.
  return sum / static_cast<float>(end - start + 1);
}

}  // namespace

float Character::sumSeatEval(int sno, int start, int end) {
  return seatOpinion(*this, Main::FreeSeats, sno, start, end);
}

// Judges by who is sitting there now, where sumSeatEval judges by who has claimed the seats.
float Character::sumSeatEvalNow(int sno, int start, int end) {
  return seatOpinion(*this, Main::sittingSeat, sno, start, end);
}

// Finds the desk of no2, which need not be this character; the type that decides is the other
// one's. An unknown number gives none.
eng::ObjectRef Character::getMyDesk(int no2) {
  const Character* other = rosterCharacter(no2);
  if (!other) return nullptr;
  switch (other->type) {
    case 2:
      return place("/School/shopChair");
    case 3:
      return principalDesk;
    case 4:
      return nurse;
    case 5:
      return place("/School/TeacherRoom/Chair (7)");
    case 1:
      // TeacherStartNo + 2 gives "/School/ClassRoom (2)/Teacher". A type 1 character outside the
      // range falls through to the student chairs.
      if (no2 >= Main::TeacherStartNo && no2 <= Main::TeacherStartNo + 5)
        return place(numbered("/School/ClassRoom", no2 - Main::TeacherStartNo) + "/Teacher");
      break;
    default:
      break;
  }
  if (no2 < static_cast<int>(Main::studentChair.size())) return Main::studentChair[static_cast<std::size_t>(no2)];
  return nullptr;
}

// Draws one kind of refuge. Results that do not suit the character are rewritten to 10, which ends
// in the last branch: a random point in the widest radius, 20.
void Character::getEscapeGoalPos() {
  goal = nullptr;
  int a = eng::gameRandom().range(0, 10);
  if (sex == 1 && a == 6) a = 10;
  if (a == 7) {
    if (favouriteReachable(*this, -std::numeric_limits<float>::infinity())) {
      goalPos = rosterObject(LoveMaxNo)->transform().position();
      say(*this, "Help me", "帮我");
      return;
    }
    a = 10;
  }
  if (a <= 4) {
    goal = place(kWayPoints[static_cast<std::size_t>(a)]);
  } else if (a == 5) {
    say(*this, "Teacher!", "教师！");
    goal = place("/School/TeacherRoom/Chair");
  } else if (a == 6) {
    goal = toilet03;
  } else if (a == 8) {
    goal = getMyDesk(no);
  } else if (a == 9) {
    goalPos = getEscapePos(10);
  } else {
    goalPos = getEscapePos(20);
  }
}

void Character::getEscapeGoal() {
  int a = eng::gameRandom().range(0, 9);
  // Types 45 and 47 get the spawn place instead of a desk, and for sex 1 the toilet03 result
  // becomes the teachers' room.
  if ((type == 45 || type == 47) && a == 9) a = 8;
  if (sex == 1 && a == 7) a = 0;
  switch (a) {
    case 0:
      goal = place("/School/TeacherRoom/Chair");
      break;
    case 1:
      goal = place("/School/shop2");
      break;
    case 7:
      goal = toilet03;
      break;
    case 8:
      goal = place("/WayPoint/SpawnP");
      break;
    case 9:
      goal = getMyDesk(no);
      break;
    default:
      // Results 2 to 6 land here and map to way points 0 to 4.
      goal = place(kWayPoints[static_cast<std::size_t>(a - 2)]);
      break;
  }
}

// Tries up to 20 random points in a box around center and returns the first that snaps to walkable
// ground. The fallback is returned when there is no mesh or when every try fails.
eng::Vector3 randomReachablePoint(Character& c, eng::Vector3 center, eng::Vector3 forward, eng::Vector3 right,
                                  float dis, float vertical, eng::Vector3 fallback) {
  AgentHold hold(c);
  eng::NavMesh* mesh = navMesh();
  if (!mesh) return fallback;
  for (int t = 0; t < 20; ++t) {
    const float r1 = eng::gameRandom().range(-dis, dis);
    const float r2 = eng::gameRandom().range(-dis, dis);
    const float r3 = eng::gameRandom().range(-vertical, vertical);
    const eng::Vector3 candidate = center + forward * r1 + right * r2 + eng::Vector3::up() * r3;
    // Drops points too close to be worth a walk: with dis 10, anything under 5 from center. A
    // dropped point still uses up a try. The test precedes the snap, which may move the point by
    // up to 3, so the result can lie a little nearer.
    if (eng::Vector3::distance(candidate, center) < dis / 2) continue;
    if (auto point = mesh->samplePosition(candidate, 3, 1 << eng::kWalkableNavArea)) return point->position;
  }
  return fallback;
}

// Keeps the height within 0.3 of pos0, so the search stays near that level; the overload below
// lets height vary by the full dis. Both use world axes, not the character's facing.
eng::Vector3 Character::getEscapePos(eng::Vector3 pos0, float dis) {
  return randomReachablePoint(*this, pos0, eng::Vector3::forward(), eng::Vector3::right(), dis, 0.3f, pos0);
}

eng::Vector3 Character::getEscapePos(float dis) {
  const eng::Vector3 here = transform().position();
  return randomReachablePoint(*this, here, eng::Vector3::forward(), eng::Vector3::right(), dis, dis, here);
}

eng::Vector3 Character::getEscapePos_2(float dis) { return getEscapePos(dis); }

}  // namespace game
