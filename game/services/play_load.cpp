// Loading game slot 1 or 2 into the live records and the clock. The copy of
// the saved characters into the live ones comes with the world save.
#include "engine/core/log.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"

namespace game {

void Main::playLoad(int no) {
  if (no != 1 && no != 2) {
    eng::logWarning("playLoad: no slot " + std::to_string(no));
    return;
  }
  const std::string slot = std::to_string(no);
  p2 = SaveData::GetClass("p" + slot, user{});
  p2b = SaveData::GetClass("p" + slot + "b", user2{});
  p1 = p2;
  p1b = p2b;
  day = p1->day;
  datetime = 25200;
  timeSchedule = 0;
  state = static_cast<int>(st::gotoSchool);
  noZombie = p1->noZombie;
  if (Character* player = rosterCharacter(playerNo))
    player->showMessage(English ? "Load Game: Time goes back to morning \n but Eval and Money are restored"
                                : "加载游戏:时间回到早晨\n 但是评价和金钱被恢复了");
}

}  // namespace game
