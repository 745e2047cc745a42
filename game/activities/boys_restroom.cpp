// The boys' restroom: a boy with a full bladder walks to its entrance,
// wishes for a sit-down stall on three visits in ten and for a urinal on the
// others, takes the first place that suits the wish, uses it and returns to
// free time. A girl he sees inside embarrasses him; with no place to be had
// he urges the others on and tries again.
#include <cstddef>
#include <string>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kRelieved = 20;
constexpr float kAtEntranceMetres = 2;
constexpr float kGirlSightMetres = 5;
constexpr float kPlaceStep = 0.2f;
constexpr float kUrinalHeight = 0.24f;
constexpr float kStallHeight = 0.16f;
constexpr int kStallOdds = 2999;
constexpr int kEntranceWayPoint = 1;
constexpr float kEmotionRelief = 10;

// The first girl inside the restroom that he sees within 5 m, -1 for none.
int girlInSight(Character& boy) {
  if (boy.sex != 1 || !boy.inMensToilet) return -1;
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    const Character* c = Main::chcc[i].get();
    if (!c || c->isDead || c->sex != 0 || !c->inMensToilet) continue;
    if (boy.lookable(c->no, kGirlSightMetres)) return c->no;
  }
  return -1;
}

// Someone else's mark on the place's cell.
bool takenByOther(const Character& c, int& holder) { return liveHolder(holder) >= 0 && holder != c.no; }

// On the place: the cell marked, held still, facing out of it, a step in
// front of a urinal or seated a step back in a stall.
void takePlace(Character& c, const eng::SceneObject& place, int& holder, bool stall) {
  holder = c.no;
  c.wait = true;
  const eng::Transform& spot = place.transform();
  c.transform().setPositionAndRotation(spot.position(), eng::Quaternion::euler(0, 180, 0) * spot.rotation());
  const eng::Vector3 step = spot.forward() * (stall ? -kPlaceStep : kPlaceStep);
  c.transform().setPosition(c.getPosWithY(spot.position() + step, stall ? kStallHeight : kUrinalHeight));
  if (stall) {
    setAnimBool(c, "SitDown", true);
    c.isSitdown = true;
  }
}

}  // namespace

eng::Routine Character::stateMensToilet() {
  if (urine < kRelieved) {
    handOver(*this, st::freetime);
    co_return;
  }
  sayLine(*this, "I'll go to\n the boys restroom.", "去男厕所。");
  const bool wantsStall = eng::gameRandom().range(0, 9999) <= kStallOdds;
  co_await eng::nextFrame();

  const eng::Ref<Main2> pools = seatPools(this);
  const eng::ObjectRef entrance = wayPoint(this, kEntranceWayPoint);
  for (;;) {
    if (!pools || pools->mensToilets.empty()) {
      logNotFound(pools ? "/SCHOOL_ALL/BoysToilet" : "/Main2");
      handOver(*this, st::freetime);
      co_return;
    }
    if (const int girl = girlInSight(*this); girl >= 0) {
      wait = true;
      fireAnimTrigger(*this, "Embar");
      sayLine(*this, "Why？", "为什么？");
      LookAtNow(girl);
      const float shock = eng::gameRandom().range(3.0f, 6.0f);
      co_await gameWaitPlusOne(shock);
      wait = false;
    }

    if (entrance &&
        eng::Vector3::distance(transform().position(), entrance->transform().position()) > kAtEntranceMetres) {
      goal = {};
      goalNo = -1;
      goalPos = entrance->transform().position();
      eng::Routine approach = walkToTarget(this);
      co_await approach;
      if (!isGoal) {
        const float pause = eng::gameRandom().range(1.0f, 3.0f);
        co_await gameWait(pause);
        co_await eng::nextFrame();
        continue;
      }
      personalSpace();
    }

    bool used = false;
    for (std::size_t i = 0; !used && pools && i < pools->mensToilets.size() && i < pools->mensToiletsOwn.size(); ++i) {
      const eng::ObjectRef place = pools->mensToilets[i];
      const std::string name = place ? place->name() : std::string();
      const bool stall = name == "wct";
      const bool accepted = wantsStall ? stall && !takenByOther(*this, pools->mensToiletsOwn[i]) : name == "toilet02";
      if (!accepted) {
        co_await eng::nextFrame();
        continue;
      }
      showTalkText("");
      goal = {};
      goalNo = -1;
      goalPos = place->transform().position();
      startWalk(this);
      for (;;) {
        co_await eng::nextFrame();
        if (!pools || !place || takenByOther(*this, pools->mensToiletsOwn[i]) || (isGoal2 && !isGoal)) break;
        if (isGoal) {
          takePlace(*this, *place, pools->mensToiletsOwn[i], stall);
          used = true;
          break;
        }
      }
    }

    if (used && urine > kRelieved) {
      co_await eng::seconds(3);
      emptyBladder(*this);
      sayLine(*this, "good", "好极了");
      emotion += kEmotionRelief;
      co_await eng::seconds(3);
    }
    // Not held at the place while trying again (the bladder may be at 20 exactly).
    wait = false;
    if (urine < kRelieved) {
      handOver(*this, st::freetime);
      co_return;
    }
    speed = eng::gameRandom().range(1.0f, 2.0f);
    sayLine(*this, "hurry up", "快出去!");
    co_await eng::nextFrame();
  }
}

}  // namespace game
