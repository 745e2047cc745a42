// The player's seats: the own classroom chair (the seat mission, the school
// bags into the desk), any free chair (two sitting poses), the ski board's
// way off, and the barber chair for the hairdresser on duty.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/cafe_scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player/joypad.h"
#include "game/world/chair.h"

namespace {

using cafe_scene::kA;
using game::Character;
using game::Main;
using game::RowOutcome;

// Passed to touch for the classroom chair and the café chair alike, so the seat object, and not
// this number, tells the two apart.
constexpr int kChairItemNo = 202;
constexpr int kBarberChairItemNo = 245;
// World position the seated player must reach to within 1e-4. It is given as numbers here, not
// derived from the chair's transform.
const eng::Vector3 kBarberSeat{-28.7f, 0.15f, 58.52f};

// Adds seat handling to the café play fixture. The first test goes through the inherited prompt
// and press, while the others call the row function directly through row().
struct Seats : cafe_scene::Play {
  eng::Animator* animator() { return player->anim ? player->anim->getComponent<eng::Animator>() : nullptr; }
  game::chair* record(eng::SceneObject* seat) { return game::componentAt<game::chair>(seat); }
  // The player beside `seat`, the sensor reporting it.
  void before(eng::SceneObject* seat) {
    // Half a metre off the seat, so that ending up within 0.05 m of it later proves the player was
    // moved onto it.
    putPlayer(seat->transform().position() + eng::Vector3(0, 0, 0.5f));
    touch(seat, kChairItemNo);
    player->pickupChair = seat;
  }
  // Row 36 alone, with A clicked on the pad when `click` is set.
  RowOutcome row(bool click) {
    // Both texts are emptied first, so what preAction1 and preAction2 hold afterwards was put
    // there by this one call and not by an earlier one.
    player->showActionText1("");
    player->showActionText2("");
    if (auto* pad = game::componentAt<game::Joypad>(m->_joypadA); pad && click) pad->onClicked = true;
    game::ActionFrame frame{*player, *m};
    const RowOutcome outcome = game::chairsBoardBarberRow(frame);
    // The click is taken back whether or not the row used it, otherwise a following row(false)
    // would still see the button pressed.
    if (auto* pad = game::componentAt<game::Joypad>(m->_joypadA)) pad->onClicked = false;
    return outcome;
  }
};

TEST(ChairsBoardBarber, TheOwnChairCompletesTheSeatMissionAndTakesTheBags) {
  Seats s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* own = s.player->myChair.get();
  ASSERT_TRUE(own && s.player->myDesk);
  eng::SceneObject* desk = s.player->myDesk.get();
  // The mission has to be open at the start. The rounds below do not reset it, so the change from
  // 0 to 1 happens in the first one and the later ones check that it stays.
  ASSERT_EQ(s.m->mis1.locked[0], 0);
  // What goes into the desk depends on the item and on where it is carried: "bag" leaves the hand
  // but stays when stowed, "bag2" and "bag3" leave the stowed place, and the cola stays in the
  // hand.
  struct Case {
    const char* hand;
    const char* stowed;
    bool handGoes, stowedGoes;
  } cases[] = {{"bag", "bag2", true, true}, {"bag", "bag", true, false}, {"foods/Cola", "bag3", false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.hand) + " + " + k.stowed);
    s.before(own);
    eng::ObjectRef hand = s.make(k.hand);
    eng::ObjectRef stowed = s.make(k.stowed);
    s.player->holdItem = hand;
    // The two slots get different numbers so that a mix-up would show: an emptied slot must read
    // -1 and a kept one its own 204 or 215.
    s.player->isItemHave = 204;
    s.player->holdItem2 = stowed;
    s.player->isItemHave2 = 215;
    EXPECT_EQ(s.prompt(), "(A)Sit Down");
    s.press(kA);
    EXPECT_EQ(s.m->mis1.locked[0], 1) << "the seat mission";
    // A taken chair carries the number of its sitter, 2 for the player; -1 means free.
    EXPECT_EQ(s.record(own)->reserveNo, 2);
    EXPECT_EQ(s.player->lastSittingChair.get(), own);
    EXPECT_TRUE(s.player->isSitdown);
    EXPECT_LT((s.player->transform().position() - own->transform().position()).magnitude(), 0.05f);
    EXPECT_EQ(hand->transform().parent() == &desk->transform(), k.handGoes);
    EXPECT_EQ(static_cast<bool>(s.player->holdItem), !k.handGoes);
    EXPECT_EQ(s.player->isItemHave, k.handGoes ? -1 : 204);
    EXPECT_EQ(stowed->transform().parent() == &desk->transform(), k.stowedGoes);
    EXPECT_EQ(static_cast<bool>(s.player->holdItem2), !k.stowedGoes);
    EXPECT_EQ(s.player->isItemHave2, k.stowedGoes ? -1 : 215);
    // Seated, the chair is taken: nothing more is offered there.
    s.touch(own, kChairItemNo);
    EXPECT_EQ(s.prompt(), "");
    // The next round starts from a standing player and a free chair, so the test stops here if
    // getting up fails.
    ASSERT_TRUE(s.standUp());
    EXPECT_EQ(s.record(own)->reserveNo, -1);
    EXPECT_FALSE(s.player->isSitdown);
    for (const eng::ObjectRef& o : {hand, stowed})
      if (o) s.run.scene().destroy(o.get());
  }
}

