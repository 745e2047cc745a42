#pragma once
// What a meal does to the eater, wherever it is eaten.
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/handle.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Character;

// "-50hungry" floats up; hunger falls by 50 (not below 0), power rises by 30
// (at most 100) and hp by 30 (at most hpMax).
void takeMeal(Character& c);

// The eaten food is gone: used up from the hand (Character::itemDelete)
// while the hand still holds it, destroyed where it lies otherwise.
void finishFood(Character& c, const eng::ObjectRef& food);

// "not delicious" for the zombie head, "delicious" for any other food.
void sayHowItTasted(Character& c, const std::string& food);

// Whether eating `food` turns the eater into a zombie: the zombie head, eaten
// by a living human.
bool turnsIntoZombie(const Character& eater, const std::string& food);

// The zombie head's end for a living eater: held in the "APPREHENDED" pose
// for 5 s (fixed), its culprit forgotten, then a zombie.
eng::Routine turnAfterZombieMeal(Character* c);

// The pumpkin's end: the eater dies where it stands (pushed along its
// facing, strength 10); for the player the game is over.
void dieOfPumpkin(Character& c);

}  // namespace game
