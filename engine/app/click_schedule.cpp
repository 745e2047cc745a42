/*
 * Plays a list of timed UI clicks: runDue runs those that have come due, and finish reports the
 * ones left over. done_ marks a click as used up, and failed_ remembers a miss across calls until
 * finish returns the verdict.
 */
#include "engine/app/click_schedule.h"

#include "engine/app/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {
// Frame steps are floats: a click at 1 s is due after 60 frames of 1/60 s.
constexpr double kDueSlackSeconds = 1e-6;
}  // namespace

// done_ is sized from clicks_, not from the moved-from parameter, so clicks_ must stay declared
// before it.
ClickSchedule::ClickSchedule(std::vector<ScheduledClick> clicks)
    : clicks_(std::move(clicks)), done_(clicks_.size(), false) {}

void ClickSchedule::runDue(Engine& engine) {
  const double now = engine.time().time;
  for (std::size_t i = 0; i < clicks_.size(); ++i) {
    if (done_[i] || now + kDueSlackSeconds < clicks_[i].seconds) continue;
    // Set before the lookup, so a click whose element is missing fails once and is not retried.
    done_[i] = true;
    const std::string& path = clicks_[i].path;
    const std::string when = " at " + formatFixed(now, 3) + " s";
    UiSystem& system = installUi(engine);
    Vector2 centre;
    if (!system.elementCenter(path, centre)) {
      logWarning("campus: click " + path + when + ": no element to click there");
      failed_ = true;
      continue;
    }
    // Looked up before the click, whose listeners may change what lies there.
    const SceneObject* target = system.raycast(centre);
    logMessage("campus: click " + path + when + " -> " + (target ? target->path() : std::string("nothing")));
    system.click(centre);
  }
}

bool ClickSchedule::finish(Engine& engine) {
  for (std::size_t i = 0; i < clicks_.size(); ++i) {
    if (done_[i]) continue;
    logWarning("campus: click " + clicks_[i].path + " at " + formatFixed(clicks_[i].seconds, 3) +
               " s never came: the run ended at " + formatFixed(engine.time().time, 3) + " s of game time");
    failed_ = true;
  }
  return !failed_;
}

}  // namespace eng
