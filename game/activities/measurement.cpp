// The girls' physical measurement at the nurse's office: each girl changes
// into her gym suit at her locker, queues at the waiting spot, has her height
// and then her weight read out by the nurse at two stations, changes back
// into her uniform and returns to free time. The nurse opens the stations
// when she reaches her post and watches whoever is being measured.
#include <cstddef>
#include <string>

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kPlayerNo = 2;
constexpr int kStationsClosed = -2;
constexpr int kStationOpen = -1;
constexpr float kPollSeconds = 0.1f;
constexpr float kStationWalkSpeed = 0.6f;
constexpr int kBathTowel = 4;
constexpr int kGymSuit = 5;
constexpr float kHeightCentimetres = 158;
constexpr float kWeightKilograms = 53;
constexpr float kFreakOutKilograms = 54;

// The nurse's post or a station, or none (logged).
eng::ObjectRef spot(const eng::ObjectRef& ref, const char* path) {
  if (!ref) logNotFound(path);
  return ref;
}

// A walk to `to` that waits for arrival without limit; a missing spot is skipped.
eng::Routine walkUntilArrived(Character* c, eng::ObjectRef to) {
  if (!to) co_return;
  c->goal = {};
  c->goalPos = to->transform().position();
  startWalk(c);
  while (!c->isGoal) co_await eng::nextFrame();
}

// The slow walk onto a claimed station, a line on arrival, and the station's
// own place and facing taken.
eng::Routine stepOntoStation(Character* c, eng::ObjectRef station, const char* english, const char* chinese) {
  c->speed = kStationWalkSpeed;
  eng::Routine walk = walkUntilArrived(c, station);
  co_await walk;
  sayLine(*c, english, chinese);
  if (station) c->transform().setPositionAndRotation(station->transform().position(), station->transform().rotation());
}

void wearCostume(Character& c, int costume) {
  c.cosNo = costume;
  if (c.main) c.main->costumeEyeChange(c.no, costume, c.eyeColor, 0);
}

void nurseSays(const std::string& text) {
  if (Character* nurse = Main::rosterCharacter(Main::nurseNo)) nurse->showTalkText(text);
}

// Every other student whose last walk has arrived (the queue and the stations).
template <typename Step>
void forEachWaitingStudent(const Character& self, Step step) {
  for (std::size_t n = 0; n < Main::chcc.size(); ++n) {
    Character* c = Main::rosterCharacter(static_cast<int>(n));
    if (c && c != &self && c->isKind(CharacterType::student) && c->isGoal) step(*c);
  }
}

// A reading in the game's one-decimal number form, "161.2".
std::string reading(const char* english, const char* chinese, float value, const char* unit) {
  std::string text = Main::English ? english : chinese;
  text += eng::formatFixed(value, 1);
  text += unit;
  return text;
}

}  // namespace

eng::Routine Character::statePhysicalMeasure() {
  if (sex == 1 || type > 5) {
    handOver(*this, st::freetime);
    co_return;
  }
  if (!isKind(CharacterType::student) && !isKind(CharacterType::nurse)) co_return;

  if (isKind(CharacterType::nurse)) {
    Main::mesure1 = Main::mesure2 = kStationsClosed;
    speed = 2.5f;
    const eng::ObjectRef post = spot(nurse, "/WayPoint/nurse");
    eng::Routine walk = walkUntilArrived(this, post);
    co_await walk;
    sayLine(*this, "Start \nPhisical Mesurement!", "身体测量\n开始啦");
    if (post) transform().setPosition(goalPos);
    LookAtNow(kPlayerNo);
    Main::mesure1 = Main::mesure2 = kStationOpen;
    for (;;) {
      if (Main::mesure1 >= 0)
        LookAtNow(Main::mesure1);
      else if (Main::mesure2 >= 0)
        LookAtNow(Main::mesure2);
      co_await eng::seconds(kPollSeconds);
    }
  }

  speed = eng::gameRandom().range(1.0f, 2.5f);
  sayLine(*this, "Phyical Mesurement\nI'll go to my locker", "身体测试\n去储物柜");
  eng::ObjectRef door;
  eng::Routine toLocker = openOwnLocker(this, false, &door);
  co_await toLocker;
  wearCostume(*this, kBathTowel);
  sayLine(*this, "I changed to bath towel", "换上浴巾");
  co_await gameWaitPlusOne(5);
  wearCostume(*this, kGymSuit);
  sayLine(*this, "I changed to the gym suit", "换上体操服");
  if (door) setLockerDoorOpen(*door, false);

  const eng::ObjectRef queue = spot(nurse4, "/WayPoint/nurse4");
  eng::Routine toQueue = walkUntilArrived(this, queue);
  co_await toQueue;
  showTalkText("");
  if (queue) transform().setPosition(goalPos);
  personalSpace();
  if (nurse2) LookAtNow(nurse2.get());

  for (;;) {
    Character* theNurse = Main::rosterCharacter(Main::nurseNo);
    if (theNurse && theNurse->state != static_cast<int>(st::physicalMeasure))
      theNurse->newGoal0(static_cast<int>(st::physicalMeasure), nullptr);
    if (Main::mesure1 == kStationOpen) break;
    co_await eng::seconds(kPollSeconds);
  }
  Main::mesure1 = no;
  eng::Routine toHeight = stepOntoStation(this, spot(nurse2, "/WayPoint/nurse2"), "Has my height\nincreased?",
                                          "我的身高增加了吗?？");
  co_await toHeight;
  forEachWaitingStudent(*this, [](Character& other) { other.showTalkText(""); });
  nurseSays("");
  co_await gameWaitPlusOne(5);
  nurseSays(reading("your height is\n", "身高", kHeightCentimetres * height, "cm"));
  co_await gameWaitPlusOne(2);

  while (Main::mesure2 != kStationOpen) co_await eng::nextFrame();
  Main::mesure2 = no;
  eng::Routine toWeight = stepOntoStation(this, spot(nurse3, "/WayPoint/nurse3"), "・・・", "・・・");
  co_await toWeight;
  co_await gameWaitPlusOne(5);
  const float weight = kWeightKilograms * height;
  nurseSays(reading("Your weight is\n", "体重", weight, "kg"));
  if (weight >= kFreakOutKilograms) {
    sayLine(*this, "I’m \nfreaking out.", "我吓坏了");
    fireAnimTrigger(*this, "Sad");
    forEachWaitingStudent(*this, [](Character& other) {
      if (eng::gameRandom().range(0, 9999) <= 4999) sayLine(other, "You’re \nfreaking out.", "你吓坏了");
    });
  }
  co_await gameWaitPlusOne(2);

  nurseSays(Main::English ? "Next!" : "次");
  Main::mesure1 = Main::mesure2 = kStationOpen;
  showTalkText("");
  speed = 2;
  eng::Routine back = openOwnLocker(this, false, &door);
  co_await back;
  eng::Routine change = changeIntoUniformAtLocker(this);
  co_await change;
  if (door) setLockerDoorOpen(*door, false);
  handOver(*this, st::freetime);
}

}  // namespace game
