// The player in the cafés: a burger tray taken at the fast-food counter and
// stacked layer by layer (held still in the hands while the player walks),
// a ready dish bought at the maid café's counter, and the order placed from
// a café chair.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "game/cafe_scene.h"
#include "game/canvas_session.h"
#include "game/character/character.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/ui/language_help.h"
#include "game/school_class.h"
#include "game/world/chair.h"
#include "game/world/fast_food.h"
#include "game/world/item_getter.h"
#include "game/world/tray.h"

namespace {

using cafe_scene::kA;
using cafe_scene::Play;
using game::Main;

// The item number the pickup sensor gives a name.
int itemNoOf(const game::Character& player, const std::string& name) {
  eng::Transform* sensor = player.transform().find("ItemGetter");
  auto* getter = sensor ? sensor->gameObject().getComponent<game::itemGetter>() : nullptr;
  if (!getter) return -1;
  for (auto [table, band] : {std::pair{&getter->foods, 0}, std::pair{&getter->weapons, 100}, std::pair{&getter->items, 200}}) {
    auto at = std::find(table->begin(), table->end(), name);
    if (at != table->end()) return band + static_cast<int>(at - table->begin());
  }
  return -1;
}

struct Counter : Play {
  Counter() {
    if (ready()) putPlayer(cafe_scene::kFastFoodFloor);
  }
  eng::SceneObject* ingredient(const std::string& name) { return run.find("/Town/FastFood/" + name); }
  // The ingredient touched and A clicked.
  void select(const std::string& name) {
    eng::SceneObject* o = ingredient(name);
    ASSERT_TRUE(o) << name;
    touch(o, itemNoOf(*player, name));
    press(kA);
  }
  game::tray* heldTray() {
    eng::SceneObject* held = player->holdItem.get();
    return held && held->name() == "tray" ? held->getComponent<game::tray>() : nullptr;
  }
  // A tray stacked from `names` in turn; its layers, oldest first.
  std::vector<eng::ObjectRef> stack(const std::vector<std::string>& names) {
    std::vector<eng::ObjectRef> made;
    for (const std::string& name : names) {
      select(name);
      game::tray* t = heldTray();
      if (!t) return made;
      made.push_back(made.empty() ? t->food : t->preFood);
    }
    return made;
  }
  // The held tray thrown away, hands empty.
  void dropTray() {
    if (eng::SceneObject* held = player->holdItem.get()) run.scene().destroy(held);
    player->holdItem = {};
    run.runFrames(1);
  }
};

TEST(Cafeteria, ATrayStartedWithABunGrowsLayerByLayer) {
  Counter c;
  ASSERT_TRUE(c.ready());
  EXPECT_EQ(c.prompt(), "");
  c.touch(c.ingredient("bun"), itemNoOf(*c.player, "bun"));
  EXPECT_EQ(c.prompt(), "(A)Select bun");
  c.select("bun");
  game::tray* t = c.heldTray();
  ASSERT_TRUE(t);
  EXPECT_EQ(c.player->myTray.get(), &t->gameObject());
  EXPECT_EQ(t->transform().parent(), &c.player->transform()) << "held before the body, not in a hand";
  held_items::expectPose(t->gameObject(), {0, 1.21f, 0.36f}, {-90, 90, 0}, "tray");
  auto* trayBody = t->gameObject().getComponent<eng::Rigidbody>();
  ASSERT_TRUE(trayBody);
  EXPECT_TRUE(trayBody->isKinematic());
  EXPECT_EQ(c.player->BikeRightGrip.get(), t->transform().find("RightGrip") ? &t->transform().find("RightGrip")->gameObject() : nullptr);
  EXPECT_EQ(t->bun, 1);
  EXPECT_EQ(t->step, 1);
  ASSERT_TRUE(t->food);
  EXPECT_NEAR(t->food->transform().localPosition().z, 0.13f, 1e-4f);
  EXPECT_EQ(t->food->name(), "bun");

  c.select("chopped_steak");
  c.select("pickle");
  EXPECT_EQ(t->step, 3);
  EXPECT_EQ(t->steak, 1);
  ASSERT_TRUE(t->preFood);
  const eng::Vector3 pickle = t->preFood->transform().localPosition();
  EXPECT_NEAR(pickle.z, 0.205f, 1e-4f);
  EXPECT_LE(std::max(std::abs(pickle.x), std::abs(pickle.y)), 0.06f);
  c.select("drink");
  held_items::expectNear(t->preFood->transform().localPosition(), {0, -0.21f, 0}, "drink");
  c.select("french_fries");
  held_items::expectNear(t->preFood->transform().localPosition(), {0, 0.21f, 0}, "fries");
  EXPECT_EQ(t->step, 5);
}

TEST(Cafeteria, TheLayerTwoBelowTheNewestStopsUnlessAVegetableLiesOnIt) {
  Counter c;
  ASSERT_TRUE(c.ready());
  struct Case {
    std::vector<std::string> stack;
    std::vector<bool> keepsBody;  // per layer, oldest first
  } cases[] = {
      {{"bun", "chopped_steak", "cheese", "chopped_steak"}, {true, false, true, true}},
      {{"bun", "chopped_steak", "pickle", "cheese"}, {true, true, true, true}},
      {{"bun", "chopped_steak", "cheese", "fish", "bun2"}, {true, false, false, true, true}},
      {{"bun", "chopped_steak", "tomatoe", "cheese", "onion", "bun2"}, {true, true, false, true, true, true}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stack.size());
    const std::vector<eng::ObjectRef> layers = c.stack(k.stack);
    ASSERT_EQ(layers.size(), k.stack.size());
    c.run.runFrames(1);
    for (std::size_t i = 0; i < layers.size(); ++i) {
      ASSERT_TRUE(layers[i]) << i;
      EXPECT_EQ(layers[i]->name(), k.stack[i]);
      EXPECT_EQ(static_cast<bool>(layers[i]->getComponent<eng::Rigidbody>()), k.keepsBody[i]) << "layer " << i;
      EXPECT_EQ(static_cast<bool>(layers[i]->getComponent<eng::BoxCollider>()), k.keepsBody[i]) << "layer " << i;
    }
    c.dropTray();
  }
}

TEST(Cafeteria, TheTrayStaysInTheHandsWhileThePlayerWalks) {
  Counter c;
  ASSERT_TRUE(c.ready());
  const std::vector<eng::ObjectRef> layers = c.stack({"bun", "chopped_steak", "cheese", "bun2"});
  ASSERT_EQ(layers.size(), 4u);
  game::tray* t = c.heldTray();
  ASSERT_TRUE(t);
  const eng::ObjectRef held = &t->gameObject();
  c.untouch();
  c.run.runSeconds(0.5);  // the layers come to rest on the tray
  const eng::Vector3 start = c.player->transform().position();
  eng::input().setAxis("Vertical", -1);
  const bool walked = c.run.runUntil(
      [&] { return (c.player->transform().position() - start).magnitude() >= 2; }, 4);
  eng::input().setAxis("Vertical", 0);
  ASSERT_TRUE(walked);
  c.run.runFrames(5);
  ASSERT_TRUE(held);
  EXPECT_EQ(c.player->holdItem.get(), held.get());
  EXPECT_EQ(held->transform().parent(), &c.player->transform());
  held_items::expectPose(*held, {0, 1.21f, 0.36f}, {-90, 90, 0}, "tray after the walk");
  for (const eng::ObjectRef& layer : layers) {
    ASSERT_TRUE(layer);
    EXPECT_LT((layer->transform().position() - held->transform().position()).magnitude(), 0.35f)
        << layer->name() << " is still on the tray";
  }
}

TEST(Cafeteria, ACounterDishCostsOneTwentyAndReachesTheHand) {
  Counter c;
  ASSERT_TRUE(c.ready());
  c.putPlayer({0, 0, 64});
  eng::SceneObject* cake = c.run.find("/Town/MaidCafe/Cake");
  ASSERT_TRUE(cake);
  ASSERT_TRUE(cake->compareTag("CafeFood"));
  const int cakeNo = itemNoOf(*c.player, "Cake");
  struct Case {
    bool english;
    std::string prompt;
  } cases[] = {{true, "(A)Select Cake(cafe)"}, {false, "(A)" + game::LanguageHelp::GetStr("Cake") + "选择(咖啡馆)"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.english);
    Main::English = k.english;
    c.putPlayer({0, 0, 64});
    c.touch(cake, cakeNo);
    c.player->money = 119;
    EXPECT_EQ(c.prompt(), "");
    c.press(kA);
    EXPECT_FALSE(c.player->holdItem);
    EXPECT_EQ(c.player->money, 119);

    c.player->money = 120;
    EXPECT_EQ(c.prompt(), k.prompt);
    game_test::takeFloatingTexts(c.run);
    c.press(kA);
    ASSERT_TRUE(c.player->holdItem);
    EXPECT_EQ(c.player->holdItem->name(), "Cake");
    EXPECT_EQ(c.player->isItemHave, cakeNo);
    EXPECT_EQ(c.player->money, 0);
    const std::vector<std::string> texts = game_test::takeFloatingTexts(c.run);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-$1.2"), texts.end());
    EXPECT_EQ(c.player->holdItem->transform().parent(), nullptr) << "not in the hand before half a second";
    c.run.runSeconds(0.5);
    ASSERT_TRUE(c.player->holdItem);
    ASSERT_TRUE(c.player->holdItem->transform().parent());
    EXPECT_TRUE(c.player->holdItem->transform().isChildOf(c.player->transform())) << "in the right hand";
    // With the dish in hand the counter offers nothing more.
    EXPECT_EQ(c.prompt(), "");
    c.run.scene().destroy(c.player->holdItem.get());
    c.run.runFrames(1);
  }
}

TEST(Cafeteria, AMissingIngredientAddsNothingAndIsReportedOnce) {
  Counter c;
  ASSERT_TRUE(c.ready());
  c.select("bun");
  game::tray* t = c.heldTray();
  ASSERT_TRUE(t);
  eng::SceneObject* odd = c.run.scene().createObject("chopped_steak2");
  odd->setTag("CafeFood2");
  for (int i = 0; i < 2; ++i) {
    c.touch(odd, 240);
    c.press(kA);
  }
  EXPECT_EQ(t->step, 1);
  EXPECT_EQ(t->steak, 0);
  EXPECT_FALSE(t->preFood);
  EXPECT_EQ(c.run.log.count("cafeteria: no template fastFood/chopped_steak2"), 1);
  // A hand that holds anything but a tray is offered no ingredient: the
  // walk goes on to the general pick-up, which takes it as a second thing.
  c.dropTray();
  c.player->holdItem = c.make("Knife");
  c.touch(c.ingredient("cheese"), itemNoOf(*c.player, "cheese"));
  EXPECT_EQ(c.prompt(), "(A)Pick up cheese");
}

TEST(Cafeteria, TheSensorOffersTheCountersIngredients) {
  Counter c;
  ASSERT_TRUE(c.ready());
  c.untouch();
  // Before the ingredients on the counter, facing them.
  c.putPlayer({3.35f, 0, 57.9f});
  ASSERT_TRUE(c.run.runUntil([&] { return static_cast<bool>(c.player->pickupItemObj); }, 2));
  eng::SceneObject* touched = c.player->pickupItemObj.get();
  ASSERT_TRUE(touched->compareTag("CafeFood2")) << touched->name();
  EXPECT_EQ(c.prompt(), "(A)Select " + touched->name());
  c.press(kA);
  game::tray* t = c.heldTray();
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->food);
  EXPECT_EQ(t->food->name(), touched->name());
}

