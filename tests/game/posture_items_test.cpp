// The end of the player's on-foot chain: the B posture cycle, the stowed
// item taken in hand, the item menu, and the bath alone or with the lover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/resting_scene.h"
#include "game/talk_scene.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using resting_scene::Rest;

// Somewhere in the open, away from every seat, spot and locker.
const eng::Vector3 kOpen = walkers::kField + eng::Vector3(0, 0, 6);

// A frame is run first so that the animator can act on the pose just set; read without it, the
// state could still be the one before the key press. The fallback text matches none of the
// expected state names, so a missing animator fails with a readable message.
std::string stateOf(Rest& r) {
  r.f.run.runFrames(1);
  eng::Animator* a = r.animator();
  return a ? std::string(a->getCurrentState(0).name) : "<no animator>";
}

TEST(PostureAndItems, BStepsThroughSixPosturesOrThreeBehindTheContentGate) {
  for (bool gated : {false, true}) {
    SCOPED_TRACE(gated ? "iOS" : "open");
    Rest r;
    ASSERT_TRUE(r.ready());
    // Main::iOS is static, so it is written explicitly for both runs. The other settings are the
    // same in both, which leaves the gate as the one difference.
    Main::iOS = gated;
    r.m().env1.playCount = 1;
    r.putPlayer(kOpen);
    // sitType is expected to go up by one with each press and to wrap to 0 after 5, or after 2
    // when gated.
    const std::vector<int> cycle = gated ? std::vector<int>{1, 2, 0} : std::vector<int>{1, 2, 3, 4, 5, 0};
    for (int expected : cycle) {
      SCOPED_TRACE(expected);
      EXPECT_EQ(r.press({'B'}), RowOutcome::endFrame);
      EXPECT_EQ(r.p().sitType, expected);
      EXPECT_EQ(r.p().isCrouch, expected == 1);
      EXPECT_EQ(r.pose("Crouch"), expected == 1);
      // The second step differs between the runs: it is the Bath pose when open and Seiza when
      // gated.
      EXPECT_EQ(r.pose("Bath"), expected == 2 && !gated);
      EXPECT_EQ(r.pose("Sleep"), expected == 5);
      // Null means that no state name is compared. That holds for steps 1 and 5 and for the open
      // step 2, which the pose flags above already cover.
      const char* state = expected == 0                  ? "idle"
                          : expected == 3 || (expected == 2 && gated) ? "Seiza"
                          : expected == 4                  ? "Sleep2"
                                                           : nullptr;
      if (state) {
        EXPECT_EQ(stateOf(r), state);
      }
    }
  }
}

TEST(PostureAndItems, TheCapsuleShrinksWhileCrouchedAndTheShieldMoves) {
  Rest r;
  ASSERT_TRUE(r.ready());
  r.putPlayer(kOpen);
  auto* capsule = game::componentAt<eng::CharacterController>(r.p().cc);
  ASSERT_TRUE(capsule && capsule->enabled());
  eng::SceneObject* shield = r.f.run.scene().createObject("shield");
  r.p().holdItem = shield;
  // The first press crouches. The capsule drops from its standing height to 0.15 and the held
  // shield moves up to 0.589.
  r.press({'B'});
  EXPECT_FLOAT_EQ(capsule->height(), 0.15f);
  EXPECT_FLOAT_EQ(capsule->center().y, 0.2f);
  EXPECT_NEAR(shield->transform().localPosition().y, 0.589f, 1e-4f);
  // The second press goes on to the next posture instead of standing up, yet the capsule is back
  // at full size. Its centre of 0.6 is half the height of 1.2, so the capsule starts at the feet
  // again.
  r.press({'B'});
  EXPECT_FLOAT_EQ(capsule->height(), 1.2f);
  EXPECT_FLOAT_EQ(capsule->center().y, 0.6f);
  EXPECT_NEAR(shield->transform().localPosition().y, 0.065f, 1e-4f);
}

