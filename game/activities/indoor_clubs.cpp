// The indoor clubs, at club time and in the special lessons of their
// subjects: cooking and gardening members mill about their room or the
// garden, karate members practise throws, punches and kicks in the dojo, and
// game-club members take a free computer seat to type for a while or wander
// about the room. Each goes on until the member's activity changes.
#include "game/activities/indoor_clubs.h"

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

namespace game {

namespace {

using st = Character::st;

constexpr int kNearWanderRoll = 5000;
constexpr int kPunchRoll = 2500;
constexpr int kKick2Roll = 4000;
constexpr int kKickRoll = 5500;
constexpr int kThrowRoll = 1000;
constexpr int kStandUpRoll = 2999;
constexpr float kDojoWanderMetres = 2;
constexpr float kGameRoomWanderMetres = 4;
constexpr std::array<int, 7> kGameClubChairs{10, 31, 32, 33, 34, 35, 36};

struct IndoorClub {
  st state;
  float speedLo, speedHi;
  const char* lessonE;
  const char* lessonC;
  const char* clubE;
  const char* clubC;
  int wayPointNo;        // the club spot among Main2's way points, -1 when it has a path of its own
  const char* spotPath;  // the club spot's scene path
  bool dropsBag;
};

const IndoorClub kCooking{st::toCookingClub, 1.4f, 1.6f, "I'll go to\n the cooking class", "我要去上烹饪课",
                          "I'll go to\n the cooking club", "我要去参加烹饪俱乐部", 9, "", true};
const IndoorClub kGardening{st::toGardeningClub, 2.0f, 2.2f, "I'll go to\n the gardening class", "我要去上园艺课",
                            "I'll go to\n the gardening club", "我要去园艺俱乐部", 4, "", true};
const IndoorClub kKarate{st::toKarateClub, 1.4f, 1.6f, "I'll go to\n the karate class", "我要去上空手道课",
                         "I'll go to\n the karate club", "我要去空手道俱乐部", -1, "/WayPoint/karate", false};
// The game club's line is the same for its lessons.
const IndoorClub kGameClub{st::toGameClub, 1.4f, 1.6f, "I'll go to\n the game club", "我要去游戏俱乐部",
                           "I'll go to\n the game club", "我要去游戏俱乐部", -1, "/WayPoint/game", true};

float realDraw(float lo, float hi) { return eng::gameRandom().range(lo, hi); }

eng::SceneObject* clubSpot(Character* c, const IndoorClub* club) {
  if (club->wayPointNo >= 0) return wayPoint(c, static_cast<std::size_t>(club->wayPointNo));
  eng::SceneObject* spot = c->gameObject().scene().find(club->spotPath);
  if (!spot) logNotFound(club->spotPath);
  return spot;
}

// The way to the club: the walking speed, the line, the walk to the spot
// (a failed path is not given up) and the bag put down or the balloon
// cleared on arrival. `spot` is left at the club spot, or where the member
// stands when the spot is missing.
eng::Routine walkToClub(Character* c, const IndoorClub* club, eng::Vector3* spot) {
  c->speed = realDraw(club->speedLo, club->speedHi);
  c->stackPoint = 0;
  if (c->taikuNo != 0)
    sayLine(*c, club->lessonE, club->lessonC);
  else
    sayLine(*c, club->clubE, club->clubC);
  c->state = static_cast<int>(club->state);
  *spot = c->transform().position();
  if (const eng::SceneObject* place = clubSpot(c, club)) {
    *spot = place->transform().position();
    c->goal = {};
    c->goalPos = *spot;
    c->goalNo = -1;
    startWalk(c);
    setSeatedPoses(*c, false);
    while (!c->isGoal) co_await eng::nextFrame();
  }
  if (club->dropsBag)
    c->dropBag();
  else
    c->showTalkText("");
}

// A walk to a random point within `radius` of the spot, then out of the others' way.
eng::Routine strollNear(Character* c, eng::Vector3 spot, float radius) {
  c->goal = {};
  c->goalNo = -1;
  c->goalPos = c->getEscapePos(spot, radius);
  eng::Routine walk = walkToTarget(c);
  co_await walk;
  c->personalSpace();
}

eng::Routine millAbout(Character* c, const IndoorClub* club) {
  eng::Vector3 spot;
  eng::Routine arrive = walkToClub(c, club, &spot);
  co_await arrive;
  const int kept = c->state;
  while (c->state == kept) {
    const float radius = millAboutRadius(eng::gameRandom().range(0, 9999));
    setAnimBool(*c, "SitDown", false);
    eng::Routine stroll = strollNear(c, spot, radius);
    co_await stroll;
    const float pause = realDraw(6.0f, 10.0f);
    co_await gameWait(pause);
  }
}

eng::Routine karatePractice(Character* c) {
  eng::Vector3 spot;
  eng::Routine arrive = walkToClub(c, &kKarate, &spot);
  co_await arrive;
  const int kept = c->state;
  while (c->state == kept) {
    setAnimBool(*c, "SitDown", false);
    if (const char* move = karateMoveFor(eng::gameRandom().range(0, 9999))) {
      fireAnimTrigger(*c, move);
      c->playSound(c->main ? c->main->se27 : std::string());
      if (std::string(move) == "Nage") sayLine(*c, "Seiyah!", "星矢");
    } else {
      c->showTalkText("");
      eng::Routine stroll = strollNear(c, spot, kDojoWanderMetres);
      co_await stroll;
    }
    const float pause = realDraw(6.0f, 10.0f);
    co_await gameWait(pause);
  }
}

// Up from the computer: every free seat the member holds is given back.
void leaveGameClubChairs(Character& c) {
  setSeatedPoses(c, false);
  for (std::size_t i = 0; i < Main::FreeSeats.size(); ++i) {
    if (Main::FreeSeats[i] != c.no) continue;
    Main::FreeSeats[i] = -1;
    Main::sittingSeat[i] = -1;
  }
}

// The first of the club's computer seats that is free, claimed for the
// member; none when all seven are taken.
eng::SceneObject* claimGameClubChair(const Character& c) {
  for (int n : kGameClubChairs) {
    const auto k = static_cast<std::size_t>(n);
    if (liveHolder(Main::FreeSeats[k]) >= 0) continue;
    eng::SceneObject* seat = Main::freeSeat[k].get();
    if (!seat) {
      logNotFound("/School/FreeSeat/Chair (" + std::to_string(n) + ")");
      continue;
    }
    Main::FreeSeats[k] = c.no;
    return seat;
  }
  return nullptr;
}

eng::Routine gameClub(Character* c) {
  eng::Vector3 spot;
  eng::Routine arrive = walkToClub(c, &kGameClub, &spot);
  co_await arrive;
  const int kept = c->state;
  bool seated = false;
  while (c->state == kept) {
    bool wander = gameClubStandsUp(eng::gameRandom().range(0, 9999));
    if (!wander && seated) {
      c->showTalkText("");
      const float pause = realDraw(6.0f, 10.0f);
      co_await gameWait(pause);
      continue;
    }
    if (!wander) {
      c->goal = claimGameClubChair(*c);
      wander = !c->goal;
    }
    if (wander) {
      leaveGameClubChairs(*c);
      seated = false;
      c->goal = {};
      c->goalPos = c->getEscapePos(spot, kGameRoomWanderMetres);
    }
    eng::Routine walk = walkToTarget(c);
    co_await walk;
    if (!c->isGoal) {
      c->personalSpace();
      const float pause = realDraw(2.0f, 3.0f);
      co_await gameWait(pause);
    } else if (!isChairSpot(c->goal)) {
      c->personalSpace();
      c->showTalkText("");
      const float pause = realDraw(6.0f, 10.0f);
      co_await gameWait(pause);
    } else {
      seated = true;
      sayLine(*c, "I'm fun.", "我充满乐趣");
      const eng::Transform& seat = c->goal->transform();
      c->transform().setPositionAndRotation(seat.position(), seat.rotation());
      setAnimBool(*c, "typing", true);
      const float pause = realDraw(20.0f, 50.0f);
      co_await gameWait(pause);
    }
  }
}

}  // namespace

float millAboutRadius(int roll) { return roll <= kNearWanderRoll ? 2.0f : 4.0f; }

const char* karateMoveFor(int roll) {
  if (roll <= kThrowRoll) return "Nage";
  if (roll <= kPunchRoll) return "Punch";
  if (roll <= kKick2Roll) return "Kick2";
  if (roll <= kKickRoll) return "Kick";
  return nullptr;
}

bool gameClubStandsUp(int roll) { return roll <= kStandUpRoll; }

eng::Routine Character::stateCookingClub() { return millAbout(this, &kCooking); }
eng::Routine Character::stateGardeningClub() { return millAbout(this, &kGardening); }
eng::Routine Character::statekarateClub() { return karatePractice(this); }
eng::Routine Character::stateGameClub() { return gameClub(this); }

}  // namespace game
