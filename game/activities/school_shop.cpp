// The school shop at lunch and the evening store: a hungry character with
// money buys one food and eats it. At the school counter the clerk serves
// one customer at a time and takes the money, and the food is eaten at a
// free seat; at the store way point nobody serves, and the first four roster
// numbers carry their food home to the sofa. A food already in hand is eaten
// instead of shopping.
#include "game/activities/school_shop.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/activities/food_names.h"
#include "game/activities/game_wait.h"
#include "game/activities/meal_effects.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using st = Character::st;

constexpr int kPrice = 120;
constexpr int kCafeMoney = 150;
constexpr int kCafeOdds = 3999;
constexpr float kNotHungry = 15;
constexpr float kClerkReachMetres = 2;
constexpr double kClerkPatienceSeconds = 120;  // of frame time, whatever the game speed
constexpr float kShopJoy = 10;
constexpr float kMealJoy = 30;
constexpr int kGuard = static_cast<int>(CharacterType::guard);
constexpr int kFirstTownHome = 4;  // roster numbers from here on eat where they buy

// A food number the shops sell, drawn at random.
int drawFoodForSale(const Character& c) {
  const int count = static_cast<int>(c.foods.size());
  int n = 0;
  do n = eng::gameRandom().range(0, count - 1);
  while (!Character::isBuyFood(n));
  return n;
}

void sayThanksForTheMeal(Character& c) { sayLine(c, "Gochisosama!", "我吃饱了！"); }

// The meal that starts with "Itadakimasu!" and a 2 s pause.
eng::Routine sayGraceAndEat(Character* c) {
  sayLine(*c, "Itadakimasu!", "我开动了！");
  co_await eng::seconds(2);
  eng::Routine meal = eatBoughtFood(c);
  co_await meal;
}

// The food already in hand eaten instead of shopping; `*survived` false
// when the eater died of it.
eng::Routine eatWhatIsHeld(Character* c, bool* survived) {
  eng::Routine meal = c->eatFood();
  co_await meal;
  *survived = !c->isDead;
  if (*survived) sayThanksForTheMeal(*c);
}

// The refusals at an errand's start, too little money and no hunger: each
// says so and hands over to `next`, returning true.
bool refusedForMoney(Character& c, st next) {
  if (c.money >= kPrice) return false;
  sayLine(c, "no enough money.", "没有钱");
  handOver(c, next);
  return true;
}
bool refusedAsFull(Character& c, st next) {
  if (c.hungry >= kNotHungry) return false;
  sayLine(c, "I'm not hungry.", "肚子不饿");
  handOver(c, next);
  return true;
}

// Up from a seat and along the walk the dispatcher planned to the counter,
// with the line said on setting off; a failed path keeps the customer
// waiting. Full before arriving, it hands over to `next` instead
// (`*arrived` false). On arrival it faces the counter's way and steps out of
// the others' way.
eng::Routine hurryToTheCounter(Character* c, st next, const char* english, const char* chinese, bool* arrived) {
  *arrived = false;
  c->emotion += kShopJoy;
  setSeatedPoses(*c, false);
  eng::Routine standUp = waitWhileAnime(c, "SitDown");
  co_await standUp;
  c->isGoal = false;
  c->isGoal2 = false;
  sayLine(*c, english, chinese);
  while (!c->isGoal) {
    if (c->hungry < kNotHungry) {
      handOver(*c, next);
      co_return;
    }
    co_await eng::nextFrame();
  }
  if (c->goal) c->transform().setRotation(c->goal->transform().rotation());
  c->personalSpace();
  *arrived = true;
}

// The home sofa of roster numbers 0-3 (Main::points 7, 12, 2, 15).
eng::SceneObject* homeSofa(Character& c) {
  constexpr std::size_t kSofas[] = {7, 12, 2, 15};
  return mapPoint(&c, kSofas[static_cast<std::size_t>(c.no)]);
}

}  // namespace

bool Character::isBuyFood(int num) { return (num >= 2 && num <= 10) || (num >= 16 && num <= 20); }

bool goesToCafeInstead(int roll, int money) { return roll <= kCafeOdds && money >= kCafeMoney; }

eng::SceneObject* handFood(Character& c, int n) {
  // The food's object name: its template makes the object the drink and food
  // tests know ("foods/Milk" a "Milk", which is drunk).
  const std::string path = "foods/" + foodObjectName(n);
  const eng::Vector3 counter = c.shop ? c.shop->transform().position() : c.transform().position();
  eng::SceneObject* food = instantiateNamed(path, counter + eng::Vector3::up() * 0.5f, eng::Quaternion::identity());
  if (!food) {
    logNotFound(path);
    return nullptr;
  }
  c.holdItem = food;
  c.isItemHave = n;
  c.itemEquipRightHand(food);
  return food;
}

eng::Routine eatBoughtFood(Character* c) {
  const eng::ObjectRef food = c->holdItem;
  fireAnimTrigger(*c, "Eat");
  co_await eng::seconds(2);
  c->EatOrDrinkSound();
  co_await eng::seconds(5);
  c->emotion += kMealJoy;
  takeMeal(*c);
  co_await eng::seconds(5);
  finishFood(*c, food);
  co_await eng::seconds(10);
  sayThanksForTheMeal(*c);
}

