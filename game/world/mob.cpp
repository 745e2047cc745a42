/*
 * Splits the patrol between a routine and the frame step, joined through shared fields.
 * stateSakura takes the target's body as goal, has calcPath fill path and goalPos, clears isGoal
 * and waits; onFrame counts the timers and calls MoveUpdate, which walks the corners and sets
 * isGoal, letting the routine go on. A sighting in onFrame sets timer2, which holds MoveUpdate
 * back while the delayed NPCfire makes the shot. onIK turns the head independently and can clear
 * lookTarget, which leaves stateSakura idle at its next round.
 */
#include "game/world/mob.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/police_bullet.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/world/creature_random.h"

namespace game {

namespace {

// Compared with the dot product of the forward direction and an unnormalised offset, so it is in
// metres: a target exactly to the side passes, one 0.15 m or more behind that line fails.
constexpr float kBehindDot = -0.15f;
constexpr float kEyeHeight = 1.5f;  // the sight line starts at the figure's eyes, not its feet
constexpr float kArrive = 0.4f;
constexpr float kCornerReach = 0.2f;
constexpr float kSameLevel = 1.5f;
constexpr float kReplanMove = 1;
constexpr float kFlashSeconds = 0.5f;
constexpr int kMaxLooks = 4;
constexpr float kLookNear = 1, kLookFar = 4, kLookDrop = 10, kLookHeight = 2;

}  // namespace

void Mob::fields(eng::FieldVisitor& v) {
  v("ob", ob);
  v("gunfire", gunfire);
  v("lookTarget", lookTarget);
  v("speed", speed);
  v("ps3", ps3);
  v("ps", ps);
}

void Mob::onStart() {
  seedCreatureRandom(random_, transform().position(), 4);
  eng::Scene& scene = gameObject().scene();
  if (eng::SceneObject* o = scene.find("/Main")) main = o->getComponent<Main>();
  if (!ob) ob = &gameObject();
  anim = ob->getComponent<eng::Animator>();
  audioSource = gameObject().getComponent<eng::AudioSource>();
  agent = gameObject().getComponent<eng::NavMeshAgent>();
  if (!gunfire && main) gunfire = main->FindDeep2(&gameObject(), "gunFire");
  speed = 0;
  isCrouch = false;
  timer = timer2 = timer3 = 0;
  startRoutine(stateSakura());
}

// Gives null for a number outside the roster, which is how a lookTarget of -1 comes to mean no
// target.
eng::SceneObject* Mob::bodyOf(int no) const {
  if (no < 0 || no >= static_cast<int>(Main::ch.size())) return nullptr;
  return Main::ch[static_cast<std::size_t>(no)].get();
}

void Mob::setAgent(bool on) {
  if (eng::NavMeshAgent* a = agent.get(); a && a->enabled() != on) a->setEnabled(on);
}

bool Mob::lookable(int no2, float maxDis) {
  eng::SceneObject* body = bodyOf(no2);
  Character* c = Main::rosterCharacter(no2);
  if (!body || !c || !c->playerHead) return false;
  const eng::Vector3 at = transform().position();
  const eng::Vector3 to = body->transform().position() - at;
  if (to.magnitude() >= maxDis || eng::Vector3::dot(transform().forward(), to) <= kBehindDot) return false;
  auto* physics = physicsWorld();
  if (!physics) return true;
  const auto hit = physics->linecast(at + eng::Vector3::up() * kEyeHeight, c->playerHead->transform().position(),
                                     1u << eng::kDefaultLayer, eng::TriggerInteraction::Ignore);
  // A hit still counts as a clear view when it lies under the target's own root, since the
  // target's collider may be what stops the line.
  if (!hit) return true;
  eng::SceneObject* struck = hit->object.get();
  return struck && &struck->transform().root() == &body->transform().root();
}

void Mob::LookAtNow(int no2) {
  eng::SceneObject* body = bodyOf(no2);
  if (!body) return;
  eng::Vector3 to = body->transform().position() - transform().position();
  to.y = 0;
  if (to.sqrMagnitude() > 0) transform().setRotation(eng::Quaternion::lookRotation(to));
}

void Mob::onFrame() {
  setAgent(false);
  const float dt = eng::engineTime().deltaTime;
  if (timer >= 0) {
    timer -= dt;
  } else {
    timer = 1;
    setAgent(true);
    // The one shot at is always roster number 2, whatever lookTarget holds; timer2 must have run
    // out, so no new shot starts during the pause.
    if (timer2 <= 0 && lookable(2, kSightRange)) {
      timer2 = kShotPause;
      LookAtNow(2);
      if (eng::Animator* a = anim.get()) {
        // MoveUpdate does not run during the pause, so the walking value it left has to be cleared
        // here.
        a->setFloat("speed", 0);
        a->setTrigger("Fire");
      }
      invoke("NPCfire", kShotDelay);
      return;
    }
  }
  if (timer2 >= 0) timer2 -= dt;
  else MoveUpdate();
}

void Mob::NPCfire() { NPCfire(2); }

void Mob::NPCfire(int no2) {
  eng::SceneObject* muzzle = gunfire.get();
  Character* target = Main::rosterCharacter(no2);
  eng::SceneObject* body = bodyOf(no2);
  if (!muzzle || !target || !body) return;
  if (eng::AudioSource* source = audioSource.get(); source && main) source->playOneShot(main->se2);
  eng::Scene& scene = gameObject().scene();
  const eng::Vector3 from = muzzle->transform().position();
  const eng::Vector3 toBody = body->transform().position() - from;
  // The object is turned towards the body's position, while fw below points at the hips. A zero
  // offset has no direction, hence the muzzle's own rotation.
  const eng::Quaternion aim = toBody.sqrMagnitude() > 0 ? eng::Quaternion::lookRotation(toBody) : muzzle->transform().rotation();
  if (eng::SceneObject* shot = scene.instantiate("PoliceBullet", from, aim)) {
    if (auto* bullet = shot->getComponent<PoliceBullet>()) {
      const eng::Vector3 hips = target->playerHipmaster ? target->playerHipmaster->transform().position()
                                                        : body->transform().position();
      bullet->fw = (hips - from).normalized();
      bullet->owner = kBulletOwner;
    }
  }
  if (eng::SceneObject* flash = scene.instantiate(ps3, from, muzzle->transform().rotation()))
    scene.destroy(flash, kFlashSeconds);
}

void Mob::calcPath() {
  setAgent(true);
  if (eng::SceneObject* g = goal.get()) goalPos = g->transform().position();
  eng::NavMesh* navigation = navMesh();
  if (navigation) snapToMesh(*navigation, goalPos);
  // A failed plan leaves no corners, and MoveUpdate then takes no step along the path.
  if (!navigation || !navigation->calculatePath(transform().position(), goalPos, eng::kAllNavAreas, path))
    path.corners.clear();
  // Corner 0 is the start of the path, where the figure already stands, so the walk aims at corner
  // 1.
  index = 1;
  length = static_cast<int>(path.corners.size());
  NextPos = length > 1 ? path.corners[1] : eng::Vector3{};
  setAgent(false);
}

void Mob::MoveUpdate() {
  eng::Animator* a = anim.get();
  if (a) a->setFloat("speed", 0);
  if (isGoal || (a && a->getCurrentState(0).isName("Fire"))) return;
  if (a) a->setFloat("speed", 1);
  if (timer3 >= 0) timer3 -= eng::engineTime().deltaTime;
  eng::SceneObject* g = goal.get();
  // Measured from the planned end, not from the last frame: a target that has drifted 0.8 m keeps
  // the old path, one at 1.2 m gets a new one, at most once a second.
  if (timer3 <= 0 && g && eng::Vector3::distance(g->transform().position(), goalPos) >= kReplanMove) {
    timer3 = 1;
    calcPath();
  }
  eng::Transform& self = transform();
  eng::Vector3 at = self.position();
  // Small height differences are ignored: 0.3 m away and 1 m below the goal counts as 0.3 m and
  // arrives, but 2 m below counts as about 2.02 m and does not.
  if (std::fabs(goalPos.y - at.y) < kSameLevel) at.y = goalPos.y;
  if (eng::Vector3::distance(at, goalPos) < kArrive) {
    self.setPosition(goalPos);
    isGoal = true;
    return;
  }
  if (path.corners.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(path.corners.size()) - 1);
  const eng::Vector3 corner = path.corners[static_cast<std::size_t>(index)];
  // Read again because at.y may now hold the goal's height.
  at = self.position();
  if (std::fabs(corner.y - at.y) < kSameLevel) at.y = corner.y;
  if (eng::Vector3::distance(at, corner) < kCornerReach) {
    self.setPosition(corner);
    if (index + 1 < static_cast<int>(path.corners.size())) ++index;
    else isGoal2 = true;
    return;
  }
  const eng::Vector3 toCorner = corner - at;
  eng::Vector3 flat{toCorner.x, 0, toCorner.z};
  if (flat.sqrMagnitude() > 0) {
    const float heading = eng::Quaternion::lookRotation(flat).eulerAngles().y;
    if (heading != 0) self.setRotation(eng::Quaternion::euler(0, heading, 0));
  }
  const eng::Vector3 forward = self.forward();
  // The course comes from the heading, the climb from the corner. A corner less than 1.5 m higher
  // or lower gives no climb; its height is taken when the figure snaps onto it.
  const eng::Vector3 dir = eng::Vector3{forward.x, toCorner.normalized().y, forward.z}.normalized();
  self.setPosition(self.position() + dir * (eng::engineTime().deltaTime * speed * Main::speed2 * Main::speed4));
}

void Mob::onIK(int) {
  eng::Animator* a = anim.get();
  Character* target = lookTarget == -1 ? nullptr : Main::rosterCharacter(lookTarget);
  eng::SceneObject* body = bodyOf(lookTarget);
  if (!a || !target || !body || !target->playerHead) return;
  const eng::Vector3 at = transform().position();
  const eng::Vector3 to = body->transform().position() - at;
  if (std::fabs(to.y) >= kLookHeight) return;
  const float d = to.magnitude();
  if (d > kLookNear && d < kLookFar && eng::Vector3::dot(transform().forward(), to) > 0 && lookCount < kMaxLooks) {
    lookWeight += eng::engineTime().deltaTime;
    if (lookWeight >= 1) {
      lookWeight = 1;
      ++lookCount;
    }
    a->setLookAtWeight(lookWeight, 0.2f, 0.5f, 0.6f, 1);
    float lower = 0;
    // In water the look point drops below the head: 0.2 - 0.6 = -0.4 m when standing, 0.2 - 1.4 =
    // -1.2 m when crouching.
    if (target->inWater) lower = target->isCrouch ? 1.4f : 0.6f;
    a->setLookAtPosition(target->playerHead->transform().position() + eng::Vector3::up() * (0.2f - lower));
    return;
  }
  lookWeight = 0;
  a->setLookAtWeight(0, 0.2f, 0.8f, 0.9f, 1);
  // A walk under way still finishes, because goal keeps the body; stateSakura reads lookTarget
  // only at its next round.
  if (d > kLookDrop) lookTarget = -1;
}

eng::Routine Mob::stateSakura() {
  eng::Random& random = random_;
  while (true) {
    goalNo = -1;
    eng::SceneObject* body = bodyOf(lookTarget);
    if (!body) {
      // Without this wait the loop would spin forever inside one frame while there is no target.
      co_await eng::nextFrame();
      continue;
    }
    goal = body;
    calcPath();
    isGoal2 = false;
    isGoal = false;
    speed = 1;
    while (!isGoal) co_await eng::nextFrame();
    co_await eng::seconds(random.range(3.0f, 10.0f));
    co_await eng::nextFrame();
  }
}

}  // namespace game
