// Serving at a café: the server takes a post by a chair of her café kind and
// sweeps the roster for its customers without end. Maid-café servers greet
// arrivals and see finished guests off; every server takes an order, fetches
// the item from the menu display, hands it over and collects (the player pays
// the server at once, anyone else pays in its own visit and the server earns
// a share). Maid-café servers end each service with the heart injection.
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/cafe_exchange.h"
#include "game/activities/game_wait.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/chair.h"

namespace game {

namespace {

using st = Character::st;

// The fast-food counter's servers by roster number; every other server
// works at the maid café.
constexpr int kFastFoodServers[] = {66, 5};
constexpr int kServerShare = 30;
constexpr float kGreetingMetres = 5;
constexpr float kSeeOffNearest = 1;
constexpr float kPollSeconds = 0.1f;

int serverKindOf(int rosterNo) {
  for (int n : kFastFoodServers)
    if (n == rosterNo) return kFastFood;
  return kMaidCafe;
}

const char* itemFolderOf(int kind) { return kind == kMaidCafe ? "foods/" : "fastFood/"; }

bool waitsForOrder(const Character* customer) { return customer && customer->cafeState == 2; }
bool orderPending(const Character* customer) { return waitsForOrder(customer) && !customer->cafeOrder.empty(); }

bool stillWaiting(const Character* customer, bool needOrder) {
  return needOrder ? orderPending(customer) : waitsForOrder(customer);
}

bool wantsGreeting(int kind, const Character& customer, float distance) {
  return kind == kMaidCafe && customer.cafeState == 1 && distance <= kGreetingMetres;
}
bool wantsSeeingOff(int kind, const Character& customer, float distance) {
  return kind == kMaidCafe && customer.cafeState == 4 && distance >= kSeeOffNearest && distance <= kGreetingMetres;
}
bool wantsTaking(int kind, const Character& customer) {
  return customer.cafeType == kind && orderPending(&customer) && customer.cafeTargeted == -1;
}

// Whether the server has anything to do for this character on this sweep.
bool needsServer(Character& server, int kind, int n) {
  const Character* customer = Main::rosterCharacter(n);
  if (!customer || customer == &server) return false;
  const float d = server.getDistance(n);
  return wantsGreeting(kind, *customer, d) || wantsSeeingOff(kind, *customer, d) || wantsTaking(kind, *customer);
}

// One metre in front of the customer.
void aimAtCustomer(Character& server, const Character& customer) {
  server.goal = nullptr;
  server.goalNo = -1;
  server.goalPos = customer.transform().position();
  server.goalBias = customer.transform().forward();
}

// The menu entry of the order; none once the customer has left.
eng::ObjectRef menuItemFor(const Main* m, int kind, const Character& customer) {
  for (const eng::ObjectRef& item : cafeMenu(m, kind)) {
    if (customer.cafeState == 0) break;
    if (item && item->name() == customer.cafeOrder) return item;
  }
  return {};
}

// How a walk of the service reacts to a failed plan.
enum class Retry { atOnce, after1, after1PlusOne };

// A walk to the customer or (`toMenu`) to the menu item, polled every 0.1 s
// while the customer still waits (for its order, when `needOrder`); a failed
// plan is tried again. `arrived` says how it ended.
eng::Routine pollingWalk(Character* server, int n, bool toMenu, eng::ObjectRef menuItem, bool needOrder, Retry retry,
                         bool* arrived) {
  *arrived = false;
  for (;;) {
    const Character* customer = Main::rosterCharacter(n);
    if (!stillWaiting(customer, needOrder) || (toMenu && !menuItem)) co_return;
    if (toMenu) {
      server->goal = menuItem;
      server->goalNo = -1;
      server->goalBias = eng::Vector3::zero();
    } else {
      aimAtCustomer(*server, *customer);
    }
    server->calcPath();
    server->isGoal = false;
    server->isGoal2 = false;
    while (!server->isGoal && !server->isGoal2) {
      co_await eng::seconds(kPollSeconds);
      if (!stillWaiting(Main::rosterCharacter(n), needOrder)) co_return;
    }
    if (server->isGoal) {
      *arrived = true;
      co_return;
    }
    if (retry == Retry::after1) co_await gameWait(1);
    if (retry == Retry::after1PlusOne) co_await gameWaitPlusOne(1);
  }
}

// The item goes into the customer's empty hand (and is paid for at once by
// the player); a customer whose hand is full keeps what it has.
void handOverItem(Character& server, Character* customer) {
  const eng::ObjectRef item = server.holdItem;
  if (customer && item && !customer->holdItem) {
    customer->holdItem = item;
    customer->isItemHave = server.isItemHave;
    customer->itemEquipRightHand(item.get());
    if (customer->no == server.playerNo) {
      customer->pointText(kCafePriceText, eng::Color::red());
      customer->money -= kCafePrice;
      customer->cafeOrder.clear();
      customer->playSound(server.main ? server.main->se11 : std::string());
      customer->cafeState = 3;
      sayLine(*customer, "Thanks", "谢谢");
      fireAnimTrigger(*customer, "Greet");
    } else {
      server.money += kServerShare;
    }
  } else if (item) {
    server.gameObject().scene().destroy(item.get());
  }
  server.holdItem = {};
  server.isItemHave = -1;
}

// Everything the server does for roster number n on one sweep.
eng::Routine serveCustomer(Character* server, int kind, int n) {
  Character* customer = Main::rosterCharacter(n);
  if (!customer) co_return;
  if (wantsGreeting(kind, *customer, server->getDistance(n))) {
    sayLine(*server, customer->sex == 1 ? "Welcome home, Master!" : "Welcome home, Mistress!",
            customer->sex == 1 ? "回来了，主人" : "回来啦，大小姐");
    server->LookAtNow(n);
    fireAnimTrigger(*server, "Greet");
    co_await gameWaitPlusOne(2);
    server->showTalkText("");
    if (!(customer = Main::rosterCharacter(n))) co_return;
  }
  if (wantsSeeingOff(kind, *customer, server->getDistance(n))) {
    sayLine(*server, "Thank you \nfor\n coming today.", "走好!");
    server->LookAtNow(n);
    fireAnimTrigger(*server, "Greet");
    customer->cafeState = 5;
    co_await gameWaitPlusOne(3);
    server->showTalkText("");
    if (!(customer = Main::rosterCharacter(n))) co_return;
  }
  if (!wantsTaking(kind, *customer)) co_return;

  customer->cafeTargeted = server->no;
  bool arrived = false;
  eng::Routine toTable = pollingWalk(server, n, false, {}, false, Retry::after1PlusOne, &arrived);
  co_await toTable;
  customer = Main::rosterCharacter(n);
  if (!arrived) {
    if (customer && customer->cafeTargeted == server->no) customer->cafeTargeted = -1;
    co_return;
  }
  server->personalSpace();
  sayLine(*server, "Are you ready\n to order?", "请问您点什么菜?");
  server->LookAtNow(n);
  co_await gameWaitPlusOne(2);
  if (!(customer = Main::rosterCharacter(n))) co_return;
  server->showTalkText(customer->cafeOrder + (Main::English ? "\nSure" : "\n是吧"));
  co_await gameWaitPlusOne(1);
  sayLine(*server, "I’ll be \nright back\n with it", "请稍等一下");
  fireAnimTrigger(*server, "Greet");
  co_await gameWaitPlusOne(1);
  server->showTalkText("");

  if (!(customer = Main::rosterCharacter(n))) co_return;
  const eng::ObjectRef menuItem = menuItemFor(server->main.get(), kind, *customer);
  if (!menuItem) co_return;
  eng::Routine toMenu = pollingWalk(server, n, true, menuItem, true, Retry::atOnce, &arrived);
  co_await toMenu;
  if (!arrived || !menuItem) co_return;
  server->LookAtNow(menuItem.get());
  eng::SceneObject* made = instantiateNamed(itemFolderOf(kind) + menuItem->name(), server->transform().position(),
                                            server->transform().rotation());
  if (!made) co_return;
  server->holdItem = made;
  server->isItemHave = server->main ? server->main->getItemNo(made->name()) : -1;
  server->itemEquipRightHand(made);
  co_await gameWait(1);

  eng::Routine delivery = pollingWalk(server, n, false, {}, true, Retry::after1, &arrived);
  co_await delivery;
  if (!arrived) {
    destroyHeld(*server);
    co_return;
  }
  sayLine(*server, "Here’s \nyour order", "让您久等了");
  server->LookAtNow(n);
  fireAnimTrigger(*server, "Greet");
  co_await gameWaitPlusOne(1);
  handOverItem(*server, Main::rosterCharacter(n));

  server->goal = nullptr;
  server->goalNo = -1;
  server->goalBias = eng::Vector3::zero();
  server->goalPos = server->getEscapePos(0.6f);
  server->calcPath();
  server->isGoal = false;
  server->isGoal2 = false;
  for (;;) {
    customer = Main::rosterCharacter(n);
    if (!customer || customer->cafeState == 0) co_return;
    if (server->isGoal) break;
    co_await eng::nextFrame();
  }
  server->LookAtNow(n);
  if (kind == kFastFood) co_return;
  eng::Routine heart = server->stateHeartAttack(n);
  co_await heart;
}

}  // namespace

eng::Routine Character::stateCafeMaid() {
  co_await eng::seconds(2);
  const int kind = serverKindOf(no);
  showTalkText("");
  speed = eng::gameRandom().range(2.5f, 3.5f);

  eng::ObjectRef post;
  for (;;) {
    const Main* m = main.get();
    post = m ? drawCafeChair(m, m->CafeChair, [kind](chair& c) { return c.type == kind; }) : eng::ObjectRef();
    if (!post) {
      logCafeOnce(m, "cafeMaid: no chair of type " + std::to_string(kind));
      handOver(*this, st::freetime);
      co_return;
    }
    goal = post;
    goalNo = -1;
    goalBias = getEscapePos(1.5f) - transform().position();
    eng::Routine walk = walkToTarget(this);
    co_await walk;
    if (isGoal) break;
  }
  dropBag();
  if (post) transform().setRotation(post->transform().rotation());
  personalSpace();
  co_await eng::seconds(0.2f);

  for (;;) {
    for (int n = 0; n < static_cast<int>(Main::ch.size()); ++n) {
      if (!needsServer(*this, kind, n)) continue;
      eng::Routine serve = serveCustomer(this, kind, n);
      co_await serve;
    }
    co_await eng::seconds(0.2f);
  }
}

}  // namespace game
