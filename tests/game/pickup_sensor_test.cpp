// The player's pickup sensor: how it names what the player touches, when a
// candidate stays and goes, and how often it looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/reaction_scene.h"
#include "game/world/buy.h"
#include "game/world/chair.h"
#include "game/world/item_getter.h"
#include "game/world/medicine.h"
#include "game/world/suna.h"

namespace {

using game::Character;
using reaction_scene::Field;

// Returns nullptr both when the child is missing and when it lacks the component, so the same
// helper can prove that a classmate has no sensor.
game::itemGetter* sensorOf(Character& player) {
  eng::Transform* t = player.transform().find("ItemGetter");
  return t ? t->gameObject().getComponent<game::itemGetter>() : nullptr;
}

// "No candidate" has to be -1, because 0 is a real item number: Cola, the first food.
void forget(Character& p) {
  p.pickupItem = -1;
  p.pickupItemObj = p.pickupMed = p.pickupBuy = p.pickupChair = p.triggerItemObj = p.sunaObj = {};
}

// A thing with a box collider, far from the player (the calls are made by hand).
eng::Collider& thing(Field& f, const std::string& name, const std::string& tag = "") {
  // At (300, 0, 300) the physics step does not bring the thing to the sensor, so what the sensor
  // sees is decided by the calls in the test alone.
  eng::SceneObject* o = f.run.scene().createObject(name);
  o->transform().setPosition({300, 0, 300});
  if (!tag.empty()) o->setTag(tag);
  return *o->addComponent<eng::BoxCollider>();
}

// One look of the sensor at `other` (its countdown run out first).
void look(game::itemGetter& sensor, eng::Collider& other) {
  // The sensor ignores a stay call while its countdown is running; at 0 this very call is a look.
  sensor.timer = 0;
  sensor.onTriggerStay(other);
}

TEST(PickupSensor, OnlyThePlayerCarriesOne) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  EXPECT_TRUE(sensorOf(*f.player));
  EXPECT_FALSE(sensorOf(f.at(0)));
  // Counting over the whole scene also rules out a sensor on a character that was not asked about
  // above.
  EXPECT_EQ(f.run.scene().findAllComponents<game::itemGetter>(true).size(), 1u);
}

TEST(PickupSensor, NamesWhatThePlayerTouches) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  game::itemGetter* sensor = sensorOf(player);
  ASSERT_TRUE(sensor);
  // Names the component the case adds to the thing; onPlayer adds none and parents the thing to
  // the player instead.
  enum Extra { none, buyMarker, chairSeat, bottle, sandPile, onPlayer };
  const struct {
    const char* name;
    const char* tag;
    Extra extra;
    // Foods count from 0, weapons from 100 and items from 200. Letter case matters: Chair is 202
    // but chair is 101, and Cheese is 17 but cheese is 236. The Toy tag restricts the search to
    // items, so a tagged fish is 233 instead of 10 and a tagged Pistol is nothing.
    int number;
  } cases[] = {
      {"fish", "Toy", none, 233},       {"fish", "", none, 10},         {"item", "", buyMarker, 200},
      {"Pistol", "", onPlayer, -1},     {"Pistol", "", none, 108},      {"Pistol", "Toy", none, -1},
      {"Chair", "", chairSeat, 202},    {"chair", "", none, 101},       {"medicine", "", bottle, 13},
      {"Cheese", "", none, 17},         {"cheese", "", none, 236},      {"pumpkin", "", none, 49},
      {"FireWorks", "", none, 249},     {"gravel", "", sandPile, -1},   {"basement2", "", none, -1},
      {"Skateboard", "", none, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (*c.tag ? " tagged " : "") + c.tag + (c.extra == onPlayer ? " on the player" : ""));
    // A candidate is kept until it leaves, so without this the first case would block the later
    // ones.
    forget(player);
    eng::Collider& other = thing(f, c.name, c.tag);
    eng::SceneObject& o = other.gameObject();
    if (c.extra == buyMarker) o.addComponent<game::buy>();
    if (c.extra == chairSeat) o.addComponent<game::chair>();
    if (c.extra == bottle) o.addComponent<game::Medicine>();
    if (c.extra == sandPile) o.addComponent<game::suna>();
    // What hangs on the player is its own, and so is not offered even though the name is known.
    if (c.extra == onPlayer) o.transform().setParent(&player.transform());
    look(*sensor, other);
    EXPECT_EQ(player.pickupItem, c.number);
    EXPECT_EQ(player.pickupItemObj.get(), c.number == -1 ? nullptr : &o);
    // Each record is filled only when the thing has the matching component. The sand pile shows
    // that this works without an item number: sunaObj is set while pickupItem stays -1.
    EXPECT_EQ(player.pickupBuy.get(), c.extra == buyMarker ? &o : nullptr);
    EXPECT_EQ(player.pickupChair.get(), c.extra == chairSeat ? &o : nullptr);
    EXPECT_EQ(player.pickupMed.get(), c.extra == bottle ? &o : nullptr);
    EXPECT_EQ(player.sunaObj.get(), c.extra == sandPile ? &o : nullptr);
    // These two names mark zones: they are noted in triggerItemObj and do not become the
    // candidate.
    const bool zone = std::string(c.name) == "gravel" || std::string(c.name) == "basement2";
    EXPECT_EQ(player.triggerItemObj.get(), zone ? &o : nullptr);
    f.run.scene().destroy(&o);
  }
  // The references to the last destroyed thing are dropped before a real frame runs.
  forget(player);
  f.run.runFrames(1);
}

