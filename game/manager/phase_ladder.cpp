/*
 * Walks the rows in table order and applies the first that matches both clock and step, so a row's
 * place decides which one wins when several hold.
 */
#include "game/manager/phase_ladder.h"

#include "game/manager/main.h"

namespace game {

bool takeLadderRow(Main& m, std::span<const LadderRow> rows) {
  const int step = static_cast<int>(m.timeSchedule);
  for (const LadderRow& row : rows) {
    const bool inTime = row.when == LadderRow::When::from ? m.datetime >= row.clock : m.datetime < row.clock;
    if (!inTime || step < row.firstStep || step > row.lastStep) continue;
    if (row.newStep != kKeepStep) m.timeSchedule = static_cast<float>(row.newStep);
    m.updateStatusText();
    // Called last, so the function already sees the new step and may set another one itself.
    if (row.call) (m.*row.call)();
    return true;
  }
  return false;
}

}  // namespace game
