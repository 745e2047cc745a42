// The slow tick: its re-arming, upkeep, what a character sees on it (zombies,
// a bloody player, bodies) and the errands its needs send it on.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/reaction_scene.h"

namespace {

using game::Character;
using game::Main;
using st = Character::st;
using reaction_scene::Field;

constexpr int kStudent = 0, kTeacher = 1, kGuard = 45, kMaid = 47, kZombie = 51;

TEST(SlowTick, ReArmingByRosterNumberUpkeepAndKillMissions) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& c = f.at(0);
  f.put(0, {0, 0, 0});
  struct {
    int no;
    bool drawn;
    float interval;
  } const kIntervals[] = {{0, true, 0.4f}, {40, true, 0.48f}, {70, true, 0.54f}, {40, false, 0.88f}};
  for (const auto& k : kIntervals) {
    c.no = k.no;
    c.isRendere = k.drawn;
    c.slowTick();
    EXPECT_NEAR(c.timerFast, k.interval, 1e-5f) << "#" << k.no << (k.drawn ? " drawn" : " hidden");
  }
  c.no = 10;

  Main::humanKillerCount = 5;
  c.slowTick();
  EXPECT_EQ(f.m->mis1.locked[12], 1);
  EXPECT_EQ(f.m->mis1.locked[13], 1);
  EXPECT_EQ(f.m->mis1.locked[14], 0);
  Main::humanKillerCount = 0;

  // A stall held by someone gone from it is freed; one held while on the way is kept.
  Main::Toilet01Pos = f.run.find("/School/Toilet/Toilet01");
  ASSERT_NE(Main::Toilet01Pos.get(), nullptr);
  Main::Toilet01 = 10;
  c.state = static_cast<int>(st::actToilet);
  c.slowTick();
  EXPECT_EQ(Main::Toilet01, 10);
  c.state = 0;
  c.slowTick();
  EXPECT_EQ(Main::Toilet01, -1);

  // Through the frame: the tick runs when its timer runs out.
  c.timerFast = 0.05f;
  f.run.runSeconds(0.1);
  EXPECT_GT(c.timerFast, 0.3f);
}

