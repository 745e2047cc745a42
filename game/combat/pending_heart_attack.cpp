#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

// The heart injection without its particles: the line, a pause, and the
// customer's thanks.
eng::Routine Character::stateHeartAttack(int no2) {
  const Character* customer = Main::rosterCharacter(no2);
  if (!customer || customer->cafeState == 0) co_return;
  freeze = true;
  sayLine(*this, "Moe\n Moe\n injection!", "萌，萌，萌~ ~！");
  fireAnimTrigger(*this, "HeartInjection");
  co_await eng::seconds(0.5f);
  co_await eng::seconds(0.5f);
  showTalkText("");
  if (Character* still = Main::rosterCharacter(no2); still && still->cafeState != 0) still->sendEval0(no, 5);
  freeze = false;
}

}  // namespace game
