// Eating beside the activity: the food in the right hand is eaten or drunk
// while the character goes on with what it was doing. The zombie head turns
// a living eater into a zombie; the pumpkin kills.
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/meal_effects.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

// The eaten food is gone, and so is the hand's hold on it.
void finishFood(Character& c, const eng::ObjectRef& food) {
  if (!food) return;
  c.gameObject().scene().destroy(food.get());
  if (c.holdItem == food) {
    c.holdItem = {};
    c.isItemHave = -1;
  }
}

}  // namespace

eng::Routine Character::eatFood() {
  if (!holdItem || !isFoods(holdItem)) co_return;
  co_await eng::seconds(1);
  const eng::ObjectRef food = holdItem;
  if (!food) co_return;
  const std::string name = food->name();
  fireAnimTrigger(*this, "Eat2");
  EatOrDrinkSound();
  takeMeal(*this);
  if (name == "ZomOyaji_head")
    sayLine(*this, "not delicious", "味道不好");
  else
    sayLine(*this, "delicious", "美味");

  if (name == "ZomOyaji_head" && !isDead && isHumanKind(type)) {
    co_await eng::seconds(4);
    finishFood(*this, food);
    setAnimBool(*this, "APPREHENDED", true);
    co_await eng::seconds(5);
    setAnimBool(*this, "APPREHENDED", false);
    murderNo = -1;
    makeZombie(no);
  } else if (name == "Pumpkin") {
    co_await eng::seconds(5);
    finishFood(*this, food);
    sayLine(*this, "stomachache", "肚子痛");
    co_await eng::seconds(5);
    setAnimBool(*this, "APPREHENDED", true);
    kill(transform().forward(), 10, 0);
    if (no == playerNo) {
      Main::isGameOver = true;
      GameOver0();
    }
  } else {
    co_await eng::seconds(2);
    finishFood(*this, food);
  }
}

}  // namespace game
