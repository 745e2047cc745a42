#include "game/manager/main.h"

namespace game {

// The confirm dialog's buttons (group 3).
void Main::kakuninButtonClick(int) {}

// A locked accessory's button (group 8). It takes every click of an
// accessory number that has a slot; other numbers go on through the dispatch.
bool Main::accessoryButtonClick(int lockItemNo) {
  return lockItemNo >= 2 && lockItemNo - 2 < static_cast<int>(env1.lockItem.size());
}

}  // namespace game
