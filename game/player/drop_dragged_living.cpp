// Letting go of a character dragged alive.
#include "game/player/action_rows.h"

namespace game {

RowOutcome dropDraggedLiving(ActionFrame&) { return RowOutcome::notApplicable; }

}  // namespace game
