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

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/activities/swimwear.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"

namespace game {

namespace {

using st = Character::st;

constexpr std::size_t kBeachSpot = 3;
constexpr float kBeachEdgeZ = -182;
constexpr int kLoverDrawBelow = 3500;
constexpr int kPlaceSearchFrom = 9000;
constexpr std::size_t kPlacesUsed = 10;
constexpr int kPlaceDrawsAllowed = 100;
constexpr float kLoungeRaiseMetres = 0.29f;

bool onTheBeach(const eng::Vector3& p) { return p.z <= kBeachEdgeZ; }

void setAnimFloat(Character& c, const char* name, float value) {
  if (eng::Animator* animator = animatorOf(c)) animator->setFloat(name, value);
}

void crossFadeNow(Character& c, const char* state) {
  if (eng::Animator* animator = animatorOf(c)) animator->crossFade(state, 0);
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
    const int c = eng::gameRandom().range(0, 9999);
    speed = eng::gameRandom().range(1.0f, 2.5f);
    setAnimBool(*this, "Swim", false);

    if (!onTheBeach(transform().position())) {
      eng::Routine back = gotoPos(beach);
      co_await back;
      continue;
    }

    const eng::SceneObject* loverBody = lover >= 0 ? Main::rosterBody(lover) : nullptr;
    if (c < kLoverDrawBelow && loverBody && onTheBeach(loverBody->transform().position())) {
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
      continue;
    }

    if (c < 3000) {
      showTalkText("");
      wait = true;
      if (c < 1000) {
        setAnimFloat(*this, "speed", 0);
        co_await gameWait(eng::gameRandom().range(5.0f, 30.0f));
      } else if (c < 1500) {
        isSitdown = true;
        setAnimFloat(*this, "speed", 0);
        crossFadeNow(*this, "Seiza");
        co_await gameWait(eng::gameRandom().range(30.0f, 60.0f));
        crossFadeNow(*this, "idle");
        isSitdown = false;
      } else if (c < 2000) {
        isSitdown = true;
        setAnimBool(*this, "Bath", true);
        co_await gameWait(eng::gameRandom().range(30.0f, 60.0f));
        setAnimBool(*this, "Bath", false);
        isSitdown = false;
      } else if (c < 2500) {
        isSleep = true;
        setAnimFloat(*this, "speed", 0);
        crossFadeNow(*this, "Sleep2");
        co_await gameWait(eng::gameRandom().range(30.0f, 60.0f));
        crossFadeNow(*this, "idle");
        isSleep = false;
      } else {
        isSleep = true;
        setAnimBool(*this, "Sleep", true);
        co_await gameWait(eng::gameRandom().range(30.0f, 60.0f));
        setAnimBool(*this, "Sleep", false);
        isSleep = false;
      }
      wait = false;
      continue;
    }

    if (type == 0 && c >= kPlaceSearchFrom) {
      Main2* pools = seatPools(this);
      const std::size_t places =
          pools ? std::min({kPlacesUsed, pools->SeaChairs.size(), pools->SeaChairsOwn.size()}) : 0;
      bool anyFree = false;
      for (std::size_t j = 0; j < places; ++j)
        if (pools->SeaChairs[j] && pools->SeaChairsOwn[j] == -1) anyFree = true;
      // Nothing free: a new activity in the same frame.
      if (!anyFree) continue;

      int failedDraws = 0;
      std::size_t j = 0;
      bool claimed = false;
      while (!claimed && failedDraws < kPlaceDrawsAllowed) {
        j = static_cast<std::size_t>(eng::gameRandom().range(0, static_cast<int>(places) - 1));
        co_await eng::nextFrame();
        pools = seatPools(this);
        if (!pools || j >= pools->SeaChairs.size() || j >= pools->SeaChairsOwn.size()) break;
        if (!pools->SeaChairs[j] || pools->SeaChairsOwn[j] != -1) {
          ++failedDraws;
          continue;
        }
        speed = eng::gameRandom().range(2.0f, 2.5f);
        goal = {};
        goalNo = -1;
        goalPos = pools->SeaChairs[j]->transform().position();
        startWalk(this);
        for (;;) {
          pools = seatPools(this);
          const bool gone = !pools || j >= pools->SeaChairs.size() || !pools->SeaChairs[j];
          if (gone || pools->SeaChairsOwn[j] != -1 || isGoal2) {
            ++failedDraws;
            break;
          }
          if (isGoal) {
            claimed = true;
            break;
          }
          co_await eng::nextFrame();
        }
      }
      if (!claimed) continue;

      const eng::ObjectRef place = pools->SeaChairs[j];
      pools->SeaChairsOwn[j] = no;
      transform().setPositionAndRotation(place->transform().position(), place->transform().rotation());
      isSitdown = true;
      wait = true;
      showTalkText("");
      const std::string& kind = place->name();
      if (kind == "loungeChair") {
        const bool fadedToSleep = eng::gameRandom().range(0, 9999) <= 3499;
        float tilt = 11;
        if (fadedToSleep) {
          setAnimFloat(*this, "speed", 0);
          crossFadeNow(*this, "Sleep2");
          tilt = 8;
        } else {
          setAnimBool(*this, "Sleep", true);
        }
        transform().setPositionAndRotation(
            transform().position() + eng::Vector3{0, kLoungeRaiseMetres, 0},
            transform().rotation() * eng::Quaternion::euler(0, 180, 0) * eng::Quaternion::euler(tilt, 0, 0));
        co_await gameWait(eng::gameRandom().range(60.0f, 100.0f));
        if (fadedToSleep)
          crossFadeNow(*this, "idle");
        else
          setAnimBool(*this, "Sleep", false);
      }
      if (kind == "arbor_bench") {
        setAnimBool(*this, "SitDown", true);
        co_await gameWait(eng::gameRandom().range(60.0f, 100.0f));
      }
      isSitdown = false;
      wait = false;
      continue;
    }

    eng::Routine stroll = gotoPos(getEscapePos(5));
    co_await stroll;
  }
}

}  // namespace game
