/*
 * Runs a repeating tips break and a one-time video unlock. Each frame feeds the timer, which slows
 * the engine clock and opens the panel until CloseTipsPanel undoes both; the unlock goes from
 * VideoClick through the host to RVideo_CallBack, and its stored flag is read at the next start.
 */
#include "game/services/r_button_settings.h"

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/data/fields.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "game/services/publisher_glue.h"

namespace game {
namespace {
constexpr const char* kRewardLockKey = "isRLock";
}  // namespace

void RButtonSettings::fields(eng::FieldVisitor& v) {
  v("VideoButton", VideoButton);
  v("TipsPanel", TipsPanel);
  v("timer", timer);
}

void RButtonSettings::onStart() {
  if (eng::prefs::getInt(kRewardLockKey, 0) == 1) setObjectActive(VideoButton, false);
}

void RButtonSettings::onFrame() {
  eng::Time& time = eng::engineTime();
  // At a time scale of 0.001, 60 scaled seconds take 60,000 real ones, so an open panel hardly
  // advances the timer.
  timer += time.deltaTime;
  if (timer < kTipsEverySeconds) return;
  timer = 0;
  time.timeScale = kTipsTimeScale;
  eng::logMessage("AD");
  eng::host().call("ShowTips");
  setObjectActive(TipsPanel, true);
}

void RButtonSettings::VideoClick() {
  eng::logMessage("AD");
  eng::host().call("RVideo");
}

void RButtonSettings::RVideo_CallBack() {
  setObjectActive(VideoButton, false);
  eng::prefs::setInt(kRewardLockKey, 1);
  // A watched video is paid for: keep the unlock even if the game stops now.
  eng::prefs::save();
}

void RButtonSettings::CloseTipsPanel() {
  setObjectActive(TipsPanel, false);
  eng::engineTime().timeScale = 1;
}

}  // namespace game
