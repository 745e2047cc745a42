/*
 * Moves a cat about with two cooperating parts: the endless routine stateCat picks goals, and
 * onFrame walks the corners of the planned path. They share goalPos, path, index and isGoal: the
 * routine clears isGoal and calls calcPath, the mover sets isGoal on arrival, and walkToGoal waits
 * for that flag. goal and goalBias let the mover re-aim at a moving player without help from the
 * routine. onStart has to find the manager first, otherwise the routine is not started and onFrame
 * returns at once.
 */
#include "game/world/cat.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/world/creature_random.h"

namespace game {

namespace {

constexpr float kSameLevel = 1.5f;  // height gap below which the cat walks at the goal's height
constexpr float kMinPace = 1, kMaxPace = 3, kRunPace = 2.5f;
constexpr int kHomeShare = 300;  // in 1000 strolls
constexpr int kMewChance = 100;  // in 1000 walks
constexpr float kMewReach = 5;

}  // namespace

void cat::fields(eng::FieldVisitor& v) {
  v("goalPos", goalPos);
  v("goalBias", goalBias);
  v("index", index);
  v("homePos", homePos);
  v("isGoal", isGoal);
  v("distHome", distHome);
  v("distOwn", distOwn);
  v("timer2", timer2);
}

void cat::onStart() {
  // The seed takes in the starting position, so this comes before anything moves the cat.
  seedCreatureRandom(random_, transform().position(), 1);
  eng::Scene& scene = gameObject().scene();
  eng::SceneObject* manager = scene.find("/Main");
  if (!manager || !(main = manager->getComponent<Main>())) {
    eng::logWarning("the cat finds no /Main and stays where it is");
    return;
  }
  audioSource = gameObject().getComponent<eng::AudioSource>();
  anim = gameObject().getComponent<eng::Animator>();
  agent = gameObject().getComponent<eng::NavMeshAgent>();
  mesh = scene.find("/cat/cu_cat_mesh");
  index = 0;
  goal = {};
  if (eng::SceneObject* home = scene.find("/WayPoint/home")) {
    homePos = home->transform().position();
  } else {
    eng::logWarning("the cat has no /WayPoint/home: home is where it stands");
    homePos = transform().position();
  }
  // Arrived is the idle state: the mover does nothing until the routine has chosen a first goal.
  isGoal = true;
  setAgent(false);
  startRoutine(stateCat());
  timer2 = kReaimSeconds;
}

void cat::setAgent(bool on) {
  if (eng::NavMeshAgent* a = agent.get()) a->setEnabled(on);
}

eng::SceneObject* cat::playerBody() const {
  if (Main::ch.size() <= 2) return nullptr;
  return Main::ch[2].get();
}

void cat::measure(const eng::SceneObject& player) {
  const eng::Vector3 at = transform().position();
  distOwn = eng::Vector3::distance(at, player.transform().position());
  distHome = eng::Vector3::distance(at, homePos);
}

// A failed plan clears the corners, so hasCorners tells the caller whether there is a way. index
// restarts at 0 because the old value may lie past the end of the new list.
void cat::calcPath() {
  setAgent(true);
  eng::NavMesh* navigation = navMesh();
  if (navigation) snapToMesh(*navigation, goalPos);
  if (!navigation || !navigation->calculatePath(transform().position(), goalPos, eng::kAllNavAreas, path))
    path.corners.clear();
  index = 0;
  setAgent(false);
}

// Tries up to 20 random offsets and skips those nearer than half of dis. For dis 2, an offset of
// 0.5 forward and 0.5 right is about 0.7 m long and is skipped, while 1.5 and 1 give 1.8 m and go
// on to the mesh test. If nothing fits the result is pos0 itself. After a hit the agent is still
// on; the callers here go on to calcPath, which switches it off.
eng::Vector3 cat::getEscapePos(eng::Vector3 pos0, float dis) {
  setAgent(true);
  eng::Random& random = random_;
  eng::NavMesh* navigation = navMesh();
  for (int attempt = 0; navigation && attempt < 20; ++attempt) {
    const float f = random.range(-dis, dis);
    const float r = random.range(-dis, dis);
    const float u = random.range(-0.3f, 0.3f);
    const eng::Vector3 candidate = pos0 + eng::Vector3::forward() * f + eng::Vector3::right() * r + eng::Vector3::up() * u;
    if (eng::Vector3::distance(candidate, pos0) < dis * 0.5f) continue;
    if (auto hit = navigation->samplePosition(candidate, 3, 1)) return hit->position;
  }
  setAgent(false);
  return pos0;
}

void cat::LookAtNow() {
  eng::SceneObject* player = playerBody();
  if (!player) return;
  eng::Vector3 to = player->transform().position() - transform().position();
  // Without the height the cat turns but does not tilt; a zero vector has no direction, hence the
  // test below.
  to.y = 0;
  if (to.sqrMagnitude() > 0) transform().setRotation(eng::Quaternion::lookRotation(to));
}

void cat::playSound(const std::string& clip) {
  if (eng::AudioSource* source = audioSource.get()) source->playOneShot(clip);
}

void cat::onFrame() {
  if (!main || Main::pause || Main::isTopMenu) return;
  eng::SceneObject* player = playerBody();
  if (!player) return;
  if (mesh)
    if (auto* r = mesh->getComponent<eng::SkinnedMeshRenderer>()) r->enabled = true;
  eng::Animator* animator = anim.get();
  if (animator) {
    // Both flags are cleared up front, so each early return below leaves the cat neither walking
    // nor running.
    animator->setBool("Walk", false);
    animator->setBool("Run", false);
  }
  measure(*player);
  if (isGoal) return;
  eng::Transform& self = transform();
  eng::Vector3 at = self.position();
  // A goal 1 m higher but 0.1 m away on the ground counts as 0.1 m away and is reached; from a gap
  // of 1.5 m on, the height counts.
  if (std::fabs(goalPos.y - at.y) < kSameLevel) at.y = goalPos.y;
  const float d = eng::Vector3::distance(at, goalPos);
  if (d < kArrive) {
    self.setPosition(goalPos);
    isGoal = true;
    return;
  }
  const float dt = eng::engineTime().deltaTime;
  // The timer runs only on the way to a goal. A stroll follows nobody and can leave it spent, so
  // the next approach to the player checks its aim at once.
  if (timer2 > 0) {
    timer2 -= dt;
  } else if (eng::SceneObject* followed = goal.get()) {
    timer2 = kReaimSeconds;
    const eng::Vector3 aim = followed->transform().position() + goalBias;
    if (eng::Vector3::distance(aim, goalPos) > 1) {
      goalPos = aim;
      calcPath();
      return;
    }
  }
  if (!hasCorners()) return;
  const eng::Vector3 corner = path.corners[static_cast<std::size_t>(index)];
  at = self.position();
  if (std::fabs(corner.y - at.y) < kSameLevel) at.y = corner.y;
  if (eng::Vector3::distance(at, corner) < kArrive) {
    self.setPosition(corner);
    // index stays on the last corner; the end of the walk is decided by the goal test above, not
    // by running out of corners.
    if (index + 1 < static_cast<int>(path.corners.size())) ++index;
    return;
  }
  const eng::Vector3 euler = eng::Quaternion::lookRotation(corner - at).eulerAngles();
  // The direction uses the levelled height, so the cat pitches only toward a corner 1.5 m or more
  // above or below it.
  if (euler.y != 0) self.setRotation(eng::Quaternion::euler(euler.x, euler.y, 0));
  // At 8 m from the goal the pace is 3 and the cat runs, at 2 m it is 2 and it walks; the floor of
  // 1 keeps it from creeping ever slower near the end.
  const float pace = std::clamp(d, kMinPace, kMaxPace);
  const eng::Vector3 step = (corner - at).normalized() * (dt * Main::speed4 * pace);
  self.setPosition(self.position() + step);
  if (animator) animator->setBool(pace >= kRunPace ? "Run" : "Walk", true);
}

// The budget keeps a walk that never arrives from holding up the routine; isGoal is left alone
// when it runs out.
eng::Routine cat::walkToGoal() {
  float budget = kWalkBudget;
  while (!isGoal) {
    co_await eng::nextFrame();
    budget -= eng::engineTime().deltaTime;
    if (budget <= 0) break;  // the mover walks on
  }
}

// Each way round the loop passes a nextFrame, so it gives the frame back even with no player or no
// path.
eng::Routine cat::stateCat() {
  eng::Random& random = random_;
  co_await eng::nextFrame();
  while (true) {
    eng::SceneObject* player = playerBody();
    if (!player) {
      co_await eng::nextFrame();
      continue;
    }
    measure(*player);
    const bool cameOver = distOwn > kFollowMin && distOwn < kFollowMax && distHome < kHomeReach;
    bool walk = false;  // coming to the player
    if (cameOver) {
      goal = player;
      const eng::Vector3 p = player->transform().position();
      // The first path leads to the player's own position. goalBias is the offset to a spot
      // nearby, which the mover adds when it next re-aims.
      goalPos = p;
      goalBias = getEscapePos(p, 2) - p;
      isGoal = false;
      calcPath();
      walk = hasCorners();
      if (!walk) {
        co_await eng::seconds(random.range(3.0f, 10.0f) / Main::speed4);
        // Asked again because the mover may have re-aimed and found a path during the wait.
        walk = hasCorners();
      }
    }
    if (!walk) {
      // A stroll: no player to come to, or no way to the player.
      goalPos = random.range(0, 999) < kHomeShare ? homePos : getEscapePos(transform().position(), 2);
      // With goal emptied the mover cannot turn a stroll back toward the player.
      goal = {};
      goalBias = {};
      isGoal = false;
      calcPath();
      if (!hasCorners()) {
        co_await eng::seconds(random.range(3.0f, 10.0f) / Main::speed4);
        co_await eng::nextFrame();
        continue;
      }
    }
    co_await walkToGoal();
    if (random.range(0, 999) < kMewChance) {
      if (eng::Animator* animator = anim.get()) animator->setTrigger("Cry");
      // onFrame measures during the walk, so this is the distance at its end, not the one the
      // choice was made with.
      if (distOwn < kMewReach)
        if (const Main* m = main.get()) playSound(m->se26);
      LookAtNow();
    }
    const float rest = walk ? random.range(1.0f, 3.0f) : random.range(3.0f, 10.0f);
    co_await eng::seconds(rest / Main::speed4);
    co_await eng::nextFrame();
  }
}

}  // namespace game
