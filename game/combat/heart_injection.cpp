// The maid's heart injection: the caster's heart effect flies to a target's
// head a number of times, each flight a fixed count of frames, then the form's
// end (a café rating, a zombie cured, hit points restored).
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/missing_part.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

constexpr int kCafeFramesPerFlight = 40;
constexpr int kCafeFlights = 2;
constexpr float kCafeRating = 5;
constexpr int kCureFramesPerFlight = 100;
constexpr int kCureFlights = 4;
// The released target waits 3 s of game time and one fixed second.
constexpr float kReleaseGameSeconds = 3;

std::string moeLine() { return Main::English ? "Moe\n Moe\n injection!" : "萌，萌，萌~ ~！"; }

void reportLack(bool& told, const char* part, int no) { reportMissingPart(told, "heart injection", part, no); }

bool inCafeExchange(const Character* c) { return c && c->cafeState != 0; }

// The heart put away and the caster let go: the show's end, and the cleanup
// of a show stopped before it (the caster killed or sent elsewhere).
void putHeartAway(Character& caster, eng::Vector3 heartHome) {
  if (auto* effect = componentAt<eng::ParticleSystem>(caster.heart)) effect->stop();
  if (eng::SceneObject* h = caster.heart.get()) h->transform().setLocalPosition(heartHome);
  caster.freeze = false;
}

// The cured target stays held until its release; a show stopped before the
// release lets it go then.
void releaseCured(int no2) {
  if (Character* cured = Main::rosterCharacter(no2)) cured->freeze = false;
}

}  // namespace

eng::Routine Character::heartFlights(int no2, int framesPerFlight, int flightCount, bool whileInCafe) {
  static bool toldHeart = false, toldAnimator = false, toldHead = false;
  const eng::Ref<Character> target = rosterCharacter(no2);
  showTalkText("");
  if (whileInCafe && !inCafeExchange(target.get())) co_return;
  freeze = true;
  const eng::Vector3 heartHome = heart ? heart->transform().localPosition() : eng::Vector3::zero();
  const eng::StopGuard endStoppedShow = eng::onStop([this, heartHome] { putHeartAway(*this, heartHome); });
  if (auto* effect = componentAt<eng::ParticleSystem>(heart))
    effect->play();
  else
    reportLack(toldHeart, "heart effect", no);
  if (eng::Animator* animator = animatorOf(*this))
    animator->setTrigger("HeartInjection");
  else
    reportLack(toldAnimator, "animator", no);
  showTalkText(moeLine());
  co_await eng::nextFrame();

  bool showGoesOn = true;
  for (int flight = 0; flight < flightCount && showGoesOn;) {
    // The heart starts each flight from the caster, whichever way it now faces.
    if (eng::SceneObject* h = heart.get()) h->transform().setLocalPosition(heartHome);
    for (int frame = 0; frame < framesPerFlight; ++frame) {
      const Character* t = target.get();
      if (whileInCafe && !inCafeExchange(t)) {
        showGoesOn = false;
        break;
      }
      const eng::SceneObject* head = t ? t->playerHead.get() : nullptr;
      if (t && !head) reportLack(toldHead, "head bone", t->no);
      if (eng::SceneObject* h = heart.get(); h && head) {
        const float dt = eng::engineTime().deltaTime;
        h->transform().setPosition(eng::Vector3::lerp(h->transform().position(), head->transform().position(), dt));
      }
      co_await eng::nextFrame();
      LookAtNow(no2);
    }
    ++flight;
    if (showGoesOn && flight < flightCount) showTalkText(moeLine());
  }

  showTalkText("");
  putHeartAway(*this, heartHome);
}

eng::Routine Character::stateHeartAttack(int no2) {
  co_await heartFlights(no2, kCafeFramesPerFlight, kCafeFlights, true);
  if (Character* customer = Main::rosterCharacter(no2); inCafeExchange(customer))
    customer->sendEval0(no, kCafeRating);
}

eng::Routine Character::stateHeartAttack2(int no2) {
  co_await heartFlights(no2, kCureFramesPerFlight, kCureFlights, false);
  RestoreZombie(no2);
  const eng::StopGuard releaseOnStop = eng::onStop([no2] { releaseCured(no2); });
  co_await gameWaitPlusOne(kReleaseGameSeconds);
  releaseCured(no2);
}

eng::Routine Character::stateHeartAttack3(int no2) {
  co_await heartFlights(no2, kCureFramesPerFlight, kCureFlights, false);
  if (Character* t = Main::rosterCharacter(no2)) {
    t->hp = t->hpMax;
    t->pointText("hp recovery", eng::Color::white());
  }
  co_await gameWaitPlusOne(kReleaseGameSeconds);
  if (Character* t = Main::rosterCharacter(no2)) t->freeze = false;
}

}  // namespace game
