// The trigger objects with a handling of their own: the shopping cart (row
// 34, taken even out of someone's hands), then in row 37 the clothes
// store's fitting spot, the tail dispenser, the soccer ball at the feet,
// balls, rackets and wands, the knife stacks and bows with their restocking,
// and the ski board (ride it or carry it).
#include "game/player/special_pickups.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/missing_once.h"
#include "game/player/player_support.h"
#include "game/ui/language_help.h"
#include "game/world/ball2.h"
#include "game/world/ticket.h"

namespace game {

namespace {

// Turns the object the pickup sensor reports into an offer and, on a press, into an action on the
// player. Each handler shows its prompt and ends the frame whether or not the button is down;
// notApplicable comes back only where no prompt was shown. Taking an object mostly runs through
// pickupTail, which fills holdItem and isItemHave at once and leaves the attaching to a delayed
// call, while the cart, the dribbled ball and the ridden board are attached on the spot. Stacks
// keep their count in ball2 and mirror the held one in zanKnife.
constexpr float kAttachDelay = 0.5f;  // seconds from "Pickup" to the object in the hand

bool holdsNamed(const Character& p, std::string_view name) {
  return isNamed(p.holdItem.get(), name) || isNamed(p.holdItem2.get(), name);
}

// The costume a clothes ticket buys: its own for a numbered ticket, else a
// draw (a girl never gets the costumes 13 to 29).
int ticketCostume(Main& m, const Character& p, const eng::SceneObject& ticket) {
  // A ticket without a Ticket record, or with number 0, falls through to the random draw.
  const auto* record = ticket.getComponent<Ticket>();
  if (record && record->no != 0) return m.getTicket2CosNo(record->no, p.model);
  if (p.sex == 1) return eng::gameRandom().range(0, 10);
  // A draw from 13 to 29 is thrown back and repeated: 20 is drawn again, 12 or 30 stands.
  int costume = eng::gameRandom().range(0, 47);
  while (costume >= 13 && costume <= 29) costume = eng::gameRandom().range(0, 47);
  return costume;
}

RowOutcome clothesStore(Character& p, Main& m) {
  p.showActionText1(Main::English ? "(A)change clothe" : "(A)改变衣服");
  // With a model above 1 the prompt still shows, but a press changes nothing and the ticket stays
  // in the hand.
  if (!m.buttonA() || p.model > 1) return RowOutcome::endFrame;
  p.playSound(m.se22);
  // Not null here: specialPickupsRow calls this only when the held object is named "ClothTicket".
  // The costume is read from its record before the ticket is destroyed.
  eng::SceneObject* ticket = p.holdItem.get();
  p.cosNo = ticketCostume(m, p, *ticket);
  p.gameObject().scene().destroy(ticket);
  p.holdItem = {};
  p.isItemHave = -1;
  // Everything but cosNo is passed as the player already has it, so only the costume changes.
  m.setupHair(p.no, p.hairNo, p.rev, p.hairColor, p.eyeColor, p.megane, p.cosNo);
  if (Character* clerk = Main::rosterCharacter(m.clothes2)) {
    clerk->LookAtNow(p.no);
    if (eng::Animator* animator = animatorOf(*clerk)) animator->setTrigger("Greet");
    clerk->showTalkText(Main::English ? "Looks good\n on you" : "你穿起来很好看");
  }
  return RowOutcome::endFrame;
}

// The tail's bone: the models above 1 carry it on "RootPart1_M", the others
// on "Hips"; a body without that bone takes its hip bone instead.
eng::SceneObject* tailBone(Character& p) {
  eng::SceneObject* bone = Character::FindDeep2(&p.gameObject(), p.model > 1 ? "RootPart1_M" : "Hips");
  // The hip bone can be unset as well, so the caller still has to test the result.
  return bone ? bone : p.playerHipmaster.get();
}

RowOutcome tailDispenser(Character& p, Main& m) {
  p.showActionText1(Main::English ? "(A)tail" : "(A)尾巴");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  eng::Scene& scene = p.gameObject().scene();
  // The dispenser works as a toggle: a press while a "tail" is found under the player takes it off
  // and ends there, so no second one is hung on top.
  if (eng::SceneObject* worn = Character::FindDeep2(&p.gameObject(), "tail")) {
    scene.destroy(worn);
    return RowOutcome::endFrame;
  }
  eng::SceneObject* bone = tailBone(p);
  if (!bone) {
    reportPlayerMissing(p, "hip bone for the tail");
    return RowOutcome::endFrame;
  }
  eng::SceneObject* tail = instantiateNamed("tail", bone->transform().position(), bone->transform().rotation());
  if (!tail) return RowOutcome::endFrame;
  eng::Transform& t = tail->transform();
  // Parent first, then the local pose: the offsets below are measured from the bone and replace
  // the world pose the tail was created with. The two bones differ in their axes, hence a pose for
  // each.
  t.setParent(&bone->transform());
  if (p.model > 1) {
    t.setLocalPosition({0.327f, 0.237f, -0.003f});
    t.setLocalRotation(eng::Quaternion::euler(45, 90, 0));
  } else {
    t.setLocalPosition({0, 0.438f, -0.032f});
    t.setLocalRotation(eng::Quaternion::euler(0, -180, 0));
  }
  return RowOutcome::endFrame;
}

RowOutcome dribble(Character& p, Main& m, eng::SceneObject& ball) {
  p.showActionText1(Main::English ? "(A)dribble" : "(A)运球");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  // No pickupTail here: the ball skips the "Pickup" animation and the hand, and hangs on the
  // player's own transform just above its origin.
  p.isItemHave = p.pickupItem;
  p.holdItem = &ball;
  // Kinematic, so that gravity and collisions do not pull the ball away from the player it is
  // parented to.
  if (auto* body = ball.getComponent<eng::Rigidbody>()) body->setKinematic(true);
  ball.transform().setParent(&p.transform());
  ball.transform().setLocalPosition({0, 0.15f, 0});
  return RowOutcome::endFrame;
}

// Situation 5's prompts, "" for a trigger it does not handle. The Chinese
// name of a wand also goes to the log, once for each wand offered.
std::string handPickupPrompt(eng::SceneObject& o) {
  const std::string& name = o.name();
  if (name == "bball" || name == "vball") return Main::English ? "(A)Pick up ball" : "(A)捡球";
  if (name == "Racket") return Main::English ? "(A)Pick up Racket" : "(A)捡起球拍";
  if (name != "Wand") return "";
  std::string text = Main::English ? "(A)Pick up " : "(A)捡起来 ";
  text += Main::English ? name : LanguageHelp::GetStr(name);
  logPickupName(o);
  return text;
}

// The held stack takes the picked one's pieces; the picked one is gone.
RowOutcome restock(Character& p, Main& m, eng::SceneObject& picked, const char* prompt) {
  p.showActionText1(prompt);
  if (!m.buttonA()) return RowOutcome::endFrame;
  // The held count is looked up before anything is spent, so a failure leaves both the held and
  // the picked object as they were.
  auto* held = componentAt<ball2>(p.holdItem);
  if (!held) {
    reportPlayerMissing(p, "count of the held stack");
    return RowOutcome::endFrame;
  }
  p.playSound(m.se22);
  if (eng::Animator* animator = playerAnimator(p)) {
    animator->setBool("SitDown", false);
    animator->setTrigger("Pickup");
  }
  // A held 3 and a picked 5 make 8, and zanKnife follows with the same 8. A picked object without
  // a count adds nothing.
  if (const auto* stack = picked.getComponent<ball2>()) held->zansu += stack->zansu;
  m.zanKnife = held->zansu;
  p.gameObject().scene().destroy(&picked);
  // The picked object is being destroyed, so the sensor's report of it is dropped too and it is
  // not offered again.
  p.pickupItem = -1;
  p.pickupItemObj = {};
  return RowOutcome::endFrame;
}

// A knife stack or a bow into empty hands, its count shown.
RowOutcome takeStack(Character& p, Main& m, eng::SceneObject& stack, const char* prompt) {
  p.showActionText1(prompt);
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  pickupTail(p);
  // Makes the status line, which prints zanKnife after "Knife" or "Arrow", show this stack's count
  // instead of an earlier one's.
  if (const auto* count = stack.getComponent<ball2>()) m.zanKnife = count->zansu;
  p.takeMuzzle();
  return RowOutcome::endFrame;
}

RowOutcome skiBoard(Character& p, Main& m, eng::SceneObject& board) {
  p.showActionText1(Main::English ? "Board\n(A)Ride (B)Pick up" : "滑板\n(A)上(B)捡");
  const bool ride = m.buttonA();
  // Riding wins when both buttons are down in the same frame.
  const bool carry = !ride && m.buttonB();
  if (!ride && !carry) return RowOutcome::endFrame;
  p.playSound(m.se22);
  // The trail is optional: a board without a "SkiTrail" child can still be ridden or carried.
  eng::Transform* trailAt = board.transform().find("SkiTrail");
  auto* trail = trailAt ? trailAt->gameObject().getComponent<eng::TrailRenderer>() : nullptr;
  if (carry) {
    if (trail) trail->emitting = false;
    pickupTail(p);
    return RowOutcome::endFrame;
  }
  p.skiTrail = trailAt ? &trailAt->gameObject() : nullptr;
  if (trail) trail->emitting = true;
  if (eng::Animator* animator = playerAnimator(p)) animator->setFloat("speed", 0);
  // The board turns to the player before the player is parented to it with an identity local
  // rotation. A player facing 90 degrees thus turns the board to 90 and keeps facing 90; in the
  // other order the player would snap to the board's old heading.
  board.transform().setRotation(p.transform().rotation());
  // The board carries the player; the capsule stays off until the player gets off.
  if (eng::CharacterController* controller = enabledController(p)) controller->setEnabled(false);
  p.transform().setParent(&board.transform());
  p.transform().setLocalPosition({0, 0, 0});
  p.transform().setLocalRotation(eng::Quaternion::identity());
  // Character::onPhysicsStep drives the board only with both skiRb and isSki set. The board is
  // ridden, not held, so holdItem stays untouched.
  p.skiRb = &board;
  p.isSki = true;
  return RowOutcome::endFrame;
}

}  // namespace

int holderOf(const Character& player, const eng::SceneObject* o) {
  if (!o) return -1;
  for (const eng::Ref<Character>& ref : Main::chcc) {
    const Character* c = ref.get();
    // The player is skipped, so an object in the player's own hand does not count as someone
    // else's.
    if (!c || c == &player) continue;
    if (c->holdItem.get() == o || c->holdItem2.get() == o) return c->no;
  }
  return -1;
}

bool heldBySomeoneElse(const Character& player) {
  const eng::SceneObject* o = player.pickupItemObj.get();
  if (!o || o->name() == "item" || o->compareTag("CafeFood")) return false;
  // Roster number 0 is a holder like the others; only -1 means nobody.
  return holderOf(player, o) >= 0;
}

void pickupTail(Character& p) {
  if (eng::Animator* animator = playerAnimator(p)) animator->setBool("SitDown", false);
  p.triggerThenCall("Pickup", "itemPickup", kAttachDelay);
  p.isItemHave = p.pickupItem;
  // The hand counts as full from this frame on, although the object is attached only after
  // kAttachDelay, so the rows that need an empty hand stop offering at once.
  p.holdItem = p.pickupItemObj;
}

void logPickupName(eng::SceneObject& o) {
  // One memory for all calls, holding just the latest object: offers of A, A, B, A log three
  // lines.
  static eng::ObjectRef lastLogged;
  if (lastLogged.get() == &o) return;
  lastLogged = &o;
  std::string line = "pickup: ";
  line += LanguageHelp::GetStr(o.name());
  eng::logMessage(line);
}

RowOutcome cartRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* cart = p.pickupItemObj.get();
  if (p.holdItem || !isNamed(cart, "cart")) return RowOutcome::notApplicable;
  p.showActionText1(Main::English ? "(A)use cart " : "(A)使用手推车");
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  // The cart leaves the other characters' hands before the player takes it, so that two characters
  // never hold it at once. Stowed slots are not searched.
  for (const eng::Ref<Character>& ref : Main::chcc) {
    Character* c = ref.get();
    if (!c || c == &p || c->holdItem.get() != cart) continue;
    c->isItemHave = -1;
    c->holdItem = {};
  }
  p.isItemHave = p.pickupItem;
  p.holdItem = cart;
  // Attached directly, without the "Pickup" trigger and delay of pickupTail.
  p.itemEquipRightHand(cart);
  return RowOutcome::endFrame;
}

