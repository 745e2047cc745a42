// The manager's frame step: the weather timer, the attack and paint timers,
// the pad's shortcuts in the top menu, the once-a-second work, the boost line,
// the street lights and the game clock with one step of the day's ladder.
#include <string>

#include "engine/app/engine.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/ui/text.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {
namespace {

constexpr float kSixAm = 21600;
constexpr float kSixPm = 64800;

// Game seconds per real second at speed 1, and the faster factor of the
// night (step 0) and of club time (step 9).
constexpr float kClockRate = 10;
constexpr float kFastFactor = 2.5f;
// Extra game seconds per real second while a lesson is on.
constexpr float kLessonExtra = 0.6f;

bool isSchoolDay(int day) { return day % 7 < 5; }

void setText(const eng::ObjectRef& o, const std::string& value) {
  if (auto* t = componentAt<eng::Text>(o)) t->text = value;
}

std::string boostLine(float secondsLeft) {
  const int minutes = static_cast<int>(secondsLeft / 60);
  if (minutes >= 1) return "Boost " + std::to_string(minutes) + (Main::English ? "min" : "分");
  return "Boost " + eng::formatFixed(secondsLeft, 0);
}

}  // namespace

void Main::onFrame() {
  if (!loadComplete2) return;
  const eng::Time& time = eng::engineTime();
  const float dt = time.deltaTime;

  // The weather keeps changing in the menus and while paused.
  if (weatherTimer > 0) {
    weatherTimer -= dt;
  } else if (whether == 1) {
    Sunny();
    eng::Random& random = eng::gameRandom();
    weatherTimer = random.range(0, 9999) < 2000 ? random.range(120.0f, 300.0f) : random.range(2400.0f, 4800.0f);
  } else if (whether == 0) {
    Rainny();
    weatherTimer = eng::gameRandom().range(20.0f, 60.0f);
  }

  if (inAttack) attackTimer += dt;
  if (paintTimer >= 0) paintTimer -= dt;
  if (pause) return;

  if (isTopMenu) {
    if (buttonA()) {
      onButtonClick(1, 1);
      return;
    }
    if (buttonB()) {
      onButtonClick(1, 12);
      return;
    }
  }
  // The clock stands still in the top menu and while the world is spawned.
  if (ch.empty() || !StatusText || !loadComplete3) return;

  ++frameCount;
  const auto now = static_cast<float>(time.realtimeSinceStartup);
  if (now >= nextTime) {
    if (env1.fpsMode == 1) setText(fpsText, eng::formatFixed(frameCount / (now - nextTime + 1), 1) + "fps");
    frameCount = 0;
    nextTime = now + 1;
    updateStatusText();
    checkAfterSchool();
  }

  if (!isTopMenu) {
    if (env1.greenTimer > 0) env1.greenTimer -= dt;
    setText(GreenTimerText, env1.greenTimer > 0 ? boostLine(env1.greenTimer) : std::string());
  }

  if (datetime < kSixAm || datetime >= kSixPm) LightOn();
  else LightOff();

  const float step = dt * kClockRate * speed3 * speed4;
  if (isSchoolDay(day)) {
    if (state == static_cast<int>(st::gotoClassRoom)) datetime += step * (kLessonExtra / kClockRate);
    datetime += (timeSchedule == 0 || timeSchedule == 9) ? step * kFastFactor : step;
    weekdayLadderStep();
  } else {
    weekendLadderStep();
    datetime += step;
  }
}

}  // namespace game
