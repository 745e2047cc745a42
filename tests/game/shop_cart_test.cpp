// The shopping cart's basket and the fast-food parts that settle on the
// counter, on open ground of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/walkers.h"
#include "game/world/cart.h"
#include "game/world/fast_food.h"

namespace {

using reaction_scene::Field;

const eng::Vector3 kSpot = walkers::kField + eng::Vector3(30, 0, 30);

// The basket chooses by name, so the clone mark is taken off to give the copy its plain name. A
// path that yields nothing returns null, and the callers assert on it.
eng::SceneObject* make(Field& f, const std::string& path, const eng::Vector3& at) {
  eng::SceneObject* o = f.run.scene().instantiate(path, at, eng::Quaternion::identity());
  if (o) o->setName(game::withoutClone(o->name()));
  return o;
}

bool anyTrigger(const eng::SceneObject& o) {
  const auto* collider = o.getComponent<eng::Collider>();
  return collider && collider->isTrigger();
}

TEST(ShopCart, TheBasketCatchesOnlyItsNamesAndNeverWhatThePlayerHolds) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  eng::SceneObject* cart = make(f, "cart", kSpot);
  ASSERT_TRUE(cart);
  // One frame runs before the cart's main and center are looked at, as they are filled only once
  // it is in play.
  f.run.runFrames(1);
  auto* basket = cart->getComponent<game::Cart>();
  ASSERT_TRUE(basket && basket->main && basket->center);
  const eng::Vector3 centre = basket->center->transform().localPosition();

  const struct {
    const char* what;
    const char* path;
    bool held;
    bool caught;
  } cases[] = {
      {"a donut", "foods/Donuts", false, true},
      {"a cola", "foods/Cola", false, false},
      {"a donut in the player's hand", "foods/Donuts", true, false},
      {"a toy donut", "foods/Donuts", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Three metres from the cart, so the item is out of the basket's reach and only the direct
    // call to onTriggerEnter can catch it.
    eng::SceneObject* item = make(f, c.path, kSpot + eng::Vector3(3, 0.5f, 0));
    ASSERT_TRUE(item);
    // Same object and name as the donut that is caught, so the tag alone makes the difference.
    if (std::string(c.what) == "a toy donut") item->setTag("Toy");
    if (c.held) f.player->holdItem = item;
    auto* collider = item->getComponent<eng::Collider>();
    ASSERT_TRUE(collider);
    basket->onTriggerEnter(*collider);
    EXPECT_EQ(item->transform().parent() == &cart->transform(), c.caught);
    auto* body = item->getComponent<eng::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->isKinematic(), c.caught);
    if (c.caught) {
      EXPECT_TRUE(anyTrigger(*item));
      // Measured in the cart's own space: a caught item lies within 0.2 of the centre on each
      // axis. An offset of (0.2, -0.1, 0) passes, and the tiny extra allows for rounding.
      const eng::Vector3 off = item->transform().localPosition() - centre;
      EXPECT_LE(std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)}), 0.2f + 1e-5f);
    }
    // The hand is emptied before the item is destroyed, so the next case does not start with a
    // reference to it.
    f.player->holdItem = {};
    f.run.scene().destroy(item);
    f.run.runFrames(1);
  }
}

TEST(ShopCart, AFastFoodPartSettlesOnlyWhenSlowAndPlacedUnderSomething) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  eng::SceneObject* counter = f.run.scene().createObject("counter");
  counter->transform().setPosition(kSpot);
  eng::SceneObject* placed = make(f, "fastFood/bun", kSpot + eng::Vector3(0, 1, 0));
  eng::SceneObject* loose = make(f, "fastFood/bun2", kSpot + eng::Vector3(2, 1, 0));
  ASSERT_TRUE(placed && loose);
  // The parent is what counts as being placed; the other bun never gets one.
  placed->transform().setParent(&counter->transform());
  f.run.runFrames(1);
  auto* rolling = placed->getComponent<eng::Rigidbody>();
  auto* still = loose->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(rolling && still);
  // Without gravity the speeds set here are the only ones, and neither bun falls.
  for (eng::Rigidbody* b : {rolling, still}) b->setUseGravity(false);
  still->setVelocity({0, 0, 0});
  // The speed is renewed before every frame so that nothing slows the bun down. At 0.5 it must not
  // settle, however long it lies there.
  for (int i = 0; i < 12; ++i) {
    rolling->setVelocity({0.5f, 0, 0});
    f.run.runFrames(1);
  }
  EXPECT_FALSE(rolling->isKinematic());
  // 0.02 is slow enough, so the limit lies somewhere between this and 0.5.
  rolling->setVelocity({0.02f, 0, 0});
  f.run.runFrames(2);
  EXPECT_TRUE(rolling->isKinematic());
  EXPECT_EQ(placed->transform().parent(), &counter->transform());  // no tray yet: it stays where it is
  // By now the loose bun has been still for 44 frames (12 + 2 + 30), far longer than the placed
  // one needed.
  f.run.runFrames(30);
  EXPECT_FALSE(still->isKinematic());
}

}  // namespace
