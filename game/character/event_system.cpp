/*
 * Runs a character's activities one after another. A coroutine loop clears what the last activity
 * left behind, detaches the body, picks a routine from the state and waits for it to end. If
 * newGoalTanomu is set by then, the loop goes round again with the state as it now stands;
 * otherwise it finishes. Goal spread and walking speed both depend on the state, so they are
 * worked out after the cleanup and before most routines are chosen. Choosing a routine can itself
 * rewrite the state, for instance when a club first needs a change of costume.
 */
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/game_wait.h"
#include "game/character/character.h"
#include "game/character/club_table.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/chair.h"
#include "game/world/trump.h"

namespace game {

namespace {

using st = Character::st;

// "#" and the roster number, as the dispatcher's lines begin (built by
// appending: g++ 12 warns wrongly about a literal added to a temporary).
std::string rosterTag(int no) {
  std::string tag = "#";
  tag += std::to_string(no);
  return tag;
}

bool is(int state, st value) { return state == static_cast<int>(value); }

bool holdsNamed(const Character& c, const char* a, const char* b) {
  for (const eng::ObjectRef& item : {c.holdItem, c.holdItem2})
    if (item && (item->name() == a || item->name() == b)) return true;
  return false;
}

// One of the four at the card table while a game runs: the table keeps them.
bool playsCards(const Character& c) {
  // Membership counts only while MiniGameMode is above 0, so numbers left in the table's list
  // after a game hold nobody. The cast gives null when trumpGame is empty or of another type.
  if (!c.main || c.main->MiniGameMode <= 0) return false;
  const auto* table = dynamic_cast<const trump*>(c.main->trumpGame.get());
  if (!table) return false;
  for (int member : table->member)
    if (member == c.no) return true;
  return false;
}

// States whose walkers spread around the goal instead of all aiming at one spot.
bool spreadsAroundGoal(int state) {
  switch (static_cast<st>(state)) {
    case st::FollowMe: case st::Call: case st::toCookingClub: case st::toMusicClub: case st::toGardeningClub:
    case st::toSoccerClub: case st::toTennisClub: case st::toSwimmingClub: case st::toGameClub:
    case st::toKarateClub: case st::toBaskeClub: case st::gotoCapture: case st::actToilet: case st::library:
    case st::physicalMeasure: case st::mensToilet: case st::busStop1: case st::busStop2: case st::sea:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Character::resetAfterActivity() {
  if (eng::Animator* animator = animatorOf(*this)) {
    if (type == 0) animator->setBool("Sanity", false);
    animator->crossFade("idle", 0);
  }
  wait = false;
  cafeOrder.clear();
  // Must be zeroed before the chair loop: the loop frees chairs whose holder has cafeState 0, and
  // that is how this character's own chair is released.
  cafeState = 0;
  cafeTargeted = -1;
  if (main) {
    // Frees this character's café chair and that of anyone no longer on a café visit.
    for (const eng::ObjectRef& seat : main->CafeChair) {
      chair* c = componentAt<chair>(seat);
      if (!c || c->reserveNo == -1) continue;
      const Character* holder = rosterCharacter(c->reserveNo);
      if (!holder || holder->cafeState == 0) c->reserveNo = -1;
    }
    // A claim on the clothes or barber slot outlives the activity while a matching ticket is in
    // either hand; without one the slot goes back to -1 for the next customer.
    if (main->clothes == no && !holdsNamed(*this, "ClothTicket", "ClothUndoTicket")) main->clothes = -1;
    if (main->barber == no && !holdsNamed(*this, "HairTicket", "HairUndoTicket")) main->barber = -1;
  }
  // The chair is freed only if it is still reserved under this number, since another character may
  // have reserved it in the meantime.
  if (chair* last = componentAt<chair>(lastSittingChair); last && last->reserveNo == no) last->reserveNo = -1;
}

void Character::leaveAttachments() {
  eng::Transform& body = transform();
  // A bus rider keeps its parent here, though the cases below can still detach it.
  if (!isBus) body.setParent(nullptr);
  if (isSki) {
    body.setParent(nullptr);
    isSki = false;
  }
  // The partner is detached, unfrozen and stood up together with the player. Left frozen, its own
  // eventSystem() would stay in the freeze wait.
  if (no == playerNo && isMobile) {
    body.setParent(nullptr);
    isMobile = false;
    mobileNo = -1;
    if (Character* partner = rosterCharacter(lover)) {
      partner->transform().setParent(nullptr);
      partner->freeze = false;
      if (eng::Animator* animator = animatorOf(*partner)) animator->setBool("SitDown", false);
    }
  }
  // Both sides of the link are ended: the body leaves its parent, and the player's isStraddle no
  // longer holds this number.
  if (Character* player = rosterCharacter(playerNo); player && player != this && player->isStraddle == no) {
    body.setParent(nullptr);
    player->isStraddle = -1;
    wait = false;
  }
}

// The offset starts at zero, so a state that asks for no spread also drops the one from the
// previous activity.
void Character::spreadGoalBias() {
  goalBias = eng::Vector3::zero();
  float reach = 0;
  float least = 0;
  if (spreadsAroundGoal(state)) {
    reach = 1.5f;
    least = 0.7f;
  } else if (is(state, st::freetime) && goalNo >= 0 && !goal) {
    reach = 1.0f;
    least = 0.3f;
  } else {
    return;
  }
  // getEscapePos() yields a position, so the character's own is subtracted to leave an offset.
  // With least at 0.7, an offset of 0.5 is drawn again and one of 0.9 ends the loop. After 100
  // short draws the last is kept, so the loop cannot hang.
  for (int attempt = 0; attempt < 100; ++attempt) {
    goalBias = getEscapePos(reach) - transform().position();
    if (goalBias.magnitude() > least) break;
  }
}

// The activity sets a base, which is then scaled. Type 0 on the way to class has base 4, giving
// 3.6 to 4.8 after the random factor; sex 1 raises that to 3.96 to 5.28, and crouching halves it.
float Character::walkingSpeedFor(int activity) const {
  eng::Random& random = eng::gameRandom();
  float base = 1;
  switch (static_cast<st>(activity)) {
    case st::gotoClassRoom: base = type == 0 ? 4.0f : type == 1 ? 4.2f : 1.0f; break;
    case st::gotoShop: base = random.range(1.0f, 3.6f); break;
    case st::gotoShop2: base = random.range(0.7f, 1.8f); break;
    case st::actToilet: base = 2; break;
    case st::mensToilet: base = 3; break;
    case st::gotoAccident: base = 4; break;
    case st::gotoCapture: base = type == static_cast<int>(CharacterType::guard) ? 1.5f : 4.0f; break;
    case st::escape: case st::escape2: base = 3.5f; break;
    case st::FollowMe: case st::Call: base = 2.5f; break;
    case st::gotoLocker: base = 3.5f; break;
    case st::gotoGate: case st::gotoGate2: base = random.range(1.0f, 1.8f); break;
    case st::freetime: base = random.range(0.6f, 1.4f); break;
    case st::library: base = 1.8f; break;
    case st::council: base = 2.5f; break;
    case st::sea: base = 3; break;
    default: break;
  }
  // Replaces the activity's base instead of scaling it, so these kinds move at 0.63 to 0.84 before
  // the last two factors, whatever the state.
  if (type >= static_cast<int>(CharacterType::zombie)) base = 0.7f;
  float result = base * random.range(0.9f, 1.2f);
  if (sex == 1) result *= 1.1f;
  if (isCrouch) result *= 0.5f;
  return result;
}

// True means a type 0 character was at its desk and received the points; the finStudyAll case uses
// that to decide on a pause. Type 1 speaks its line but returns false.
bool Character::finishLessonLine(bool lastLesson) {
  if (type == 1) {
    if (lastLesson)
      showTalkText(Main::English ? "That's enough for today." : "今天的课到此为止");
    else
      showTalkText(Main::English ? "I'll finish\n my lecture." : "今天到此为止");
    return false;
  }
  if (type != 0) return false;
  const eng::ObjectRef desk = getMyDesk(no);
  // No desk, or one more than 2 m away, means neither a line nor points.
  if (!desk || eng::Vector3::distance(desk->transform().position(), transform().position()) > 2) return false;
  if (lastLesson)
    showTalkText(Main::English ? "We've finished at last." : "全部结束了啊!！");
  else
    showTalkText(Main::English ? "We've finished." : "结束了啊");
  pointText("+5 inteligence", eng::Color::white());
  inteli += 5;
  return true;
}

eng::Routine Character::clubActivity(int number, bool physicalEducation) {
  const ClubRow* club = clubRowOf(number);
  if (!club) {
    // For an unknown number, a PE lesson still goes to the locker and leaves the state alone,
    // while a club visit turns into free time.
    if (physicalEducation) return stateLocker();
    state = static_cast<int>(st::freetime);
    return stateFreeTime();
  }
  // Number 2 needs costume 1 for sex 1 and 3 otherwise, so cosNo 0 leads to the locker. Number 6
  // needs 0 and is entered in any costume.
  const int needed = club->costumeFor(sex);
  // A PE lesson of the game club still goes through the locker.
  const bool lockerFirst = (physicalEducation && number == 3) || (needed != 0 && cosNo != needed);
  if (lockerFirst) {
    state = static_cast<int>(st::gotoLocker);
    return stateLocker();
  }
  state = static_cast<int>(club->activity);
  // Soccer is the one activity of the club table without its own case, so it takes the default. A
  // row added to the table without a case here would end up there too.
  switch (club->activity) {
    case st::toTennisClub: return stateTennisClub();
    case st::toSwimmingClub: return stateSwimmingClub();
    case st::toGameClub: return stateGameClub();
    case st::toKarateClub: return statekarateClub();
    case st::toBaskeClub: return stateBaskeClub();
    case st::toGardeningClub: return stateGardeningClub();
    case st::toMusicClub: return stateMusicClub();
    case st::toCookingClub: return stateCookingClub();
    default: return stateSoccerClub();
  }
}

eng::Routine Character::eventSystem() {
  // Free time would send a bus rider off walking, so the state is switched to mobile before
  // anything reads it.
  if (isBus && is(state, st::freetime)) state = static_cast<int>(st::mobile);
  // Done once, ahead of the loop, so a hand-over from one activity to the next does not remove the
  // item here.
  if (tempItem) {
    gameObject().scene().destroy(tempItem.get());
    tempItem = {};
  }
  // Leaves before any cleanup, so a card player keeps the present pose, seat and attachments.
  if (playsCards(*this) || isIced || isRocked) co_return;

  // No frame has the number -1, so the first hand-over always starts a fresh count.
  std::int64_t handOverFrame = -1;
  int handOversThisFrame = 0;
  bool loopLogged = false;
  for (;;) {
    resetAfterActivity();
    // Kinds from zombie upward go on only in the two zombie states. The cleanup has already run
    // for those that stop here.
    const bool dispatched = type < static_cast<int>(CharacterType::zombie) || is(state, st::zombie) ||
                            is(state, st::zombie2);
    if (!dispatched || isDead || isExit) co_return;

    while (freeze) co_await eng::nextFrame();
    for (const eng::ObjectRef& mark : {SmileImage, NamidaImage, WarnImage})
      if (eng::Renderer* r = componentAt<eng::Renderer>(mark)) r->enabled = false;
    // A routine may still be held from an earlier run. Stopping it before another is chosen keeps
    // two activities from driving the same character.
    if (routine) routine.stop();
    routine = {};
    leaveAttachments();
    // The pitcher's place is given up as soon as the next activity is anything but baseball, so
    // that it does not stay taken.
    if (main && main->pitcherNo == no && !is(state, st::toBaseBallClub)) {
      if (eng::Animator* animator = animatorOf(*this)) animator->setBool("Pitcher", false);
      main->pitcherNo = -1;
    }
    spreadGoalBias();
    if (isCommunicate) stopTaklingEachOther();

    speed = 1;
    eng::Routine next;
    if (is(state, st::inBox)) next = stateInBox();
    if (is(state, st::mobile)) next = stateMobile();
    speed = walkingSpeedFor(state);

    bool planWalk = false;
    // inBox and mobile were handled above and have no case in the switch, so running it could not
    // replace their routine, and planWalk stays false for them.
    if (!next) {
      switch (static_cast<st>(state)) {
        case st::freetime: next = stateFreeTime(); break;
        case st::escape: next = stateEscape(); break;
        case st::escape2: next = stateEscape2(); break;
        case st::gotoAccident: next = stateGotoAccident(); planWalk = true; break;
        case st::gotoCapture: next = stateGotoCapture(); planWalk = true; break;
        case st::gotoLocker: next = taikuNo != 0 ? clubActivity(taikuNo, true) : stateLocker(); break;
        case st::gotoLocker2: next = stateLocker2(); break;
        case st::gotoGate: next = stateGotoGate(); break;
        case st::gotoGate2:
          // Type 0 goes through the gate only in uniform. Otherwise the state itself becomes
          // gotoLocker2, so later checks see the locker visit and not the way home.
          if (type != 0 || isUniform(no)) {
            next = stateGotoGate2();
          } else {
            state = static_cast<int>(st::gotoLocker2);
            next = stateLocker2();
          }
          break;
        case st::toTennisClub: next = stateTennisClub(); break;
        case st::toSwimmingClub: next = stateSwimmingClub(); break;
        case st::gotoClassRoom: next = stateGotoClassRoom(); planWalk = true; break;
        case st::gotoSchool: next = stateGotoSchool(); break;
        case st::afterSchool: next = stateAfterSchool(); planWalk = true; break;
        case st::finStudy:
          finishLessonLine(false);
          state = static_cast<int>(st::freetime);
          next = stateFreeTime();
          break;
        case st::finStudyAll: {
          // Only those who got the points linger, for 2 to 5 seconds; the rest go on at once.
          if (finishLessonLine(true)) {
            const float pause = eng::gameRandom().range(2.0f, 5.0f);
            co_await gameWait(pause);
          }
          // The state can change during the pause, so the club is entered only if it is still
          // finStudyAll.
          if (is(state, st::finStudyAll)) next = clubActivity(clubNo, false);
          break;
        }
        case st::gotoShop: next = stateGotoShop(); planWalk = true; break;
        case st::actToilet: next = stateGotoToilet(); planWalk = true; break;
        case st::FollowMe: next = stateFollowMe(); planWalk = true; break;
        case st::Call: next = stateCall(); planWalk = true; break;
        case st::zombie: next = stateZombie(); break;
        case st::toGameClub: next = stateGameClub(); break;
        case st::home: next = stateHome(); break;
        case st::toKarateClub: next = statekarateClub(); break;
        case st::gotoShop2: next = stateGotoShop2(); planWalk = true; break;
        case st::attack: next = stateAttack(); break;
        case st::toBaskeClub: next = stateBaskeClub(); break;
        case st::allSchoolMeetings: next = stateAllSchoolMeetings(); break;
        case st::physicalMeasure: next = statePhysicalMeasure(); break;
        case st::home2: next = stateHome2(); break;
        case st::cafe: next = stateCafe(); break;
        case st::cafeMaid: next = stateCafeMaid(); break;
        case st::zombie2: next = stateZombie2(); break;
        case st::mensToilet: next = stateMensToilet(); break;
        case st::library: next = stateLibrary(); break;
        case st::council: next = stateCouncil(); break;
        case st::sea: next = stateSea(); break;
        case st::bad: next = stateBad(); break;
        case st::reimu: next = stateReimu(); break;
        case st::toMusicClub: next = stateMusicClub(); break;
        case st::toSoccerClub: next = stateSoccerClub(); break;
        case st::toCookingClub: next = stateCookingClub(); break;
        case st::toGardeningClub: next = stateGardeningClub(); break;
        case st::basement: next = stateBasement(); break;
        case st::catchball: next = stateCatchBall(); break;
        case st::cleanSchool: next = stateCleanSchool(); break;
        case st::toBaseBallClub: next = stateBaseBallClub(); break;
        case st::shrine: next = stateShrine(); break;
        case st::sadouClub: next = stateSadouClub(); break;
        case st::barber: next = stateBarber(); break;
        case st::clothes: next = stateClothes(); break;
        case st::busStop1: next = stateBusstop1(); break;
        case st::busStop2: next = stateBusstop2(); break;
        default: break;
      }
    }
    // -1 matches no case above, so it is repaired here, before the fallback below would log it as
    // an activity without a routine.
    if (state == -1) {
      eng::logMessage("state is -1 error");
      state = static_cast<int>(st::freetime);
      next = stateFreeTime();
    }
    if (planWalk) calcPath();

    // Cleared right before the wait, so a request left from earlier cannot cause another round by
    // itself.
    newGoalTanomu = false;
    if (!next) {
      eng::logMessage(rosterTag(no) + " state" + stName(state) + " clubNo=" + std::to_string(clubNo) + "type=" +
                      std::to_string(type) + " no=" + std::to_string(no));
      // Types above 49 stop here; the others get the free-time routine while their state keeps its
      // value.
      if (type > 49) co_return;
      next = stateFreeTime();
    }
    routine = next;
    co_await routine;
    if (!newGoalTanomu) co_return;

    // A chain of hand-overs that never waits would spin within one frame.
    const std::int64_t frame = eng::engineTime().frameCount;
    // Only hand-overs within one frame add up: after two in frame 100, one in frame 101 sets the
    // count back to 1.
    if (frame != handOverFrame) {
      handOverFrame = frame;
      handOversThisFrame = 0;
    }
    // At the limit the loop yields until the next frame, where the count starts over, so the
    // character carries on instead of stalling the game. The message is logged once per run of
    // this coroutine.
    if (++handOversThisFrame >= kHandOverLoopLimit) {
      if (!loopLogged) eng::logMessage(rosterTag(no) + " hand-over loop");
      loopLogged = true;
      co_await eng::nextFrame();
    }
  }
}

}  // namespace game
