// Going to a lesson: students to their classroom chairs, homeroom teachers to
// the front of their classes and the blackboard, the principal and the
// lecturer wandering the school; and the look into a student's desk.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/activities/desk_bags.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/time_bomb.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/chair.h"
#include "game/world/desk.h"

namespace game {

namespace {

// The distance stepped towards the board and back again; both moves must use the same value or the
// teacher would drift with every turn.
constexpr float kBlackboardMetres = 0.4f;
// Used for the first sitting and after the desk visit; the sitting after the greeting passes 0
// instead.
constexpr float kSeatRaise = 0.05f;
constexpr float kPlayerNearOwnChairMetres = 2;

// The holder of a chair, or -1 when it is free.
int chairHolder(chair& seat) { return liveHolder(seat.reserveNo); }

// The seat of the character's goal: the chair record on the goal's root object.
// A chair without its record is logged, and the goal is then no chair.
chair* seatOf(Character& c) {
  // The goal is dereferenced unchecked, so callers must have one. It may be a child of the chair,
  // while the record sits on the top object.
  eng::SceneObject& root = c.goal->transform().root().gameObject();
  chair* seat = root.getComponent<chair>();
  if (!seat) logNotFound(root.name() + "/chair");
  return seat;
}

// Places the character on the chair's root rather than on the goal itself, lifted by `raise` and
// facing the root's way. Without a goal nothing moves.
void sitOnRoot(Character& c, float raise) {
  if (!c.goal) return;
  const eng::Transform& root = c.goal->transform().root();
  c.transform().setPositionAndRotation(root.position() + eng::Vector3{0, raise, 0}, root.rotation());
}

// One of the two seated poses: the first on a roll below `firstBelow`.
void sitDown(Character& c, int firstBelow) {
  // With 7000, rolls 0 to 6999 give "SitDown" (70 %) and 7000 to 9999 give "SitDown2".
  setAnimBool(c, eng::gameRandom().range(0, 9999) < firstBelow ? "SitDown" : "SitDown2", true);
  c.isSitdown = true;
}

// Two calls restore the original facing, which the blackboard loop relies on.
void turnHalfRound(Character& c) {
  eng::Transform& t = c.transform();
  t.setRotation(eng::Quaternion::euler(0, 180, 0) * t.rotation());
}

}  // namespace

// Splits by kind: a nurse leaves at once, the principal and lecturer roam in an endless loop, and
// the rest walk to the goal already set. After that a teacher may start the class, while students
// sit, wait for Main::startStudy and greet.
eng::Routine Character::stateGotoClassRoom() {
  stackPoint = 0;
  if (isKind(CharacterType::nurse)) {
    state = static_cast<int>(st::freetime);
    newGoalTanomu = true;
    co_return;
  }
  if (isKind(CharacterType::principal) || isKind(CharacterType::lecturer)) {
    // Their lessons are walks between the free-time spots.
    for (;;) {
      getFreeTimeGoal();
      setSeatedPoses(*this, false);
      eng::Routine walk = walkToTarget(this);
      co_await walk;
      if (!isGoal) {
        // The walk ended short of the goal, so after a wait a new spot is drawn instead of
        // retrying the old one.
        co_await gameWaitPlusOne(3);
        continue;
      }
      if (isChairSpot(goal)) {
        transform().setPositionAndRotation(goal->transform().position(), goal->transform().rotation());
        setAnimBool(*this, "SitDown", true);
        isSitdown = true;
        // A seated visitor stays for this wait and the one below: with speed4 at 1, 7 s plus 7 s.
        // The 2 s part is not scaled by speed4.
        co_await eng::seconds(5 / Main::speed4 + 2);
      }
      co_await eng::seconds(5 / Main::speed4 + 2);
    }
  }

  if (type == 0 || type == 1) sayLine(*this, "My class starts soon.", "开始上课");
  setSeatedPoses(*this, false);
  // Unlike the roaming loop, this retries the same goal until it is reached.
  for (;;) {
    eng::Routine walk = walkToTarget(this);
    co_await walk;
    if (isGoal) break;
    co_await gameWaitPlusOne(3);
  }
  showTalkText("");
  if (goal) transform().setRotation(goal->transform().rotation());

  const int classNo = getMyClassNo(no);
  // Class numbers start at 1 and startStudy at 0, so class 1 uses startStudy[0].
  const std::size_t lesson = static_cast<std::size_t>(classNo - 1);

  // Only the first teacher to arrive starts the class; once the flag is set, a later one falls
  // through to the short wait at the end.
  if (isKind(CharacterType::teacher) && goal && goal->name() == "Teacher" && !Main::startStudy[lesson]) {
    sayLine(*this, "Let's start\n the class", "开始上课");
    if (ob2) ob2->setActive(true);
    // Releases the students of this class who are polling the flag below.
    Main::startStudy[lesson] = true;
    // The player answers only for class 1, and only when within 2 m of their own place.
    if (classNo == 1) {
      Character* player = rosterCharacter(playerNo);
      const eng::ObjectRef playerChair = getMyDesk(playerNo);
      if (player && playerChair &&
          eng::Vector3::distance(player->transform().position(), playerChair->transform().position()) <=
              kPlayerNearOwnChairMetres) {
        fireAnimTrigger(*player, "Greet");
        sayLine(*player, "Yes,please.", "拜托了");
      }
    }
    co_await eng::seconds(3 / Main::speed4 + 2);
    for (;;) {
      // Turn, then step, so that forward points at the board; the way back steps first and turns
      // afterwards, ending on the starting spot.
      turnHalfRound(*this);
      transform().setPosition(transform().position() + transform().forward() * kBlackboardMetres);
      setAnimBool(*this, "BlackBoard", true);
      if (eng::gameRandom().range(0, 9999) < 5000) {
        showTalkText("....");
      } else {
        const std::vector<std::string>& lines = Main::English ? teach : teachJ;
        // The index is drawn from the size of `teach` even when `teachJ` is shown, so the check
        // below skips an index the shown list lacks.
        const int line = eng::gameRandom().range(0, static_cast<int>(teach.size()) - 1);
        if (line >= 0 && line < static_cast<int>(lines.size())) showTalkText(lines[static_cast<std::size_t>(line)]);
      }
      const int writing = eng::gameRandom().range(7, 14);
      // A draw of 10 with speed4 at 2 gives 10 / 2 + 2 = 7 s.
      co_await eng::seconds(static_cast<float>(writing) / Main::speed4 + 2);
      setAnimBool(*this, "BlackBoard", false);
      transform().setPosition(transform().position() - transform().forward() * kBlackboardMetres);
      turnHalfRound(*this);
      sayLine(*this, "Do you understand?", "懂了吗？");
      const int asking = eng::gameRandom().range(7, 14);
      co_await eng::seconds(static_cast<float>(asking) / Main::speed4 + 2);
    }
  }

  chair* seat = isKind(CharacterType::student) && isChairSpot(goal) ? seatOf(*this) : nullptr;
  if (seat) {
    if (holdItem2) putBagOnDesk(*this, holdItem2, isItemHave2);
    // Remembered even when the chair is taken, because the greeting below looks the chair up again
    // from here.
    lastSittingChair = &seat->gameObject();
    const int holder = chairHolder(*seat);
    if (holder == -1) {
      // No co_await lies between the free check and this claim, so no other routine can take the
      // chair in between.
      seat->reserveNo = no;
      sitDown(*this, 7000);
      sitOnRoot(*this, kSeatRaise);
      NormalFace();
      eng::Routine look = stateGetItemFromDesk();
      co_await look;
    } else {
      personalSpace();
      if (Main::English)
        showTalkText("EXCUSE ME!!");
      else
        showTalkText(lover == playerNo ? "哎呀" : "让开!");
      LookAtNow(holder);
    }
    // A student who arrives after the class has started skips the greeting and stays as they are.
    if (!Main::startStudy[lesson]) {
      while (!Main::startStudy[lesson]) co_await eng::nextFrame();
      if (goal) transform().setRotation(goal->transform().rotation());
      const int teacher = GetNearestTeacher();
      if (teacher != -1) {
        LookAtTarget(teacher);
        seat = componentAt<chair>(lastSittingChair);
        // The chair is released while standing, but only if this student holds it; someone else's
        // claim is left alone.
        if (seat && seat->reserveNo == no) seat->reserveNo = -1;
        setSeatedPoses(*this, false);
        eng::Routine standing = waitWhileAnime(this, "SitDown");
        co_await standing;
        LookAtNow(teacher);
        fireAnimTrigger(*this, "Greet");
        sayLine(*this, "Yes,please.", "拜托了");
        if (ob1) ob1->setActive(true);
        eng::Routine greeting = waitWhileAnime(this, "Greet");
        co_await greeting;
        // Waits for the chair to be free, looking it up anew each frame since it may vanish. A
        // student who found it occupied earlier also gets it here once the holder leaves.
        for (;;) {
          seat = componentAt<chair>(lastSittingChair);
          if (!seat || chairHolder(*seat) == -1) break;
          co_await eng::nextFrame();
        }
        // If the chair is gone, the student remains standing.
        if (seat) {
          sitDown(*this, 6000);
          sitOnRoot(*this, 0);
          seat->reserveNo = no;
        }
      }
    }
  }
  co_await gameWait(3);
  showTalkText("");
}

// Returns at once when the desk is missing or empty, so the lesson routine can await it every
// time.
eng::Routine Character::stateGetItemFromDesk() {
  if (!componentAt<desk>(myDesk) || !componentAt<desk>(myDesk)->item) co_return;
  co_await eng::seconds(1);
  sayLine(*this, "Is there something\nin my desk?", "桌子上有什么吗?");
  co_await eng::seconds(2);
  // Looked up again because the item may have been taken during the 3 s of waiting.
  desk* own = componentAt<desk>(myDesk);
  if (!own || !own->item) co_return;

  // Must come before holdItem is overwritten, or the item in hand would lose its reference without
  // being dropped.
  if (holdItem) ItemDrop();
  holdItem = own->item;
  if (main) isItemHave = main->getItemNo(holdItem->name());
  itemEquipRightHand(holdItem.get());
  // Empties the desk so that the same item is not found again.
  own->item = {};
  setSeatedPoses(*this, false);
  eng::Routine standing = waitWhileAnime(this, "SitDown");
  co_await standing;

  fireAnimTrigger(*this, "Greet2");
  LookAtNow(playerNo);
  const std::string surname = getLname(playerNo);
  if (holdItem && holdItem->name() == "choco") {
    showTalkText(surname + (Main::English ? "\nchoco!\nThanks!" : "\n巧克力\n谢谢！"));
    // Chocolate counts double: a roll of 20 to 49 sends 40 to 98, other items 20 to 49.
    sendEval0(playerNo, static_cast<float>(2 * eng::gameRandom().range(20, 49)));
    wow(true);
  } else {
    showTalkText(surname + (Main::English ? "\nThanks!" : "\n谢谢！"));
    sendEval0(playerNo, static_cast<float>(eng::gameRandom().range(20, 49)));
    // Taking a bomb out of the desk sets its trigger.
    if (holdItem && (holdItem->name() == "TimeBomb" || holdItem->name() == "BigTimeBomb"))
      if (auto* bomb = holdItem->getComponent<TimeBomb>()) bomb->trigger = true;
  }
  LookAtNow(playerNo);
  co_await eng::seconds(5);
  setAnimBool(*this, "SitDown", true);
  isSitdown = true;
  sitOnRoot(*this, kSeatRaise);
}

}  // namespace game
