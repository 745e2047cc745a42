/*
 * Building blocks that the activity routines chain together. A walk runs on the character's own
 * goal fields: a caller fills them, startWalk plans the path, and the waiting loop gives up
 * control each frame until an arrival flag is raised elsewhere. Lookups of map spots and seats
 * hand back null after logging, so callers choose their own fallback. The locker steps build on
 * these, and openOwnLocker has to run before changeIntoUniformAtLocker, which does no walking
 * itself.
 */
#include "game/activities/routine_steps.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/free_time_decision.h"
#include "game/activities/game_wait.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"

namespace game {

// Only marks the change; the calling routine keeps running, so it has to return by itself
// afterwards.
void handOver(Character& c, Character::st next) {
  c.state = static_cast<int>(next);
  c.newGoalTanomu = true;
}

void logNotFound(const std::string& name) { eng::logWarning("finddeep:Notfound name=" + name); }

eng::SceneObject* mapPoint(const Character* c, std::size_t index) {
  // An index past the end and an empty entry both end as null and share the log line below.
  eng::SceneObject* spot = c->main && index < c->main->points.size() ? c->main->points[index].get() : nullptr;
  if (!spot) logNotFound("points[" + std::to_string(index) + "]");
  return spot;
}

Main2* seatPools(const Character* c) {
  if (Main2* pools = componentAt<Main2>(c->main2)) return pools;
  // The object found here is not stored in main2, so the search repeats on each call while that
  // reference is unset.
  return componentAt<Main2>(c->gameObject().scene().find("/Main2"));
}

eng::SceneObject* wayPoint(const Character* c, std::size_t index) {
  const Main2* pools = seatPools(c);
  eng::SceneObject* spot = pools && index < pools->wayPoints.size() ? pools->wayPoints[index].get() : nullptr;
  if (!spot) logNotFound("wayPoints[" + std::to_string(index) + "]");
  return spot;
}

eng::Vector3 wayPointPosition(const Character* c, std::size_t index) {
  eng::SceneObject* spot = wayPoint(c, index);
  return spot ? spot->transform().position() : c->transform().position();
}

// Takes the pool's own entry by reference: a claim of 12 whose roster character is gone becomes -1
// in the pool too, freeing the seat for everyone.
int liveHolder(int& holder) {
  if (holder >= 0 && !Main::rosterCharacter(holder)) holder = -1;
  return holder;
}

void sayLine(Character& c, const char* english, const char* chinese) {
  c.showTalkText(Main::English ? english : chinese);
}

void setAnimBool(Character& c, const char* name, bool value) {
  if (eng::Animator* animator = animatorOf(c)) animator->setBool(name, value);
}

void fireAnimTrigger(Character& c, const char* name) {
  if (eng::Animator* animator = animatorOf(c)) animator->setTrigger(name);
}

void setAnimFloat(Character& c, const char* name, float value) {
  if (eng::Animator* animator = animatorOf(c)) animator->setFloat(name, value);
}

void crossFadeNow(Character& c, const char* state) {
  if (eng::Animator* animator = animatorOf(c)) animator->crossFade(state, 0);
}

void setSeatedPoses(Character& c, bool value) {
  setAnimBool(c, "SitDown", value);
  setAnimBool(c, "SitDown2", value);
}

void setLockerDoorOpen(eng::SceneObject& door, bool open) {
  door.transform().setLocalRotation(open ? eng::Quaternion::euler(0, 90, 0) : eng::Quaternion::identity());
  door.transform().setLocalPosition(open ? eng::Vector3{0.015f, 0, 0.523f} : eng::Vector3::zero());
}

void leaveTheWorld(Character& c) {
  // Set before the renderer test, so a character without a body renderer still counts as gone,
  // though its hair and balloon are left alone.
  c.isExit = true;
  if (!componentAt<eng::Renderer>(c.skinRender)) return;
  for (const eng::ObjectRef* part : {&c.skinRender, &c.myHair, &c.myHair2, &c.myHair3, &c.myMegane})
    if (auto* r = componentAt<eng::Renderer>(*part)) r->enabled = false;
  if (c.Baloon) c.Baloon->setActive(false);
}

bool isChairSpot(const eng::ObjectRef& spot) { return spot && spot->name().find("Chair") != std::string::npos; }

void emptyBladder(Character& c) {
  // The text must be built before the level is zeroed, or it would show nothing of what was
  // relieved.
  std::string amount = "-";
  amount += eng::formatFixed(c.urine, 0);
  c.pointText(amount, eng::Color::white());
  c.urine = 0;
  c.playSound(c.main ? c.main->se12 : std::string());
}

void startWalk(Character* c) {
  c->calcPath();
  // Flags left raised by an earlier walk would end the next wait at once.
  c->isGoal = false;
  c->isGoal2 = false;
}

eng::Routine walkToTarget(Character* c) {
  startWalk(c);
  while (!c->isGoal && !c->isGoal2) co_await eng::nextFrame();
}

// `state` is taken by value so that the coroutine keeps its own copy across frames; a reference to
// a caller's temporary could dangle.
eng::Routine waitWhileAnime(Character* c, std::string state) {
  while (c->isAnime(state)) co_await eng::nextFrame();
}

eng::Routine changeIntoUniformAtLocker(Character* c) {
  constexpr int kBathTowel = 4;
  if (c->sex != 1) {
    c->cosNo = kBathTowel;
    if (c->main) c->main->costumeEyeChange(c->no, kBathTowel, c->eyeColor, 0);
    sayLine(*c, "I changed to bath towel", "换上浴巾");
    co_await gameWaitPlusOne(5);
  }
  c->setSchoolUniform();
  sayLine(*c, "I changed to uniform", "换上制服");
}

// `door` is written through during the routine, so the caller's variable must outlive it; it is
// emptied first, which leaves it empty on an early return.
eng::Routine openOwnLocker(Character* c, bool dropBags, eng::ObjectRef* door) {
  constexpr float kStandOff = 0.5f;
  *door = {};
  const std::string path = changingLockerPath(c->sex, c->no);
  const eng::ObjectRef locker = c->gameObject().scene().find(path);
  if (!locker) {
    logNotFound(path);
    co_return;
  }
  if (eng::Transform* d = locker->transform().find("door")) *door = &d->gameObject();
  if (!*door) logNotFound(path + "/door");
  // With goal and goalNo cleared, goalPos is the target left: a locker at (3, 0, 2) facing (0, 0,
  // 1) gives (3, 0, 2.5).
  c->goal = {};
  c->goalNo = -1;
  c->goalPos = locker->transform().position() + locker->transform().forward() * kStandOff;
  for (;;) {
    setSeatedPoses(*c, false);
    eng::Routine walk = walkToTarget(c);
    co_await walk;
    if (c->isGoal) break;
    co_await gameWaitPlusOne(5);
  }
  // The walk spans many frames, so the handle is tested again before the locker is used.
  if (!locker) co_return;
  c->LookAtNow(locker.get());
  if (dropBags) c->dropBag();
  if (eng::SceneObject* d = door->get()) setLockerDoorOpen(*d, true);
  co_await gameWaitPlusOne(5);
}

eng::Routine sayGoodbye(Character* c) {
  const int other = c->GetNearest();
  if (other == -1) co_return;
  c->LookAtNow(other);
  sayLine(*c, "Good bye", "再见");
  fireAnimTrigger(*c, "Greet2");
  eng::Routine gesture = waitWhileAnime(c, "Greet2");
  co_await gesture;
  const float pause = eng::gameRandom().range(2.0f, 4.0f);
  co_await gameWait(pause);
}

}  // namespace game
