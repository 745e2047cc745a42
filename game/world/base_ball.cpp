/*
 * Moves a ball by its own velocity and turns what it touches into the score kept in the manager.
 * stateBaseBall is the shared switch: inPlay gates onFrame and both trigger handlers, and a play
 * ends when it returns to 0. onTriggerEnter picks the outcome from the object's name and the
 * phase, and hands the bat to bat, which takes its power from swingPower. strike closes the play
 * itself, whereas foul only counts, so its callers set the phase to 0. The private helpers use
 * main unchecked and rely on inPlay having passed first.
 */
#include "game/world/base_ball.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/data/fields.h"
#include "engine/math/mathx.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kBoyPower = 7.0f * 1.3f;
constexpr float kGirlPower = 7.0f;
constexpr float kStayBrake = 0.95f;

std::string withSpeed(const char* text, int speedFigure) {
  std::string line = text;
  line += std::to_string(speedFigure);
  line += "km/h";
  return line;
}

// The player's cheer for a home run, and the pitcher's for a strike-out.
void cheer(Character& c) {
  if (eng::Animator* a = animatorOf(c)) a->setTrigger(c.no == c.playerNo ? "Jump" : "Joy");
  c.showTalkText(Main::English ? "Yeah!" : "是的！");
}

}  // namespace

void baseBall::fields(eng::FieldVisitor& v) { v("speed", speed); }

void baseBall::onStart() {
  if (eng::SceneObject* o = gameObject().scene().find("/Main")) main = o->getComponent<Main>();
}

bool baseBall::inPlay() const {
  const Main* m = main.get();
  return m && m->pitcherNo >= 0 && m->stateBaseBall != 0;
}

// Example: sex 0, model 2, distance 0.27, heading 95 gives 7 x 0.85 = 5.95, x 0.8 for the distance
// = 4.76, x 0.9 for the heading = 4.284, and the heading returned is 105. The model counts only
// when sex is not 1.
baseBall::Swing baseBall::swingPower(int sex, int model, float d, float a) {
  float p = kGirlPower;
  if (sex == 1) {
    p = kBoyPower;
  } else if (model == 0) {
    p *= 1.1f;
  } else if (model == 2) {
    p *= 0.85f;
  } else if (model == 3) {
    p *= 1.2f;
  }
  // Tested from far to near so that one factor applies; at 0.2 or less the power stays whole.
  if (d > 0.4f) p *= 0.2f;
  else if (d > 0.35f) p *= 0.3f;
  else if (d > 0.3f) p *= 0.5f;
  else if (d > 0.25f) p *= 0.8f;
  else if (d > 0.2f) p *= 0.9f;
  // Headings from 80 to 90 pass unchanged; outside them the shift widens the error, so 112 becomes
  // 132 and 65 becomes 53.
  if (a > 110) return {p * 0.7f, a + 20};
  if (a > 100) return {p * 0.8f, a + 15};
  if (a > 90) return {p * 0.9f, a + 10};
  if (a >= 80) return {p, a};
  if (a >= 70) return {p * 0.9f, a - 5};
  if (a >= 60) return {p * 0.8f, a - 12};
  return {p * 0.7f, a - 22};
}

void baseBall::onFrame() {
  if (!inPlay()) return;
  Main& m = *main;
  const float dt = eng::engineTime().deltaTime;
  eng::Transform& self = transform();
  eng::Vector3 p = self.position() + speed * dt;
  const bool falls = m.stateBaseBall >= 3 && m.stateBaseBall <= 5;
  // The position was already stepped with the old speed, so this fall shows from the next frame
  // on.
  if (falls && p.y > kFloor) speed += eng::Vector3{0, -kFall, 0} * dt;
  if (p.y < kFloor) {
    p.y = kFloor;
    speed.y = 0;
  }
  self.setPosition(p);
  // A pitch has to set speed no later than the phase, because a ball in play that is almost still
  // is ended on its next frame.
  if (speed.magnitude() < kStopSpeed) {
    if (m.stateBaseBall == 4) {
      foul();
    } else {
      m.strikeBall = 0;
      m.unfairBall = 0;
    }
    m.stateBaseBall = 0;
  }
}

void baseBall::foul() {
  Main& m = *main;
  if (Character* player = Main::rosterCharacter(2)) player->showMessage("Foul Ball");
  if (m.strikeBall <= 1) ++m.strikeBall;
}

