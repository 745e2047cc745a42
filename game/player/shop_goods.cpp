// Row 35: the goods of a shop marker ("item" with its `buy` record) in front
// of the player: a held bow's arrows or knife stack restocked, bullets for an
// aimed gun while the counter's clerk is on duty, and with empty hands
// everything else. Goods whose template is missing are not sold: the prompt
// stays, nothing is charged and the missing template is logged once.
#include "game/player/shop_goods.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/math/color.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/weapon.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/missing_once.h"
#include "game/social/money_text.h"
#include "game/world/ball2.h"
#include "game/world/buy.h"
#include "game/world/fire_works.h"
#include "game/world/medicine.h"
#include "game/world/ticket.h"

namespace game {

namespace {

constexpr float kAttachDelay = 0.5f;  // seconds before the bought thing is in the hand
constexpr int kHumanKindsEnd = 49;

// "($1)" for 150 in English (whole dollars), "150日元)" in Chinese: the
// Chinese opening bracket belongs to the text before it.
std::string pricePart(int price) {
  std::string part;
  if (Main::English) {
    part += "($";
    part += std::to_string(price / 100);
    part += ")";
  } else {
    part += std::to_string(price);
    part += "日元)";
  }
  return part;
}

std::string notEnoughMoney(int price) {
  std::string text = Main::English ? "Not enough money($" : "钱不够(";
  text += Main::English ? std::to_string(price / 100) + ")" : std::to_string(price) + "日元)";
  return text;
}

// "(A)Buy NAME($N)" / "(A)NAME购买(N日元)".
std::string genericPrompt(const std::string& name, int price) {
  std::string text = "(A)";
  if (Main::English) {
    text += "Buy ";
    text += name;
  } else {
    text += name;
    text += "购买(";
  }
  text += pricePart(price);
  return text;
}

// The fireworks number 1-4 of a goods name, 0 for other goods.
int fireworksNo(const std::string& name) {
  if (name == "FireWorks") return 1;
  if (name == "FireWorks2") return 2;
  if (name == "FireWorks3") return 3;
  if (name == "FireWorks4") return 4;
  return 0;
}

std::string everythingElsePrompt(const buy& goods) {
  const std::string& name = goods.itemName;
  if (Main::English)
    return genericPrompt(name == "medicine" ? medicineName(goods.no, true) : name, goods.price);
  std::string text;
  if (const int fireworks = fireworksNo(name); fireworks > 0) {
    text = "(A)买烟花";
    text += std::to_string(fireworks);
    text += "(";
  } else if (name == "medicine") {
    return genericPrompt(medicineName(goods.no, false), goods.price);
  } else if (name == "feed") {
    text = "(A)买饵(";
  } else {
    return genericPrompt(name, goods.price);
  }
  text += pricePart(goods.price);
  return text;
}

void greet(Character& c) {
  if (eng::Animator* animator = animatorOf(c)) animator->setTrigger("Greet");
}

// The clerk (or service person) takes the money and thanks the player.
void payAndThank(Character& clerk, Character& player, int price, bool words) {
  clerk.money += price;
  clerk.LookAtNow(player.no);
  greet(clerk);
  if (words) clerk.showTalkText(Main::English ? "Thanks" : "谢谢");
}

// Situation 1: more arrows for a held bow, one more knife for a held stack.
bool restocks(const std::string& sold, const eng::SceneObject* held) {
  if (!held) return false;
  return (sold == "arrow" && held->name() == "bow") || (sold == "ThrowingKnife" && held->name() == "ThrowingKnife");
}

// Situation 2: a living human clerk at the goods counter.
Character* clerkOnDuty() {
  Character* clerk = Main::shopperNo2 >= 0 ? Main::rosterCharacter(Main::shopperNo2) : nullptr;
  return clerk && !clerk->isDead && clerk->type <= kHumanKindsEnd ? clerk : nullptr;
}

void sellBullets(Character& p, Main& m, Character& clerk, int price) {
  p.playSound(m.se22);
  p.money -= price;
  greet(clerk);
  clerk.money += price;
  p.pointText(signedMoneyText("-", price), eng::Color::red());
  p.magazine += 1;
  if (auto* record = componentAt<weapon>(p.holdItem)) record->magazine += 1;
  p.invoke("itemPickup", kAttachDelay);
}

// The hair and clothes tickets: the player's line, then the service person
// on duty, when alive, is paid.
void sellTicket(Character& p, Main& m, const std::string& name, int price) {
  const bool hair = name == "HairTicket" || name == "HairUndoTicket";
  if (name == "HairTicket")
    p.showTalkText(Main::English ? "give the ticket\nthey go to \nthe hair saloon" : "给你的话，我就去美容院");
  else if (name == "HairUndoTicket")
    p.showTalkText(Main::English ? "give the ticket\ntheir hair style undo" : "把它给你，你就会恢复你的发型。");
  else if (name == "ClothTicket")
    p.showTalkText(Main::English ? "give the ticket\nthey go to \nthe clothes store" : "给你的话，我就去西服店");
  else if (name == "ClothUndoTicket")
    p.showTalkText(Main::English ? "give the ticket\ntheir clothes undo" : "把衣服给你，衣服就会恢复原样。");
  else
    return;
  const int on = hair ? m.barber2 : m.clothes2;
  Character* server = on != -1 ? Main::rosterCharacter(on) : nullptr;
  if (server && !server->isDead) payAndThank(*server, p, price, true);
}

// The counter's clerk by roster entry, dead or alive (hats, fireworks and
// medicines pay whoever holds the post).
Character* postHolder(int no) { return no >= 0 ? Main::rosterCharacter(no) : nullptr; }

// What the bought object is made into, after it is in the player's hand slot.
void fitOut(Character& p, Main& m, const buy& goods, eng::SceneObject& bought) {
  const std::string& name = goods.itemName;
  if (m.isHat(name)) {
    p.isItemHave = goods.no;
    if (Character* clerk = m.clothes2 != -1 ? postHolder(m.clothes2) : nullptr) payAndThank(*clerk, p, goods.price, true);
    return;
  }
  if (const int fireworks = fireworksNo(name); fireworks > 0) {
    if (auto* record = bought.getComponent<FireWorks>()) record->type = fireworks;
    p.showTalkText(Main::English ? "After dropping \nfireWorks launch\n in 5 seconds" : "掉下来的话，5秒后会发射\n烟花");
    if (Character* clerk = postHolder(Main::shopperNo2)) payAndThank(*clerk, p, goods.price, true);
    return;
  }
  p.isItemHave = goods.no;
  if (name == "ClothTicket") {
    if (auto* ticket = bought.getComponent<Ticket>()) ticket->no = goods.no;
  } else if (name == "ThrowingKnife") {
    if (auto* stack = bought.getComponent<ball2>()) stack->zansu = 1;
    m.zanKnife = 1;
    p.takeMuzzle();
  } else if (name == "medicine") {
    if (auto* bottle = bought.getComponent<Medicine>()) {
      bottle->name = medicineName(goods.no, Main::English);
      bottle->empty = false;
      bottle->no = goods.no;
    }
    if (Character* clerk = postHolder(Main::shopperNo2)) {
      clerk->money += goods.price;
      greet(*clerk);
    }
  }
}

void sellToEmptyHands(Character& p, Main& m, const buy& goods) {
  const std::string path = goodsTemplatePath(m, goods.itemName);
  eng::Scene& scene = p.gameObject().scene();
  if (!scene.templateExists(path)) {
    reportMissingOnce(p.playerMissing_, path, "shop: no template ", ", those goods are not sold");
    return;
  }
  eng::SceneObject* bought = instantiateNamed(path, p.transform().position(), p.transform().rotation());
  if (!bought) return;
  p.playSound(m.se22);
  p.money -= goods.price;
  sellTicket(p, m, goods.itemName, goods.price);
  p.holdItem = bought;
  fitOut(p, m, goods, *bought);
  p.invoke("itemPickup", kAttachDelay);
}

}  // namespace

std::string goodsTemplatePath(const Main& m, const std::string& itemName) {
  if (fireworksNo(itemName) > 0) return "FireWorks";
  std::string path;
  if (m.isHat(itemName)) path = "hats/";
  for (const char* food : {"Beer", "Watermelon", "IceCream", "Onigiri"})
    if (itemName == food) path = "foods/";
  for (const char* food : {"apple", "banana", "icecream", "grape", "mushroom", "yogurt"})
    if (itemName == food) path = "foods2/";
  path += itemName;
  return path;
}

RowOutcome shopGoodsRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  const eng::SceneObject* marker = p.pickupItemObj.get();
  const buy* goods = marker && marker->name() == "item" ? componentAt<buy>(p.pickupBuy) : nullptr;
  if (!goods) return RowOutcome::notApplicable;
  const int price = goods->price;
  const std::string& sold = goods->itemName;
  eng::SceneObject* held = p.holdItem.get();

