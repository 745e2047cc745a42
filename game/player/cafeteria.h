#pragma once
// The player as a café customer: the order placed from a café chair.

namespace game {

class Character;
class chair;

// The order of a player just seated on a café chair: a dish drawn from the
// menu of the chair's café, said aloud, and the café's maids told that
// someone waits (cafeState 2, nobody serving yet). Nothing when that menu is
// empty (logged once).
void orderFromCafeChair(Character& player, const chair& seat);

}  // namespace game