TEST(SlowTick, WhatACharacterSeesZombiesABloodyPlayerAndBodies) {
  Field f(4);
  ASSERT_TRUE(f.ready());
  Character& viewer = f.at(0);  // roster 10
  Character& other = f.at(1);   // 11: a second viewer
  Character& body = f.at(2);    // 12
  // 13: the zombie

  struct ZombieCase {
    const char* what;
    int type;
    bool pistol;
    st state;
    st after;
  } const kZombieCases[] = {
      {"guard", kGuard, false, st::freetime, st::attack},
      {"maid", kMaid, false, st::freetime, st::attack},
      {"student", kStudent, false, st::freetime, st::escape2},
      {"student with a pistol", kStudent, true, st::freetime, st::attack},
      {"student fleeing already", kStudent, false, st::escape2, st::escape2},
  };
  eng::SceneObject* pistol = f.run.scene().createObject("Pistol");
  for (const ZombieCase& k : kZombieCases) {
    SCOPED_TRACE(k.what);
    f.clear();
    f.put(0, {0, 0, 0}, k.type);
    viewer.state = static_cast<int>(k.state);
    viewer.holdItem = k.pistol ? pistol : nullptr;
    f.put(3, {0, 0, 14}, kZombie);
    f.settle();
    EXPECT_EQ(viewer.slowTick(), k.state != k.after);
    EXPECT_EQ(viewer.state, static_cast<int>(k.after));
    // A fleeing viewer's flight starts in the same call and its own line
    // replaces "zombie!".
    const char* said = k.state == k.after ? "" : k.after == st::escape2 ? "Is that\n a Zombie?!\nRun!" : "zombie!";
    EXPECT_EQ(Field::balloon(viewer), said);
    if (k.state != k.after) {
      EXPECT_EQ(viewer.targetNo, 13);
    }
  }
  viewer.holdItem = {};
  f.clear();
  f.put(0, {0, 0, 0}, kGuard);
  f.put(3, {0, 0, 16}, kZombie);
  f.settle();
  EXPECT_FALSE(viewer.slowTick()) << "a zombie at 16 m";

  // The player covered in blood, the nearest in sight.
  f.clear();
  f.put(0, {0, 0, 0});
  f.putPlayer({0, 0, 4});
  f.player->bloody = 3;
  f.settle();
  EXPECT_TRUE(viewer.slowTick());
  EXPECT_EQ(Field::balloon(viewer), "You have\nbloood!");
  EXPECT_EQ(viewer.state, static_cast<int>(st::escape2));
  f.putPlayer({0, 0, -200});

  // A body: the first teacher goes to it, the second leaves it to the first.
  f.clear();
  f.put(2, {0, 0, 6});
  body.isDead = true;
  f.put(0, {0, 0, 0}, kTeacher);
  f.put(1, {1, 0, 0}, kTeacher);
  f.settle();
  EXPECT_TRUE(viewer.slowTick());
  EXPECT_EQ(Field::balloon(viewer), "Oh my!\nThat's horrible!\nWho could have done this!");
  EXPECT_EQ(viewer.state, static_cast<int>(st::gotoAccident));
  EXPECT_EQ(viewer.deadNo, 12);
  body.targetedTeacher = 10;
  EXPECT_FALSE(other.slowTick());
  EXPECT_EQ(Field::balloon(other), "It’s up to you");
  EXPECT_EQ(other.state, 0);
  EXPECT_EQ(other.deadNo, -1);

  // A student runs to tell, once per body; one who saw the murder itself does not.
  f.put(1, {1, 0, 0}, kStudent);
  f.settle();
  EXPECT_TRUE(other.slowTick());
  EXPECT_EQ(Field::balloon(other), "Oh my gosh!\n What have you done!");
  EXPECT_EQ(other.state, static_cast<int>(st::escape));
  EXPECT_EQ(other.deadNo, 12);
  EXPECT_EQ(other.murderNo, -1);
  other.stopAllRoutines();
  other.state = 0;
  other.showTalkText("");
  EXPECT_FALSE(other.slowTick()) << "the same body again";
  EXPECT_EQ(other.state, 0);
  other.deadNo = -1;
  f.putPlayer({-1, 0, 3});
  f.settle();
  f.player->nowMurder = true;
  EXPECT_FALSE(other.slowTick()) << "the murder itself seen";
  EXPECT_EQ(other.state, 0);
  f.player->nowMurder = false;
}

