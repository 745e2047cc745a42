// Rows 3 and 4 of the player's table: the card game's status and buttons,
// and the item window's prompt by the item in hand, its drop, throw, roll,
// meals, scope, and its store and swap with the stowed item.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/row_scene.h"
#include "game/world/trump.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using row_scene::Yard;

// The item window open on an item from `templatePath`, `stowed` one on the torso.
eng::SceneObject* openOn(Yard& y, const std::string& templatePath, const char* stowed = nullptr) {
  // The tests open several items in one yard, so each opening begins by resetting the player.
  y.resetPlayer();
  Character& p = y.player();
  // The stowed item passes through the hand first, since that is how it gets its item number.
  // Object and number are copied to the second slot before the hand's own are cleared, and the
  // hand must be empty before the next hold fills it.
  if (stowed) {
    eng::SceneObject* s = y.hold(stowed);
    p.holdItem2 = s;
    p.isItemHave2 = p.isItemHave;
    p.holdItem = {};
    p.isItemHave = -1;
    p.itemEquipTorso(s);
  }
  eng::SceneObject* item = y.hold(templatePath);
  p.itemWindow = true;
  // The flag and the panel make up an open window together, so both are set.
  game::setActiveIfChanged(p.PanelImage, true);
  return item;
}

// A missing frame reads the same as a hidden one. A test that expects false must first make sure
// that the image exists.
bool scopeShown(Yard& y) {
  auto* image = game::componentAt<eng::Image>(y.m().ScopeFrame);
  return image && image->enabled();
}

// Climbs the parents from the item itself, so an attach point at any depth below the part counts.
// A null item or an empty part gives false.
bool under(const eng::SceneObject* item, const eng::ObjectRef& part) {
  for (const eng::Transform* t = item ? &item->transform() : nullptr; t; t = t->parent())
    if (part && t == &part->transform()) return true;
  return false;
}

