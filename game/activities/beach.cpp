// A day at the sea: the bus drops beach-goers by the beach; they walk to the
// beach spot, change into swimwear, drop their bags and then fill the stay
// with activities drawn at random: joining the lover, resting in one of five
// poses, lying on a lounge chair or taking a bench seat from the beach's
// place pool, or strolling about. Whoever wanders off the beach walks back.
// The stay has no end of its own: the evening, the weekend planner and free
// time send beach-goers home by way of bus stop 2.
#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/beach_day.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"

namespace game {

namespace {

constexpr std::size_t kBeachSpot = 3;
constexpr int kLoverDrawBelow = 3500;
constexpr int kPlaceSearchFrom = 9000;
constexpr std::size_t kPlacesUsed = 10;
constexpr int kPlaceDrawsAllowed = 100;
constexpr float kLoungeRaiseMetres = 0.29f;

bool onTheBeach(const eng::Vector3& p) { return p.z <= kBeachEdgeZ; }

// How many of the pool's places the search may use.
std::size_t placesInUse(const Main2* pools) {
  return pools ? std::min({kPlacesUsed, pools->SeaChairs.size(), pools->SeaChairsOwn.size()}) : 0;
}

bool placeFree(const Main2* pools, std::size_t j) {
  return pools && j < placesInUse(pools) && pools->SeaChairs[j] && pools->SeaChairsOwn[j] == -1;
}

// A rest of the table: the pose taken, a game wait, the pose left.
eng::Routine rest(Character* c, BeachActivity kind) {
  c->showTalkText("");
  c->wait = true;
  switch (kind) {
    case BeachActivity::stand:
      setAnimFloat(*c, "speed", 0);
      co_await gameWait(eng::gameRandom().range(5.0f, 30.0f));
      break;
    case BeachActivity::seiza:
      c->isSitdown = true;
      setAnimFloat(*c, "speed", 0);
      crossFadeNow(*c, "Seiza");
      co_await gameWait(eng::gameRandom().range(30.0f, 60.0f));
      crossFadeNow(*c, "idle");
      c->isSitdown = false;
      break;
    case BeachActivity::bath:
      c->isSitdown = true;
      setAnimBool(*c, "Bath", true);
      co_await gameWait(eng::gameRandom().range(30.0f, 60.0f));
      setAnimBool(*c, "Bath", false);
      c->isSitdown = false;
      break;
    case BeachActivity::sleepPose:
      c->isSleep = true;
      setAnimFloat(*c, "speed", 0);
      crossFadeNow(*c, "Sleep2");
      co_await gameWait(eng::gameRandom().range(30.0f, 60.0f));
      crossFadeNow(*c, "idle");
      c->isSleep = false;
      break;
    default:
      c->isSleep = true;
      setAnimBool(*c, "Sleep", true);
      co_await gameWait(eng::gameRandom().range(30.0f, 60.0f));
      setAnimBool(*c, "Sleep", false);
      c->isSleep = false;
      break;
  }
  c->wait = false;
}

// On a claimed place: lying on a lounge chair or sitting on a bench for a
// while; any other place is only stood at.
eng::Routine usePlace(Character* c, eng::ObjectRef place) {
  c->transform().setPositionAndRotation(place->transform().position(), place->transform().rotation());
  c->isSitdown = true;
  c->wait = true;
  c->showTalkText("");
  const std::string kind = place->name();
  if (kind == "loungeChair") {
    const bool sleepPose = eng::gameRandom().range(0, 9999) <= 3499;
    float tilt = 11;
    if (sleepPose) {
      setAnimFloat(*c, "speed", 0);
      crossFadeNow(*c, "Sleep2");
      tilt = 8;
    } else {
      setAnimBool(*c, "Sleep", true);
    }
    eng::Transform& body = c->transform();
    body.setPositionAndRotation(body.position() + eng::Vector3{0, kLoungeRaiseMetres, 0},
                                body.rotation() * eng::Quaternion::euler(0, 180, 0) * eng::Quaternion::euler(tilt, 0, 0));
    co_await gameWait(eng::gameRandom().range(60.0f, 100.0f));
    if (sleepPose)
      crossFadeNow(*c, "idle");
    else
      setAnimBool(*c, "Sleep", false);
  }
  if (kind == "arbor_bench") {
    setAnimBool(*c, "SitDown", true);
    co_await gameWait(eng::gameRandom().range(60.0f, 100.0f));
  }
  c->isSitdown = false;
  c->wait = false;
}

}  // namespace

int swimwearFor(int kind, int sex, int model, int current, const FreeTimeDraw& draw) {
  const bool staff = kind >= 1 && kind <= 5;
  if (kind != 0 && !staff) return current;
  if (sex == 1) return 1;
  if (staff) return 34;
  if (model == 1) return 32;
  if (draw(0, 9999) <= 3999) return 3;
  constexpr int kGirlsSwimwear[] = {32, 33, 35};
  return kGirlsSwimwear[std::clamp(draw(0, 2), 0, 2)];
}

BeachActivity beachActivityFor(int draw, bool student, bool loverOnBeach) {
  if (draw < kLoverDrawBelow && loverOnBeach) return BeachActivity::joinLover;
  if (draw < 1000) return BeachActivity::stand;
  if (draw < 1500) return BeachActivity::seiza;
  if (draw < 2000) return BeachActivity::bath;
  if (draw < 2500) return BeachActivity::sleepPose;
  if (draw < 3000) return BeachActivity::sleepFlag;
  if (student && draw >= kPlaceSearchFrom) return BeachActivity::seekPlace;
  return BeachActivity::stroll;
}

bool loverOnTheBeach(int lover) {
  const eng::SceneObject* body = Main::rosterBody(lover);
  return body && onTheBeach(body->transform().position());
}

eng::Routine seekBeachPlace(Character* c, int* claimed) {
  *claimed = -1;
  bool anyFree = false;
  const std::size_t places = placesInUse(seatPools(c));
  for (std::size_t j = 0; j < places; ++j) anyFree = anyFree || placeFree(seatPools(c), j);
  if (!anyFree) co_return;

  for (int failedDraws = 0; failedDraws < kPlaceDrawsAllowed;) {
    const auto j = static_cast<std::size_t>(eng::gameRandom().range(0, static_cast<int>(places) - 1));
    co_await eng::nextFrame();
    if (!placeFree(seatPools(c), j)) {
      ++failedDraws;
      continue;
    }
    c->speed = eng::gameRandom().range(2.0f, 2.5f);
    c->goal = {};
    c->goalNo = -1;
    c->goalPos = seatPools(c)->SeaChairs[j]->transform().position();
    startWalk(c);
    while (placeFree(seatPools(c), j) && !c->isGoal2 && !c->isGoal) co_await eng::nextFrame();
    if (!placeFree(seatPools(c), j) || !c->isGoal) {
      ++failedDraws;
      continue;
    }
    seatPools(c)->SeaChairsOwn[j] = c->no;
    *claimed = static_cast<int>(j);
    co_return;
  }
}

eng::Routine Character::stateSea() {
  sayLine(*this, "I'll go to\nsea.", "去海边");
  speed = eng::gameRandom().range(2.6f, 3.2f);
  const eng::ObjectRef beachSpot = wayPoint(this, kBeachSpot);
  // Without the beach spot the stay is spent where the bus left the character.
  const eng::Vector3 beach = beachSpot ? beachSpot->transform().position() : transform().position();
  if (beachSpot) {
    eng::Routine walk = gotoPosBias(beach);
    co_await walk;
  }

  personalSpace();
  if (type >= 0 && type <= 5) {
    sayLine(*this, "I changed to swimware", "换上泳衣");
    cosNo = swimwearFor(type, sex, model, cosNo, drawFromGame);
    if (main) main->costumeEyeChange(no, cosNo, eyeColor, 0);
  }
  dropBag();
  speed = eng::gameRandom().range(2.0f, 3.0f);
  {
    eng::Routine stroll = gotoPos(getEscapePos(5));
    co_await stroll;
  }

  for (;;) {
    const int draw = eng::gameRandom().range(0, 9999);
    speed = eng::gameRandom().range(1.0f, 2.5f);
    setAnimBool(*this, "Swim", false);

    if (!onTheBeach(transform().position())) {
      eng::Routine back = gotoPos(beach);
      co_await back;
      continue;
    }

    const BeachActivity activity = beachActivityFor(draw, type == 0, lover >= 0 && loverOnTheBeach(lover));
    if (activity == BeachActivity::joinLover) {
      goal = {};
      goalNo = lover;
      sayLine(*this, "I love someone", "我没有爱上谁");
      eng::Routine walk = walkToTarget(this);
      co_await walk;
      if (goalNo < 0) continue;
      personalSpace();
      LookAtNow(goalNo);
      if (eng::gameRandom().range(0, 999) <= 299)
        fireAnimTrigger(*this, "Greet");
      else if (eng::gameRandom().range(0, 999) <= 299)
        fireAnimTrigger(*this, "Greet2");
      co_await gameWait(eng::gameRandom().range(3.0f, 15.0f));
    } else if (activity == BeachActivity::seekPlace) {
      int claimed = -1;
      eng::Routine search = seekBeachPlace(this, &claimed);
      co_await search;
      const Main2* pools = seatPools(this);
      if (claimed < 0 || !pools) continue;
      eng::Routine stay = usePlace(this, pools->SeaChairs[static_cast<std::size_t>(claimed)]);
      co_await stay;
    } else if (activity == BeachActivity::stroll) {
      eng::Routine stroll = gotoPos(getEscapePos(5));
      co_await stroll;
    } else {
      eng::Routine pose = rest(this, activity);
      co_await pose;
    }
  }
}

}  // namespace game
