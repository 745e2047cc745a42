#pragma once
// A phase ladder: clock times at which the day's step moves on and the
// function of the new part of the day runs. The first row that holds is
// taken and nothing else happens in that frame.
#include <span>

namespace game {

class Main;

struct LadderRow {
  enum class When { from, before };
  When when;
  float clock;      // game seconds since midnight
  int firstStep;    // the row holds while the step is firstStep..lastStep
  int lastStep;
  int newStep;      // kKeepStep: the step stays as it is
  void (Main::*call)();  // nullptr: no function
};

inline constexpr int kKeepStep = -1;

// Takes the first row that holds at the manager's clock and step: stores its
// new step, rebuilds the status line and calls its function. False when no
// row holds.
bool takeLadderRow(Main& m, std::span<const LadderRow> rows);

}  // namespace game
