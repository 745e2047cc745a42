// The pitcher of the batting game: the character the batter's box chose
// (Main::pitcherNo) walks to the mound and, for as long as it keeps the
// state, pitches toward home plate whenever the player stands in the box and
// the last ball has come to rest. The ball's flight and the count belong to
// the ball itself; the pitcher only aims and launches.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/pitcher.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/missing_once.h"
#include "game/world/base_ball.h"

namespace game {

namespace {

constexpr std::size_t kMound = 20;
constexpr std::size_t kHomePlate = 21;
constexpr float kMoundYaw = 135;
constexpr float kWindUpSeconds = 2.4f;    // fixed
constexpr float kAfterPitchSeconds = 5;  // fixed
constexpr int kFastPitcher = 62;

std::vector<std::string>& reportedMissing() {
  static std::vector<std::string> reported;
  return reported;
}

// The player is in the box, the last ball rests, and the pitcher is free to throw.
bool readyToPitch(const Character& c, const Main& m) {
  if (!m.inBatterBox || m.stateBaseBall != 0) return false;
  if (const Character* player = Main::rosterCharacter(m.playerNo); player && player->isDakko == c.no) return false;
  return !c.isRocked && !c.isIced && !c.sleep && !c.freeze;
}

// Sideways spread of the aim: narrower once two or three balls are counted.
float drawSpread(int unfairBalls) {
  eng::Random& random = eng::gameRandom();
  if (unfairBalls >= 3) return random.range(-0.25f, 0.25f);
  if (unfairBalls == 2) return random.range(-0.3f, 0.25f);
  return random.range(-0.4f, 0.3f);
}

void pitch(Character& c, Main& m) {
  eng::SceneObject* ball = m.baseBall.get();
  baseBall* flight = componentAt<baseBall>(ball);
  if (!flight) {
    reportMissingOnce(reportedMissing(), "/baseball_stadium01/baseball", "finddeep:Notfound name=", "");
    return;
  }
  if (c.playerRightHand) ball->transform().setPosition(c.playerRightHand->transform().position());
  const float spread = drawSpread(m.unfairBall);
  const eng::Vector3 aim = eng::Vector3{1, 0, -1} * spread;
  const float v = pitchSpeed(c.no, c.sex, c.model, eng::gameRandom().range(4.0f, 7.0f));
  m.pitcherBallSpeed = pitchSpeedFigure(v);
  const eng::Vector3 home = wayPointPosition(&c, kHomePlate);
  flight->speed = (home + aim - ball->transform().position()).normalized() * v;
  m.stateBaseBall = 1;
  c.playSound(m.se27);
}

eng::Routine pitcher(Character* c) {
  if (!c->main || c->no != c->main->pitcherNo) co_return;
  {
    Main& m = *c->main;
    m.unfairBall = m.strikeBall = m.outCount = m.homeRun = 0;
  }
  c->speed = 2.5f;
  if (eng::SceneObject* mound = wayPoint(c, kMound)) {
    eng::Routine walk = c->move(eng::ObjectRef(mound));
    co_await walk;
  }
  c->transform().setRotation(eng::Quaternion::euler(0, kMoundYaw, 0));
  setAnimBool(*c, "Pitcher", true);
  for (;;) {
    while (!c->main || !readyToPitch(*c, *c->main)) co_await eng::nextFrame();
    co_await gameWait(eng::gameRandom().range(4.0f, 6.0f));
    if (!c->main) continue;
    if (Character* player = Main::rosterCharacter(c->main->playerNo)) player->showMessage("");
    // Out of the box or a ball in play during the wait: no pitch this time.
    if (!c->main->inBatterBox || c->main->stateBaseBall != 0) continue;
    fireAnimTrigger(*c, "PitcherPitch");
    co_await eng::seconds(kWindUpSeconds);
    if (c->main) pitch(*c, *c->main);
    co_await eng::seconds(kAfterPitchSeconds);
  }
}

}  // namespace

float pitchSpeed(int rosterNo, int sex, int model, float v) {
  if (rosterNo % 3 == 0) v *= 0.9f;
  if (rosterNo % 3 == 1) v *= 1.2f;
  if (sex == 1) v *= 1.6f;
  if (sex == 0 && model == 3) v *= 1.7f;
  if (rosterNo == kFastPitcher) v *= 1.9f;
  return v;
}

int pitchSpeedFigure(float v) { return static_cast<int>(v * 10); }

eng::Routine Character::stateBaseBallClub() { return pitcher(this); }

}  // namespace game