void baseBall::strike() {
  Main& m = *main;
  Character* player = Main::rosterCharacter(2);
  ++m.strikeBall;
  if (m.strikeBall > 2) {
    m.strikeBall = 0;
    m.unfairBall = 0;
    ++m.outCount;
    if (player) player->showMessage(withSpeed("Strike Out ", m.pitcherBallSpeed));
    if (Character* pitcher = Main::rosterCharacter(m.pitcherNo)) cheer(*pitcher);
  } else if (player) {
    player->showMessage(withSpeed("Strike ", m.pitcherBallSpeed));
  }
  m.stateBaseBall = 0;
}

void baseBall::bat(eng::SceneObject& batObject) {
  Main& m = *main;
  Character* player = Main::rosterCharacter(2);
  if (!player) return;
  const float d = eng::Vector3::distance(batObject.transform().position(), transform().position());
  const Swing swing = swingPower(player->sex, player->model, d, batObject.transform().eulerAngles().y);
  eng::Random& random = eng::gameRandom();
  // The random factor can decide a weak swing: 2.8 becomes 2.38 at 0.85 and misses, but 3.08 at
  // 1.1 and may hit.
  const float power = swing.power * random.range(0.85f, 1.1f);
  const float theta = (swing.heading + random.range(-15.0f, 15.0f)) * eng::kDeg2Rad;
  // The vector is normalised below, so rise sets the angle and not the speed: 0.6 climbs at about
  // 31 degrees, 4 at about 76. Weaker hits may go steeper.
  float rise = 0;
  if (power <= 3) rise = random.range(-1.0f, 4.0f);
  else if (power <= 4) rise = random.range(-1.0f, 3.0f);
  else if (power <= 5) rise = random.range(-0.5f, 3.0f);
  else if (power <= 6) rise = random.range(-0.3f, 2.0f);
  else rise = random.range(0.0f, 0.6f);
  // A miss is assumed first and leaves speed alone; only a hit replaces both.
  m.stateBaseBall = 2;
  if (power >= kHitPower && random.range(0, 9999) <= 6999) {
    m.stateBaseBall = 3;
    player->playSound(m.se27);
    // Heading 0 sends the ball toward -z and heading 90 toward -x.
    speed = eng::Vector3{-std::sin(theta), rise, -std::cos(theta)}.normalized() * power;
  }
}

void baseBall::onTriggerEnter(eng::Collider& other) {
  if (!inPlay()) return;
  Main& m = *main;
  eng::SceneObject& touched = other.gameObject();
  const std::string& name = touched.name();
  const int phase = m.stateBaseBall;
  if (name == "bat0") {
    if (phase == 2) bat(touched);
  } else if (name == "Ground" || name == "infield" || name == "pitching_mound") {
    // A speed of (10, -5, 0) leaves as (8, 2, 0). Phase 4 is kept through the bounce, so a foul
    // still counts as one when the ball stops.
    speed = eng::Vector3::scale(speed, {0.8f, -0.4f, 0.8f});
    if (phase >= 1 && phase <= 3) m.stateBaseBall = 5;
  } else if (name == "Ami") {
    if (phase >= 1 && phase <= 3) {
      // Phase 5 is shut out above, so a ball that has bounced cannot score here and only rebounds.
      ++m.homeRun;
      m.stateBaseBall = 0;
      m.playSound(m.se40);
      if (Character* player = Main::rosterCharacter(2)) {
        player->showMessage("Home Run");
        cheer(*player);
        player->emotion = std::min(100.0f, player->emotion + 10);
        player->pointText("+10 emotion", eng::Color{1, 0.5f, 0.5f, 1});
      }
    } else {
      speed.x *= -0.9f;
      speed.z *= -0.9f;
    }
  } else if (name == "Ami3") {
    m.stateBaseBall = 4;
  } else if (name == "Ami2") {
    foul();
    m.stateBaseBall = 0;
  } else if (name == "ballTarget2" && phase == 1) {
    // Only a ball still in phase 1 counts here; the same zone in a later phase falls through to
    // the strike branch.
    ++m.unfairBall;
    Character* player = Main::rosterCharacter(2);
    if (m.unfairBall > 3) {
      m.unfairBall = 0;
      m.strikeBall = 0;
      if (player) player->showMessage(withSpeed("Four Ball ", m.pitcherBallSpeed));
    } else if (player) {
      player->showMessage(withSpeed("Ball ", m.pitcherBallSpeed));
    }
    m.stateBaseBall = 0;
  } else if (name == "ballTarget" || name == "ballTarget2") {
    strike();
  }
}

void baseBall::onTriggerStay(eng::Collider& other) {
  if (!inPlay() || other.gameObject().name() != "Ground") return;
  // The brake compounds: 14 steps leave about 49 % of the level speed. The vertical speed is
  // untouched.
  speed.x *= kStayBrake;
  speed.z *= kStayBrake;
}

}  // namespace game
