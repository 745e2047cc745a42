#pragma once
// What a meal does to the eater, wherever it is eaten.
namespace game {

class Character;

// "-50hungry" floats up; hunger falls by 50 (not below 0), power rises by 30
// (at most 100) and hp by 30 (at most hpMax).
void takeMeal(Character& c);

}  // namespace game
