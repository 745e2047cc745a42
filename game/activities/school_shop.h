#pragma once
// The shops' steps that both shop errands share, and the counter's choice
// between the shop and the café, open to checking one by one.
#include "engine/routine/routine.h"

namespace eng {
class SceneObject;
}

namespace game {

class Character;

// At the school shop's counter: a customer with at least 150 goes to the café
// instead on a roll of 0..9999 up to 3999 (40 %).
bool goesToCafeInstead(int roll, int money);

// Food number `n` (one the shops sell) made from its template just above the
// school counter and put into the customer's right hand; nullptr, logged,
// when the template is missing.
eng::SceneObject* handFood(Character& c, int n);

// A bought food eaten: the "Eat" gesture, its sound after 2 s, after 5 s more
// the meal (emotion +30, hunger -50 with "-50hungry", power and hp +30), the
// food used up 5 s later and "Gochisosama!" after 10 s more. Fixed waits.
eng::Routine eatBoughtFood(Character* c);

}  // namespace game
