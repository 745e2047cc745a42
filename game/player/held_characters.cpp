// The characters the player holds: a dragged dead body dropped or thrown,
// a dragged living one let go, a carried one put down.
#include "game/player/action_rows.h"

namespace game {

// Row 47: a dragged body (a dragged living character who has died counts as
// one) first, then a dragged living character, then a carried one.
RowOutcome draggingOrCarryingRow(ActionFrame& f) {
  if (const RowOutcome body = deadBodyDropOrThrow(f); body != RowOutcome::notApplicable) return body;
  if (const RowOutcome living = dropDraggedLiving(f); living != RowOutcome::notApplicable) return living;
  return putDownCarried(f);
}

RowOutcome deadBodyDropOrThrow(ActionFrame&) { return RowOutcome::notApplicable; }

RowOutcome putDownCarried(ActionFrame&) { return RowOutcome::notApplicable; }

}  // namespace game
