// The café: customers taking a chair, ordering from the menu of that chair's
// café, being served by the servers of that café and paying; the player
// served and paying at once; a wrong item sent back; and what happens when
// chairs, menus or money are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/activities/cafe_exchange.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"
#include "game/world/chair.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::balloonText;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

constexpr int kMaidCafe = 0;
constexpr int kFastFood = 1;
constexpr int kMaid = static_cast<int>(game::CharacterType::maid);
// Standing room inside each café, between its counter and its tables.
const eng::Vector3 kInMaidCafe{4, 0, 67};
const eng::Vector3 kInFastFood{4, 0, 56.5f};

std::vector<std::string> namesOf(const std::vector<eng::ObjectRef>& objects) {
  std::vector<std::string> names;
  for (const eng::ObjectRef& o : objects)
    if (o) names.push_back(o->name());
  return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

game::chair* chairOf(const eng::ObjectRef& seat) { return game::componentAt<game::chair>(seat); }

// The café chair `no` holds, nullptr for none.
eng::SceneObject* chairHeldBy(const Main& m, int no) {
  for (const eng::ObjectRef& seat : m.CafeChair)
    if (game::chair* c = chairOf(seat); c && c->reserveNo == no) return seat.get();
  return nullptr;
}

// Every free chair of a café kind taken by `holder`.
void takeFreeChairs(const Main& m, int type, int holder) {
  for (const eng::ObjectRef& seat : m.CafeChair)
    if (game::chair* c = chairOf(seat); c && c->type == type && c->reserveNo == -1) c->reserveNo = holder;
}

void start(Character* c, st state) {
  c->state = of(state);
  c->newGoal();
}

// A café scene with the clock held: the café chairs and menus bound as the
// population routine binds them, English lines.
struct Cafe {
  explicit Cafe(GameRun& run) : run(run) {
    walkers::startUp(run);
    m = run.main();
    if (m) m->gameInit();
    Main::English = true;
  }
  Character* customer(int no, const eng::Vector3& at, int sex, int money) {
    Character* c = walkers::place(run, no, at, 0, sex);
    if (!c) return nullptr;
    c->money = money;
    c->hungry = 60;
    c->hpMax = 100;
    c->hp = 50;
    return c;
  }
  Character* server(int no, const eng::Vector3& at) {
    Character* c = walkers::place(run, no, at, kMaid, 0);
    if (c) c->money = 0;
    return c;
  }
  void runSampling(double seconds, const std::vector<Character*>& who) {
    const auto frames = static_cast<int>(seconds * 30);
    for (int f = 0; f < frames; ++f) {
      run.runFrames(1);
      balloons.sample(who);
    }
  }
  bool runSamplingUntil(const std::function<bool()>& done, double limit, const std::vector<Character*>& who) {
    return run.runUntil(
        [&] {
          balloons.sample(who);
          return done();
        },
        limit);
  }
  GameRun& run;
  Main* m = nullptr;
  school_class::BalloonLog balloons;
};

TEST(Cafe, EachCafeServesItsOwnChairsFromItsOwnMenu) {
  GameRun run(1, 30);
  Cafe cafe(run);
  ASSERT_TRUE(cafe.m);
  Main& m = *cafe.m;
  ASSERT_EQ(m.CafeChair.size(), 16u);
  const std::vector<std::string> maidMenu = namesOf(m.CafeFood);
  const std::vector<std::string> burgers = namesOf(m.CafeFood2);
  ASSERT_EQ(maidMenu.size(), 6u);
  ASSERT_EQ(burgers.size(), 5u);

  Character* maid = cafe.server(59, kInMaidCafe + eng::Vector3(-2, 0, 0));
  Character* counter = cafe.server(66, kInFastFood + eng::Vector3(-2, 0, 0));
  ASSERT_TRUE(maid && counter);
  std::vector<Character*> all{maid, counter};
  start(maid, st::cafeMaid);
  start(counter, st::cafeMaid);
  cafe.runSampling(2.2, all);
  // Each server takes her post by a chair of her own café.
  for (auto [server, kind] : {std::pair{maid, kMaidCafe}, std::pair{counter, kFastFood}}) {
    game::chair* post = chairOf(server->goal);
    ASSERT_TRUE(post) << server->no;
    EXPECT_EQ(post->type, kind) << server->no;
  }
  cafe.runSampling(3, all);

  // A girl for the maid café (the fast-food chairs all taken), then a boy for
  // the fast-food counter (the maid-café chairs taken).
  Character* girl = cafe.customer(10, kInMaidCafe, 0, 150);
  Character* boy = cafe.customer(11, kInFastFood, 1, 400);
  ASSERT_TRUE(girl && boy);
  all.push_back(girl);
  all.push_back(boy);
  start(girl, st::cafe);
  takeFreeChairs(m, kFastFood, m.playerNo);
  ASSERT_TRUE(cafe.runSamplingUntil([&] { return girl->cafeState == 1; }, 3, all));
  start(boy, st::cafe);  // its start gives back the chairs of those not in a café
  takeFreeChairs(m, kMaidCafe, m.playerNo);
  ASSERT_TRUE(cafe.runSamplingUntil([&] { return boy->cafeState == 1; }, 3, all));
  eng::SceneObject* girlsChair = chairHeldBy(m, girl->no);
  eng::SceneObject* boysChair = chairHeldBy(m, boy->no);
  ASSERT_TRUE(girlsChair && boysChair);
  EXPECT_EQ(chairOf(girlsChair)->type, kMaidCafe);
  EXPECT_EQ(chairOf(boysChair)->type, kFastFood);
  EXPECT_EQ(girl->cafeType, kMaidCafe);
  EXPECT_EQ(boy->cafeType, kFastFood);

  // Seated: the boy 0.2 m further back than the girl. Then the orders.
  eng::Vector3 girlSeat, boySeat;
  int takenBy[2] = {-1, -1};
  std::string served[2];
  const bool ordered = cafe.runSamplingUntil(
      [&] {
        for (auto [k, c] : {std::pair{0, girl}, std::pair{1, boy}}) {
          if (c->cafeState == 1 && c->isSitdown) (k == 0 ? girlSeat : boySeat) = c->transform().position();
          if (c->cafeState == 2 && c->cafeTargeted >= 0) takenBy[k] = c->cafeTargeted;
          if (c->holdItem && served[k].empty()) served[k] = c->holdItem->name();
        }
        return girl->money == 0 && boy->money == 250;
      },
      60, all);
  ASSERT_TRUE(ordered) << "girl " << girl->money << " boy " << boy->money;
  EXPECT_LT(eng::Vector3::distance(girlSeat, girlsChair->transform().position()), 0.02f);
  const eng::Vector3 back = boySeat - boysChair->transform().position();
  EXPECT_NEAR(back.magnitude(), 0.2f, 0.02f);
  EXPECT_LT(eng::Vector3::dot(back, boysChair->transform().forward()), 0);
  EXPECT_EQ(takenBy[0], maid->no);
  EXPECT_EQ(takenBy[1], counter->no);
  EXPECT_TRUE(contains(maidMenu, served[0])) << served[0];
  EXPECT_TRUE(contains(burgers, served[1])) << served[1];
  EXPECT_EQ(maid->money, 30);
  EXPECT_EQ(counter->money, 30);

  // The maid stands 2 m off the girl's table once her service is done, so
  // that she sees the girl off when the meal is over.
  ASSERT_TRUE(cafe.runSamplingUntil(
      [&] { return !maid->freeze && cafe.balloons.said(maid->no, "Moe\n Moe\n injection!"); }, 10, all));
  ASSERT_EQ(girl->cafeState, 3);
  maid->transform().setPosition(girl->transform().position() + eng::Vector3(2, 0, 0));
  bool seenOff = false;
  ASSERT_TRUE(cafe.runSamplingUntil(
      [&] {
        seenOff = seenOff || girl->cafeState == 5;
        return girl->state == of(st::freetime) && boy->state == of(st::freetime);
      },
      40, all));
  EXPECT_TRUE(seenOff);
  EXPECT_NEAR(girl->hungry, 10, 1);
  EXPECT_EQ(chairHeldBy(m, girl->no), nullptr);
  EXPECT_EQ(chairHeldBy(m, boy->no), nullptr);
  EXPECT_TRUE(cafe.balloons.said(maid->no, "Welcome home, Mistress!"));
  EXPECT_TRUE(cafe.balloons.said(maid->no, "Thank you \nfor\n coming today."));
  EXPECT_TRUE(cafe.balloons.said(maid->no, "Moe\n Moe\n injection!"));
  EXPECT_TRUE(cafe.balloons.said(girl->no, "I'd like\n the " + served[0]));
  EXPECT_TRUE(cafe.balloons.said(boy->no, "I'd like\n the " + served[1]));
  for (Character* c : {girl, boy}) EXPECT_TRUE(cafe.balloons.said(c->no, "Good")) << c->no;
  // The fast-food server neither greets nor sees off nor injects.
  for (const std::string& line : cafe.balloons.lines[counter->no]) {
    EXPECT_EQ(line.find("Welcome home"), std::string::npos) << line;
    EXPECT_EQ(line.find("Moe"), std::string::npos) << line;
  }
}


TEST(Cafe, ThePlayerPaysAtOnceAndWrongItemsGoBack) {
  GameRun run(1, 30);
  Cafe cafe(run);
  ASSERT_TRUE(cafe.m);
  Main& m = *cafe.m;
  Main::speed4 = 2;
  Character* maid = cafe.server(60, kInMaidCafe + eng::Vector3(-2, 0, 0));
  Character* player = walkers::place(run, m.playerNo, kInMaidCafe);
  Character* picky = cafe.customer(12, kInFastFood, 0, 300);
  ASSERT_TRUE(maid && player && picky);
  std::vector<Character*> all{maid, player, picky};
  start(maid, st::cafeMaid);
  start(picky, st::cafe);

  // The player seated at the maid café, waiting for a cake.
  eng::SceneObject* seat = nullptr;
  for (const eng::ObjectRef& c : m.CafeChair)
    if (chairOf(c)->type == kMaidCafe && !seat) seat = c.get();
  ASSERT_TRUE(seat);
  chairOf(seat)->reserveNo = player->no;
  player->transform().setPositionAndRotation(seat->transform().position(), seat->transform().rotation());
  player->isSitdown = true;
  player->money = 500;
  player->cafeType = kMaidCafe;
  player->cafeOrder = "Cake";
  player->cafeTargeted = -1;
  player->cafeState = 2;
  // The other customer goes to the fast-food counter, where nobody serves.
  takeFreeChairs(m, kMaidCafe, player->no);

  ASSERT_TRUE(cafe.runSamplingUntil([&] { return static_cast<bool>(player->holdItem); }, 40, all));
  EXPECT_EQ(player->holdItem->name(), "Cake");
  EXPECT_EQ(player->money, 350);
  EXPECT_EQ(player->cafeState, 3);
  EXPECT_EQ(player->cafeOrder, "");
  EXPECT_EQ(maid->money, 0) << "the player pays, the server earns no share";
  EXPECT_FALSE(maid->holdItem);
  cafe.runSampling(0.1, all);
  EXPECT_TRUE(cafe.balloons.said(player->no, "Thanks"));
  ASSERT_TRUE(cafe.runSamplingUntil(
      [&] { return !maid->freeze && cafe.balloons.said(maid->no, "Moe\n Moe\n injection!"); }, 10, all));
  EXPECT_FLOAT_EQ(player->reputation[static_cast<std::size_t>(maid->no)], 5);

  // The other customer is handed a café item it did not order, then a
  // pistol, then what it ordered.
  ASSERT_TRUE(cafe.runSamplingUntil([&] { return picky->cafeState == 2; }, 20, all));
  const std::string order = picky->cafeOrder;
  ASSERT_TRUE(contains(namesOf(m.CafeFood2), order)) << order;
  const std::string orderLine = "I'd like\n the " + order;
  EXPECT_EQ(balloonText(*picky), orderLine);
  struct Wrong {
    const char* templatePath;
    const char* nameAfter;
  };
  for (const Wrong& wrong : {Wrong{"foods/Cake", "tray"}, Wrong{"Pistol", "Pistol"}}) {
    SCOPED_TRACE(wrong.templatePath);
    picky->cafeTargeted = maid->no;  // as a server that took the order leaves it
    eng::ObjectRef item = held_items::holdFrom(run, *picky, wrong.templatePath);
    ASSERT_TRUE(item);
    cafe.runSampling(0.5, all);
    EXPECT_EQ(item->name(), wrong.nameAfter);
    ASSERT_TRUE(cafe.runSamplingUntil([&] { return !picky->holdItem; }, 6, all));
    EXPECT_TRUE(cafe.balloons.said(picky->no, "I don't think\n I ordered this."));
    ASSERT_TRUE(item);
    // Thrown back: out of the hand, not lost, and it comes to rest on the floor.
    EXPECT_EQ(item->transform().parent(), nullptr) << "back in the world, not lost";
    auto* body = item->getComponent<eng::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isKinematic());
    cafe.runSampling(2, all);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(item->transform().position().y, picky->transform().position().y, 0.3f) << "on the floor";
    ASSERT_TRUE(cafe.runSamplingUntil([&] { return balloonText(*picky) == orderLine; }, 6, all));
    EXPECT_EQ(picky->cafeState, 2);
    EXPECT_EQ(picky->cafeTargeted, -1);
    EXPECT_EQ(picky->cafeOrder, order);
    EXPECT_EQ(picky->money, 300);
  }
  ASSERT_TRUE(held_items::holdFrom(run, *picky, "fastFood/" + order));
  ASSERT_TRUE(cafe.runSamplingUntil([&] { return picky->money == 150; }, 2, all));
  EXPECT_EQ(picky->cafeState, 3);

  // Too little money leaves at once; too little hunger leaves without a word.
  Character* poor = cafe.customer(13, kInFastFood + eng::Vector3(1, 0, 0), 0, 149);
  Character* full = cafe.customer(14, kInFastFood + eng::Vector3(2, 0, 0), 0, 500);
  ASSERT_TRUE(poor && full);
  full->hungry = 9;
  start(poor, st::cafe);
  start(full, st::cafe);
  EXPECT_EQ(balloonText(*poor), "Not enough money");
  EXPECT_EQ(balloonText(*full), "");
  for (Character* c : {poor, full}) {
    EXPECT_EQ(c->state, of(st::freetime)) << c->no;
    EXPECT_EQ(c->cafeState, 0) << c->no;
  }
  EXPECT_EQ(poor->money, 149);
}