TEST(SlowTick, TheErrandsOfPressingNeeds) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  Character& c = f.at(0);
  Character& clerk = f.at(1);
  f.put(1, {0, 0, -100}, 2);
  Main::shopperNo = 11;

  // The accident, then the toilet.
  f.put(0, {0, 0, 0});
  c.urine = 100;
  EXPECT_TRUE(c.needErrands());
  EXPECT_TRUE(c.wait);
  EXPECT_EQ(Field::balloon(c), "I had an accident.");
  c.stopAllRoutines();
  f.put(0, {0, 0, 0});
  c.state = static_cast<int>(st::escape);
  c.urine = 100;
  EXPECT_FALSE(c.needErrands());
  EXPECT_FALSE(c.wait) << "no accident while fleeing";

  struct ToiletCase {
    const char* what;
    int type, sex;
    st state;
    bool lessonBegun;
    st after;
    const char* balloon;
  } const kToilet[] = {
      {"girl", kStudent, 0, st::freetime, false, st::actToilet, "I have to pee\nreally bad!"},
      {"boy in a begun lesson", kStudent, 1, st::gotoClassRoom, true, st::mensToilet,
       "Teacher\nI'm going\n to the restroom."},
      {"boy on the way to class", kStudent, 1, st::gotoClassRoom, false, st::mensToilet,
       "I have to pee\nreally bad!"},
      {"woman teacher", kTeacher, 0, st::freetime, false, st::actToilet, "I have to pee\nreally bad!"},
      {"maid", kMaid, 0, st::freetime, false, st::freetime, ""},
      {"girl on the bus", kStudent, 0, st::mobile, false, st::mobile, ""},
  };
  const int classNo = c.getMyClassNo(10);
  ASSERT_GE(classNo, 1);
  for (const ToiletCase& k : kToilet) {
    SCOPED_TRACE(k.what);
    f.put(0, {0, 0, 0}, k.type, k.sex);
    c.distCamera = 100;
    c.state = static_cast<int>(k.state);
    c.urine = 80;
    Main::startStudy.fill(false);
    Main::startStudy[static_cast<std::size_t>(classNo - 1)] = k.lessonBegun;
    // Held, so the errand's own first line does not replace the tick's.
    c.freeze = true;
    EXPECT_EQ(c.needErrands(), k.state != k.after);
    c.freeze = false;
    EXPECT_EQ(c.state, static_cast<int>(k.after));
    EXPECT_EQ(Field::balloon(c), k.balloon);
    if (k.after == st::actToilet) {
      EXPECT_EQ(c.goal.get(), c.toilet03.get());
    }
  }
  Main::startStudy.fill(false);
  ASSERT_NE(c.toilet03.get(), nullptr);

  // Hunger: nothing without 120 cents; with them the shop or the café by
  // the roll, the café alone once the clerk is dead; the evening shop or the
  // café after 18:00; a guard always the evening shop.
  const auto outcomes = [&](int type, float clock, int cents) {
    std::string seen;
    for (int i = 0; i < 40; ++i) {
      f.put(0, {0, 0, 0}, type);
      c.distCamera = 100;
      c.hungry = 80;
      c.money = cents;
      f.m->datetime = clock;
      c.needErrands();
      const std::string name = Character::stName(c.state);
      if (seen.find(name) == std::string::npos) seen += (seen.empty() ? "" : " ") + name;
      if (c.state == static_cast<int>(st::gotoShop)) {
        EXPECT_EQ(c.goal.get(), c.shop.get());
      }
      if (c.state == static_cast<int>(st::gotoShop2)) {
        EXPECT_EQ(c.goal->name(), "shop2");
      }
    }
    return seen;
  };
  // 120 cents send a character on the errand; the café itself turns away
  // anyone below its price, so the rolls are drawn with the price in hand.
  EXPECT_EQ(outcomes(kStudent, 43200, 119), "freetime");
  EXPECT_NE(outcomes(kStudent, 43200, 120).find("gotoShop"), std::string::npos);
  const std::string day = outcomes(kStudent, 43200, 150);
  EXPECT_TRUE(day == "gotoShop cafe" || day == "cafe gotoShop") << day;
  const std::string evening = outcomes(kStudent, 64800, 150);
  EXPECT_TRUE(evening == "gotoShop2 cafe" || evening == "cafe gotoShop2") << evening;
  EXPECT_EQ(outcomes(kGuard, 43200, 120), "gotoShop2");
  clerk.isDead = true;
  EXPECT_EQ(outcomes(kStudent, 43200, 150), "cafe");

  // Complaints near the camera while the balloon is empty.
  struct Complaint {
    float hungry, power, urine;
    const char* balloon;
  } const kComplaints[] = {
      {76, 100, 0, "I'm hungry."}, {0, 14, 0, "I'm tired."}, {0, 100, 76, "I'm bursting!"}, {0, 100, 0, ""}};
  for (const Complaint& k : kComplaints) {
    f.put(0, {0, 0, 0});
    c.distCamera = 5;
    c.hungry = k.hungry;
    c.power = k.power;
    c.urine = k.urine;
    EXPECT_FALSE(c.needErrands());
    EXPECT_EQ(Field::balloon(c), k.balloon);
  }
  f.put(0, {0, 0, 0});
  c.distCamera = 5;
  c.hungry = 76;
  c.showTalkText("Hello");
  c.needErrands();
  EXPECT_EQ(Field::balloon(c), "Hello");
}

TEST(SlowTick, ACharacterInConversationFacesItsPartnerNearTheCamera) {
  Field f(2);
  ASSERT_TRUE(f.ready());
  Character& c = f.at(0);
  f.put(0, {0, 0, 0});
  f.put(1, {3, 0, 0});
  f.settle();
  c.isCommunicate = true;
  c.talkingNo = 11;
  c.lookTarget = -1;
  for (const float metres : {9.0f, 7.0f}) {
    c.distCamera = metres;
    c.emotion = 0;
    EXPECT_TRUE(c.faceTalkPartner());
    EXPECT_GT(c.emotion, 0);
  }
  EXPECT_EQ(c.lookTarget, 11);
  EXPECT_GT(c.transform().forward().x, 0.99f) << "turned to the partner on its right";
  c.isCommunicate = false;
  EXPECT_FALSE(c.faceTalkPartner());
}

}  // namespace
