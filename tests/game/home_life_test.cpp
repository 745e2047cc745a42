// Evenings and nights at home: the first class sleeps in its beds at night,
// sits on its sofas and chairs and potters about by day, in the named homes
// (roster numbers 0-3) and the one-room flats (4-7); anybody else sent home
// leaves the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::near;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

constexpr float kElevenPm = 82800;
constexpr float kSixAm = 21600;
// Fast enough for short runs, slow enough for the sleeping pose to be
// reached before a bed's first wait ends.
constexpr float kNightSpeed = 10;
constexpr float kMorningSpeed = 30;

bool rendererShown(const eng::ObjectRef& o) {
  auto* r = game::componentAt<eng::Renderer>(o);
  return r && r->enabled;
}

bool liesOn(const Character& c, const eng::SceneObject& place) {
  return near(c.transform().position(), place.transform().position()) &&
         near(c.transform().forward(), place.transform().forward());
}

struct Resident {
  int no;
  int state;
  std::string bed;
  std::string seat;
};

TEST(HomeLife, AtNightEveryTurnIsTheBedAndAtSixTheSofaOrChairComesBack) {
  const Resident residents[] = {
      {0, of(st::home), "/Town/Homes/Home0/bed (0)", "/Town/Homes/Home0/sofa (0)"},
      {5, of(st::home2), "/OneRooms/OneRoomM5/bed", "/OneRooms/OneRoomM5/chair"},
  };
  for (const Resident& r : residents) {
    SCOPED_TRACE(r.no);
    GameRun run;
    walkers::startUp(run);
    Main* m = run.main();
    eng::SceneObject* bed = run.find(r.bed);
    eng::SceneObject* seat = run.find(r.seat);
    ASSERT_TRUE(bed && seat);
    if (r.state == of(st::home)) {
      ASSERT_EQ(m->points.at(6).get(), bed);
      ASSERT_EQ(m->points.at(7).get(), seat);
    }
    // A few metres from the bed, inside the home, seen from close by.
    Character* c = walkers::place(run, r.no, eng::Vector3(bed->transform().position().x + 2.5f, 0,
                                                          bed->transform().position().z));
    ASSERT_NE(c, nullptr);
    walkers::cameraNear(*c);
    // The park's spots moved into the home, so that the morning's other turns are short.
    for (std::size_t spot : {1u, 20u, 21u}) {
      eng::SceneObject* inside = run.scene().createObject("spot");
      inside->transform().setPosition(c->getEscapePos(2));
      m->points.at(spot) = inside;
    }
    m->datetime = kElevenPm;
    Main::speed4 = kNightSpeed;
    c->newGoal0(r.state, nullptr);
    EXPECT_EQ(c->goal.get(), bed);
    ASSERT_TRUE(run.runUntil([&] { return liesOn(*c, *bed); }, 10));
    EXPECT_TRUE(school_class::animBool(*c, "Sleep"));

    // Asleep on the bed, each turn keeps it there for another 20-30 game
    // seconds: no walk, and the balloon cleared once a turn.
    std::vector<double> turns;
    c->showTalkText("zz");
    ASSERT_TRUE(run.runUntil(
        [&] {
          EXPECT_TRUE(liesOn(*c, *bed));
          EXPECT_TRUE(c->isGoal);
          if (school_class::balloonText(*c).empty()) {
            turns.push_back(eng::engineTime().time);
            c->showTalkText("zz");
          }
          return turns.size() >= 3;
        },
        8));
    // The first turn ends the 10-20 s on arriving; the later ones are sleep turns.
    for (std::size_t i = 1; i < turns.size(); ++i) {
      EXPECT_GE(turns[i] - turns[i - 1], 20 / kNightSpeed - 1e-3);
      EXPECT_LE(turns[i] - turns[i - 1], 30 / kNightSpeed + 0.02);
    }

    // At six the rolls count again: sooner or later a turn picks the sofa or
    // the chair, and the sleeper gets up and sits there.
    m->datetime = kSixAm;
    Main::speed4 = kMorningSpeed;
    ASSERT_TRUE(run.runUntil([&] { return c->goal.get() == seat; }, 30));
    EXPECT_FALSE(school_class::animBool(*c, "Sleep"));
    ASSERT_TRUE(run.runUntil([&] { return liesOn(*c, *seat); }, 10));
    EXPECT_TRUE(school_class::animBool(*c, "SitDown"));
    EXPECT_TRUE(c->isSitdown);
    EXPECT_EQ(c->state, r.state);
  }
}

TEST(HomeLife, AnybodyBeyondTheFirstEightLeavesTheWorldAtOnce) {
  GameRun run;
  Character* c = walkers::place(run, 12, walkers::kField);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(game::componentAt<eng::Renderer>(c->skinRender) && game::componentAt<eng::Renderer>(c->myHair));
  game::setRendererEnabled(c->skinRender, true);
  game::setRendererEnabled(c->myHair, true);
  ASSERT_TRUE(c->Baloon);
  c->Baloon->setActive(true);
  c->stackPoint = 4;
  c->newGoal0(of(st::home), nullptr);
  EXPECT_TRUE(c->isExit);
  EXPECT_FALSE(rendererShown(c->skinRender));
  EXPECT_FALSE(rendererShown(c->myHair));
  EXPECT_FALSE(c->Baloon->activeSelf());
  EXPECT_EQ(c->stackPoint, 0);
  EXPECT_EQ(c->state, of(st::home));
  EXPECT_FALSE(c->routine.alive());
}

}  // namespace
