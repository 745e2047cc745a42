// The trigger objects with a handling of their own: the shopping cart first.
#include "game/player/action_rows.h"

namespace game {

RowOutcome cartRow(ActionFrame&) { return RowOutcome::notApplicable; }

}  // namespace game
