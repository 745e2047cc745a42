// Playing catch: a character that has just caught a thrown ball turns to the
// thrower, steps into position (toward the thrower when it is far, a shuffle
// on the spot when near), and throws the ball back (a soccer ball is kicked),
// then goes back to free time. The catch itself, which starts this state,
// belongs to the ball. Clearing targetNo from outside ends the routine at its
// next check without a throw or a hand-over.
#include <string>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/ball2.h"

namespace game {

namespace {

constexpr float kFarMetres = 10;
constexpr float kStepAsideMetres = 2;
constexpr float kSwingSeconds = 0.7f;  // fixed
constexpr float kFlightSeconds = 5;
constexpr float kThrowImpulse = 2;

// The thrower the catcher answers, or nullptr when targetNo names nobody.
Character* thrower(const Character& c) { return Main::rosterCharacter(c.targetNo); }

// The ball leaves the hand and flies straight at the thrower's chest.
void throwBack(Character& c, const Character& to) {
  eng::SceneObject* ball = c.holdItem.get();
  ball->transform().setParent(nullptr);
  const eng::Vector3 aim = to.transform().position() + eng::Vector3::up();
  const eng::Vector3 from = ball->transform().position();
  if (aim != from) ball->transform().setRotation(eng::Quaternion::lookRotation(aim - from));
  if (auto* collider = componentAt<eng::SphereCollider>(ball)) collider->setTrigger(false);
  if (auto* flight = componentAt<ball2>(ball)) {
    flight->owner = c.no;
    flight->timer = kFlightSeconds;
  }
  if (auto* body = componentAt<eng::Rigidbody>(ball)) {
    body->setKinematic(false);
    body->setUseGravity(false);
    body->addForce(ball->transform().forward() * kThrowImpulse, eng::ForceMode::Impulse);
  }
  c.isItemHave = -1;
  c.holdItem = {};
}

eng::Routine catchBall(Character* c) {
  eng::Random& random = eng::gameRandom();
  if (!thrower(*c)) co_return;
  c->wait = true;
  c->LookAtNow(c->targetNo);
  co_await gameWait(random.range(2.0f, 3.0f));

  c->wait = false;
  const Character* partner = thrower(*c);
  if (!partner) co_return;
  c->isSitdown = false;
  setAnimBool(*c, "Bath", false);
  c->goal = {};
  c->goalNo = -1;
  const eng::Vector3 partnerAt = partner->transform().position();
  if (eng::Vector3::distance(partnerAt, c->transform().position()) > kFarMetres) {
    c->goalPos = c->getEscapePos(partnerAt, kStepAsideMetres);
    c->speed = random.range(1.5f, 3.0f);
  } else {
    c->goalPos = c->getEscapePos(c->transform().position(), kStepAsideMetres);
    c->speed = random.range(0.4f, 1.3f);
  }
  c->calcPath();
  c->isGoal = false;
  c->isGoal2 = false;
  // A walk that ends short counts as arrival: the throw comes from there.
  while (!c->isGoal && !c->isGoal2 && thrower(*c)) co_await eng::nextFrame();
  if (!thrower(*c)) co_return;
  c->LookAtNow(c->targetNo);
  co_await gameWait(random.range(1.0f, 3.0f));

  if (!thrower(*c)) co_return;
  c->LookAtNow(c->targetNo);
  if (c->holdItem) {
    if (c->main) c->playSound(c->main->se27);
    fireAnimTrigger(*c, c->holdItem->name() == "sball" ? "Kick" : "Swing3");
    co_await eng::seconds(kSwingSeconds);
    const Character* receiver = thrower(*c);
    if (c->holdItem && receiver) {
      throwBack(*c, *receiver);
      sayLine(*c, "Here,\ncatch!", "去吧~");
      c->LookAtNow(c->targetNo);
      co_await gameWait(random.range(1.0f, 3.0f));
    }
  }
  c->targetNo = -1;
  handOver(*c, Character::st::freetime);
}

}  // namespace

eng::Routine Character::stateCatchBall() { return catchBall(this); }

}  // namespace game