RowOutcome specialPickupsRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* o = p.pickupItemObj.get();
  if (!o) return RowOutcome::notApplicable;
  const std::string& name = o->name();
  eng::SceneObject* held = p.holdItem.get();
  // The order of the tests decides what is offered. The fitting spot needs a clerk number and a
  // ticket in the hand, otherwise the later tests go on.
  if (name == "wait3" && m.clothes2 != -1 && isNamed(held, "ClothTicket")) return clothesStore(p, m);
  if (name == "tail") return tailDispenser(p, m);
  // The sensor can report what the player already holds or has stowed; such an object must not be
  // offered again.
  const bool inHand = held == o || p.holdItem2.get() == o;
  const bool heldElsewhere = heldBySomeoneElse(p);
  if (name == "sball" && !held && p.holdItem2.get() != o && !heldElsewhere) return dribble(p, m, *o);
  if (!held && !inHand && !heldElsewhere)
    if (const std::string prompt = handPickupPrompt(*o); !prompt.empty()) {
      p.showActionText1(prompt);
      if (m.buttonA()) {
        p.playSound(m.se22);
        pickupTail(p);
        p.takeMuzzle();
      }
      return RowOutcome::endFrame;
    }
  if (!heldElsewhere) {
    const bool english = Main::English;
    if (name == "ThrowingKnife" && !held)
      return takeStack(p, m, *o, english ? "(A)Pick up ThrowingKnife" : "(A)捡起  刀子");
    // The held stack can itself be the reported object. Without held != o a stack of 3 would be
    // added to itself to make 6 and then be destroyed.
    if (name == "ThrowingKnife" && held != o && isNamed(held, "ThrowingKnife"))
      return restock(p, m, *o, english ? "(A)Restock ThrowingKnife" : "(A)补充投刀");
    if (name == "bow" && !held) return takeStack(p, m, *o, english ? "(A)Pick up bow" : "(A)拾弓");
    if (name == "arrow" && isNamed(held, "bow")) return restock(p, m, *o, english ? "(A)Restock arrow" : "(A)补充箭矢");
  }
  // No offer while riding, nor with a board already in the hand or stowed.
  if (!p.isSki && name == "Ski" && !inHand && !holdsNamed(p, "Ski")) return skiBoard(p, m, *o);
  return RowOutcome::notApplicable;
}

}  // namespace game
