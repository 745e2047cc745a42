// The end of the school day: a student still in a club or PE costume changes
// back into uniform at its locker before leaving through the entrance, and at
// night everybody goes home. The first class lives in named homes and goes on
// to its home life; the others walk to their town house or to a town exit and
// leave the world until the morning.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/body/item_release.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/one_room.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kHomeSoonMetres = 10;
constexpr int kPajamas = 6;

// Where the character lives, by roster number; nullopt when the place is
// missing from the scene (logged), and the character then stays where it is.
std::optional<eng::Vector3> homeTarget(Character& c) {
  const auto at = [](const eng::SceneObject* o) -> std::optional<eng::Vector3> {
    if (!o) return std::nullopt;
    return o->transform().position();
  };
  switch (c.no) {
    case 0: return at(mapPoint(&c, 9));
    case 1: return at(mapPoint(&c, 11));
    case 2:
      if (!c.home) logNotFound("home");
      return at(c.home.get());
    case 3: return at(mapPoint(&c, 16));
    case 4: case 5: case 6: case 7: {
      eng::SceneObject* spot = oneRoomHome(c.gameObject().scene(), c.no);
      if (!spot) logNotFound("/OneRooms/OneRoomM" + std::to_string(c.no) + "/home");
      return at(spot);
    }
    default: break;
  }
  if (c.no >= 8 && c.no <= 27 && c.main) {
    const auto house = static_cast<std::size_t>(c.no - 8);
    if (house < c.main->myHome.size() && c.main->myHome[house]) {
      const eng::Transform& h = c.main->myHome[house]->transform();
      eng::Vector3 front = h.position() + h.forward() * 1.0f - h.right() * 4.0f;
      front.y = 0;
      return front;
    }
  }
  const bool first = eng::gameRandom().range(0, 9999) < 5000;
  eng::SceneObject* exit = c.main ? (first ? c.main->Spawn : c.main->Spawn2).get() : nullptr;
  if (!exit) logNotFound(first ? "/WayPoint/Spawn" : "/WayPoint/Spawn2");
  return at(exit);
}

void hideRenderer(const eng::ObjectRef& o) {
  if (auto* r = componentAt<eng::Renderer>(o)) r->enabled = false;
}

// Gone for the night: skipped by the roster loops and the dispatcher, its
// body, hair and glasses hidden and its balloon put away until the morning.
void leaveTheWorld(Character& c) {
  c.isExit = true;
  if (!componentAt<eng::Renderer>(c.skinRender)) return;
  for (const eng::ObjectRef* part : {&c.skinRender, &c.myHair, &c.myHair2, &c.myHair3, &c.myMegane})
    hideRenderer(*part);
  if (c.Baloon) c.Baloon->setActive(false);
}

bool isBag(const eng::ObjectRef& item) {
  if (!item) return false;
  const std::string& name = item->name();
  return name == "bag" || name == "bag2" || name == "bag3";
}

}  // namespace

eng::Routine Character::stateLocker2() {
  if (type != 0) {
    handOver(*this, st::freetime);
    co_return;
  }
  if (isUniform(no)) {
    handOver(*this, st::gotoGate2);
    co_return;
  }
  sayLine(*this, "I'll go to my locker", "我要去我的储物柜");
  eng::ObjectRef door;
  eng::Routine atLocker = openOwnLocker(this, false, &door);
  co_await atLocker;
  // Without its locker the student changes where it stands.
  eng::Routine change = changeIntoUniformAtLocker(this);
  co_await change;
  if (door) setLockerDoorOpen(*door, false);
  handOver(*this, st::gotoGate2);
}

eng::Routine Character::stateAfterSchool() {
  if (type > 39) {
    handOver(*this, st::freetime);
    co_return;
  }
  stackPoint = 0;
  urine = 0;
  emotion += 10;
  eng::Routine goodbye = sayGoodbye(this);
  co_await goodbye;

  state = static_cast<int>(st::afterSchool);
  const std::optional<eng::Vector3> target = homeTarget(*this);
  goal = {};
  goalPos = target ? *target : transform().position();
  for (;;) {
    goalNo = -1;
    calcPath();
    setSeatedPoses(*this, false);
    eng::Routine standUp = waitWhileAnime(this, "SitDown");
    co_await standUp;
    isGoal = false;
    isGoal2 = false;
    while (!isGoal && !isGoal2) {
      if (eng::Vector3::distance(transform().position(), goalPos) < kHomeSoonMetres)
        sayLine(*this, "my home soon", "马上就要到家了");
      co_await eng::nextFrame();
    }
    if (isGoal) break;
    const float pause = eng::gameRandom().range(2.0f, 4.0f);
    co_await gameWait(pause);
  }

  sayLine(*this, "I'm home.", "我到家了");
  if (type == 0 && isBag(holdItem2)) releaseItem(holdItem2, isItemHave2);
  if (sex == 0) {
    cosNo = kPajamas;
    if (main) main->costumeEyeChange(no, kPajamas, eyeColor, 0);
    sayLine(*this, "I change to the pajamas", "换上睡衣");
    co_await gameWait(10);
  }
  if (no >= 0 && no <= 3) {
    handOver(*this, st::home);
  } else if (no >= 4 && no <= 7) {
    handOver(*this, st::home2);
  } else {
    leaveTheWorld(*this);
  }
}

}  // namespace game