  if (restocks(sold, held)) {
    if (p.money < price) {
      p.showActionText1(notEnoughMoney(price));
      return RowOutcome::endFrame;
    }
    p.showActionText1(genericPrompt(sold, price));
    if (m.buttonA()) {
      auto* stack = held->getComponent<ball2>();
      if (!stack) {
        reportMissingOnce(p.playerMissing_, held->name(), "shop: the held ", " counts nothing, no restock");
        return RowOutcome::endFrame;
      }
      p.playSound(m.se22);
      p.money -= price;
      stack->zansu += 1;
      m.zanKnife = stack->zansu;
    }
    return RowOutcome::endFrame;
  }

  if (sold == "bullets") {
    Character* clerk = clerkOnDuty();
    if (!clerk || !held || !p.isAimWeapon()) return RowOutcome::notApplicable;
    if (p.money < price) {
      p.showActionText1(notEnoughMoney(price));
      return RowOutcome::endFrame;
    }
    std::string prompt = Main::English ? genericPrompt(sold, price) : std::string("(A)买子弹(");
    if (!Main::English) prompt += pricePart(price);
    p.showActionText1(prompt);
    if (m.buttonA()) sellBullets(p, m, *clerk, price);
    return RowOutcome::endFrame;
  }

  if (held) return RowOutcome::notApplicable;
  if (p.money < price) {
    p.showActionText1(notEnoughMoney(price));
    return RowOutcome::endFrame;
  }
  p.showActionText1(everythingElsePrompt(*goods));
  if (m.buttonA()) sellToEmptyHands(p, m, *goods);
  return RowOutcome::endFrame;
}

}  // namespace game
