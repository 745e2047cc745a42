// Rows 32 and 33 of the player's table: money taken at once, a house door,
// a bed, a sofa, a school desk and the gym's vaulting horse, each by the name
// of the trigger the player stands in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/scene_util.h"
#include "game/fixture_rows.h"
#include "game/world/desk.h"

namespace {

using game::Main;
using fixture_rows::RowOutcome;
using fixture_rows::Stand;

// Row numbers as Stand::row() takes them, so that each test runs one row alone.
constexpr int kMoney = 32;
constexpr int kTriggers = 33;

TEST(HouseTriggers, MoneyIsTakenAtOnceWithinItsRange) {
  Stand s;
  ASSERT_TRUE(s.ready());
  struct Case {
    const char* name;
    int least, most;
  } cases[] = {{"Coin", 55, 89}, {"Dollar_bag", 115, 149}, {"Gold_bar", 175, 209}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The start values lie outside every possible gain, so the first coin sets both ends.
    int least = 1 << 30, most = 0;
    // Forty draws for each name look for an amount outside the range. Only the limits are checked,
    // not that they are reached, so an unlucky series cannot fail the test.
    for (int i = 0; i < 40; ++i) {
      eng::SceneObject* money = s.f.run.scene().createObject(k.name);
      s.p.pickupItemObj = money;
      // The player's money adds up over the loop, so each gain is measured against the sum just
      // before it.
      const int before = s.p.money;
      EXPECT_EQ(s.row(kMoney), RowOutcome::endFrame);
      least = std::min(least, s.p.money - before);
      most = std::max(most, s.p.money - before);
      // Destruction is only pending at this point, which is why the object can still be asked,
      // while the player's reference to it is already empty.
      EXPECT_TRUE(money->destroyPending());
      EXPECT_FALSE(s.p.pickupItemObj);
    }
    EXPECT_GE(least, k.least);
    EXPECT_LE(most, k.most);
  }
  // The name has to match as a whole: one that merely begins with Coin is not money.
  s.p.pickupItemObj = s.f.run.scene().createObject("Coin2");
  EXPECT_EQ(s.row(kMoney), RowOutcome::notApplicable);
}

TEST(HouseTriggers, TheDoorLeadsInAndOutTwoMetresAlongItsFacing) {
  Stand s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* door = s.find("/Town/Houses/House (3)/0door");
  ASSERT_TRUE(door);
  const eng::Transform& t = door->transform();
  struct Case {
    bool inRoom;
    const char* prompt;
    float along;
  } cases[] = {{false, "(A)enter house", 2}, {true, "(A)go out of house", -2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.prompt);
    // The flag alone decides which way the door leads, so it is set by hand and nobody has to walk
    // through the doorway.
    s.m.inRoom = k.inRoom;
    s.at(t.position());
    s.p.pickupItemObj = door;
    // The first call has no button and only shows the prompt; the move comes with the call after
    // the press.
    EXPECT_EQ(s.row(kTriggers), RowOutcome::endFrame);
    EXPECT_EQ(s.prompt(), k.prompt);
    s.press('A');
    s.row(kTriggers);
    // Both ways keep the same half metre to the door's right, and only the sign along its facing
    // changes: 2 m forward going in, 2 m back coming out.
    EXPECT_EQ(s.p.transform().position(), t.position() + t.forward() * k.along + t.right() * 0.5f);
  }
}

TEST(HouseTriggers, BedAndSofaPromptsGoOnceLyingOrSeated) {
  Stand s;
  ASSERT_TRUE(s.ready());
  struct Case {
    const char* path;
    const char* prompt;
    // A pointer to the member lets one loop check isSleep for the bed and isSitdown for the sofa.
    bool game::Character::*pose;
  } cases[] = {{"/Town/Homes/Home0/bed (0)/0bed", "(A)Sleep", &game::Character::isSleep},
               {"/Town/Homes/Home0/sofa (0)/0sofa", "(A)Sit down", &game::Character::isSitdown}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    // The bed round leaves the player lying down, and the row does not apply to someone lying or
    // seated, so the sofa round needs a free player.
    s.free();
    eng::SceneObject* trigger = s.find(k.path);
    ASSERT_TRUE(trigger);
    // The trigger is a child of the furniture, and the pose is taken at the parent's position.
    // Starting half a metre beside the trigger makes that move visible.
    const eng::Transform& piece = *trigger->transform().parent();
    s.at(trigger->transform().position() + eng::Vector3(0.5f, 0, 0));
    s.p.isCrouch = true;
    s.p.pickupItemObj = trigger;
    EXPECT_EQ(s.row(kTriggers), RowOutcome::endFrame);
    EXPECT_EQ(s.prompt(), k.prompt);
    s.press('A');
    s.row(kTriggers);
    EXPECT_TRUE(s.p.*k.pose);
    EXPECT_FALSE(s.p.isCrouch);
    EXPECT_EQ(s.p.transform().position(), piece.position());
    // Once the pose is taken the row stands aside and leaves no prompt, although the trigger is
    // still set.
    EXPECT_EQ(s.row(kTriggers), RowOutcome::notApplicable);
    EXPECT_EQ(s.prompt(), "");
  }
}

TEST(HouseTriggers, AnEmptyDeskTakesTheHeldItemAndAFullOneKeepsItsOwn) {
  Stand s;
  ASSERT_TRUE(s.ready());
  // The desk is turned by 90 degrees, so that an offset applied without the desk's rotation would
  // put the item in the wrong place.
  eng::SceneObject* desk = game::instantiateNamed("desk02", s.p.transform().position() + eng::Vector3(0, 0, 1),
                                                  eng::Quaternion::euler(0, 90, 0));
  ASSERT_TRUE(desk);
  // An item made a child of this desk with its local scale untouched would grow fivefold; the last
  // check of the test relies on that.
  desk->transform().setLocalScale({5, 5, 5});
  auto* record = desk->getComponent<game::desk>();
  eng::SceneObject* trigger = nullptr;
  for (eng::Transform* child : desk->transform().children())
    if (child->gameObject().name() == "schoolDesk") trigger = &child->gameObject();
  ASSERT_TRUE(record && trigger) << "the desk template carries its trigger";
  eng::SceneObject* cola = game::instantiateNamed("foods/Cola", s.p.transform().position(), eng::Quaternion::identity());
  ASSERT_TRUE(cola);
  const eng::Vector3 colaScale = cola->transform().lossyScale();

  eng::SceneObject* kept = s.f.run.scene().createObject("Cake");
  // The full desk comes first. It shows the same prompt, but A must change neither the desk's item
  // nor the player's hand.
  record->item = kept;
  s.p.holdItem = cola;
  // 0 counts as an item in the hand; the empty hand is -1, as checked after the item is put away.
  s.p.isItemHave = 0;
  s.p.pickupItemObj = trigger;
  EXPECT_EQ(s.row(kTriggers), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)Put Cola in the desk");
  s.press('A');
  s.row(kTriggers);
  EXPECT_EQ(record->item.get(), kept) << "a full desk keeps its item";
  EXPECT_EQ(s.p.holdItem.get(), cola);

  // Only the desk's item is removed, so the same press now succeeds for that reason alone.
  record->item = {};
  s.press('A');
  s.row(kTriggers);
  EXPECT_EQ(record->item.get(), cola);
  EXPECT_FALSE(s.p.holdItem);
  EXPECT_EQ(s.p.isItemHave, -1);
  EXPECT_EQ(cola->transform().parent(), &desk->transform());
  // The offset turns with the desk but is not multiplied by its scale of 5. After the turn of 90
  // degrees, 0.542 up and -0.058 along z becomes 0.542 up and -0.058 along x.
  EXPECT_EQ(cola->transform().position(),
            desk->transform().position() + desk->transform().rotation() * eng::Vector3(0, 0.542f, -0.058f));
  EXPECT_EQ(cola->transform().lossyScale(), colaScale) << "the item keeps its size in the scaled desk";
}

TEST(HouseTriggers, TheHorseStartsTheVault) {
  Stand s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* horse = s.find("/SCHOOL_ALL/Gym/vaulting horse");
  ASSERT_TRUE(horse);
  s.at(horse->transform().position() + eng::Vector3(0, 0, -1.2f));
  s.p.pickupItemObj = horse;
  EXPECT_EQ(s.row(kTriggers), RowOutcome::endFrame);
  EXPECT_EQ(s.prompt(), "(A)跳马 ");
  // Standing at the horse is not enough: the player stays free until A is pressed.
  EXPECT_FALSE(s.p.freeze);
  s.press('A');
  s.row(kTriggers);
  EXPECT_TRUE(s.p.freeze);
  // The vault takes over the player, who is frozen and set at a height of 0.9.
  EXPECT_NEAR(s.p.transform().position().y, 0.9f, 1e-4f);
}

}  // namespace