eng::Routine Character::stateGotoShop() {
  if (isFoods(holdItem)) {
    bool survived = false;
    eng::Routine meal = eatWhatIsHeld(this, &survived);
    co_await meal;
    if (survived) handOver(*this, st::freetime);
    co_return;
  }
  if (refusedForMoney(*this, st::freetime) || refusedAsFull(*this, st::freetime)) co_return;
  const float dawdle = eng::gameRandom().range(0.0f, 8.0f);
  co_await gameWaitPlusOne(dawdle);
  if (goesToCafeInstead(eng::gameRandom().range(0, 9999), money)) {
    state = static_cast<int>(st::cafe);
    eng::Routine visit = stateCafe();
    co_await visit;
    handOver(*this, st::freetime);
    co_return;
  }
  bool arrived = false;
  eng::Routine toCounter = hurryToTheCounter(this, st::freetime, "I need to \nhurry to the store", "快去买", &arrived);
  co_await toCounter;
  if (!arrived) co_return;

  // The clerk must be alive and at the counter; it is waited for 120 s at most.
  const eng::Ref<Character> clerk = Main::rosterCharacter(Main::shopperNo);
  if (!clerk || clerk->isDead) {
    handOver(*this, st::freetime);
    co_return;
  }
  const eng::ObjectRef counter = shop;
  if (!counter) logNotFound("/School/shop2");
  double waited = 0;
  while (counter && clerk &&
         eng::Vector3::distance(clerk->transform().position(), counter->transform().position()) > kClerkReachMetres) {
    waited += eng::engineTime().deltaTime;
    if (waited > kClerkPatienceSeconds || clerk->isDead) {
      handOver(*this, st::freetime);
      co_return;
    }
    co_await eng::nextFrame();
  }
  if (!clerk || clerk->isDead) {
    handOver(*this, st::freetime);
    co_return;
  }
  if (holdItem) ItemDrop();
  LookAtNow(clerk->no);

  // One customer at a time: whoever the clerk is greeting goes first.
  while (clerk && clerk->isAnime("Greet")) co_await eng::nextFrame();
  if (!clerk) {
    handOver(*this, st::freetime);
    co_return;
  }
  sayLine(*this, "I’ll take this.", "我就要它了");
  emotion += kShopJoy;
  clerk->emotion += kShopJoy;
  fireAnimTrigger(*clerk, "Greet");
  const float serving = eng::gameRandom().range(1.0f, 3.0f);
  co_await gameWait(serving);

  // Nothing is paid for a food that cannot be made.
  if (!handFood(*this, drawFoodForSale(*this))) {
    handOver(*this, st::freetime);
    co_return;
  }
  playSound(main ? main->se11 : std::string());
  if (clerk) clerk->money += kPrice;
  money -= kPrice;

  getSeat();
  startWalk(this);
  // A seat that cannot be reached keeps the customer waiting.
  while (!isGoal) co_await eng::nextFrame();
  if (goal) transform().setPositionAndRotation(goal->transform().position(), goal->transform().rotation());
  setAnimBool(*this, "SitDown", true);
  isSitdown = true;
  eng::Routine seated = waitWhileAnime(this, "SitDown");
  co_await seated;
  co_await eng::seconds(10);
  eng::Routine meal = sayGraceAndEat(this);
  co_await meal;
  handOver(*this, st::freetime);
}

eng::Routine Character::stateGotoShop2() {
  if (isFoods(holdItem)) {
    bool survived = false;
    eng::Routine meal = eatWhatIsHeld(this, &survived);
    co_await meal;
    if (survived) handOver(*this, st::home);
    co_return;
  }
  if (refusedAsFull(*this, st::home) || refusedForMoney(*this, st::home)) co_return;
  bool arrived = false;
  eng::Routine toStore = hurryToTheCounter(this, st::home, "Hurry to the store", "赶紧去商店", &arrived);
  co_await toStore;
  if (!arrived) co_return;
  if (holdItem) ItemDrop();
  sayLine(*this, "I’ll take this.", "请给我这个");
  emotion += kShopJoy;
  const float choosing = eng::gameRandom().range(1.0f, 3.0f);
  co_await gameWait(choosing);

  if (!handFood(*this, drawFoodForSale(*this))) {
    handOver(*this, st::home);
    co_return;
  }
  playSound(main ? main->se11 : std::string());
  money -= kPrice;
  pointText("-$1.2", eng::Color::red());

  if (type == kGuard || no >= kFirstTownHome || no < 0) {
    eng::Routine meal = sayGraceAndEat(this);
    co_await meal;
    handOver(*this, type == kGuard ? st::freetime : st::home);
    co_return;
  }
  // The first four carry the food home and eat it on the sofa.
  const eng::ObjectRef sofa = homeSofa(*this);
  if (sofa) {
    goal = sofa;
    startWalk(this);
    while (!isGoal) co_await eng::nextFrame();
  }
  if (!sofa || sofa->name().find("sofa") == std::string::npos) {
    // The food stays in hand, to be eaten at home.
    handOver(*this, st::home);
    co_return;
  }
  transform().setPositionAndRotation(sofa->transform().position(), sofa->transform().rotation());
  setAnimBool(*this, "SitDown", true);
  isSitdown = true;
  co_await gameWait(2);
  eng::Routine meal = sayGraceAndEat(this);
  co_await meal;
  handOver(*this, st::home);
}

}  // namespace game
