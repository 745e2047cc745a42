#pragma once
// What the café customer and the café servers share: the price, the order
// names, the chairs and menus of each café kind, and the goods a customer
// recognises as café food.
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/handle.h"
#include "game/world/chair.h"

namespace eng {
class SceneObject;
using ObjectRef = Ref<SceneObject>;
}  // namespace eng

namespace game {

class Character;
class Main;

// What a café item costs, in cents, and the floating text that shows it paid.
inline constexpr int kCafePrice = 150;
inline constexpr const char* kCafePriceText = "-$1.5";
// The café kinds held in chair::type and in a customer's cafeType.
inline constexpr int kMaidCafe = 0;
inline constexpr int kFastFood = 1;
// Chairs drawn at random before a customer or a server gives up.
inline constexpr int kChairDraws = 100;

// The menu of a café kind: Main::CafeFood for the maid café, CafeFood2 for
// the fast-food counter. Empty without a manager.
const std::vector<eng::ObjectRef>& cafeMenu(const Main* m, int cafeKind);

// The name of the order in the customer's Chinese line: the burgers have
// names of their own, anything else is shown as it is.
std::string chineseOrderName(const std::string& order);

// Café goods: "tray", the name of an entry of either menu, or the name the
// burger counter gives an assembled tray ("no bun" and "unknown" included).
bool isCafeGoods(const Main* m, const std::string& name);

// The log line once per manager (each scene load logs it again).
void logCafeOnce(const Main* m, const std::string& line);

// The café chair record on `seat`, nullptr when the object or its record is
// missing (the missing record is logged once).
chair* cafeChairOf(const Main* m, const eng::ObjectRef& seat);

// Up to kChairDraws random entries of Main::CafeChair; the first for whose
// record `wanted` holds, or none.
template <class Wanted>
eng::ObjectRef drawCafeChair(const Main* m, const std::vector<eng::ObjectRef>& chairs, Wanted wanted) {
  if (chairs.empty()) return {};
  for (int draw = 0; draw < kChairDraws; ++draw) {
    const eng::ObjectRef& seat = chairs[static_cast<std::size_t>(
        eng::gameRandom().range(0, static_cast<int>(chairs.size()) - 1))];
    if (chair* record = cafeChairOf(m, seat); record && wanted(*record)) return seat;
  }
  return {};
}

// Gives the chair back when it is still held by `holder`; a chair someone
// else has taken meanwhile stays theirs.
void freeCafeChair(const eng::ObjectRef& seat, int holder);

// The right hand's item destroyed and the hand emptied.
void destroyHeld(Character& c);

}  // namespace game
