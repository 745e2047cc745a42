#include "game/activities/meal_effects.h"

#include <algorithm>

#include "engine/math/color.h"
#include "game/character/character.h"

namespace game {

namespace {
constexpr float kMealHunger = 50;
constexpr float kMealBoost = 30;
}  // namespace

void takeMeal(Character& c) {
  c.pointText("-50hungry", eng::Color::white());
  c.hungry = std::max(0.0f, c.hungry - kMealHunger);
  c.power = std::min(100.0f, c.power + kMealBoost);
  c.hp = std::min(c.hpMax, c.hp + kMealBoost);
}

}  // namespace game
