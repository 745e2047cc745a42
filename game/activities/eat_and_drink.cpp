// The player's meals from the item window: the food or drink in the right
// hand, or the burger on a café tray, consumed over six seconds beside
// whatever else goes on. Letting go of it before then spoils the meal; the
// item window closes however the meal ends.
#include <algorithm>
#include <string>

#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/meal_effects.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/tray.h"

namespace game {

namespace {

constexpr float kMealJoy = 10;
constexpr float kDrinkHunger = 30;
constexpr float kDrinkBoost = 20;
constexpr float kDrinkUrine = 20;

void closeItemWindow(Character& c) {
  c.isStateEat = false;
  c.itemWindow = false;
  setActiveIfChanged(c.PanelImage, false);
}

// A meal's needs, with the joy of it shown ("+10emotion" comes too soon
// after "-50hungry" to float up: one floating text per 0.3 s).
void enjoyMeal(Character& c) {
  takeMeal(c);
  c.emotion += kMealJoy;
  c.pointText("+10emotion", eng::Color::yellow());
}

bool isTray(const eng::ObjectRef& item) { return item && item->name() == "tray"; }

}  // namespace

eng::Routine Character::stateEat() {
  if (!isFoods(holdItem)) {
    closeItemWindow(*this);
    co_return;
  }
  isStateEat = true;
  fireAnimTrigger(*this, "Eat");
  co_await eng::seconds(2);
  EatOrDrinkSound();
  co_await eng::seconds(4);
  if (!isFoods(holdItem)) {
    closeItemWindow(*this);
    co_return;
  }
  const std::string name = holdItem->name();
  itemDelete();
  closeItemWindow(*this);
  enjoyMeal(*this);
  sayHowItTasted(*this, name);

  if (turnsIntoZombie(*this, name)) {
    co_await eng::seconds(4);
    eng::Routine turning = turnAfterZombieMeal(this);
    co_await turning;
  } else if (name == "Pumpkin") {
    co_await eng::seconds(4);
    sayLine(*this, "stomachache", "肚子痛");
    co_await eng::seconds(2.5);
    dieOfPumpkin(*this);
  }
}

eng::Routine Character::stateDrink() {
  if (!isDrink(holdItem)) {
    closeItemWindow(*this);
    co_return;
  }
  isStateEat = true;
  fireAnimTrigger(*this, "Eat");
  co_await eng::seconds(2);
  playSound(main ? main->se23 : std::string());
  co_await eng::seconds(4);
  if (!isDrink(holdItem)) {
    closeItemWindow(*this);
    co_return;
  }
  urine += kDrinkUrine;
  hungry = std::max(0.0f, hungry - kDrinkHunger);
  pointText("-30hungry", eng::Color::white());
  power = std::min(100.0f, power + kDrinkBoost);
  hp = std::min(hpMax, hp + kDrinkBoost);
  sayLine(*this, "delicious", "美味");
  itemDelete();
  closeItemWindow(*this);
}

eng::Routine Character::stateEat2() {
  isStateEat = true;
  const eng::Ref<tray> meal = componentAt<tray>(holdItem);
  if (!meal) {
    closeItemWindow(*this);
    co_return;
  }
  // The burger goes to the hand to be eaten; the tray stays the hand's item.
  if (eng::SceneObject* food = meal->food.get()) itemEquipRightHand(food);
  fireAnimTrigger(*this, "Eat");
  co_await eng::seconds(2);
  EatOrDrinkSound();
  co_await eng::seconds(4);
  if (isTray(holdItem)) {
    enjoyMeal(*this);
    sayLine(*this, "delicious", "美味");
    if (const tray* eaten = meal.get(); eaten && eaten->food) gameObject().scene().destroy(eaten->food.get());
    itemDelete();
  }
  closeItemWindow(*this);
}

}  // namespace game
