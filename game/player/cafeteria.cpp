// The fast-food counter's tray and layers and the café's counter dishes.
#include "game/player/action_rows.h"

namespace game {

RowOutcome cafeIngredientsRow(ActionFrame&) { return RowOutcome::notApplicable; }

}  // namespace game
