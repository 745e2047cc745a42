/*
 * Looks up and changes what the two sides of a café sale share. An order is a plain object name:
 * the customer draws it from cafeMenu, the server finds the item there by the same name, and
 * isCafeGoods judges by name what was handed over. A chair is held through reserveNo in its
 * record, which freeCafeChair resets to -1. Between calls the code remembers just the warnings
 * already logged.
 */
#include "game/activities/cafe_exchange.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

struct OrderName {
  const char* order;
  const char* chinese;
};
constexpr OrderName kBurgerNames[] = {{"burger", "汉堡包"},
                                      {"cheese_burger", "吉士汉堡包"},
                                      {"double_burger", "双层汉堡"},
                                      {"double_cheese_burger", "双层芝士汉堡"},
                                      {"fish_burger", "鱼汉堡"}};
// Every name the burger counter gives an assembled tray.
constexpr const char* kTrayBurgerNames[] = {"burger",      "cheese_burger",      "double_burger", "double_cheese_burger",
                                            "fish_burger", "fish_cheese_burger", "no bun",        "unknown"};

bool onMenu(const std::vector<eng::ObjectRef>& menu, const std::string& name) {
  // Entries whose object is gone are skipped, so their names no longer count as goods.
  return std::any_of(menu.begin(), menu.end(), [&](const eng::ObjectRef& item) { return item && item->name() == name; });
}

}  // namespace

const std::vector<eng::ObjectRef>& cafeMenu(const Main* m, int cafeKind) {
  static const std::vector<eng::ObjectRef> none;
  if (!m) return none;
  // Any kind other than kMaidCafe gets the second menu.
  return cafeKind == kMaidCafe ? m->CafeFood : m->CafeFood2;
}

std::string chineseOrderName(const std::string& order) {
  for (const OrderName& n : kBurgerNames)
    if (order == n.order) return n.chinese;
  return order;
}

bool isCafeGoods(const Main* m, const std::string& name) {
  if (name == "tray") return true;
  for (const char* burger : kTrayBurgerNames)
    if (name == burger) return true;
  // Without a manager only the tray and burger names above are recognised.
  return m && (onMenu(m->CafeFood, name) || onMenu(m->CafeFood2, name));
}

void logCafeOnce(const Main* m, const std::string& line) {
  static const Main* manager = nullptr;
  static std::vector<std::string> logged;
  // The pointer is only compared, never followed, so an old manager may already be gone. The whole
  // text is the key: warnings about two differently named seats are both logged, while repeated
  // draws of one seat log once.
  if (manager != m) {
    manager = m;
    logged.clear();
  }
  if (std::find(logged.begin(), logged.end(), line) != logged.end()) return;
  logged.push_back(line);
  eng::logWarning(line);
}

chair* cafeChairOf(const Main* m, const eng::ObjectRef& seat) {
  if (!seat) return nullptr;
  chair* record = seat->getComponent<chair>();
  if (!record) logCafeOnce(m, "cafe: no chair record on " + seat->name());
  return record;
}

void freeCafeChair(const eng::ObjectRef& seat, int holder) {
  // If 12 gives up a chair that 7 now holds, reserveNo stays 7.
  if (chair* record = componentAt<chair>(seat); record && record->reserveNo == holder) record->reserveNo = -1;
}

void destroyHeld(Character& c) {
  // The object is destroyed first, while holdItem still refers to it.
  if (c.holdItem) c.gameObject().scene().destroy(c.holdItem.get());
  c.holdItem = {};
  c.isItemHave = -1;
}

}  // namespace game
