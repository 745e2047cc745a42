// Coming to school in the morning and leaving it in the evening: the school
// bag, the change of shoes at the entrance's shoe lockers, the walk to the
// character's own place and the greetings on the way.
#include <cstddef>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/desk_bags.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kStaffShoeLocker = 8;
constexpr int kBagOnTheBack = 14;  // isItemHave2 of a school bag worn on the back
constexpr float kDoorFrontMetres = 0.5f;
constexpr float kBagLostOnlookerMetres = 10;

bool isStaffKind(int type) { return type == 1 || (type >= 3 && type <= 5); }

// The door of the character's shoe locker: the staff locker's or its class's.
// A missing door is logged; the shoes are then changed where the character stands.
eng::ObjectRef shoeLockerDoor(const Character& c, bool staffLocker, int doorNo) {
  const int locker = staffLocker ? kStaffShoeLocker : c.getMyClassNo(c.no) - 1;
  const std::string path =
      "/SCHOOL_ALL/SCHOOL_EQUIP/shoesLocker (" + std::to_string(locker) + ")/door" + std::to_string(doorNo);
  eng::SceneObject* door = eng::Engine::exists() ? eng::currentScene().find(path) : nullptr;
  if (!door) logNotFound(path);
  return door;
}

eng::Vector3 frontOfDoor(const eng::SceneObject& door) {
  const eng::Transform& t = door.transform();
  return t.position() + t.forward() * kDoorFrontMetres;
}

// Where a door swings to while shoes are changed, by its place in the locker.
eng::Vector3 openDoorPosition(int doorNo, bool studentOpens) {
  switch (doorNo) {
    case 1: case 5: return {0.5f, 0, -0.1f};
    case 2: case 6: return {0.203f, 0, 0.196f};
    case 3: case 7: return {-0.13f, 0, studentOpens ? 0.48f : 0.47f};
    default: return {-0.414f, 0, 0.8f};
  }
}

// A student gets its own bag back on its back, out of the player's hands if
// the player carries it.
void takeBackBag(Character& c) {
  if (c.no == c.playerNo || c.holdItem2 || !c.myBag) return;
  if (Character* player = rosterCharacter(c.playerNo)) {
    if (player->holdItem == c.myBag) {
      player->holdItem = {};
      player->isItemHave = -1;
    }
    if (player->holdItem2 == c.myBag) {
      player->holdItem2 = {};
      player->isItemHave2 = -1;
    }
  }
  c.itemEquipTorso(c.myBag.get());
  c.isItemHave2 = kBagOnTheBack;
  c.holdItem2 = c.myBag;
}

// The shoe change at an open locker door: the character faces the door, opens
// it, changes for 10 game seconds and half a second more, and closes it.
// Without a door it changes where it stands.
eng::Routine changeShoesAtDoor(Character* c, eng::ObjectRef door, int doorNo, bool studentOpens) {
  if (door) {
    c->LookAtNow(door.get());
    door->transform().setLocalPosition(openDoorPosition(doorNo, studentOpens));
    door->transform().setLocalRotation(eng::Quaternion::euler(0, -90, 0));
  }
  co_await eng::seconds(10 / Main::speed4 + 0.5f);
  if (door) {
    door->transform().setLocalPosition(eng::Vector3::zero());
    door->transform().setLocalRotation(eng::Quaternion::identity());
  }
}

