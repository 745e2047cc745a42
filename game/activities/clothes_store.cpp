// The clothes store: its clerk (roster 68) takes up its place behind the
// counter, and a customer holding a clothes ticket queues at the entrance,
// is served one at a time at the fitting spot and walks out in the costume
// the ticket buys. A customer who loses its ticket on the way goes back to
// free time as it came.
#include "game/activities/clothes_store.h"

#include <cstddef>
#include <string>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/ticket.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kClerkNo = 68;
constexpr std::size_t kQueueWayPoint = 26;
constexpr std::size_t kClerkWayPoint = 27;
constexpr std::size_t kFittingWayPoint = 28;
constexpr float kStoreWalkSpeed = 3;
constexpr float kClerkYaw = 180;

bool holdsClothesTicket(const Character& c) {
  return c.holdItem && (c.holdItem->name() == "ClothTicket" || c.holdItem->name() == "ClothUndoTicket");
}

// The walk to a way point of the store; a missing one is skipped (logged).
eng::Routine walkToStoreSpot(Character* c, std::size_t spotNo) {
  eng::SceneObject* spot = wayPoint(c, spotNo);
  if (!spot) co_return;
  eng::Routine walk = c->gotoPos(spot->transform().position());
  co_await walk;
}

void leaveWithoutTicket(Character& c) {
  if (c.main && c.main->clothes == c.no) c.main->clothes = -1;
  handOver(c, st::freetime);
}

// The clerk on duty admires the new costume; nothing without one (a clerk
// cell naming a roster entry that is gone counts as none).
void clerkAdmires(Main& m, const Character& customer) {
  Character* clerk = Main::rosterCharacter(liveHolder(m.clothes2));
  if (!clerk) return;
  clerk->LookAtNow(customer.no);
  fireAnimTrigger(*clerk, "Greet");
  clerk->LookAtNow(customer.no);
  sayLine(*clerk, "Looks good\non you", "你穿起来很好看");
}

}  // namespace

int ticketCostume(const Main& m, int ticketNo, int sex, int model, const FreeTimeDraw& draw) {
  if (ticketNo != 0) return m.getTicket2CosNo(ticketNo, model);
  if (sex == 1) return draw(0, 10);
  int costume = draw(0, 47);
  while (costume >= 13 && costume <= 29) costume = draw(0, 47);
  return costume;
}

eng::Routine Character::stateClothes() {
  sayLine(*this, "I'll go to\n the clotes store", "去服装店");
  speed = kStoreWalkSpeed;

  if (no == kClerkNo) {
    eng::Routine post = walkToStoreSpot(this, kClerkWayPoint);
    co_await post;
    transform().setRotation(eng::Quaternion::euler(0, kClerkYaw, 0));
    if (main) main->clothes2 = no;
    co_return;
  }

  eng::Routine toQueue = walkToStoreSpot(this, kQueueWayPoint);
  co_await toQueue;
  if (!holdsClothesTicket(*this)) {
    leaveWithoutTicket(*this);
    co_return;
  }
  personalSpace();

  for (;;) {
    if (!holdsClothesTicket(*this)) {
      leaveWithoutTicket(*this);
      co_return;
    }
    // A served customer who is no longer in the roster holds nobody up, and
    // a customer whose service was cut short finds its own turn still kept.
    const int served = main ? liveHolder(main->clothes) : -1;
    if (served == -1 || served == no) break;
    co_await eng::seconds(1);
  }
  if (main) main->clothes = no;
  sayLine(*this, "It's my turn", "轮到我了");
  eng::Routine toFitting = walkToStoreSpot(this, kFittingWayPoint);
  co_await toFitting;
  if (!holdsClothesTicket(*this)) {
    leaveWithoutTicket(*this);
    co_return;
  }

  const Ticket* ticket = componentAt<Ticket>(holdItem);
  if (main) cosNo = ticketCostume(*main, ticket ? ticket->no : 0, sex, model, drawFromGame);
  gameObject().scene().destroy(holdItem.get());
  holdItem = {};
  isItemHave = -1;
  if (main) main->setupHair(no, hairNo, rev, hairColor, eyeColor, megane, cosNo);
  sayLine(*this, "good", "好极了");
  if (main) {
    clerkAdmires(*main, *this);
    main->clothes = -1;
  }
  handOver(*this, st::freetime);
}

}  // namespace game
