// Row 43 of the player's situations: next to a seated café customer with an
// order, the player hands over what it holds (paid when it is the order) or
// asks for the order again.
#include "game/player/cafe_delivery.h"

#include <string>

#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "game/activities/cafe_exchange.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/social/money_text.h"
#include "game/world/tray.h"

namespace game {

namespace {

using st = Character::st;

constexpr float kNearest = 0.1f;  // metres, both bounds excluded
constexpr float kFarthest = 1.0f;
constexpr int kLastHumanKind = 49;
constexpr int kCounterMaid = 66;  // the fast-food counter's maid
constexpr int kTooManyOfOne = 2;  // more of one part than this calls her over
constexpr int kDefaultPay = 200;

struct BurgerPay {
  const char* name;
  int cents;
};
constexpr BurgerPay kPays[] = {{"burger", 200},       {"cheese_burger", 300}, {"double_burger", 600},
                               {"double_cheese_burger", 1000}, {"fish_burger", 200}, {"fish_cheese_burger", 400}};

bool isServedCustomer(const Character* c) {
  return c && c->type <= kLastHumanKind && !c->isDead && !c->freeze && c->state == static_cast<int>(st::cafe) &&
         !c->cafeOrder.empty();
}

// "...\n#" followed by the customer's shown number and name.
std::string withCustomer(const char* prompt, const Character& p, int n) {
  std::string line = prompt;
  line += std::to_string(n + 1);
  line += ' ';
  line += p.getName(n);
  return line;
}

// The maid at the counter sees a tray piled too high with one part and comes
// over to say so.
void callCounterMaid(Character& p, const tray& t) {
  if (t.steak <= kTooManyOfOne && t.fish <= kTooManyOfOne && t.chease <= kTooManyOfOne) return;
  Character* maid = Main::rosterCharacter(kCounterMaid);
  if (!maid || maid->type > kLastHumanKind || maid->isDead) return;
  maid->state = static_cast<int>(st::Call);
  maid->goal = {};
  maid->reportNo = p.no;
  maid->goalPos = p.transform().position();
  maid->goalNo = -1;
  maid->newGoal();
  std::string line = p.getName(p.no);
  line += Main::English ? "\nToo Many!" : "\n太多!";
  maid->showTalkText(line);
}

void payForDelivery(Character& p, int cents) {
  p.money += cents;
  p.pointText(signedMoneyText("+", cents), eng::Color::yellow());
}

// What the player holds goes to the customer, named as a burger when it is
// a tray; a match pays, and a maid-café customer gets the heart show.
void deliver(Character& p, Main& m, Character& customer) {
  p.playSound(m.se22);
  eng::SceneObject* item = p.holdItem.get();
  if (item->name() == "tray") {
    // A tray without its record carries nothing countable: no bun.
    const tray* t = componentAt<tray>(p.myTray);
    item->setName(t ? burgerName(*t) : std::string("no bun"));
    if (t) callCounterMaid(p, *t);
  }
  customer.holdItem = item;
  customer.itemEquipRightHand(item);
  customer.isItemHave = p.isItemHave;
  if (customer.cafeOrder == item->name()) {
    payForDelivery(p, deliveryPay(item->name()));
    if (customer.cafeType == kMaidCafe) p.startRoutine(p.stateHeartAttack(customer.no));
  }
  p.holdItem = {};
  p.isItemHave = -1;
}

void repeatOrder(Character& p, Main& m, Character& customer) {
  p.playSound(m.se22);
  if (Main::English)
    customer.showTalkText(customer.cafeOrder + ",\nplease");
  else
    customer.showTalkText(chineseOrderName(customer.cafeOrder) + "だよ");
}

}  // namespace

std::string burgerName(const tray& t) {
  if (t.bun < 1) return "no bun";
  if (t.fish == 0) {
    if (t.steak >= 2) return t.chease >= 2 ? "double_cheese_burger" : "double_burger";
    if (t.steak == 1) return t.chease >= 1 ? "cheese_burger" : "burger";
  } else if (t.steak == 0) {
    return "fish_burger";
  }
  return "unknown";
}

int deliveryPay(const std::string& itemName) {
  for (const BurgerPay& pay : kPays)
    if (itemName == pay.name) return pay.cents;
  return kDefaultPay;
}

RowOutcome cafeCustomerRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const int n = f.target;
  Character* customer = n == -1 ? nullptr : Main::rosterCharacter(n);
  if (!isServedCustomer(customer) || f.targetDistance <= kNearest || f.targetDistance >= kFarthest)
    return RowOutcome::notApplicable;
  p.lookTarget = n;
  p.lookWeight = 0;
  p.lookCount = 0;
  if (p.holdItem) {
    p.showActionText1(withCustomer(Main::English ? "(A)Give (B)Recheck order\n#" : "(A)交付 (B)确认订单\n#", p, n));
    if (m.buttonA()) {
      deliver(p, m, *customer);
      return RowOutcome::endFrame;
    }
  } else {
    p.showActionText1(withCustomer(Main::English ? "(B)Recheck order\n#" : "(B)确认订单\n#", p, n));
  }
  if (m.buttonB()) repeatOrder(p, m, *customer);
  return RowOutcome::endFrame;
}

}  // namespace game
