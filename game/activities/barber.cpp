// The hair salon. The hairdresser (kind 44) works there all day: she waits at
// her post while the chair is free and cuts the hair of whoever has taken
// it. Any other character comes as a customer with a ticket in hand: it
// queues, polls the chair every 3 s, takes it when free and sits until the
// hairdresser lets it go. "HairTicket" gives a new drawn style,
// "HairUndoTicket" the former one back; the ticket is used up.
#include <cstddef>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

using st = Character::st;

constexpr std::size_t kQueue = 23;
constexpr std::size_t kChair = 24;
constexpr std::size_t kPost = 25;
const eng::Vector3 kBesideChair{-0.5f, 0, -0.2f};
// Fixed waits (seconds).
constexpr float kQueuePoll = 3;
constexpr float kIdlePoll = 2;
constexpr float kRefusalPause = 3;
constexpr float kHaircut = 6;
constexpr float kAfterHaircut = 3;
constexpr float kStandUp = 0.5f;

// A way point's place; the character's own when it is missing (logged).
struct Place {
  eng::Vector3 position;
  eng::Quaternion rotation;
};
Place placeOf(const Character* c, std::size_t index) {
  if (eng::SceneObject* spot = wayPoint(c, index)) return {spot->transform().position(), spot->transform().rotation()};
  return {c->transform().position(), c->transform().rotation()};
}

bool holdsHairTicket(const Character& c) {
  return c.holdItem && (c.holdItem->name() == "HairTicket" || c.holdItem->name() == "HairUndoTicket");
}

// The customer in the chair, or nullptr while it is free (a claim naming
// nobody is given up).
Character* chairHolder(Main& m) { return liveHolder(m.barber) >= 0 ? Main::rosterCharacter(m.barber) : nullptr; }

// The ticket's haircut on the customer; the ticket is used up.
void cutHair(Main& m, Character& customer) {
  if (customer.holdItem->name() == "HairTicket")
    customer.hairNo = customer.sex == 0 ? eng::gameRandom().range(1, 39) : eng::gameRandom().range(0, 3);
  else
    customer.hairNo = customer.hairUndoNo;
  customer.gameObject().scene().destroy(customer.holdItem.get());
  customer.holdItem = {};
  customer.isItemHave = -1;
  m.setupHair(customer.no, customer.hairNo, customer.rev, customer.hairColor, customer.eyeColor, customer.megane,
              customer.cosNo);
}

eng::Routine hairdresser(Character* c) {
  const Place post = placeOf(c, kPost);
  const Place chair = placeOf(c, kChair);
  for (;;) {
    if (!c->main) co_return;
    if (!chairHolder(*c->main)) {
      eng::Routine walk = c->gotoPos(post.position);
      co_await walk;
      c->transform().setRotation(post.rotation);
      c->personalSpace();
      if (c->main) c->main->barber2 = c->no;
      while (c->main && !chairHolder(*c->main)) co_await eng::seconds(kIdlePoll);
    }
    eng::Routine toChair = c->gotoPos(chair.position + kBesideChair);
    co_await toChair;
    if (!c->main) co_return;
    Character* customer = chairHolder(*c->main);
    if (!customer) continue;
    c->personalSpace();
    c->LookAtNow(customer->no);
    if (!holdsHairTicket(*customer)) {
      sayLine(*c, "Bought \na ticket first", "先买票吧");
      co_await eng::seconds(kRefusalPause);
      if (c->main) c->main->barber = -1;
      continue;
    }
    sayLine(*c, "I'll cut hair", "剪头发");
    const int customerNo = customer->no;
    co_await eng::seconds(kHaircut);
    customer = c->main ? Main::rosterCharacter(customerNo) : nullptr;
    if (!customer) continue;
    if (c->main->barber != customerNo || !holdsHairTicket(*customer)) {
      // Gone from the chair, or the ticket lost, while the scissors were out.
      if (c->main->barber == customerNo) c->main->barber = -1;
      continue;
    }
    cutHair(*c->main, *customer);
    sayLine(*c, "complete!", "结束了");
    fireAnimTrigger(*c, "Greet");
    setAnimBool(*customer, "SitDown", false);
    customer->isSitdown = false;
    fireAnimTrigger(*customer, "Greet");
    if (Main::rosterCharacter(c->main->barber2)) customer->LookAtNow(c->main->barber2);
    sayLine(*customer, "Thanks", "谢谢");
    c->main->barber = -1;
    co_await eng::seconds(kAfterHaircut);
  }
}

eng::Routine customer(Character* c) {
  const Place queue = placeOf(c, kQueue);
  const Place chair = placeOf(c, kChair);
  eng::Routine toQueue = c->gotoPos(queue.position);
  co_await toQueue;
  if (!holdsHairTicket(*c)) {
    handOver(*c, st::freetime);
    co_return;
  }
  c->personalSpace();
  for (;;) {
    co_await eng::seconds(kQueuePoll);
    if (!holdsHairTicket(*c) || !c->main) {
      handOver(*c, st::freetime);
      co_return;
    }
    if (!chairHolder(*c->main)) break;
  }
  c->main->barber = c->no;
  sayLine(*c, "It's my turn", "轮到我了");
  eng::Routine toChair = c->gotoPos(chair.position);
  co_await toChair;
  c->transform().setRotation(chair.rotation);
  sayLine(*c, "Please", "拜托了");
  setAnimBool(*c, "SitDown", true);
  c->isSitdown = true;
  while (c->main && chairHolder(*c->main)) co_await eng::nextFrame();
  co_await eng::seconds(kStandUp);
  handOver(*c, st::freetime);
}

eng::Routine barber(Character* c) {
  sayLine(*c, "I'll go to\n the hair saloon", "去美容院");
  c->speed = 3;
  if (c->isKind(CharacterType::hairdresser)) {
    eng::Routine work = hairdresser(c);
    co_await work;
  } else {
    eng::Routine visit = customer(c);
    co_await visit;
  }
}

}  // namespace

eng::Routine Character::stateBarber() { return barber(this); }

}  // namespace game
