#pragma once
// One step of a character's costume number, forward (+1) or back (-1): a
// woman's costumes skip 13 to 29, each body model wraps at its own last
// costume (the Naoko body at its materials), a man's at 10, and the Sakura
// body keeps its only dress (0). The setup menu and the dress-up stand share it.

namespace game {

class Character;
class Main;

void stepCostume(const Main& main, Character& c, int step);

}  // namespace game