TEST(Cafe, MissingChairsMenusAndTakenChairsEndTheVisitSafely) {
  GameRun run(1, 30);
  Cafe cafe(run);
  ASSERT_TRUE(cafe.m);
  Main& m = *cafe.m;
  Main::speed4 = 2;
  // What a customer sends back as a tray: café goods only.
  for (const char* goods : {"tray", "Cake", "HamEgg", "burger", "fish_burger", "fish_cheese_burger", "no bun", "unknown"})
    EXPECT_TRUE(game::isCafeGoods(&m, goods)) << goods;
  for (const char* other : {"Pistol", "HairTicket", "cake", ""}) EXPECT_FALSE(game::isCafeGoods(&m, other)) << other;

  const std::vector<eng::ObjectRef> chairs = m.CafeChair;
  std::vector<eng::ObjectRef> maidCafeChairs;
  for (const eng::ObjectRef& c : chairs)
    if (chairOf(c)->type == kMaidCafe) maidCafeChairs.push_back(c);

  // No café chairs at all: free time, without a draw.
  Character* early = cafe.customer(20, kInMaidCafe, 0, 500);
  ASSERT_TRUE(early);
  // Customers here are hungry enough for the café, not for free time's café
  // roll, so that they stay in free time once sent there.
  early->hungry = 15;
  m.CafeChair.clear();
  start(early, st::cafe);
  cafe.runSampling(2.2, {early});
  EXPECT_TRUE(run.log.contains("cafe: no café chairs"));
  EXPECT_EQ(early->state, of(st::freetime));
  EXPECT_EQ(early->cafeState, 0);

  // Only maid-café chairs, and their menu gone: the customer sits, finds no
  // menu, gives the chair back and leaves. The fast-food server finds no post.
  m.CafeChair = maidCafeChairs;
  m.CafeFood.clear();
  Character* hungry = cafe.customer(21, kInMaidCafe + eng::Vector3(1, 0, 0), 0, 500);
  Character* counter = cafe.server(66, kInMaidCafe + eng::Vector3(-2, 0, 0));
  ASSERT_TRUE(hungry && counter);
  hungry->hungry = 15;
  start(hungry, st::cafe);
  start(counter, st::cafeMaid);
  cafe.runSampling(2.2, {hungry, counter});
  // Free time sends a maid back to serving, so she comes round every 2 s:
  // never posted, logged once.
  EXPECT_EQ(run.log.count("cafeMaid: no chair of type 1"), 1);
  EXPECT_EQ(chairOf(counter->goal), nullptr);
  ASSERT_TRUE(cafe.runSamplingUntil([&] { return hungry->state == of(st::freetime); }, 15, {hungry}));
  EXPECT_TRUE(run.log.contains("cafe: empty menu for café type 0"));
  EXPECT_TRUE(cafe.balloons.said(hungry->no, "Excuse me"));
  EXPECT_EQ(chairHeldBy(m, hungry->no), nullptr);
  EXPECT_EQ(hungry->cafeState, 0);
  EXPECT_EQ(hungry->cafeOrder, "");
  EXPECT_FALSE(hungry->isSitdown);
  EXPECT_EQ(run.log.count("cafeMaid: no chair of type 1"), 1);

  // A chair someone else has sat on by the time the customer arrives stays
  // theirs; the customer stands idle in its café visit.
  Character* late = cafe.customer(22, kInMaidCafe + eng::Vector3(2, 0, 0), 0, 500);
  Character* player = walkers::place(run, m.playerNo, kInFastFood);
  ASSERT_TRUE(late && player);
  start(late, st::cafe);
  ASSERT_TRUE(cafe.runSamplingUntil([&] { return late->cafeState == 1; }, 3, {late}));
  eng::SceneObject* seat = chairHeldBy(m, late->no);
  ASSERT_TRUE(seat);
  player->cafeState = 2;  // seated and waiting at that chair
  chairOf(seat)->reserveNo = player->no;
  ASSERT_TRUE(cafe.runSamplingUntil([&] { return late->cafeState == 0; }, 10, {late}));
  cafe.runSampling(1, {late});
  EXPECT_EQ(chairOf(seat)->reserveNo, player->no);
  EXPECT_EQ(late->state, of(st::cafe));
  EXPECT_FALSE(late->isSitdown);
  EXPECT_FALSE(cafe.balloons.said(late->no, "Excuse me"));

  // Every chair taken: 100 draws, then free time.
  takeFreeChairs(m, kMaidCafe, player->no);
  Character* crowded = cafe.customer(23, kInMaidCafe + eng::Vector3(-1, 0, 0), 0, 500);
  ASSERT_TRUE(crowded);
  crowded->hungry = 15;
  start(crowded, st::cafe);
  cafe.runSampling(2.2, {crowded});
  EXPECT_EQ(crowded->state, of(st::freetime));
  EXPECT_EQ(crowded->cafeState, 0);
  EXPECT_EQ(chairHeldBy(m, crowded->no), nullptr);
}

}  // namespace
