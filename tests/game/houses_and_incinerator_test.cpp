// The town houses' doorways (interiors, the first visit's coin and items)
// and the school's incinerator (doors, the burn and what it leaves).
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/reaction_scene.h"
#include "game/world/house.h"
#include "game/world/incinerator.h"

namespace {

using game::Character;
using game::Main;

// Finds the houses by number and passes the player's collider to their triggers directly, so a
// visit needs no walking.
struct Town {
  reaction_scene::Field f{0};
  eng::Collider* playerBody() { return f.player->gameObject().getComponent<eng::CharacterController>(); }
  game::house* house(int k) {
    // A number without a house gives nullptr, which is what ends the loop over all houses in the
    // first test.
    return game::componentAt<game::house>(f.run.find("/Town/Houses/House (" + std::to_string(k) + ")/doorway"));
  }
  int rootsNamed(std::initializer_list<const char*> names) {
    int n = 0;
    // Counts the scene's root objects with one of the names. Those already marked for destruction
    // are left out, as they stay in the list until they are removed.
    for (eng::Transform* r : f.run.scene().roots())
      for (const char* name : names) n += r->gameObject().name() == name && !r->gameObject().destroyPending();
    return n;
  }
};

TEST(HousesAndIncinerator, FirstVisitsRollACoinAndTwoItemsAndLaterVisitsNothing) {
  Town t;
  ASSERT_TRUE(t.f.ready() && t.playerBody());
  int coinVisits = 0, visits = 0;
  for (int k = 0; game::house* h = t.house(k); ++k) {
    SCOPED_TRACE(k);
    const std::size_t before = t.f.run.scene().roots().size();
    const int coins = t.rootsNamed({"Coin", "Dollar_bag", "Gold_bar"});
    h->onTriggerEnter(*t.playerBody());
    ASSERT_TRUE(t.f.m->inRoom);
    ASSERT_TRUE(t.f.m->targetRoom);
    // Even house numbers get one interior and odd ones the other: 0 has room, 1 has room2.
    EXPECT_EQ(t.f.m->targetRoom->name(), k % 2 ? "room2" : "room");
    EXPECT_EQ(t.f.m->targetRoom->transform().parent(), h->transform().parent());
    const int newCoins = t.rootsNamed({"Coin", "Dollar_bag", "Gold_bar"}) - coins;
    EXPECT_LE(newCoins, 1);
    // The interior hangs beside the doorway under the same parent and adds no root. The growth is
    // therefore the two items plus the coin if there is one: 2 or 3.
    EXPECT_EQ(t.f.run.scene().roots().size() - before, static_cast<std::size_t>(2 + newCoins));
    coinVisits += newCoins;
    ++visits;
    h->onTriggerExit(*t.playerBody());
    EXPECT_FALSE(t.f.m->inRoom);
    // A frame passes before the roots are counted again, so that whatever leaving has destroyed is
    // gone from the count.
    t.f.run.runFrames(1);
    // A second visit makes the interior only.
    const std::size_t again = t.f.run.scene().roots().size();
    h->onTriggerEnter(*t.playerBody());
    EXPECT_EQ(t.f.run.scene().roots().size(), again);
    h->onTriggerExit(*t.playerBody());
  }
  // With fewer houses the share of coins checked below would say little.
  ASSERT_GE(visits, 20);
  // The coin is a matter of chance, so only a wide band is asked for: with 20 houses, from 2 to 10
  // coins.
  EXPECT_GE(coinVisits, visits / 10);
  EXPECT_LE(coinVisits, visits / 2);
}

TEST(HousesAndIncinerator, ASecondHouseIsIgnoredWhileInsideAndOnlyThePlayerCounts) {
  Town t;
  ASSERT_TRUE(t.f.ready() && t.house(1));
  // Walking in through the door of house 0: the physics reports the player's body.
  eng::Transform& doorway = t.house(0)->transform();
  t.f.player->transform().setPosition(doorway.position() - doorway.forward() * 2.5f - eng::Vector3{0, 2.8f, 0});
  t.f.run.runFrames(3);
  ASSERT_TRUE(t.f.m->inRoom);
  // The reference turns false once its object is destroyed, which is how the check after leaving
  // sees that the interior is gone.
  const eng::ObjectRef first = t.f.m->targetRoom;
  // The second doorway is entered by a direct call while the player is still inside the first, so
  // the room must stay the same object.
  t.house(1)->onTriggerEnter(*t.playerBody());
  EXPECT_EQ(t.f.m->targetRoom.get(), first.get());
  // Six metres out on the other side of the doorway ends the contact, and the exit is again
  // reported by the physics.
  t.f.player->transform().setPosition(doorway.position() + doorway.forward() * 6);
  t.f.run.runFrames(3);
  EXPECT_FALSE(t.f.m->inRoom);
  EXPECT_FALSE(first);
  // Someone else's body is nobody's visit.
  reaction_scene::Field& f = t.f;
  eng::SceneObject* stranger = f.run.scene().createObject("npc");
  // The collider sits on a child, as a character's limb would, and its root is not the player.
  eng::SceneObject* part = f.run.scene().createObject("Spine", &stranger->transform());
  auto* box = part->addComponent<eng::BoxCollider>();
  t.house(1)->onTriggerEnter(*box);
  EXPECT_FALSE(t.f.m->inRoom);
}

// The incinerator with the place of its fire. inc stays nullptr when something is missing, and the
// door helpers use it unchecked, so tests assert it first. English is switched on because the
// countdown is compared as text.
struct Furnace {
  reaction_scene::Field f{3};
  game::incinerator* inc = nullptr;
  eng::Vector3 fire;
  Furnace() {
    if (f.m) inc = game::componentAt<game::incinerator>(f.m->incinerator);
    if (inc && inc->central) fire = inc->central->transform().position();
    Main::English = true;
  }
  eng::Vector3 doorR() const { return inc->doorR->transform().localPosition(); }
  eng::Vector3 doorL() const { return inc->doorL->transform().localPosition(); }
  Character& standAt(int i, const eng::Vector3& p) {
    Character& c = f.put(i, {});
    c.transform().setPosition(p);
    // Full health, so that a death in the test has to come from the fire.
    c.hp = c.hpMax = 100;
    return c;
  }
};

TEST(HousesAndIncinerator, OpenCloseAndABurnOfThirtySecondsWithItsCountdown) {
  Furnace b;
  ASSERT_TRUE(b.f.ready() && b.inc);
  // sw is the request and state the result: 2 opens and leads to state 1, 1 closes and leads to 0,
  // 3 burns and leads to 2. The open request is back at 0 once the doors have arrived.
  b.inc->sw = 2;
  ASSERT_TRUE(b.f.run.runUntil([&] { return b.inc->state == 1; }, 10));
  EXPECT_EQ(b.doorR(), b.inc->EndR);
  EXPECT_EQ(b.doorL(), b.inc->EndL);
  EXPECT_EQ(b.inc->sw, 0);
  b.inc->sw = 1;
  ASSERT_TRUE(b.f.run.runUntil([&] { return b.inc->state == 0; }, 10));
  EXPECT_EQ(b.doorR(), b.inc->StartR);
  b.inc->sw = 2;
  ASSERT_TRUE(b.f.run.runUntil([&] { return b.inc->state == 1; }, 10));

  // Lit with the doors open: a student in the fire with a bag, a body left
  // inside and one beyond 1.7 m.
  Character& inside = b.standAt(0, b.fire);
  eng::SceneObject* bag = game::instantiateNamed("bag", b.fire + eng::Vector3{0.3f, 0, 0}, eng::Quaternion::identity());
  ASSERT_TRUE(bag);
  inside.myBag = bag;
  // 1.5 m from the fire is inside the reach of 1.7 m, and the next body at 2.0 m is outside it.
  // Both are dead beforehand, so only their removal is tested.
  Character& body = b.standAt(1, b.fire + eng::Vector3{0, 0, 1.5f});
  body.isDead = true;
  Character& farBody = b.standAt(2, b.fire + eng::Vector3{0, 0, 2.0f});
  farBody.isDead = true;
  b.inc->sw = 3;
  b.f.run.runFrames(2);
  EXPECT_EQ(b.inc->state, 2);
  EXPECT_EQ(b.f.hud(), "Burning: remaining 30sec");
  // Just over one second is enough to kill the student and destroy the bag, long before the burn
  // ends.
  b.f.run.runSeconds(1.1);
  EXPECT_TRUE(inside.isDead);
  EXPECT_FALSE(inside.myBag);
  b.f.run.runSeconds(10);
  // About 11.1 s have passed and 18.9 remain, shown as 19, so the fraction is not simply cut off.
  EXPECT_EQ(b.f.hud(), "Burning: remaining 19sec");
  ASSERT_TRUE(b.f.run.runUntil([&] { return b.inc->state == 0; }, 21));
  EXPECT_EQ(b.f.hud(), "");
  // The bodies are checked only after the burn has ended: the near one has left the world, the far
  // one stays.
  EXPECT_TRUE(body.isExit);
  EXPECT_FALSE(farBody.isExit);
  // The doors stayed open; the next A "opens" them again before they can close.
  EXPECT_EQ(b.doorR(), b.inc->EndR);
  // The state says closed while the doors still stand open, so the request has no way to move them
  // and is done after one frame.
  b.inc->sw = 2;
  b.f.run.runFrames(1);
  EXPECT_EQ(b.inc->state, 1);
}

TEST(HousesAndIncinerator, ThePlayerInTheFireEndsTheGame) {
  Furnace b;
  ASSERT_TRUE(b.f.ready() && b.inc);
  b.f.player->transform().setPosition(b.fire);
  b.f.player->hp = b.f.player->hpMax = 100;
  b.inc->sw = 3;
  // The same short time that kills a student in the fire is enough for the player, whose death
  // also ends the game.
  b.f.run.runSeconds(1.2);
  EXPECT_TRUE(b.f.player->isDead);
  EXPECT_TRUE(Main::isGameOver);
}

}  // namespace
