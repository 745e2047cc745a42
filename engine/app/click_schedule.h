#pragma once
// The command line's --click list, played into the UI between frames.
//
// At every frame boundary (before each frame, and once after the last) every
// click whose time has come (game time, Time::time, at least its seconds) and
// that has not run yet runs, in command-line order: UiSystem::click at the
// centre of the element's rectangle, through the pointer dispatch, so its
// listeners have run before the next frame. Each click logs
//   "campus: click PATH at T s -> TARGET"
// where TARGET is the path of the topmost raycast target under the pointer,
// or "nothing". A path that names no element on a canvas is a warning and a
// failure; so is a click still waiting when the run ends (finish()).
#include <vector>

#include "engine/app/cli.h"

namespace eng {

class Engine;

class ClickSchedule {
 public:
  explicit ClickSchedule(std::vector<ScheduledClick> clicks);

  // Runs the clicks that are due now.
  void runDue(Engine& engine);
  // Warns about the clicks that never ran. True when every click ran and
  // found its element.
  bool finish(Engine& engine);

 private:
  std::vector<ScheduledClick> clicks_;
  std::vector<bool> done_;
  bool failed_ = false;
};

}  // namespace eng
