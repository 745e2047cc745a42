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
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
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

}  // namespace
