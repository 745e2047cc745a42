// Eating beside the activity: the food in the right hand is eaten or drunk
// while the character goes on with what it was doing. The zombie head turns
// a living eater into a zombie; the pumpkin kills.
#include <string>

#include "engine/scene/object.h"
#include "game/activities/meal_effects.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"

namespace game {

eng::Routine Character::eatFood() {
  if (!holdItem || !isFoods(holdItem)) co_return;
  co_await eng::seconds(1);
  const eng::ObjectRef food = holdItem;
  if (!food) co_return;
  const std::string name = food->name();
  fireAnimTrigger(*this, "Eat2");
  EatOrDrinkSound();
  takeMeal(*this);
  sayHowItTasted(*this, name);

  if (turnsIntoZombie(*this, name)) {
    co_await eng::seconds(4);
    finishFood(*this, food);
    eng::Routine turning = turnAfterZombieMeal(this);
    co_await turning;
  } else if (name == "Pumpkin") {
    co_await eng::seconds(5);
    finishFood(*this, food);
    sayLine(*this, "stomachache", "肚子痛");
    co_await eng::seconds(5);
    setAnimBool(*this, "APPREHENDED", true);
    dieOfPumpkin(*this);
  } else {
    co_await eng::seconds(2);
    finishFood(*this, food);
  }
}

}  // namespace game