// The student finds its bag gone at its desk: it stands crying while every
// onlooker within 10 m that sees it comes over, then its mood drops.
eng::Routine bagLostScene(Character* c) {
  sayLine(*c, "My bag \nis gone!", "我的包不见了！");
  co_await eng::seconds(2);
  setAnimBool(*c, "APPREHENDED", true);
  c->wait = true;
  co_await eng::seconds(2);
  c->startRoutine(c->EmotionMarkMoving("Namida", c->no));
  const eng::Vector3 here = c->transform().position();
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    Character* onlooker = Main::chcc[i].get();
    if (!onlooker || onlooker == c || onlooker->type > 49 || onlooker->isDead || onlooker->isExit) continue;
    if (!onlooker->lookable(c->no, kBagLostOnlookerMetres)) continue;
    onlooker->state = static_cast<int>(st::Call);
    onlooker->goal = {};
    onlooker->reportNo = c->no;
    onlooker->goalPos = here;
    onlooker->goalNo = -1;
    onlooker->newGoal();
    sayLine(*onlooker, "That's \ntoo bad.", "太糟糕了");
  }
  co_await eng::seconds(12 / Main::speed4 + 3);
  c->wait = false;
  setAnimBool(*c, "APPREHENDED", false);
  c->emotion -= 50;
  c->pointText("-50emotion", eng::Color::blue());
}

// The character's own place at school.
eng::ObjectRef schoolPlace(Character& c) {
  switch (static_cast<CharacterType>(c.type)) {
    case CharacterType::clerk: return findRequired("/School/shopChair");
    case CharacterType::principal: return findRequired("/School/TeacherRoom/Chair (6)");
    case CharacterType::nurse: return findRequired("/WayPoint/nurse");
    case CharacterType::lecturer: return findRequired("/School/TeacherRoom/Chair (7)");
    case CharacterType::teacher: {
      const int k = c.no - Main::TeacherStartNo;
      if (k < 0 || k >= Main::classMax) return {};
      return findRequired(k == 0 ? std::string("/School/TeacherRoom/Chair")
                                 : "/School/TeacherRoom/Chair (" + std::to_string(k) + ")");
    }
    default: return c.getMyDesk(c.no);
  }
}

}  // namespace

eng::Routine Character::stateGotoGate() {
  if (type > 39) {
    handOver(*this, st::freetime);
    co_return;
  }
  if (type == 0) {
    if (!myBag && no != playerNo) sayLine(*this, "My bag \nis gone!", "我的包不见了！");
    takeBackBag(*this);
  }
  if (shoes != 0) {
    handOver(*this, st::gotoSchool);
    co_return;
  }
  goal = {};
  goalNo = -1;
  if (isKind(CharacterType::clerk)) {
    if (eng::SceneObject* seat = findRequired("/School/shopChair")) goalPos = seat->transform().position();
    handOver(*this, st::gotoSchool);
    co_return;
  }
  const int doorNo = no % 8 + 1;
  const eng::ObjectRef door = shoeLockerDoor(*this, isStaffKind(type), doorNo);
  // Without its door the character changes where it stands.
  goalPos = transform().position();
  if (door) {
    goalPos = frontOfDoor(*door);
    goalPos.y = 0;
  }
  for (;;) {
    setSeatedPoses(*this, false);
    eng::Routine walk = walkToTarget(this);
    co_await walk;
    if (isGoal) break;
    co_await eng::seconds(1);
  }
  personalSpace();
  eng::Routine change = changeShoesAtDoor(this, door, doorNo, !isStaffKind(type));
  co_await change;
  sayLine(*this, "I changed \nmy shoes", "我换了鞋子");
  shoes = 1;
  handOver(*this, st::gotoSchool);
}

