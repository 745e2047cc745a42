// The fast-food counter's tray and layers, the café's counter dishes, and the
// order the player places from a café chair.
#include "game/player/cafeteria.h"

#include <string>

#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/cafe_exchange.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/player_support.h"
#include "game/ui/language_help.h"
#include "game/world/chair.h"
#include "game/world/tray.h"

namespace game {

namespace {

constexpr int kDishPrice = 120;  // cents
constexpr const char* kDishPriceText = "-$1.2";
constexpr float kPickupDelay = 0.5f;  // seconds before the dish reaches the hand

// Layers: the first at 0.1 + 0.03 up the tray, each later one 0.035 higher;
// the drink and the fries stand beside the stack.
constexpr float kStackBase = 0.1f;
constexpr float kFirstLayerStep = 0.03f;
constexpr float kLayerStep = 0.035f;
constexpr float kBesideStack = 0.21f;
constexpr float kVegetableScatter = 0.06f;
constexpr int kMostLayerTurn = 89;  // whole degrees

bool isVegetable(const std::string& name) { return name == "onion" || name == "pickle" || name == "tomatoe"; }
void countIngredient(tray& t, const std::string& name) {
  if (name == "cheese")
    ++t.chease;
  else if (name == "chopped_steak")
    ++t.steak;
  else if (name == "fish")
    ++t.fish;
  else if (name == "bun")
    ++t.bun;
  else if (name == "bun2")
    ++t.bun2;
}

// The ingredient's copy parented to the tray, or nullptr (logged once) when
// its template is missing: then nothing is counted, so the burger the tray is
// named after is the one lying on it.
eng::SceneObject* newLayer(const Main& m, eng::SceneObject& onTray, tray& t, const std::string& ingredient) {
  const std::string path = "fastFood/" + ingredient;
  if (!onTray.scene().templateExists(path)) {
    logCafeOnce(&m, "cafeteria: no template " + path + "; no layer is added");
    return nullptr;
  }
  eng::SceneObject* layer = instantiateNamed(path, onTray.transform().position(), eng::Quaternion::identity());
  if (!layer) return nullptr;
  layer->transform().setParent(&onTray.transform(), true);
  countIngredient(t, ingredient);
  ++t.step;
  return layer;
}

// A new tray in the player's hands (kinematic while held, so it goes where
// the hands go), the ingredient as its first layer.
void takeTray(Character& p, Main& m, const std::string& ingredient) {
  eng::SceneObject* made = instantiateNamed("fastFood/tray", {}, eng::Quaternion::identity());
  if (!made) return;
  p.itemEquipRightHand(made);
  tray* t = made->getComponent<tray>();
  if (!t) {
    logCafeOnce(&m, "cafeteria: the tray template has no tray record");
    return;
  }
  t->steak = t->chease = t->fish = t->bun = t->bun2 = t->step = 0;
  t->food = t->preFood = t->preFood2 = t->preFood3 = {};
  eng::SceneObject* first = newLayer(m, *made, *t, ingredient);
  if (!first) return;
  first->transform().setLocalPosition({0, 0, t->step * kFirstLayerStep + kStackBase});
  first->transform().setLocalRotation(eng::Quaternion::identity());
  t->food = first;
}

// The layer two below the newest one stops being simulated (its body and box
// go), unless the layer on it is a vegetable, which lies loose.
void addLayer(Character& p, Main& m, const std::string& ingredient) {
  eng::SceneObject* onTray = p.holdItem.get();
  tray* t = componentAt<tray>(p.myTray);
  if (!t) t = onTray->getComponent<tray>();
  if (!t) {
    logCafeOnce(&m, "cafeteria: the held tray has no tray record");
    return;
  }
  eng::SceneObject* layer = newLayer(m, *onTray, *t, ingredient);
  if (!layer) return;
  eng::Random& random = eng::gameRandom();
  eng::Vector3 at{0, 0, t->step * kLayerStep + kStackBase};
  if (ingredient == "drink") {
    at = {0, -kBesideStack, 0};
  } else if (ingredient == "french_fries") {
    at = {0, kBesideStack, 0};
  } else if (isVegetable(ingredient)) {
    at.x = random.range(-kVegetableScatter, kVegetableScatter);
    at.y = random.range(-kVegetableScatter, kVegetableScatter);
  }
  layer->transform().setLocalPosition(at);
  layer->transform().setLocalRotation(
      eng::Quaternion::euler(0, 0, static_cast<float>(random.range(0, kMostLayerTurn))));
  t->preFood3 = t->preFood2;
  t->preFood2 = t->preFood;
  t->preFood = layer;
  eng::SceneObject* settled = t->preFood3.get();
  if (!settled || (t->preFood2 && isVegetable(t->preFood2->name()))) return;
  eng::Scene& scene = settled->scene();
  if (auto* body = settled->getComponent<eng::Rigidbody>()) scene.destroy(body);
  if (auto* box = settled->getComponent<eng::BoxCollider>()) scene.destroy(box);
}

// A ready dish bought at the counter: paid for (nobody receives the money)
// and put into the right hand half a second later.
void buyDish(Character& p, Main& m, const std::string& dish) {
  const std::string path = "foods/" + dish;
  if (!p.gameObject().scene().templateExists(path)) {
    logCafeOnce(&m, "cafeteria: no template " + path + "; the dish is not sold");
    return;
  }
  eng::SceneObject* made = instantiateNamed(path, {}, eng::Quaternion::identity());
  if (!made) return;
  p.holdItem = made;
  p.isItemHave = p.pickupItem;
  p.money -= kDishPrice;
  p.pointText(kDishPriceText, eng::Color::red());
  p.invoke("itemPickup", kPickupDelay);
}

std::string ingredientPrompt(const std::string& name) {
  if (Main::English) return "(A)Select " + name;
  std::string line = "(A)";
  line += name;
  line += "选择";
  return line;
}

std::string dishPrompt(const std::string& dish) {
  if (Main::English) return "(A)Select " + dish + "(cafe)";
  std::string line = "(A)";
  line += LanguageHelp::GetStr(dish);
  line += "选择(咖啡馆)";
  return line;
}

}  // namespace

// Row 34, after the cart: an ingredient starts or grows the tray; a counter
// dish is bought. Each takes the frame once its prompt shows.
RowOutcome cafeIngredientsRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  eng::SceneObject* trigger = p.pickupItemObj.get();
  if (!trigger) return RowOutcome::notApplicable;
  const std::string& name = trigger->name();
  if (trigger->compareTag("CafeFood2")) {
    const bool emptyHands = !p.holdItem;
    if (!emptyHands && !isNamed(p.holdItem, "tray")) return RowOutcome::notApplicable;
    p.showActionText1(ingredientPrompt(name));
    if (m.buttonA()) {
      p.playSound(m.se22);
      if (emptyHands)
        takeTray(p, m, name);
      else
        addLayer(p, m, name);
    }
    return RowOutcome::endFrame;
  }
  if (trigger->compareTag("CafeFood") && !p.holdItem && p.money > kDishPrice - 1) {
    p.showActionText1(dishPrompt(name));
    if (m.buttonA()) {
      p.playSound(m.se22);
      buyDish(p, m, name);
    }
    return RowOutcome::endFrame;
  }
  return RowOutcome::notApplicable;
}

void orderFromCafeChair(Character& player, const chair& seat) {
  const Main* m = player.main.get();
  const std::vector<eng::ObjectRef>& menu = cafeMenu(m, seat.type);
  if (menu.empty()) {
    logCafeOnce(m, "cafeteria: empty menu for café type " + std::to_string(seat.type));
    return;
  }
  const eng::ObjectRef& dish =
      menu[static_cast<std::size_t>(eng::gameRandom().range(0, static_cast<int>(menu.size()) - 1))];
  if (!dish) {
    logCafeOnce(m, "cafeteria: a dish of café type " + std::to_string(seat.type) + " is gone");
    return;
  }
  player.cafeOrder = dish->name();
  player.cafeState = 2;
  player.cafeTargeted = -1;
  player.cafeType = seat.type;
  if (Main::English)
    player.showTalkText("I'd like\nthe " + player.cafeOrder);
  else
    player.showTalkText(chineseOrderName(player.cafeOrder) + "\n请给我");
}

}  // namespace game
