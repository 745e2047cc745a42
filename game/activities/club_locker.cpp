// Changing for a club or a PE lesson: a student not yet dressed for the
// activity walks to its own changing locker, opens it, puts its bag down,
// changes (girls into the bath towel first, where a sports costume follows),
// shuts the locker and goes on to the activity.
#include <string>

#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/club_table.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kTeaCeremony = 10;
constexpr int kBathTowel = 4;
constexpr int kUniform = 0;  // a costume column of the club table: the school uniform

struct CostumeLine {
  int cosNo;
  const char* english;
  const char* chinese;
};

constexpr CostumeLine kCostumeLines[] = {
    {kBathTowel, "I changed to bath towel", "换上浴巾"},
    {5, "I changed to the gym suit", "换上体操服"},
    {3, "I changed to swimsuit", "换上泳衣"},
    {1, "I changed to swimsuit", "换上泳衣"},
    {11, "I changed to karate suit", "换上空手道服"},
    {2, "I changed to jersey", "换上体操服"},
};

void putOn(Character& c, int costume) {
  if (costume == kUniform) {
    c.setSchoolUniform();
    sayLine(c, "I changed to uniform", "换上制服");
    return;
  }
  c.cosNo = costume;
  if (c.main) c.main->costumeEyeChange(c.no, costume, c.eyeColor, 0);
  for (const CostumeLine& line : kCostumeLines)
    if (line.cosNo == costume) sayLine(c, line.english, line.chinese);
}

bool dressedFor(const Character& c, int costume) {
  return costume == kUniform ? c.isUniform(c.no) : c.cosNo == costume;
}

// "tennis class\nI'll go to my locker" and the like; the tea ceremony, a
// lesson only, is named by its lesson subject.
void sayOffToLocker(Character& c, int activity) {
  const bool lesson = c.taikuNo != 0;
  std::string name;
  if (activity == kTeaCeremony)
    name = Main::specialLessonName(activity, Main::English);
  else
    name = (Main::English ? c.clubNameE : c.clubNameJ)[static_cast<std::size_t>(activity)];
  if (Main::English)
    name += lesson ? " class\nI'll go to my locker" : " club \nI'll go to my locker";
  else
    name += "我要去我的储物柜";
  c.showTalkText(name);
}

}  // namespace

eng::Routine Character::stateLocker() {
  const int activity = taikuNo != 0 ? taikuNo : clubNo;
  const ClubRow* club = clubRowOf(activity);
  const bool teaCeremony = activity == kTeaCeremony && taikuNo != 0;
  if (type != 0 || (!club && !teaCeremony)) {
    handOver(*this, st::freetime);
    co_return;
  }
  const st next = club ? club->activity : st::sadouClub;
  const int costume = club ? club->costumeFor(sex) : kUniform;
  if (dressedFor(*this, costume)) {
    handOver(*this, next);
    co_return;
  }
  sayOffToLocker(*this, activity);
  eng::ObjectRef door;
  eng::Routine atLocker = openOwnLocker(this, true, &door);
  co_await atLocker;

  if (teaCeremony) {
    eng::Routine change = changeIntoUniformAtLocker(this);
    co_await change;
  } else if (sex != 1 && costume != kUniform) {
    putOn(*this, kBathTowel);
    co_await gameWaitPlusOne(5);
    putOn(*this, costume);
  } else {
    putOn(*this, costume);
  }
  if (eng::SceneObject* d = door.get()) setLockerDoorOpen(*d, false);
  handOver(*this, next);
}

}  // namespace game