TEST(PostureAndItems, TheStowedItemIsTakenInHandThenTheMenuOffered) {
  Rest r(1);
  ASSERT_TRUE(r.ready());
  r.putPlayer(kOpen);
  // A second character is needed to see what taking the item in hand does to others: its murderNo
  // is set to the player further down and must be cleared.
  Character& witness = r.f.put(0, {30, 0, 0});
  eng::SceneObject* mask = r.f.run.scene().createObject("Anbumask2");
  eng::SceneObject* other = r.f.run.scene().createObject("Cola");
  r.p().holdItem = other;
  r.p().isItemHave = 7;
  r.p().holdItem2 = mask;
  r.p().isItemHave2 = 9;
  r.walk();
  EXPECT_EQ(r.line2(), "(A)Item Menu");  // a full hand: only the menu

  // The object and its number together describe a slot, so both are emptied here. The same pair is
  // checked after the item changes hands, when the second slot must be empty and hold -1.
  r.p().holdItem = {};
  r.p().isItemHave = -1;
  r.p().isStateEat = true;
  EXPECT_EQ(r.walk(), RowOutcome::notApplicable);  // eating: nothing
  EXPECT_EQ(r.line2(), "");
  r.p().isStateEat = false;
  EXPECT_EQ(r.walk(), RowOutcome::endFrame);
  EXPECT_EQ(r.line2(), "(A)Item equip");
  // The witness holds the player's number until the stowed Anbumask2 is taken in hand, and must
  // then be back at -1.
  witness.murderNo = r.p().no;
  r.press({'A'});
  EXPECT_EQ(r.p().holdItem.get(), mask);
  EXPECT_EQ(r.p().isItemHave, 9);
  EXPECT_FALSE(r.p().holdItem2);
  EXPECT_EQ(r.p().isItemHave2, -1);
  EXPECT_EQ(witness.murderNo, -1);

  r.walk();
  EXPECT_EQ(r.line2(), "(A)Item Menu");
  r.press({'A'});
  EXPECT_TRUE(r.p().itemWindow);
  EXPECT_TRUE(r.p().PanelImage && r.p().PanelImage->activeSelf());
  r.walk();
  EXPECT_EQ(r.line2(), "");  // the window is open: no second menu
}

struct Bath : Rest {
  Bath() : Rest(1) {}
  // Returns a reference into the points array, so the tests check that it has more than 8 entries
  // before using it.
  const eng::ObjectRef& spot() { return m().points[8]; }
  // The player beside bath spot 8 with `emotion`; the lover `metres` from the spot, or none.
  void take(float emotion, float metres = -1) {
    // The player starts 0.3 beside the spot, so that a later distance of almost zero proves a move
    // onto it. An hp of 10 leaves room for the restoring to show.
    putPlayerAt(spot(), {0.3f, 0, 0});
    p().emotion = emotion;
    p().hp = 10;
    // A negative distance means no lover. Otherwise the distance is measured from the spot along
    // x, not from the player.
    if (metres >= 0) {
      Character& lover = f.put(0, {});
      talk_scene::freeToTalk(lover);
      lover.hp = 10;
      lover.transform().setPosition(spot()->transform().position() + eng::Vector3(metres, 0, 0));
      p().lover = lover.no;
    }
    // The walk has to come before the key, because it is what puts up the offer that A then
    // accepts.
    walk();
    EXPECT_EQ(line1(), "(A)Take a bath");
    press({'A'});
  }
};

TEST(PostureAndItems, TheBathRestoresAndGladdensUnlessFullyGlad) {
  Bath b;
  ASSERT_TRUE(b.ready() && b.m().points.size() > 8 && b.spot());
  // With emotion already at 100 the bath restores hp but adds no emotion, and no floating text may
  // appear.
  b.take(100);
  EXPECT_TRUE(b.p().isBath);
  EXPECT_TRUE(b.p().isCrouch);
  EXPECT_TRUE(b.pose("Bath"));
  EXPECT_FLOAT_EQ(b.p().hp, b.p().hpMax);
  EXPECT_FLOAT_EQ(b.p().emotion, 100);
  EXPECT_LT(b.distanceTo(b.spot()), 1e-3f);
  std::vector<std::string> texts = talk_scene::floatingTexts(b.f);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "+10 emotion"), 0);
  EXPECT_EQ(reaction_scene::Field::balloon(b.p()), "It's feel good.");

  b.take(50);
  EXPECT_FLOAT_EQ(b.p().emotion, 60);
  texts = talk_scene::floatingTexts(b.f);
  // The first bath left no such text, so the single one found must come from the second, which
  // raised emotion from 50 to 60.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "+10 emotion"), 1);
  // In the bath the spot is not offered again.
  b.walk();
  EXPECT_NE(b.line1(), "(A)Take a bath");
}

TEST(PostureAndItems, TheLoverWithinFourMetresJoinsTheBath) {
  // The two distances lie on either side of the limit: 4.0 still joins and 4.01 does not.
  for (float metres : {4.0f, 4.01f}) {
    SCOPED_TRACE(metres);
    Bath b;
    ASSERT_TRUE(b.ready() && b.m().points.size() > 8 && b.spot());
    b.take(0, metres);
    Character& lover = b.f.at(0);
    const bool joins = metres <= 4;
    EXPECT_EQ(lover.freeze, joins);
    // The comparison works both ways: the lover who joins is restored to full hp, and the one who
    // stays away must still be below it.
    EXPECT_EQ(lover.hp == lover.hpMax, joins);
    EXPECT_EQ(eng::Vector3::distance(lover.transform().position(), b.spot()->transform().position()) < 1e-3f, joins);
    if (!joins) continue;
    EXPECT_EQ(lover.state, 0);
    EXPECT_TRUE(game::componentAt<eng::Animator>(lover.anim)->getBool("Bath"));
    // Out of the bath, the lover is let go.
    b.p().isBath = false;
    // The release is not immediate; the frames have to run before the lover's freeze is lifted.
    b.f.run.runFrames(2);
    EXPECT_FALSE(lover.freeze);
  }
}

}  // namespace