TEST(Cafeteria, SeatedOnACafeChairWithOneFiftyThePlayerOrdersFromItsMenu) {
  Counter c;
  ASSERT_TRUE(c.ready());
  for (int money : {150, 149}) {
    for (int kind : {0, 1}) {
      SCOPED_TRACE(std::to_string(money) + " cents, café " + std::to_string(kind));
      eng::SceneObject* seat = nullptr;
      for (const eng::ObjectRef& o : c.m->CafeChair)
        if (auto* r = game::componentAt<game::chair>(o); r && r->type == kind && r->reserveNo == -1 && !seat)
          seat = o.get();
      ASSERT_TRUE(seat);
      c.putPlayer(seat->transform().position() + eng::Vector3(0, 0, 0.5f));
      c.player->money = money;
      c.touch(seat, itemNoOf(*c.player, "Chair"));
      c.player->pickupChair = seat;
      EXPECT_EQ(c.prompt(), "(A)Sit Down");
      c.press(kA);
      EXPECT_EQ(game::componentAt<game::chair>(seat)->reserveNo, 2);
      const std::vector<eng::ObjectRef>& menu = kind == 0 ? c.m->CafeFood : c.m->CafeFood2;
      if (money == 150) {
        const bool onMenu = std::any_of(menu.begin(), menu.end(),
                                        [&](const eng::ObjectRef& d) { return d && d->name() == c.player->cafeOrder; });
        EXPECT_TRUE(onMenu) << c.player->cafeOrder;
        EXPECT_EQ(c.player->cafeState, 2);
        EXPECT_EQ(c.player->cafeTargeted, -1);
        EXPECT_EQ(c.player->cafeType, kind);
        EXPECT_EQ(school_class::balloonText(*c.player), "I'd like\nthe " + c.player->cafeOrder);
      } else {
        EXPECT_EQ(c.player->cafeOrder, "");
        EXPECT_EQ(c.player->cafeState, 0);
      }
      EXPECT_EQ(c.player->money, money) << "the maid takes the money, not the order";
      // Standing up frees the chair and forgets the order.
      ASSERT_TRUE(c.standUp());
      EXPECT_EQ(game::componentAt<game::chair>(seat)->reserveNo, -1);
      EXPECT_EQ(c.player->cafeOrder, "");
      c.player->showTalkText("");
    }
  }
}

}  // namespace
