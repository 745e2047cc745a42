// Rows 48 and 49 of the player's situations: the four drink machines, the
// school shop's food counter and the second counter, then getting off the
// bus or the tram. Each takes the frame when it applies.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/food_names.h"
#include "game/activities/school_shop.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/player/action_rows.h"
#include "game/player/missing_once.h"

namespace game {

namespace {

constexpr int kPrice = 120;  // cents
constexpr float kMachineReach = 1;
constexpr float kCounterReach = 0.6f;
constexpr float kClerkReach = 2;
constexpr float kSellerReach = 2.5f;
constexpr int kSecondCounterPoint = 1;
constexpr int kShopMission = 3;
constexpr float kGetOffSide = 2;

// Chinese, then English; kept as strings so that the prompts build nothing per frame.
using Texts = std::string[2];
const Texts kPaidText = {"-120日元", "-$1.2"};
const Texts kNoMoneyText = {"身上的钱不够(120日元)", "Not enough money($1.2)"};
const Texts kBuyFoodText = {"(A)买食品(120日元)", "(A)Buy food($1.2)"};
const Texts kNoClerkText = {"没有店员\n买不到", "You can't buy\nbecause no clerk"};

const std::string& inLanguage(const Texts& texts) { return texts[Main::English ? 1 : 0]; }

void missingOnce(const std::string& what) {
  static std::vector<std::string> reported;
  reportMissingOnce(reported, what, "", "");
}

float distance(const eng::SceneObject& a, const eng::SceneObject& b) {
  return eng::Vector3::distance(a.transform().position(), b.transform().position());
}

// The prompt of the moment, put together in one kept buffer so that standing
// at a machine or riding builds no new text each frame.
const std::string& joined(const char* a, const std::string& b, const char* c = "") {
  static std::string line;
  line.assign(a);
  line += b;
  line += c;
  return line;
}

// A food number the counters sell, drawn from those the food list holds;
// -1 (logged) when it holds none or the drawn food has no template.
int drawCounterFood(const Character& p) {
  std::vector<int> forSale;
  for (int n = 0; n < static_cast<int>(p.foods.size()); ++n)
    if (Character::isBuyFood(n)) forSale.push_back(n);
  if (forSale.empty()) {
    eng::logWarning("food counter: the food list holds nothing to sell; nothing is sold");
    return -1;
  }
  const int f = forSale[static_cast<std::size_t>(eng::gameRandom().range(0, static_cast<int>(forSale.size()) - 1))];
  std::string path = "foods/";
  path += foodObjectName(f);
  if (!p.gameObject().scene().templateExists(path)) {
    eng::logWarning("food counter: no template " + path + "; nothing is sold");
    return -1;
  }
  return f;
}

void pay(Character& p, Main& m) {
  p.playSound(m.se11);
  p.money -= kPrice;
  p.pointText(inLanguage(kPaidText), eng::Color::red());
}

// A counter with someone to serve: the price asked, and on A the food to sell,
// drawn before anything is paid so that a sale that cannot be made costs
// nothing; -1 while there is no sale.
int askForFood(Character& p, Main& m) {
  if (p.money < kPrice) {
    p.showActionText1(inLanguage(kNoMoneyText));
    return -1;
  }
  p.showActionText1(inLanguage(kBuyFoodText));
  return m.buttonA() ? drawCounterFood(p) : -1;
}

bool schoolCounter(Character& p, Main& m) {
  const eng::SceneObject* counter = p.shop.get();
  if (!counter || distance(p.gameObject(), *counter) >= kCounterReach) return false;
  Character* clerk = Main::rosterCharacter(Main::shopperNo);
  if (!clerk || clerk->isDead || distance(clerk->gameObject(), *counter) > kClerkReach) {
    p.showActionText1(inLanguage(kNoClerkText));
    return true;
  }
  const int food = askForFood(p, m);
  if (food < 0) return true;
  if (eng::Animator* animator = animatorOf(*clerk)) animator->setTrigger("Greet");
  pay(p, m);
  m.SetMissionComplete(kShopMission);
  clerk->money += kPrice;
  handFood(p, food);
  return true;
}

// The second counter: its seller (roster 58) must stand near it, and is not
// paid; a seller who has died serves nobody.
bool secondCounter(Character& p, Main& m) {
  const auto index = static_cast<std::size_t>(kSecondCounterPoint);
  const eng::SceneObject* counter = index < m.points.size() ? m.points[index].get() : nullptr;
  if (!counter || distance(p.gameObject(), *counter) >= kCounterReach) return false;
  const Character* seller = Main::rosterCharacter(Main::TeacherStartNo + Main::classMax + 4);
  if (!seller || seller->isDead || distance(seller->gameObject(), *counter) >= kSellerReach) {
    p.showActionText1(inLanguage(kNoClerkText));
    return true;
  }
  const int food = askForFood(p, m);
  if (food < 0) return true;
  pay(p, m);
  handFood(p, food);
  return true;
}

void getOffAt(Character& p, const eng::ObjectRef& vehicle, const char* name) {
  p.isBus = false;
  p.transform().setParent(nullptr);
  if (const eng::SceneObject* v = vehicle.get())
    p.transform().setPosition(v->transform().position() + v->transform().right() * kGetOffSide);
  else
    missingOnce(std::string("getting off: no ") + name + "; the player steps off where it stands");
}

}  // namespace

bool Character::autoBender(eng::SceneObject* ob, const std::string& name) {
  if (!ob || distance(gameObject(), *ob) >= kMachineReach) return false;
  Main* m = main.get();
  if (!m) return false;
  if (money < kPrice) {
    showActionText1(Main::English ? joined("", name, ":Not enough money($1.2)")
                                  : joined("", name, ":身上的钱不够(120日元)"));
    return true;
  }
  showActionText1(Main::English ? joined("(A)Buy ", name) : joined("(A)", name, "购买"));
  if (!m->buttonA()) return true;
  pay(*this, *m);
  std::string path = "foods/";
  path += name;
  // The drink lies on the machine for the player to pick up.
  instantiateNamed(path, ob->transform().position() + eng::Vector3::up() * 0.5f, eng::Quaternion::identity());
  return true;
}

RowOutcome vendingAndCountersRow(ActionFrame& f) {
  Character& p = f.player;
  if (p.holdItem) return RowOutcome::notApplicable;
  if (p.autoBender(p.drink.get(), "Cola") || p.autoBender(p.drink2.get(), "water_bottle") ||
      p.autoBender(p.drink3.get(), "Cola") || p.autoBender(p.drink4.get(), "Cola"))
    return RowOutcome::endFrame;
  if (schoolCounter(p, f.main) || secondCounter(p, f.main)) return RowOutcome::endFrame;
  return RowOutcome::notApplicable;
}

RowOutcome getOffRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!p.isBus) return RowOutcome::notApplicable;
  p.showActionText2(Main::English ? joined("(A)Get off ", p.busName) : joined("(A)", p.busName, "下车"));
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.playSound(m.se22);
  if (p.busName == "bus") {
    m.followerGetOffBus();
    getOffAt(p, m.bus, "bus");
  } else if (p.busName == "Tram") {
    getOffAt(p, m.tram, "Tram");
  }
  return RowOutcome::endFrame;
}

}  // namespace game