TEST(ItemWindow, ThePromptFollowsTheItemInHand) {
  Yard y;
  ASSERT_TRUE(y.ready());
  // The rows pair up to show one condition at a time: the syringe's (R) reads Storage with an
  // empty torso and Change with a knife there, and iOS turns its SelfInject into Throw. The tray
  // costs 150, shown as $1.5, so at 149 the meal gives way to Storage.
  const struct {
    const char* item;
    const char* stowed;
    bool iOS;
    int money;
    const char* prompt;
  } cases[] = {
      {"Cards", nullptr, false, 0, "Item (B)Cancel (A)Drop\n(L)Play CardGame (R)Change"},
      {"syringe", nullptr, false, 0, "Item (B)Cancel (A)Drop\n(L)SelfInject (R)Storage"},
      {"syringe", "Knife", false, 0, "Item (B)Cancel (A)Drop\n(L)SelfInject (R)Change"},
      {"syringe", nullptr, true, 0, "Item (B)Cancel (A)Drop\n(L)Throw (R)Storage"},
      {"Mk98", nullptr, false, 0, "Item Mk98\n(B)Cancel (A)Drop (L)Scope On (R)Storage"},
      {"Mk98", "Knife", false, 0, "Item Mk98\n(B)Cancel (A)Drop (L)Scope On (R)Change"},
      {"foods/Cola", nullptr, false, 0, "Item Cola\n(B)Cancel (A)Drop (L)Throw (R)Drink"},
      {"foods/Onigiri", nullptr, false, 0, "Item Onigiri\n(B)Cancel (A)Drop (L)Throw (R)Eat"},
      {"fastFood/tray", nullptr, false, 150, "Item tray\n(B)Cancel (A)Drop (L)Throw (R)Eat($1.5)"},
      {"fastFood/tray", nullptr, false, 149, "Item (B)Cancel (A)Drop\n(L)Throw (R)Storage"},
      {"chair", nullptr, false, 0, "Item (B)Cancel (A)Drop (L)Throw"},
      {"Knife", "Shovel", false, 0, "Item (B)Cancel (A)Drop\n(L)Throw (R)Change"},
      {"Knife", nullptr, false, 0, "Item (B)Cancel (A)Drop\n(L)Throw (R)Storage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + (c.stowed ? " stowed" : "") + (c.iOS ? " iOS" : ""));
    ASSERT_TRUE(openOn(y, c.item, c.stowed));
    // A static flag outlives the case and the test, so it is set for each row and cleared after
    // the loop.
    Main::iOS = c.iOS;
    y.player().money = c.money;
    EXPECT_EQ(y.call(game::itemWindowRow), RowOutcome::goOn) << "the window stays, the walk goes on";
    EXPECT_EQ(y.line1(), c.prompt);
    EXPECT_TRUE(y.player().itemWindow);
  }
  Main::iOS = false;
  // Looking through the scope the window only offers it off and the shot.
  openOn(y, "Mk98");
  // Set directly, without pressing (L), to check the prompt by itself. It goes to the second line
  // and the row ends the frame, unlike the open window above, which lets the walk go on.
  y.m().isSniper = true;
  EXPECT_EQ(y.call(game::itemWindowRow), RowOutcome::endFrame);
  EXPECT_EQ(y.line2(), "(L)Scope Off (X)Shoot");
  y.m().isSniper = false;
  // Shut, or with an empty hand, there is no window.
  y.player().itemWindow = false;
  EXPECT_EQ(y.call(game::itemWindowRow), RowOutcome::notApplicable);
}

TEST(ItemWindow, AIsIgnoredMidSwingWhileBStillCloses) {
  Yard y;
  ASSERT_TRUE(y.ready());
  eng::SceneObject* knife = openOn(y, "Knife");
  ASSERT_TRUE(y.animator());
  // The state is played directly, with no throw running, so the knife can leave the hand only
  // through the button.
  y.animator()->play("Swing3");
  EXPECT_EQ(y.call(game::itemWindowRow, -1, 0, "A"), RowOutcome::goOn);
  EXPECT_TRUE(y.player().itemWindow);
  EXPECT_EQ(y.player().holdItem.get(), knife);
  // (B) closes the window during the same swing and leaves the knife where it was.
  EXPECT_EQ(y.call(game::itemWindowRow, -1, 0, "B"), RowOutcome::endFrame);
  EXPECT_FALSE(y.player().itemWindow);
  EXPECT_EQ(y.player().holdItem.get(), knife);
  // Outside the swing A drops it.
  y.animator()->play("idle");
  // Opened again because (B) has just shut it; otherwise (A) would find no window.
  openOn(y, "Knife");
  EXPECT_EQ(y.call(game::itemWindowRow, -1, 0, "A"), RowOutcome::endFrame);
  EXPECT_FALSE(y.player().itemWindow);
  EXPECT_FALSE(y.player().holdItem);
}

TEST(ItemWindow, RStoresOrSwapsButNeverTheCartOrTheChair) {
  Yard y;
  ASSERT_TRUE(y.ready());
  Character& p = y.player();
  // For these two (R) must change nothing: the item stays in the hand, the second slot stays empty
  // and the window stays open.
  for (const char* fixed : {"cart", "chair"}) {
    SCOPED_TRACE(fixed);
    eng::SceneObject* item = openOn(y, fixed);
    y.call(game::itemWindowRow, -1, 0, "R");
    EXPECT_EQ(p.holdItem.get(), item);
    EXPECT_FALSE(p.holdItem2);
    EXPECT_TRUE(p.itemWindow);
  }
  // Stored: the hand empties into the stowed slot.
  eng::SceneObject* knife = openOn(y, "Knife");
  // Read before the press, because storing moves the number to the second slot and leaves -1 here.
  const int knifeNo = p.isItemHave;
  EXPECT_EQ(y.call(game::itemWindowRow, -1, 0, "R"), RowOutcome::endFrame);
  EXPECT_EQ(p.holdItem2.get(), knife);
  EXPECT_EQ(p.isItemHave2, knifeNo);
  EXPECT_FALSE(p.holdItem);
  EXPECT_EQ(p.isItemHave, -1);
  EXPECT_FALSE(p.itemWindow);
  // A hat is worn when stored.
  eng::SceneObject* hat = openOn(y, "hats/CapHat");
  ASSERT_TRUE(hat);
  // Storing takes the same path as for the knife, but the hat must end up below the head.
  y.call(game::itemWindowRow, -1, 0, "R");
  EXPECT_EQ(p.holdItem2.get(), hat);
  EXPECT_TRUE(under(hat, p.playerHead));
  // Swapped with a stowed mask: the witnesses forget the player's deeds.
  Character& witness = y.f.at(1);
  eng::SceneObject* held = openOn(y, "Knife", "Anbumask");
  eng::SceneObject* mask = p.holdItem2.get();
  ASSERT_TRUE(mask);
  // The name of the attach point in the hand, taken before the swap. A different parent name
  // afterwards shows that the knife was really moved and not just entered in the other slot.
  const std::string inHandOn = held->transform().parent()->gameObject().name();
  // The witness holds the player's number as the murderer's; -1 after the swap means that the
  // record was wiped.
  witness.murderNo = p.no;
  EXPECT_EQ(y.call(game::itemWindowRow, -1, 0, "R"), RowOutcome::endFrame);
  EXPECT_EQ(witness.murderNo, -1);
  EXPECT_EQ(p.holdItem.get(), mask);
  EXPECT_EQ(p.holdItem2.get(), held);
  EXPECT_NE(held->transform().parent()->gameObject().name(), inHandOn) << "stowed off the hand";
  // Any other stowed item leaves the record alone.
  openOn(y, "Knife", "Shovel");
  // The same record and the same press with a shovel on the torso: here the number has to survive,
  // which ties the wiping to the mask.
  witness.murderNo = p.no;
  y.call(game::itemWindowRow, -1, 0, "R");
  EXPECT_EQ(witness.murderNo, p.no);
  witness.murderNo = -1;
}

TEST(ItemWindow, LRollsTheLowballThrowsTheRestAndRFeeds) {
  Yard y;
  ASSERT_TRUE(y.ready());
  Character& p = y.player();
  eng::SceneObject* ball = openOn(y, "lowball");
  EXPECT_EQ(y.call(game::itemWindowRow, -1, 0, "L"), RowOutcome::endFrame);
  EXPECT_FALSE(p.itemWindow);
  // The number goes at once while the ball is still held, so the two fields disagree until the
  // roll lets go.
  EXPECT_EQ(p.isItemHave, -1);
  EXPECT_EQ(p.holdItem.get(), ball) << "rolled 0.9 s into the swing";
  y.f.run.runSeconds(1);
  EXPECT_FALSE(p.holdItem);

  eng::SceneObject* cola = openOn(y, "foods/Cola");
  y.call(game::itemWindowRow, -1, 0, "L");
  // Half a second is enough for the 0.4 s of a throw, where the lowball above needs a full second
  // for its 0.9 s.
  y.f.run.runSeconds(0.5);
  EXPECT_FALSE(p.holdItem) << "thrown";
  EXPECT_FALSE(cola->transform().parent());

  openOn(y, "fastFood/tray");
  // Exactly the price: 150 must still buy the meal and leave 0.
  p.money = 150;
  EXPECT_EQ(y.call(game::itemWindowRow, -1, 0, "R"), RowOutcome::endFrame);
  EXPECT_EQ(p.money, 0);
  EXPECT_FALSE(p.itemWindow);
}

TEST(ItemWindow, TheScopeGoesOnAndOffWithL) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.m().ScopeFrame = y.f.run.find("/Canvas/Game/Scope");  // bound as play begins
  ASSERT_TRUE(game::componentAt<eng::Image>(y.m().ScopeFrame));
  Character& p = y.player();
  openOn(y, "Mk98");
  // The first (L) turns the scope on and keeps the window, since the second (L) is read by the
  // same row. That one turns off the scope and closes the window too.
  EXPECT_EQ(y.call(game::itemWindowRow, -1, 0, "L"), RowOutcome::endFrame);
  EXPECT_TRUE(y.m().isSniper);
  EXPECT_TRUE(scopeShown(y));
  EXPECT_TRUE(p.itemWindow) << "the scope view is part of the open window";
  y.call(game::itemWindowRow, -1, 0, "L");
  EXPECT_FALSE(y.m().isSniper);
  EXPECT_FALSE(scopeShown(y));
  EXPECT_FALSE(p.itemWindow);
}