TEST(ChairsBoardBarber, AFreeChairSitsInOneOfTwoPosesAndATakenOneIsNotOffered) {
  Seats s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* seat = s.m->CafeChair.empty() ? nullptr : s.m->CafeChair.front().get();
  ASSERT_TRUE(seat);
  s.before(seat);
  s.player->money = 0;  // no café order: this is about the seat
  // Reserved by somebody else. Even with A clicked the row must pass, show no text and leave the
  // 10 in place.
  s.record(seat)->reserveNo = 10;
  EXPECT_EQ(s.row(true), RowOutcome::notApplicable);
  EXPECT_EQ(s.player->preAction1, "");
  EXPECT_EQ(s.record(seat)->reserveNo, 10);

  s.record(seat)->reserveNo = -1;
  eng::Animator* animator = s.animator();
  ASSERT_TRUE(animator);
  int first = 0;
  constexpr int kSits = 400;
  for (int i = 0; i < kSits; ++i) {
    // The flags and the reservation are undone before every sit: the seat taken in the last round
    // would make the row not applicable, and a leftover flag would spoil the check that exactly
    // one pose is set.
    animator->setBool("SitDown", false);
    animator->setBool("SitDown2", false);
    s.record(seat)->reserveNo = -1;
    ASSERT_EQ(s.row(true), RowOutcome::endFrame);
    const bool sitDown = animator->getBool("SitDown");
    EXPECT_NE(sitDown, animator->getBool("SitDown2"));
    first += sitDown;
  }
  // The pose is drawn at random, the first with a chance of 0.7. Of 400 sits, 256 to 304 may use
  // it, which is about 2.6 standard deviations (0.023 each) to either side.
  EXPECT_NEAR(first / static_cast<double>(kSits), 0.7, 0.06);
  // Shown but not pressed: the frame is taken, the chair stays free.
  s.record(seat)->reserveNo = -1;
  EXPECT_EQ(s.row(false), RowOutcome::endFrame);
  EXPECT_EQ(s.record(seat)->reserveNo, -1);
}

TEST(ChairsBoardBarber, OnTheBoardOnlyTheWayOffIsOffered) {
  Seats s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* board = s.make("Ski");
  ASSERT_TRUE(board);
  // The ride is built by hand in four parts: the parent, isSki, skiRb and the disabled controller.
  // Getting off has to undo all four.
  s.putPlayer(board->transform().position());
  s.player->transform().setParent(&board->transform());
  s.player->isSki = true;
  s.player->skiRb = board;
  auto* controller = game::componentAt<eng::CharacterController>(s.player->cc);
  ASSERT_TRUE(controller);
  controller->setEnabled(false);
  // The barber chair below would be offered, but the board comes first.
  s.m->barber = -1;
  // With barber at -1, this is the pair under which the last test sees the haircut offered, so an
  // empty preAction1 is owed to the board.
  s.m->barber2 = 57;
  s.touch(s.run.find("/Town/BarberShop/BarberChair"), kBarberChairItemNo);
  EXPECT_EQ(s.row(false), RowOutcome::endFrame);
  EXPECT_EQ(s.player->preAction1, "");
  EXPECT_EQ(s.player->preAction2, "(A)Get off Board");
  EXPECT_TRUE(s.player->isSki);
  EXPECT_EQ(s.row(true), RowOutcome::endFrame);
  EXPECT_FALSE(s.player->isSki);
  EXPECT_EQ(s.player->transform().parent(), nullptr);
  EXPECT_TRUE(controller->enabled());
  EXPECT_FALSE(s.player->skiRb);
}

TEST(ChairsBoardBarber, TheBarberChairWaitsForAFreeChairAndAHairdresserOnDuty) {
  Seats s;
  ASSERT_TRUE(s.ready());
  eng::SceneObject* chair = s.run.find("/Town/BarberShop/BarberChair");
  ASSERT_TRUE(chair);
  // barber is the number of whoever has the chair and barber2 that of the hairdresser, with -1 for
  // nobody. The offer needs the first to be -1 and the second not to be.
  struct Case {
    int barber, barber2;
    bool offered;
  } cases[] = {{10, 57, false}, {-1, -1, false}, {-1, 57, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.barber) + ", " + std::to_string(k.barber2));
    s.putPlayer(chair->transform().position() + eng::Vector3(0, 0, -0.6f));
    s.touch(chair, kBarberChairItemNo);
    s.m->barber = k.barber;
    s.m->barber2 = k.barber2;
    EXPECT_EQ(s.row(false) == RowOutcome::endFrame, k.offered);
    EXPECT_EQ(s.player->preAction1, k.offered ? "(A)change hairStyle" : "");
    s.player->showActionText1("");
  }
  // Relies on the last case being the offered one: the player still stands at the free chair with
  // the hairdresser on duty, so the cases cannot be reordered freely.
  ASSERT_EQ(s.row(true), RowOutcome::endFrame);
  EXPECT_EQ(s.m->barber, 2);
  EXPECT_TRUE(s.player->isSitdown);
  EXPECT_FALSE(s.player->isCrouch);
  EXPECT_LT((s.player->transform().position() - kBarberSeat).magnitude(), 1e-4f);
  eng::Animator* animator = s.animator();
  ASSERT_TRUE(animator);
  EXPECT_TRUE(animator->getBool("SitDown"));
  // Taken by the player, the chair is offered to nobody.
  EXPECT_EQ(s.row(false), RowOutcome::notApplicable);
}

}  // namespace