TEST(PickupSensor, ACandidateStaysUntilItLeaves) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  game::itemGetter* sensor = sensorOf(player);
  ASSERT_TRUE(sensor);
  forget(player);
  eng::Collider& fish = thing(f, "fish");
  eng::Collider& cola = thing(f, "Cola");
  eng::Collider& seat = thing(f, "Chair");
  seat.gameObject().addComponent<game::chair>();
  eng::Collider& gravel = thing(f, "gravel");
  gravel.gameObject().addComponent<game::suna>();

  // A seat and a sand pile noted earlier stay noted while food comes and goes.
  look(*sensor, seat);
  // Leaving as the candidate forgets the seat, so it is looked at again before the test goes on.
  sensor->onTriggerExit(seat);
  look(*sensor, seat);
  // Only the candidate is emptied by hand. The chair record stays, and the fish can take the free
  // place.
  player.pickupItem = -1;
  player.pickupItemObj = {};
  look(*sensor, gravel);
  ASSERT_TRUE(player.pickupChair && player.sunaObj && player.triggerItemObj);

  look(*sensor, fish);
  look(*sensor, cola);
  // The first thing seen wins: Cola was looked at while the fish was still there and did not
  // replace it.
  EXPECT_EQ(player.pickupItem, 10);
  sensor->onTriggerExit(cola);  // never the candidate: nothing changes
  EXPECT_EQ(player.pickupItem, 10);
  sensor->onTriggerExit(fish);
  EXPECT_EQ(player.pickupItem, -1);
  EXPECT_FALSE(player.pickupItemObj);
  // Only the candidate goes with the fish; what was noted from other things is untouched.
  EXPECT_TRUE(player.pickupChair);
  EXPECT_TRUE(player.sunaObj);

  // Leaving a zone clears everything, whatever the candidate.
  look(*sensor, cola);
  // With the fish gone Cola may be picked, and its number 0 is a valid candidate.
  EXPECT_EQ(player.pickupItem, 0);
  sensor->onTriggerExit(gravel);
  EXPECT_EQ(player.pickupItem, -1);
  EXPECT_FALSE(player.pickupItemObj || player.pickupChair || player.sunaObj || player.triggerItemObj ||
               player.pickupMed || player.pickupBuy);
}

TEST(PickupSensor, WhatThePlayerHoldsIsNeverOffered) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  game::itemGetter* sensor = sensorOf(player);
  ASSERT_TRUE(sensor);
  forget(player);
  eng::Collider& cola = thing(f, "Cola");
  // The held object itself is excluded, not its name; Cola is accepted as a candidate in the test
  // above.
  player.holdItem = &cola.gameObject();
  look(*sensor, cola);
  EXPECT_EQ(player.pickupItem, -1);
  player.holdItem = {};
}