TEST(ItemWindow, TheCardButtonsOnlyOnThePlayersTurnWhileTheTableWaits) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.resetPlayer();
  y.m().gameInit();  // the card table bound, as play begins
  auto* table = dynamic_cast<game::trump*>(y.m().trumpGame.get());
  ASSERT_TRUE(table);
  // Asked before the mode is set: with no game running the row does not apply, whatever the table
  // holds.
  EXPECT_EQ(y.call(game::cardGameRow), RowOutcome::notApplicable);
  y.m().MiniGameMode = 1;
  table->status = "Your turn";
  table->status2 = "Cards 13";
  // Two rows miss one condition each: the wrong player in state 3, and player 0 in state 2. The
  // buttons need player 0 and state 3 together.
  const struct {
    int playerNo;
    int state;
    bool choosing;
  } cases[] = {{1, 3, false}, {0, 2, false}, {0, 3, true}};
  for (const auto& c : cases) {
    // The trace packs both values into one number: player 1 in state 3 shows as 13.
    SCOPED_TRACE(c.playerNo * 10 + c.state);
    table->playerNo = c.playerNo;
    table->state = c.state;
    // (R) is pressed just where it is not offered, to show that it does nothing there. In the last
    // row it would end the game before the prompt is checked.
    EXPECT_EQ(y.call(game::cardGameRow, -1, 0, c.choosing ? "" : "R"), RowOutcome::endFrame);
    EXPECT_EQ(y.line2(), c.choosing ? "Cards 13\nYour turn\n(A)Drop (B)Pass (R)Cancel" : "Cards 13\nYour turn");
    EXPECT_EQ(y.m().MiniGameMode, 1) << "R is not offered";
  }
  // Relies on the loop's last row, which left the table at player 0 and state 3, where (R) is
  // offered.
  y.call(game::cardGameRow, -1, 0, "R");
  EXPECT_EQ(y.m().MiniGameMode, 0) << "the game was ended";
}

}  // namespace
