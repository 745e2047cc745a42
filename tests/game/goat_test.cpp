// The goat in its pen: feed noticed, taken out of a hand and eaten, a meal
// cut short by a hit, how hits and feed speed it up, and feed out of reach.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/goat.h"

namespace {

using game::Character;
using game::Goat;

// Follows the goat through its states: 0 at rest, 1 feed noticed, 2 going for the feed and eating
// it, 3 dead. Pen moves the goat to a fixed spot so that feed can be placed by offset. Tests then
// let frames run until a state or timer is reached, or call getDamage directly, and check health,
// speed and esa, the reference to the feed it is after. If the goat is not found, goat stays null,
// so tests check it before using at or feedInHand.
struct Pen {
  reaction_scene::Field f{1};
  Goat* goat = nullptr;
  Pen() {
    goat = game::componentAt<Goat>(f.run.find("/goat"));
    if (goat) goat->transform().setPositionAndRotation({-90, 0, 70}, eng::Quaternion::identity());
  }
  eng::Vector3 at() const { return goat->transform().position(); }
  // A student 1.2 m in front of the goat holding feed out, standing still.
  eng::SceneObject* feedInHand(Character*& holder) {
    holder = &f.put(0, {});
    // The goat faces along +z, so a half turn makes the student face it.
    holder->transform().setPositionAndRotation(at() + eng::Vector3{0, 0, 1.2f}, eng::Quaternion::euler(0, 180, 0));
    holder->freeze = true;
    eng::SceneObject* feed = game::instantiateNamed("feed", {}, eng::Quaternion::identity());
    if (!feed) return nullptr;
    // Attaching the feed to the hand and recording it as held are separate steps; the test later
    // checks that the goat undoes both.
    holder->itemEquipRightHand(feed);
    holder->holdItem = feed;
    holder->isItemHave = 200;
    return feed;
  }
};

TEST(Goat, TakesFeedOutOfAStudentsHandAndEatsIt) {
  Pen p;
  ASSERT_TRUE(p.f.ready() && p.goat);
  Character* holder = nullptr;
  eng::SceneObject* feed = p.feedInHand(holder);
  ASSERT_TRUE(feed);
  const eng::ObjectRef eaten = feed;
  ASSERT_TRUE(p.f.run.runUntil([&] { return p.goat->state == 2; }, 2));
  ASSERT_TRUE(p.f.run.runUntil([&] { return !holder->holdItem; }, 5));
  EXPECT_EQ(holder->isItemHave, -1);
  EXPECT_EQ(feed->transform().parent(), nullptr);
  // Health is lowered during the meal so that the refill to hpMax at its end can be seen.
  p.goat->hp = 10;
  ASSERT_TRUE(p.f.run.runUntil([&] { return p.goat->state == 0; }, 6));
  EXPECT_FALSE(p.goat->esa);
  // The destroyed feed is checked a frame after the meal ends.
  p.f.run.runFrames(1);
  EXPECT_FALSE(eaten);
  EXPECT_FLOAT_EQ(p.goat->hp, p.goat->hpMax);
  EXPECT_FLOAT_EQ(p.goat->speed, 1);
}

TEST(Goat, AHitMidMealEndsItWithFullHealth) {
  Pen p;
  ASSERT_TRUE(p.f.ready() && p.goat);
  Character* holder = nullptr;
  ASSERT_TRUE(p.feedInHand(holder));
  ASSERT_TRUE(p.f.run.runUntil([&] { return p.goat->timer > 4; }, 6));  // eating
  p.goat->getDamage(5, p.at());
  EXPECT_FLOAT_EQ(p.goat->hp, 25);
  // The hit took health from 30 to 25; ending the meal then restores it to 30, so the damage does
  // not last.
  p.f.run.runFrames(2);
  EXPECT_EQ(p.goat->state, 0);
  EXPECT_FLOAT_EQ(p.goat->hp, 30);
  EXPECT_FALSE(p.goat->esa);
}

TEST(Goat, HitsAndFeedSpeedItUpAndDeathIsForGood) {
  Pen p;
  ASSERT_TRUE(p.f.ready() && p.goat);
  p.goat->getDamage(5, p.at());
  EXPECT_FLOAT_EQ(p.goat->speed, 1.3f);
  p.goat->getDamage(5, p.at());
  // Hits multiply the speed: 1 x 1.3 = 1.3, then 1.3 x 1.3 = 1.69.
  EXPECT_FLOAT_EQ(p.goat->speed, 1.69f);
  p.goat->state = 1;  // feed noticed
  p.goat->esa = p.f.run.scene().createObject("somefeed");
  p.f.run.runFrames(1);
  EXPECT_EQ(p.goat->state, 2);
  // Going for feed multiplies the speed the hits have built up, 1.69 x 2.5 = 4.225, instead of
  // replacing it.
  EXPECT_FLOAT_EQ(p.goat->speed, 1.69f * 2.5f);
  // The damage far exceeds the health left, so this also checks that hp stops at 0.
  p.goat->getDamage(100, p.at());
  EXPECT_EQ(p.goat->state, 3);
  EXPECT_FLOAT_EQ(p.goat->hp, 0);
  EXPECT_FLOAT_EQ(p.goat->speed, 1);
  const eng::Vector3 dead = p.at();
  p.goat->getDamage(5, p.at());  // a dead goat still bleeds, and takes nothing more
  EXPECT_FLOAT_EQ(p.goat->hp, 0);
  EXPECT_EQ(p.goat->state, 3);
  p.f.run.runSeconds(1);
  EXPECT_EQ(p.at(), dead);
}

TEST(Goat, FeedOnAShelfAboveItIsNeverEaten) {
  Pen p;
  ASSERT_TRUE(p.f.ready() && p.goat);
  eng::SceneObject* feed = game::instantiateNamed("feed", p.at() + eng::Vector3{0, 1.1f, 0.8f}, eng::Quaternion::identity());
  ASSERT_TRUE(feed);
  // The shelf: the feed lies still where it is put.
  if (auto* body = feed->getComponent<eng::Rigidbody>()) body->setKinematic(true);
  ASSERT_TRUE(p.f.run.runUntil([&] { return p.goat->state == 2; }, 2));
  p.f.run.runSeconds(4);
  EXPECT_EQ(p.goat->state, 2);
  EXPECT_EQ(p.goat->esa.get(), feed);
  // The feed's height is replaced by 0 to measure along the ground: the goat has come within 0.7 m
  // beneath it, so the 1.1 m height is what keeps it from eating.
  EXPECT_LT(eng::Vector3::distance(p.at(), {feed->transform().position().x, 0, feed->transform().position().z}), 0.7f);
}

}  // namespace
