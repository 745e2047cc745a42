// A café visit: the customer takes a free café chair at random, sits, orders
// from that café's menu and waits until a server (a maid, or the player)
// puts something into its hand. The order is paid for and eaten; anything
// else is sent back and the order repeated.
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/cafe_exchange.h"
#include "game/activities/game_wait.h"
#include "game/activities/meal_effects.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/chair.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kNeverHungry = 10;
constexpr float kMaleSeatSetBack = 0.2f;
constexpr float kMealJoy = 30;

void clearCafeVisit(Character& c) {
  c.cafeState = 0;
  c.cafeOrder.clear();
  c.cafeTargeted = -1;
}

// The chair given back, the visit forgotten, free time next.
void leaveCafe(Character& c, const eng::ObjectRef& seat) {
  freeCafeChair(seat, c.no);
  clearCafeVisit(c);
  handOver(c, st::freetime);
}

// A random live entry of the menu: the drawn one, or the next live one after
// it when the drawn object is gone; "" when none is left.
std::string drawOrder(const std::vector<eng::ObjectRef>& menu) {
  if (menu.empty()) return {};
  const std::size_t first = static_cast<std::size_t>(eng::gameRandom().range(0, static_cast<int>(menu.size()) - 1));
  for (std::size_t k = 0; k < menu.size(); ++k)
    if (const eng::ObjectRef& item = menu[(first + k) % menu.size()]) return item->name();
  return {};
}

void sitOnCafeChair(Character& c, const eng::SceneObject& seat) {
  c.transform().setPositionAndRotation(seat.transform().position(), seat.transform().rotation());
  setAnimBool(c, "SitDown", true);
  if (eng::Animator* animator = animatorOf(c)) animator->setFloat("speed", 0);
  setAnimBool(c, "Crouch", false);
  c.isCrouch = false;
  c.isSitdown = true;
  if (c.sex == 1) c.transform().setPosition(c.transform().position() - c.transform().forward() * kMaleSeatSetBack);
}

void placeOrder(Character& c) {
  if (Main::English)
    c.showTalkText("I'd like\n the " + c.cafeOrder);
  else
    c.showTalkText(chineseOrderName(c.cafeOrder) + "\n请给我");
  c.cafeState = 2;
}

void payForOrder(Character& c) {
  c.cafeOrder.clear();
  c.cafeState = 3;
  c.pointText(kCafePriceText, eng::Color::red());
  c.money -= kCafePrice;
  c.playSound(c.main ? c.main->se11 : std::string());
  sayLine(c, "Thanks", "谢谢");
  fireAnimTrigger(c, "Greet");
}

void finishMeal(Character& c) {
  sayLine(c, "Good", "好极了");
  c.emotion += kMealJoy;
  takeMeal(c);
}

}  // namespace

eng::Routine Character::stateCafe() {
  if (money < kCafePrice) {
    sayLine(*this, "Not enough money", "没有钱");
    handOver(*this, st::freetime);
    co_return;
  }
  if (hungry < kNeverHungry) {
    handOver(*this, st::freetime);
    co_return;
  }
  co_await eng::seconds(2);
  showTalkText("");
  clearCafeVisit(*this);
  speed = eng::gameRandom().range(2.5f, 3.5f);

  const Main* m = main.get();
  if (!m || m->CafeChair.empty()) {
    logCafeOnce(m, "cafe: no café chairs");
    handOver(*this, st::freetime);
    co_return;
  }
  const int me = no;
  const eng::ObjectRef seat = drawCafeChair(m, m->CafeChair, [](chair& c) { return liveHolder(c.reserveNo) == -1; });
  if (!seat) {
    leaveCafe(*this, {});
    co_return;
  }
  chair* record = componentAt<chair>(seat);
  record->reserveNo = me;
  cafeState = 1;
  cafeType = record->type;
  goal = seat;
  eng::Routine walk = walkToTarget(this);
  co_await walk;
  if (!isGoal) {
    leaveCafe(*this, seat);
    co_return;
  }

  record = componentAt<chair>(seat);
  if (!goal || !record) {
    setAnimBool(*this, "SitDown", false);
    leaveCafe(*this, seat);
    co_return;
  }
  if (record->reserveNo != me) {
    // Someone else sat down first: the chair is theirs; this customer stands
    // idle until the day moves it on.
    clearCafeVisit(*this);
    setAnimBool(*this, "SitDown", false);
    co_return;
  }
  if (holdItem) ItemDrop();
  sitOnCafeChair(*this, *seat);
  sayLine(*this, "Excuse me", "请订购");
  co_await gameWaitPlusOne(2);

  cafeOrder = drawOrder(cafeMenu(main.get(), cafeType));
  if (cafeOrder.empty()) {
    logCafeOnce(main.get(), "cafe: empty menu for café type " + std::to_string(cafeType));
    setAnimBool(*this, "SitDown", false);
    isSitdown = false;
    leaveCafe(*this, seat);
    co_return;
  }
  for (;;) {
    placeOrder(*this);
    while (!holdItem) co_await eng::nextFrame();
    if (cafeState != 2) {
      freeCafeChair(seat, me);
      handOver(*this, st::freetime);
      co_return;
    }
    if (holdItem->name() == cafeOrder) break;
    // Café goods that are not the order go back as a tray; anything else
    // handed over keeps its name, so it is not lost.
    if (isCafeGoods(main.get(), holdItem->name())) holdItem->setName("tray");
    co_await gameWait(1);
    sayLine(*this, "I don't think\n I ordered this.", "和订单不一样!");
    co_await gameWaitPlusOne(2);
    eng::Routine throwing = ItemDrop(true);
    co_await throwing;
    co_await gameWaitPlusOne(2);
    cafeTargeted = -1;
  }

  payForOrder(*this);
  co_await eng::seconds(2);
  fireAnimTrigger(*this, "Eat");
  co_await eng::seconds(2);
  EatOrDrinkSound();
  co_await eng::seconds(4);
  destroyHeld(*this);
  co_await eng::seconds(1);
  finishMeal(*this);
  co_await gameWaitPlusOne(5);
  cafeState = 4;
  co_await gameWaitPlusOne(2);
  freeCafeChair(seat, me);
  handOver(*this, st::freetime);
}

}  // namespace game
