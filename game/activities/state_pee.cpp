// A full bladder: the accident. The character is held where it stands, a
// puddle forms under its hips and onlookers come over; it is upset afterwards.
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr float kUpset = 50;

void puddleUnder(Character& c) {
  if (const eng::SceneObject* hip = c.playerHipmaster.get()) {
    instantiateNamed("Urine", hip->transform().position(), eng::Quaternion::identity());
    return;
  }
  static bool reported = false;
  if (!reported) eng::logWarning("statePee: no hip bone on " + c.gameObject().name() + ", no puddle");
  reported = true;
}

}  // namespace

eng::Routine Character::statePee() {
  sayLine(*this, "I had an accident.", "我发生了事故");
  isSitdown = true;
  setAnimBool(*this, "APPREHENDED", true);
  wait = true;
  co_await eng::seconds(2);
  startRoutine(EmotionMarkMoving("Namida", no));
  puddleUnder(*this);
  urine = 0;
  wow(false);
  const double rest = no == playerNo ? 2.0 : 25.0 / Main::speed4 + 3.0;
  co_await eng::seconds(rest);
  wait = false;
  setAnimBool(*this, "APPREHENDED", false);
  isSitdown = false;
  sayLine(*this, "It's awful", "可怕");
  emotion -= kUpset;
  pointText("-50emotion", eng::Color::blue());
}

}  // namespace game
