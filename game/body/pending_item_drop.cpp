#include "game/activities/routine_steps.h"
#include "game/character/character.h"

namespace game {

// A throw swings first; then the item falls as a plain drop (the push of the
// throw comes with the carried-item code).
eng::Routine Character::ItemDrop(bool throwMode) {
  if (throwMode) {
    fireAnimTrigger(*this, "Swing3");
    co_await eng::seconds(0.4f);
  }
  ItemDrop();
}

}  // namespace game
