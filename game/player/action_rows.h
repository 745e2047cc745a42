#pragma once
// The player's context actions: one ordered table of situations, walked
// from the top every frame after the prelude. Each row tests its trigger and
// answers:
//   notApplicable  its trigger does not hold; the walk goes on
//   goOn           it acted (or showed a prompt) and lets later rows act too
//   endFrame       it took the frame; the handler returns
// Rows are tried strictly in table order; a row that is not written yet
// answers notApplicable. The order is the game's priority and never changes:
// new behaviour goes into the row's own function.
#include <array>

namespace game {

class Character;
class Main;

enum class RowOutcome { notApplicable, goOn, endFrame };

// What every row of one frame shares: the target character (the nearest
// one, -1 none) and its distance from the player (0 when there is none).
struct ActionFrame {
  Character& player;
  Main& main;
  int target = -1;
  float targetDistance = 0;
};

using ActionRow = RowOutcome (*)(ActionFrame&);

inline constexpr int kActionRowCount = 56;
extern const std::array<ActionRow, kActionRowCount> kActionRows;

// Rows written in their situation's own file, by table place.
RowOutcome conversationRow(ActionFrame& f);  //  6
RowOutcome injectionRow(ActionFrame& f);     // 14
RowOutcome stabRow(ActionFrame& f);          // 15
RowOutcome lighterRow(ActionFrame& f);       // 16
RowOutcome swingRow(ActionFrame& f);         // 17
RowOutcome gunRow(ActionFrame& f);           // 18
RowOutcome kickRow(ActionFrame& f);          // 19
RowOutcome draggingOrCarryingRow(ActionFrame& f);  // 47
// The toilets, seats, beds, bath, locker and postures.
RowOutcome lockerWindowRow(ActionFrame& f);    //  5
RowOutcome infoKeyRow(ActionFrame& f);         // 50
RowOutcome homeAndSpawnRow(ActionFrame& f);    // 51
RowOutcome zombieTrapRow(ActionFrame& f);      // 52
RowOutcome toiletsRow(ActionFrame& f);         // 53
RowOutcome pooledSeatsRow(ActionFrame& f);     // 54
RowOutcome managerSpotsRow(ActionFrame& f);    // 55
RowOutcome freeSeatOrRestRow(ActionFrame& f);  // 56

// Halves of shared rows, each in its situation's file.
RowOutcome cartRow(ActionFrame& f);             // 34, first: the shopping cart
RowOutcome cafeIngredientsRow(ActionFrame& f);  // 34, then: the café tray and counter
RowOutcome deadBodyDropOrThrow(ActionFrame& f);  // 47, a dragged body (or a dragged one who died)
RowOutcome dropDraggedLiving(ActionFrame& f);    // 47, then: a dragged living character
RowOutcome putDownCarried(ActionFrame& f);       // 47, last: the character carried in the arms

}  // namespace game
