// Umbrellas in the rain: who gets which, where it is held, and when it is
// put away (under a roof, when the rain stops, when it no longer fits).
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/reaction_scene.h"

namespace {

using game::Character;
using reaction_scene::Field;

constexpr int kStudent = 0, kTeacher = 1, kGuard = 45, kMaid = 47, kZombie = 51;
// A spot on the main building's ground floor, under the floors above.
const eng::Vector3 kIndoors{-1.5f, 0, -11.5f};

// An empty name means no umbrella, so the table below can state both outcomes as one string.
std::string umbrellaName(const Character& c) { return c.kasa ? c.kasa->name() : ""; }

TEST(Umbrella, WhoCarriesWhichAndWhereItIsHeld) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& c = f.at(0);
  f.m->whether = 1;
  // The local position is relative to the torso. The maid and body model 2 share one hold, and the
  // other carriers share another. Costume 33 rules out an umbrella on body model 0 but not on
  // model 1. Rows with an empty name never have their position compared.
  struct Case {
    const char* what;
    int type, sex, model, cosNo;
    const char* umbrella;
    eng::Vector3 local;
  } const kCases[] = {
      {"girl", kStudent, 0, 0, 0, "Umbrella2", {-0.13f, 0.774f, 0.296f}},
      {"boy", kStudent, 1, 0, 0, "Umbrella", {-0.13f, 0.774f, 0.296f}},
      {"woman teacher", kTeacher, 0, 0, 0, "Umbrella", {-0.13f, 0.774f, 0.296f}},
      {"maid", kMaid, 0, 0, 0, "Umbrella2", {-0.68f, 0.162f, 0.162f}},
      {"woman of body model 2", kStudent, 0, 2, 0, "Umbrella2", {-0.68f, 0.162f, 0.162f}},
      {"guard", kGuard, 1, 0, 0, "", {}},
      {"zombie", kZombie, 0, 0, 0, "", {}},
      {"girl in costume 3", kStudent, 0, 0, 3, "", {}},
      {"girl of body model 0 in costume 33", kStudent, 0, 0, 33, "", {}},
      {"girl of body model 1 in costume 33", kStudent, 0, 1, 33, "Umbrella2", {-0.13f, 0.774f, 0.296f}},
      {"boy in costume 1", kStudent, 1, 0, 1, "", {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.what);
    f.put(0, {0, 0, 0}, k.type, k.sex);
    // Model and costume are written after the character is placed and before it settles, so
    // updateKasa decides on the complete combination of the row.
    c.model = k.model;
    c.cosNo = k.cosNo;
    f.settle();
    c.updateKasa();
    EXPECT_EQ(umbrellaName(c), k.umbrella);
    if (!c.kasa) continue;
    EXPECT_EQ(c.kasa->transform().parent(), &c.playerTorso->transform());
    EXPECT_LT(eng::Vector3::distance(c.kasa->transform().localPosition(), k.local), 1e-4f);
    // Turns the carrier into the guard of the table, who gets nothing. The umbrella must go at the
    // next update, which also leaves the character empty-handed for the following row.
    c.model = 0;
    c.cosNo = 0;
    c.type = kGuard;
    c.updateKasa();
    EXPECT_FALSE(c.kasa) << "put away once no longer eligible";
  }
  f.m->whether = 0;
}

TEST(Umbrella, OpenInTheOpenAwayUnderARoofAndWhenTheRainStops) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& c = f.at(0);
  f.m->whether = 1;
  f.put(0, {0, 0, 0});
  walkers::cameraNear(c);
  // The slow tick of the character's own frame brings it out.
  c.timerFast = 0;
  // Here the umbrella comes from the character's own frame. The later steps call updateKasa
  // directly and so don't depend on when the slow tick falls due.
  f.run.runSeconds(0.1);
  ASSERT_EQ(umbrellaName(c), "Umbrella2");
  // Kept by handle: the allocator may give the next umbrella the first one's address.
  const eng::ObjectRef first = c.kasa;

  c.transform().setPosition(kIndoors);
  f.settle();
  c.updateKasa();
  EXPECT_FALSE(c.kasa) << "under the first floor";
  // The first update indoors takes the umbrella away; this second one starts without any and must
  // not make one.
  c.updateKasa();
  EXPECT_FALSE(c.kasa) << "none is made indoors";

  c.transform().setPosition(walkers::kField);
  f.settle();
  c.updateKasa();
  ASSERT_TRUE(c.kasa) << "a new one on stepping out";
  // A handle tests false once its object is destroyed, which a kept raw pointer could not show.
  EXPECT_FALSE(first) << "the first one was destroyed";
  EXPECT_NE(c.kasa, first);
  c.updateKasa();
  EXPECT_TRUE(c.kasa) << "kept in the open";

  // Pointers to members let one loop set and clear each flag by itself. Clearing it must bring an
  // umbrella back, so the next flag again starts from an open one.
  struct Unfit {
    const char* what;
    bool Character::*flag;
  } const kUnfit[] = {{"sitting", &Character::isSitdown}, {"crouching", &Character::isCrouch},
                      {"in the pool", &Character::inPool}};
  for (const Unfit& u : kUnfit) {
    SCOPED_TRACE(u.what);
    c.*u.flag = true;
    c.updateKasa();
    EXPECT_FALSE(c.kasa);
    c.*u.flag = false;
    c.updateKasa();
    EXPECT_TRUE(c.kasa);
  }
  c.state = static_cast<int>(Character::st::toTennisClub);
  c.updateKasa();
  EXPECT_FALSE(c.kasa) << "tennis";
  c.state = 0;
  // No update has run since the tennis check, so the character is still without an umbrella. This
  // shows that none is made while ridden, not that an open one is put away.
  f.player->isStraddle = 10;
  c.updateKasa();
  EXPECT_FALSE(c.kasa) << "ridden astride by the player";
  f.player->isStraddle = -1;
  c.updateKasa();
  // Proves that being ridden was the sole obstacle, and gives the last check an umbrella to lose.
  ASSERT_TRUE(c.kasa);

  f.m->whether = 0;
  c.updateKasa();
  EXPECT_FALSE(c.kasa) << "the rain stopped";
}

}  // namespace