// Bodies named as nothing in the tables, awake inside the sensor.
std::vector<eng::Rigidbody*> bodiesInReach(Field& f, int count) {
  std::vector<eng::Rigidbody*> bodies;
  for (int i = 0; i < count; ++i) {
    eng::SceneObject* o = f.run.scene().createObject("pebble");
    // The spheres stand 0.1 m apart with a radius of 0.05 m, so they just touch without
    // overlapping. Without gravity they stay at this height.
    o->transform().setPosition(f.player->transform().position() + eng::Vector3(0.1f * static_cast<float>(i), 0.6f, 0.35f));
    o->addComponent<eng::SphereCollider>()->setRadius(0.05f);
    auto* body = o->addComponent<eng::Rigidbody>();
    body->setUseGravity(false);
    bodies.push_back(body);
  }
  return bodies;
}

// How many times the sensor looked during `seconds`, the bodies kept awake.
int looks(Field& f, game::itemGetter& sensor, const std::vector<eng::Rigidbody*>& bodies, double seconds) {
  // The timer runs down between looks and is set up again by one, so a rise from one frame to the
  // next marks a look. Several looks within one frame would count once.
  int n = 0;
  float last = sensor.timer;
  const auto frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    // Woken before each frame, because a body that has gone to sleep may stop producing stay calls
    // and the count would fall short.
    for (eng::Rigidbody* b : bodies) b->wakeUp();
    f.run.runFrames(1);
    if (sensor.timer > last) ++n;
    last = sensor.timer;
  }
  return n;
}

TEST(PickupSensor, EveryBodyInReachCountsTheOneClockDown) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  game::itemGetter* sensor = sensorOf(*f.player);
  ASSERT_TRUE(sensor);
  f.putPlayer({0, 0, 0});
  f.settle();
  // The ground the player stands on is in reach too: its looks come on top.
  const int ground = looks(f, *sensor, {}, 2);
  const auto one = bodiesInReach(f, 1);
  const int alone = looks(f, *sensor, one, 2) - ground;
  // 2 s divided by 0.2 s gives 10 looks, with one either way for where the clock stood at the
  // start.
  EXPECT_GE(alone, 9);  // 2 s of 0.2 s ticks
  EXPECT_LE(alone, 11);
  // Removed before the next count, which would otherwise measure four bodies instead of three.
  for (eng::Rigidbody* b : one) f.run.scene().destroy(&b->gameObject());
  const int three = looks(f, *sensor, bodiesInReach(f, 3), 2) - ground;
  // Each body's stay call takes time off the same countdown, so three bodies run it out three
  // times as fast: about 30 looks where one gives 10.
  EXPECT_NEAR(three, 3 * alone, 3);
}

TEST(PickupSensor, AFoodPutBeforeThePlayerBecomesTheCandidate) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  Character& player = *f.player;
  f.putPlayer({0, 0, 0});
  forget(player);
  f.settle();
  eng::SceneObject* donut = f.run.scene().instantiate("foods/Donuts", player.transform().position() + eng::Vector3(0, 0.6f, 0.35f),
                                                       eng::Quaternion::identity());
  ASSERT_TRUE(donut);
  // The sensor goes by the object's name, so the copy must bear the exact name from the food
  // table.
  donut->setName("Donuts");
  auto* body = donut->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(body);
  // Kinematic, so that it hangs in front of the player instead of falling out of reach.
  body->setKinematic(true);
  // Longer than one 0.2 s tick, so at least one look falls into this time.
  f.run.runSeconds(0.3);
  EXPECT_EQ(player.pickupItem, 3);
  EXPECT_EQ(player.pickupItemObj.get(), donut);
  donut->transform().setPosition(player.transform().position() + eng::Vector3(0, 0, 5));
  // Shorter than a tick: leaving clears the candidate at once and does not wait for the countdown.
  f.run.runSeconds(0.1);
  EXPECT_EQ(player.pickupItem, -1);
}

}  // namespace
