// The parts of the school day: the morning, the lessons, the breaks, lunch,
// cleaning, club time, the way home, the night check and the skip to the next
// morning. Each hands every character its activity; the dispatcher's refusals
// (newGoal0) keep the frozen, asleep, dead, gone and fleeing where they are.
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/day_phase_roster.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {
namespace {

using st = Character::st;

constexpr float kSevenAm = 25200;
// The furthest the player may be from its desk and still count as sitting there.
constexpr float kDeskReach = 2;

void showRenderer(const eng::ObjectRef& o) {
  if (auto* r = componentAt<eng::Renderer>(o))
    if (!r->enabled) r->enabled = true;
}

void showBodyHairAndGlasses(Character& c) {
  for (const eng::ObjectRef* part : {&c.skinRender, &c.myHair, &c.myHair2, &c.myHair3, &c.myMegane}) showRenderer(*part);
}

void enableAnimator(Character& c) {
  if (auto* animator = componentAt<eng::Animator>(c.anim))
    if (!animator->enabled()) animator->setEnabled(true);
}

// Clears what yesterday's last activity may have left set, so the character does not start the
// morning in a sitting, crouching or held pose.
void resetPoseParameters(Character& c) {
  auto* animator = componentAt<eng::Animator>(c.anim);
  if (!animator) return;
  animator->setFloat("speed", 0);
  for (const char* name : {"SitDown", "Crouch", "APPREHENDED"}) animator->setBool(name, false);
}

// A character that went home (or whose body was disposed of) is shown again.
void bringBack(Character& c, int no) {
  c.isExit = false;
  // A rigidbody that is not kinematic is taken as a body still in its ragdoll, which is restored
  // before the animator is switched on; a kinematic one is left as it is.
  if (auto* rb = componentAt<eng::Rigidbody>(c.rb); rb && !rb->isKinematic()) c.restoreRagDoll(no, true, true);
  enableAnimator(c);
  showBodyHairAndGlasses(c);
  if (c.Baloon) c.Baloon->setActive(true);
  if (c.isArmBand) showRenderer(c.armBand);
}

// Type 0, the students, is the one difference between these two tests.
bool isStaff(const Character& c) { return c.type >= 1 && c.type <= 5; }
bool isSchoolPerson(const Character& c) { return c.type >= 0 && c.type <= 5; }

// A staff member killed yesterday is back at work in the morning.
void reviveStaff(Main& m, Character& c, int no) {
  c.restoreRagDoll(no, true, true);
  m.setupHair(no, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
  // About an even draw between the two spawn points. If the one drawn is missing, the body stays
  // where it lies.
  if (eng::SceneObject* spot = eng::gameRandom().range(0, 9999) < 5000 ? m.Spawn.get() : m.Spawn2.get())
    c.transform().setPositionAndRotation(spot->transform().position(), eng::Quaternion::identity());
  // Comes after the move, so the agent is switched on at the new spot.
  if (auto* agent = componentAt<eng::NavMeshAgent>(c.agent)) {
    agent->setEnabled(true);
    agent->updatePosition = true;
    agent->updateRotation = true;
  }
  c.isDead = false;
  c.isExit = false;
  enableAnimator(c);
  c.isGoal = false;
  c.isGoal2 = false;
  c.state = static_cast<int>(st::gotoGate);
}

// The morning for one student or staff member: fresh, dressed and at full strength.
void startTheDay(Main& m, Character& c, int no) {
  // The order matters: the dispatcher refuses the dead, gone, frozen and sleeping, so bringing
  // back, reviving and clearing the flags must all come before newGoal0 at the end. A dead student
  // is not revived here, only staff.
  if (c.isExit) bringBack(c, no);
  if (isSchoolPerson(c)) c.shoes = 0;
  if (isStaff(c) && c.isDead) reviveStaff(m, c, no);
  c.isCrouch = c.freeze = c.sleep = c.wait = c.isIced = c.isRocked = false;
  m.costumeEyeChange(no, c.cosNo, c.eyeColor, 0);
  showBodyHairAndGlasses(c);
  resetPoseParameters(c);
  c.power = 100;
  c.hp = c.hpMax;
  // Tops up small purses to 1500; anyone with 1500 or more keeps what they have.
  if (c.money <= 1499) c.money = 1500;
  c.newGoal0(static_cast<int>(st::gotoGate), nullptr);
}

// Tests the type itself, so a caller can pass any character.
void sendDelinquent(Character& c) {
  if (c.type == static_cast<int>(CharacterType::badGirl) || c.type == static_cast<int>(CharacterType::badBoy))
    c.newGoal0(static_cast<int>(st::bad), nullptr);
}

// The player sitting at its own desk when the bell goes learns something.
bool rewardPlayerAtDesk(Main& m, Character& player) {
  // False without a desk or when the player is more than 2 away; exactly 2 still earns the reward.
  eng::SceneObject* desk = m.getMyDesk(m.playerNo);
  if (!desk || eng::Vector3::distance(desk->transform().position(), player.transform().position()) > kDeskReach)
    return false;
  player.pointText("+5 inteligence", eng::Color::white());
  player.inteli += 5;
  return true;
}

// With Auto on the player is handled like any other character, so this is false for everyone.
bool playerOnOwn(const Main& m, int no) { return no == m.playerNo && !Main::Auto; }

}  // namespace

// `after` waits in nextState while the character's current goal is the bus stop. AfterSchool2
// passes the way home and the weekend's holiday passes the outing it picked.
void takeBusBackFromBeach(Character& c, int after) {
  c.setSchoolUniform();
  c.showTalkText(Main::English ? "I changed to uniform" : "换上制服");
  c.nextState = after;
  c.newGoal0(static_cast<int>(st::busStop2), nullptr);
}

void Main::GotoSchool() {
  // NextDay sets this same state itself, so a call right after it returns here and the characters
  // keep what NextDay gave them.
  if (state == static_cast<int>(st::gotoSchool)) return;
  eng::logMessage("main Goto School");
  startStudy.fill(false);
  timeSchedule = 0;
  // Step and clock are set here too, so the morning begins at 07:00 whenever the call comes.
  datetime = kSevenAm;
  state = static_cast<int>(st::gotoSchool);
  forEachCharacter([this](Character& c, int no) {
    if (inState(c, st::mobile)) return;
    // These types have a place of their own and skip startTheDay. They are sent there only if not
    // there already, so an activity under way is not started afresh.
    switch (static_cast<CharacterType>(c.type)) {
      case CharacterType::hairdresser:
        if (!inState(c, st::barber)) c.newGoal0(static_cast<int>(st::barber), nullptr);
        return;
      case CharacterType::badGirl:
      case CharacterType::badBoy:
        if (!inState(c, st::bad)) c.newGoal0(static_cast<int>(st::bad), nullptr);
        return;
      case CharacterType::shrineMaiden:
        if (!inState(c, st::reimu)) c.newGoal0(static_cast<int>(st::reimu), nullptr);
        return;
      default: break;
    }
    if (followsSchoolDay(c)) startTheDay(*this, c, no);
  });
}

void Main::GotoClassRoom() {
  // A meeting or a physical measuring takes the place of a lesson, so a call during either is
  // refused as well.
  if (state == static_cast<int>(st::gotoClassRoom) || state == static_cast<int>(st::allSchoolMeetings) ||
      state == static_cast<int>(st::physicalMeasure))
    return;
  eng::logMessage("main Goto Class");
  eng::Random& random = eng::gameRandom();
  // At step 3 about one call in five becomes a school meeting, and at step 4 about 15 in 100 a
  // physical measuring. Both leave before the bell and the lesson set-up below.
  if (timeSchedule == 3 && random.range(0, 9999) < 2000) {
    AllSchoolMeetings();
    return;
  }
  if (timeSchedule == 4 && random.range(0, 9999) < 1500) {
    physicalMeasure();
    return;
  }
  startStudy.fill(false);
  playSound(se);
  const int specialClass = random.range(0, 5);
  int subject = random.range(1, 10);
  // Subject 3 is folded into 2, which therefore comes up twice as often as any other.
  if (subject == 3) subject = 2;
  // Has to run before the loop below, which passes over the class it has already sent off.
  // specialClass counts from 0 and getMyClassNo is compared from 1, so a draw of 2 means class 3.
  TaikuClass(specialClass, subject);
  state = static_cast<int>(st::gotoClassRoom);
  forEachCharacter([&](Character& c, int no) {
    // Tested before followsSchoolDay, so delinquents get their own activity whatever that test
    // says of them.
    if (c.type == static_cast<int>(CharacterType::badGirl) || c.type == static_cast<int>(CharacterType::badBoy)) {
      c.newGoal0(static_cast<int>(st::bad), nullptr);
      return;
    }
    if (!followsSchoolDay(c) || inUrgentState(c) || inState(c, st::mobile)) return;
    // The special class and its homeroom teacher were sent off by TaikuClass.
    if ((c.type == 0 || c.type == 1) && getMyClassNo(no) == specialClass + 1) return;
    // Everyone sent to an ordinary lesson drops any special class left from before.
    c.taikuNo = 0;
    c.newGoal0(static_cast<int>(st::gotoClassRoom), getMyDesk(no));
  });
}

void Main::FreeTime() {
  // The method sets finStudy, but freetime counts as the same break, so neither state lets it run
  // again.
  if (state == static_cast<int>(st::freetime) || state == static_cast<int>(st::finStudy)) return;
  eng::logMessage("main FreeTime");
  startStudy.fill(false);
  goalKeeperNo = -1;
  state = static_cast<int>(st::finStudy);
  constexpr int kTeaCeremonyLeader = 62;
  forEachCharacter([this](Character& c, int no) {
    if (inState(c, st::mobile)) return;
    // Let go ahead of the other tests, so the ceremony ends for this character whether or not it
    // follows the school day.
    if (no == kTeaCeremonyLeader && c.taikuNo != 0) {
      c.taikuNo = 0;
      c.newGoal0(static_cast<int>(st::freetime), nullptr);
      return;
    }
    sendDelinquent(c);
    if (!followsSchoolDay(c)) return;
    // A player steered by hand is never sent anywhere by the break; all it can get is the reward
    // for being at its desk.
    if (playerOnOwn(*this, no)) {
      if (rewardPlayerAtDesk(*this, c)) {
        SetMissionComplete(1);
        if (c.inteli >= 100) SetMissionComplete(24);
      }
      return;
    }
    // Those from a special class go straight to free time, while those from an ordinary lesson
    // finish it through finStudy. Anyone else keeps the current activity.
    if (c.taikuNo != 0) {
      c.taikuNo = 0;
      c.newGoal0(static_cast<int>(st::freetime), nullptr);
    } else if (isSchoolPerson(c) && inState(c, st::gotoClassRoom)) {
      c.newGoal0(static_cast<int>(st::finStudy), nullptr);
    }
  });
}

void Main::lunchTime() {
  if (state == static_cast<int>(st::gotoShop)) return;
  playSound(se);
  // Step and clock are pinned to 11:30, so an early call moves the day forward. The weekend ladder
  // uses this method too, also at step 5.
  timeSchedule = 5;
  datetime = 41400;
  state = static_cast<int>(st::gotoShop);
  const eng::ObjectRef counter = gameObject().scene().find("/School/shop2");
  forEachCharacter([&](Character& c, int) {
    if (!followsSchoolDay(c) || inState(c, st::mobile)) return;
    // The clerk gets no goal here and so stays with its own activity while the others come to the
    // shop.
    if (c.type == static_cast<int>(CharacterType::clerk)) {
      c.showTalkText(English ? "I'll be busy!" : "会很忙的");
      return;
    }
    c.taikuNo = 0;
    // The special class is over even for those in an urgent state, but they are not sent to the
    // shop; those already waiting there are not sent again.
    if (!inUrgentState(c) && !inState(c, st::waitShop)) c.newGoal0(static_cast<int>(st::gotoShop), counter);
  });
}

void Main::CleanSchool() {
  if (state == static_cast<int>(st::cleanSchool)) return;
  datetime = 52200;
  timeSchedule = 8;
  playSound(se);
  state = static_cast<int>(st::cleanSchool);
  forEachCharacter([](Character& c, int) {
    if (followsSchoolDay(c) && !inState(c, st::mobile)) c.newGoal0(static_cast<int>(st::cleanSchool), nullptr);
  });
}

void Main::ClubTime() {
  // Any of the club activities, or free time, means club time has already begun, so a repeated
  // call changes nothing.
  for (st s : {st::freetime, st::toTennisClub, st::toSwimmingClub, st::finStudyAll, st::toGameClub, st::toKarateClub,
               st::toBaskeClub, st::toMusicClub, st::toSoccerClub, st::toCookingClub, st::toGardeningClub})
    if (state == static_cast<int>(s)) return;
  startStudy.fill(false);
  goalKeeperNo = -1;
  playSound(se);
  // Back to 14:30 with the cleaning step: the ladder reaches 14:45 once more
  // and only then moves on to club time proper.
  timeSchedule = 8;
  datetime = 52200;
  state = static_cast<int>(st::finStudyAll);
  forEachCharacter([this](Character& c, int no) {
    if (!followsSchoolDay(c) || inUrgentState(c) || inState(c, st::mobile)) return;
    // As in FreeTime, a player steered by hand is not sent to a club; here the desk reward
    // completes no mission.
    if (playerOnOwn(*this, no)) {
      rewardPlayerAtDesk(*this, c);
      return;
    }
    if (isSchoolPerson(c)) c.newGoal0(static_cast<int>(st::finStudyAll), nullptr);
  });
}

// Unlike its neighbours it leaves `state` alone; AfterSchool2 sets that at 19:00.
void Main::AfterSchool() {
  datetime = 64800;
  timeSchedule = 10;
  playSound(se);
  forEachCharacter([](Character& c, int) {
    // Those fleeing or in the mobile state keep what they are doing.
    if (followsSchoolDay(c) && !inState(c, st::escape) && !inState(c, st::mobile))
      c.newGoal0(static_cast<int>(st::gotoGate2), nullptr);
  });
}

void Main::AfterSchool2() {
  state = static_cast<int>(st::afterSchool);
  timeSchedule = 11;
  datetime = 68400;
  forEachCharacter([](Character& c, int) {
    if (!followsSchoolDay(c) || inState(c, st::escape) || inState(c, st::mobile)) return;
    // Someone still at the beach changes and takes the bus first, with the way home as the
    // activity to follow.
    if (inState(c, st::sea)) takeBusBackFromBeach(c, static_cast<int>(st::afterSchool));
    else c.newGoal0(static_cast<int>(st::afterSchool), nullptr);
  });
}

void Main::checkAfterSchool() {
  // Works from 20:00 to 07:00, across midnight: 23:00 (82800) and 02:00 (7200) pass, 12:00 (43200)
  // returns. Whoever is then still at leisure or at the beach is sent home.
  if (datetime >= kSevenAm && datetime < 72000) return;
  forEachCharacter([](Character& c, int) {
    if (followsSchoolDay(c) && !c.isDead && !c.isExit && (inState(c, st::freetime) || inState(c, st::sea)))
      c.newGoal0(static_cast<int>(st::afterSchool), nullptr);
  });
}

void Main::NextDay() {
  state = static_cast<int>(st::gotoSchool);
  datetime = kSevenAm;
  timeSchedule = 0;
  ++day;
  forEachCharacter([this](Character& c, int no) {
    // The dead are left as they are; reviving staff belongs to startTheDay, which is not called
    // from here.
    if (!followsSchoolDay(c) || c.isDead) return;
    if (c.isExit) bringBack(c, no);
    c.shoes = 0;
    resetPoseParameters(c);
    if (no == playerNo) {
      // The first play starts at SpawnP and later ones at home. If that point is missing the
      // player keeps its position and is only turned.
      if (eng::SceneObject* start = findRequired(env1.playCount <= 1 ? "WayPoint/SpawnP" : "WayPoint/home"))
        c.transform().setPosition(start->transform().position());
      c.transform().setEulerAngles({0, 100, 0});
      // A player steered by hand is placed but given no goal; with Auto on it goes on to the gate
      // like the rest.
      if (!Auto) return;
    } else if (isSchoolPerson(c)) {
      c.isRocked = false;
      c.isIced = false;
      setStartPos(c.type, no);
      setupHair(no, c.hairNo, c.rev, c.hairColor, c.eyeColor, c.megane, c.cosNo);
    }
    c.state = static_cast<int>(st::gotoGate);
    c.newGoal();
  });
}

}  // namespace game
