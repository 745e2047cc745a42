#pragma once
// The player's context actions: one ordered table of situations, walked
// from the top every frame after the prelude. Each row tests its trigger and
// answers:
//   notApplicable  its trigger does not hold; the walk goes on
//   goOn           it acted (or showed a prompt) and lets later rows act too
//   endFrame       it took the frame; the handler returns
// Rows are tried strictly in table order. The order is the game's priority
// and never changes: new behaviour goes into the row's own function.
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
// The online ghosts, the held items' X, the rumour seats and the incinerator.
RowOutcome ghostGiveRow(ActionFrame& f);       // 10
RowOutcome heldItemRow(ActionFrame& f);        // 11
RowOutcome rumourTerminalRow(ActionFrame& f);  // 12
RowOutcome incineratorRow(ActionFrame& f);     // 13
// Beside another character: the reload, getting off and the talk prompt.
RowOutcome reloadClassmateRow(ActionFrame& f);  // 42
RowOutcome getOffStraddledRow(ActionFrame& f);  // 45
RowOutcome nearHumanRow(ActionFrame& f);        // 46

// The cafés, the chairs, the ski board and the barber chair.
RowOutcome chairsBoardBarberRow(ActionFrame& f);  // 36
RowOutcome cafeCustomerRow(ActionFrame& f);       // 43

// Shop goods and pick-ups.
RowOutcome shopGoodsRow(ActionFrame& f);       // 35
RowOutcome specialPickupsRow(ActionFrame& f);  // 37
RowOutcome generalPickupRow(ActionFrame& f);   // 38

// Rows of the drink machines, the food counters and getting off (game/player/vending_counters.cpp).
RowOutcome vendingAndCountersRow(ActionFrame& f);  // 48
RowOutcome getOffRow(ActionFrame& f);              // 49

// The item window and the card game, the pumpkin, bodies and the sleeper.
RowOutcome cardGameRow(ActionFrame& f);           //  3
RowOutcome itemWindowRow(ActionFrame& f);         //  4
RowOutcome pumpkinRow(ActionFrame& f);            // 40
RowOutcome bodyTrashBasementRow(ActionFrame& f);  // 41
RowOutcome sleeperRow(ActionFrame& f);            // 44

// Fixtures where the player stands (game/player/fixtures.cpp) and the
// triggers of houses and the school (game/player/house_triggers.cpp).
RowOutcome liftRow(ActionFrame& f);                   // 21
RowOutcome scaleAndRodRow(ActionFrame& f);            // 22
RowOutcome missionRewardRow(ActionFrame& f);          // 23
RowOutcome dressUpRow(ActionFrame& f);                // 24
RowOutcome ballsRow(ActionFrame& f);                  // 25
RowOutcome busStopRow(ActionFrame& f);                // 26
RowOutcome shopCounterRow(ActionFrame& f);            // 27
RowOutcome mountVehicleRow(ActionFrame& f);           // 28
RowOutcome reloadRow(ActionFrame& f);                 // 29
RowOutcome photoBoothRow(ActionFrame& f);             // 30
RowOutcome swingsRow(ActionFrame& f);                 // 31
RowOutcome moneyRow(ActionFrame& f);                  // 32
RowOutcome houseAndSchoolTriggersRow(ActionFrame& f);  // 33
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

// Riding and the phone (vehicles.cpp, phone_window.cpp).
RowOutcome vehicleGravityRow(ActionFrame& f);  //  1
RowOutcome ridingRow(ActionFrame& f);          //  2
RowOutcome windowGatesRow(ActionFrame& f);     //  7
RowOutcome phoneRow(ActionFrame& f);           //  8

}  // namespace game
