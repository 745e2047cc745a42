/*
 * Applies the outcomes of a meal as separate steps: the eater's meters, the food object, the
 * spoken verdict and the two bad endings. None calls another, so the eating code picks the steps
 * and their order.
 */
#include "game/activities/meal_effects.h"

#include <algorithm>

#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {
constexpr float kMealHunger = 50;
constexpr float kMealBoost = 30;
constexpr float kPumpkinPush = 10;
}  // namespace

void takeMeal(Character& c) {
  c.pointText("-50hungry", eng::Color::white());
  // Hunger 30 ends at 0, not -20; power 85 ends at 100, not 115.
  c.hungry = std::max(0.0f, c.hungry - kMealHunger);
  c.power = std::min(100.0f, c.power + kMealBoost);
  c.hp = std::min(c.hpMax, c.hp + kMealBoost);
}

void finishFood(Character& c, const eng::ObjectRef& food) {
  if (!food) return;
  // Compares the objects themselves, so another item of the same name in the hand is not used up.
  if (c.holdItem == food)
    c.itemDelete();
  else
    c.gameObject().scene().destroy(food.get());
}

void sayHowItTasted(Character& c, const std::string& food) {
  if (food == "ZomOyaji_head")
    sayLine(c, "not delicious", "味道不好");
  else
    sayLine(c, "delicious", "美味");
}

bool turnsIntoZombie(const Character& eater, const std::string& food) {
  // An eater that is already dead or not human is unaffected.
  return food == "ZomOyaji_head" && !eater.isDead && isHumanKind(eater.type);
}

eng::Routine turnAfterZombieMeal(Character* c) {
  setAnimBool(*c, "APPREHENDED", true);
  co_await eng::seconds(5);
  setAnimBool(*c, "APPREHENDED", false);
  c->murderNo = -1;
  c->makeZombie(c->no);
}

void dieOfPumpkin(Character& c) {
  c.kill(c.transform().forward(), kPumpkinPush, 0);
  // Any eater dies, but only the player's death ends the game.
  if (c.no == c.playerNo) {
    Main::isGameOver = true;
    c.GameOver0();
  }
}

}  // namespace game