eng::Routine Character::stateGotoSchool() {
  if (type > 39) {
    handOver(*this, st::freetime);
    co_return;
  }
  state = static_cast<int>(st::gotoSchool);
  for (;;) {
    goal = schoolPlace(*this);
    goalNo = -1;
    // Without a place of its own the character stays where it is.
    if (!goal) goalPos = transform().position();
    eng::Routine walk = walkToTarget(this);
    co_await walk;
    if (isGoal) break;
    co_await gameWaitPlusOne(3);
  }

  if (isKind(CharacterType::principal)) {
    for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
      Character* staff = Main::chcc[i].get();
      if (!staff || staff->isDead || !staff->isGoal || (staff->type != 1 && staff->type != 5)) continue;
      fireAnimTrigger(*staff, "Greet");
      sayLine(*staff, "Good morning\nPrincipal", "早上好!校长先生");
    }
  }
  if (type == 0) {
    for (const char* bag : {"bag", "bag2", "bag3"}) {
      if (holdItem2 && holdItem2->name() == bag) putBagOnDesk(*this, holdItem2, isItemHave2);
      if (holdItem && holdItem->name() == bag) putBagOnDesk(*this, holdItem, isItemHave);
    }
  }

  const int other = GetNearest();
  if (other != -1) {
    LookAtNow(other);
    LookAtMe(other);
    const Character* greeted = rosterCharacter(other);
    const char* gesture = "Greet";
    if (greeted && isTeacher(greeted->type)) {
      sayLine(*this, "Good morning", "早上好。");
    } else {
      sayLine(*this, "Good morning", "早上好");
      if (eng::gameRandom().range(0, 9999) < 5000) gesture = "Greet2";
    }
    fireAnimTrigger(*this, gesture);
    eng::Routine greeting = waitWhileAnime(this, gesture);
    co_await greeting;
    co_await gameWait(3);
  }

  if (isChairSpot(goal)) {
    transform().setPositionAndRotation(goal->transform().position(), goal->transform().rotation());
    setAnimBool(*this, "SitDown", true);
    isSitdown = true;
    const float settle = eng::gameRandom().range(3.0f, 6.0f);
    co_await gameWait(settle);
    eng::Routine look = stateGetItemFromDesk();
    co_await look;
  }
  while (isCommunicate) co_await eng::nextFrame();
  handOver(*this, st::freetime);
}

eng::Routine Character::stateGotoGate2() {
  const int doorNo = no % 8 + 1;
  goal = {};
  const float start = eng::gameRandom().range(2.0f, 8.0f);
  co_await gameWait(start);

  if (type == 0 && !holdItem && !holdItem2) {
    goal = getMyDesk(no);
    goalNo = -1;
    if (goal) {
      for (;;) {
        eng::Routine walk = walkToTarget(this);
        co_await walk;
        if (isGoal) break;
      }
      if (!myBag && no != playerNo) {
        eng::Routine scene = bagLostScene(this);
        co_await scene;
      }
      takeBackBag(*this);
      eng::Routine goodbye = sayGoodbye(this);
      co_await goodbye;
    }
  }

  if (shoes != 1) {
    const float pause = eng::gameRandom().range(2.0f, 4.0f);
    co_await gameWait(pause);
  } else {
    goal = {};
    goalNo = -1;
    eng::ObjectRef door;
    goalPos = transform().position();
    if (isKind(CharacterType::clerk)) {
      if (eng::SceneObject* seat = findRequired("/School/shopChair")) goalPos = seat->transform().position();
    } else {
      const bool staffLocker = type == 1 || type == 3 || type == 4;
      door = shoeLockerDoor(*this, staffLocker, doorNo);
      if (door) goalPos = frontOfDoor(*door);
    }
    setSeatedPoses(*this, false);
    eng::Routine walk = walkToTarget(this);
    co_await walk;
    if (!isGoal) {
      // The locker is out of reach: a few steps aside, and the change happens there.
      goalPos = getEscapePos(4);
      eng::Routine aside = walkToTarget(this);
      co_await aside;
    }
    personalSpace();
    if (type == 0 || type == 1 || type == 3 || type == 4) {
      eng::Routine change = changeShoesAtDoor(this, door, doorNo, type == 0);
      co_await change;
      sayLine(*this, "Shoes change", "更换室内鞋");
      shoes = 0;
    }
    const float pause = eng::gameRandom().range(2.0f, 4.0f);
    co_await gameWait(pause);
  }

  eng::Routine goodbye = sayGoodbye(this);
  co_await goodbye;
  handOver(*this, st::freetime);
}

}  // namespace game
