// Loading game slot 1 or 2: the slot read into p1 / p1b, the clock set back
// to the morning of the saved day, and the saved characters restored.
#include <string>

#include "engine/core/log.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"

namespace game {

void Main::userCopy() {
  if (!p2) return;
  if (!p1) p1 = user{};
  const user& from = *p2;
  user& to = *p1;
  to.day = from.day;
  to.ZombieSpawn = from.ZombieSpawn;
  to.noZombie = from.noZombie;
  // The arrays share their lengths, so a whole copy is the copy index by index.
  to.reputation = from.reputation;
  to.isDead = from.isDead;
  to.isExit = from.isExit;
  to.money = from.money;
  to.inteli = from.inteli;
  to.lover = from.lover;
  to.sex = from.sex;
  to.model = from.model;
  to.cosNo = from.cosNo;
  to.hairNo = from.hairNo;
  to.hairColor = from.hairColor;
  to.megane = from.megane;
  to.eyeColor = from.eyeColor;
  to.rev = from.rev;
  to.clubNo = from.clubNo;
}

void Main::userCopy2() {
  if (!p2b) return;
  if (!p1b) p1b = user2{};
  eng::logMessage("userCopy2: p1b read as a hat record");
  eng::logMessage("userCopy2: p2b read as a hat record");
  eng::logMessage("userCopy2: p1b.hatNo has " + std::to_string(p1b->hatNo.size()) + " entries");
  eng::logMessage("userCopy2: p2b.hatNo has " + std::to_string(p2b->hatNo.size()) + " entries");
  p1b->hatNo = p2b->hatNo;
  p1b->nekoMimi = p2b->nekoMimi;
}

void Main::playLoad(int no) {
  const std::string slotKey = no == 1 ? "p1" : "p2";
  const bool saved = SaveData::ContainsKey(slotKey);
  if (!saved) eng::logWarning("playLoad: slot " + slotKey + " was never saved; a new world starts from its defaults");
  p2 = SaveData::GetClass(slotKey, user{});
  p1 = user{};
  userCopy();
  p2b = SaveData::GetClass(slotKey + "b", user2{});
  p1b = user2{};
  userCopy2();
  state = static_cast<int>(st::gotoSchool);
  datetime = 25200;
  timeSchedule = 0;
  copyUser2chcc();
  Character* player = rosterCharacter(playerNo);
  if (!player) return;
  if (saved)
    player->showMessage(English ? "Load Game: Time goes back to morning \n but Eval and Money are restored"
                                : "加载游戏:时间回到早晨\n 但是评价和金钱被恢复了");
  else
    player->showMessage(English ? "Slot " + std::to_string(no == 1 ? 1 : 2) + " is empty: a new game starts"
                                : "存档" + std::to_string(no == 1 ? 1 : 2) + "是空的：开始新游戏");
}

}  // namespace game
