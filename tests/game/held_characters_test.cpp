// Rows 44 and 47 of the player's table: a sleeper taken by a limb or
// looked up, a dragged body dropped or thrown, and a carried character put
// down on the ground, in the air or on the bus.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/row_scene.h"

namespace {

using game::Character;
using game::RowOutcome;
using row_scene::Yard;

// Starts each round from a reset player, so a loop can call it again for every distance. It puts
// character 0 the given metres ahead and makes it a sleeper with 300 on its timer. It sets only
// those two fields itself, so a test that needs another state or an order must set them on the
// returned reference.
Character& sleeperAhead(Yard& y, float metres) {
  y.resetPlayer();
  Character& c = y.ahead(0, metres);
  c.sleep = true;
  c.sleepTimer = 300;
  return c;
}

TEST(HeldCharacters, ASleeperIsOfferedOnlyBetweenATenthAndAMetre) {
  Yard y;
  ASSERT_TRUE(y.ready());
  game::Main::English = true;
  for (float metres : {0.1f, 0.5f, 1.0f}) {
    SCOPED_TRACE(metres);
    Character& c = sleeperAhead(y, metres);
    // The outer two distances sit exactly on the limits and must be refused, so both bounds are
    // exclusive. Comparing floats with == works because metres holds the same 0.5f literal.
    const bool offered = metres == 0.5f;
    EXPECT_EQ(y.call(game::sleeperRow, c.no, metres), offered ? RowOutcome::endFrame : RowOutcome::notApplicable);
    if (offered) {
      EXPECT_EQ(y.line1(), "(R)Drag (L)Info.\n#11 " + y.player().getName(c.no));
    }
  }
  // Awake, or a café customer waiting for its order, it is not a sleeper here.
  Character& c = sleeperAhead(y, 0.5f);
  // The distance stays at 0.5, which was accepted above, so only the waking can explain the
  // refusal.
  c.sleep = false;
  EXPECT_EQ(y.call(game::sleeperRow, c.no, 0.5f), RowOutcome::notApplicable);
  // Asleep again, so that the refusal now comes from state 34 with an order and not from being
  // awake.
  c.sleep = true;
  c.state = 34;
  c.cafeOrder = "burger";
  EXPECT_EQ(y.call(game::sleeperRow, c.no, 0.5f), RowOutcome::notApplicable);
}

TEST(HeldCharacters, RDragsASleeperUnlessTheHandIsTakenAndLShowsItsSheet) {
  Yard y;
  ASSERT_TRUE(y.ready());
  Character& c = sleeperAhead(y, 0.5f);
  // The second character has two uses: first it fills the player's hand, later it is the one whose
  // sheet is open.
  Character& other = y.ahead(1, 3);
  Character& p = y.player();
  // isDrag and isDrag2 hold a character's number, or -1 when free. With isDrag taken, R still ends
  // the frame but must leave isDrag2 at -1.
  p.isDrag = other.no;
  EXPECT_EQ(y.call(game::sleeperRow, c.no, 0.5f, "R"), RowOutcome::endFrame);
  EXPECT_EQ(p.isDrag2, -1);
  p.isDrag = -1;
  EXPECT_EQ(y.call(game::sleeperRow, c.no, 0.5f, "R"), RowOutcome::endFrame);
  EXPECT_EQ(p.isDrag2, c.no);
  EXPECT_EQ(p.dragPart, "RightFoot");

  // L is a toggle on the same sleeper: the first press opens the sheet and stores the number, the
  // second closes it and puts the number back to -1.
  y.call(game::sleeperRow, c.no, 0.5f, "L");
  EXPECT_TRUE(p.informationWindow);
  EXPECT_EQ(p.informationNo, c.no);
  y.call(game::sleeperRow, c.no, 0.5f, "L");
  EXPECT_FALSE(p.informationWindow);
  EXPECT_EQ(p.informationNo, -1);
  // The sheet open on someone else moves to the sleeper.
  p.informationWindow = true;
  // Whether L closes depends on the stored number and not only on the open window. With another's
  // number there, the press changes the number and the window stays open.
  p.informationNo = other.no;
  y.call(game::sleeperRow, c.no, 0.5f, "L");
  EXPECT_TRUE(p.informationWindow);
  EXPECT_EQ(p.informationNo, c.no);
}

TEST(HeldCharacters, ADraggedBodyIsKeptMidSwingDroppedWithAAndThrownWithL) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.resetPlayer();
  game::Main::English = true;
  Character& body = y.ahead(0, 1);
  // The kill comes three frames before the drag, so the body has been through some frames as a
  // dead one when it is taken.
  body.kill({0, 0, 1}, 10, 0);
  y.f.run.runFrames(3);
  Character& p = y.player();
  // The joint and the number are set by hand because this test skips the row that picks a body up.
  // Both are needed: the joint holds the Spine, the number tells the row whom it holds.
  p.dragConnect(body.no, "Spine");
  p.isDrag = body.no;
  p.isCrouch = true;
  eng::Animator* animator = y.animator();
  ASSERT_TRUE(animator);

  // Playing the swing directly puts the animator in the middle of a throw without starting one, so
  // the A that follows meets only the animation.
  animator->play("Swing3");
  // No character ahead is passed, only -1 and 0: this row works from whom the player already
  // holds.
  EXPECT_EQ(y.call(game::draggingOrCarryingRow, -1, 0, "A"), RowOutcome::endFrame);
  EXPECT_EQ(y.line2(), "deadbody (A)Drop (L)Throw");
  EXPECT_EQ(p.isDrag, body.no) << "A is ignored while the throw swings";
  // L does not let go in the same call. The body leaves the hand later in the swing, so the test
  // waits up to 0.6 s for isDrag to fall back to -1.
  y.call(game::draggingOrCarryingRow, -1, 0, "L");
  ASSERT_TRUE(y.f.run.runUntil([&] { return p.isDrag == -1; }, 0.6));

  // A dragged living one who died is a body too: A lets go of it.
  animator->play("idle");
  // isDrag2 is the slot that R fills for a sleeper. The dead body is put there to stand for one
  // that died while dragged.
  p.isDrag2 = body.no;
  p.isCrouch = true;
  EXPECT_EQ(y.call(game::draggingOrCarryingRow, -1, 0, "A"), RowOutcome::endFrame);
  EXPECT_EQ(p.isDrag2, -1);
  EXPECT_FALSE(p.isCrouch);
  // ... and L throws it like any body.
  p.dragConnect(body.no, "Spine");
  // The A above let go of the body, so it has to be joined again before it can be thrown.
  p.isDrag2 = body.no;
  y.call(game::draggingOrCarryingRow, -1, 0, "L");
  // L first moves the number from isDrag2 to isDrag within the call. From there the throw runs as
  // for any body and empties isDrag in its turn.
  EXPECT_EQ(p.isDrag2, -1);
  EXPECT_EQ(p.isDrag, body.no);
  EXPECT_TRUE(y.f.run.runUntil([&] { return p.isDrag == -1; }, 0.6));
}

TEST(HeldCharacters, ACarriedCharacterPutDownOnTheBusInTheAirOrOnTheGround) {
  Yard y;
  ASSERT_TRUE(y.ready());
  eng::SceneObject* bus = y.m().bus.get();
  ASSERT_TRUE(bus);
  enum Where { onBus, inAir, onGround };
  for (Where where : {onBus, inAir, onGround}) {
    SCOPED_TRACE(where);
    y.resetPlayer();
    Character& c = y.ahead(0, 0.5f);
    Character& p = y.player();
    ASSERT_TRUE(p.playerTorso);
    // The carry is built by hand: child of the torso, frozen, state 19, and its number in isDakko.
    // Putting down must undo the parent in every case, but the freeze and the state are checked
    // only on the bus and the ground.
    c.transform().setParent(&p.playerTorso->transform());
    c.freeze = true;
    c.state = 19;
    p.isDakko = c.no;
    // On the bus isBus and isGround are both true, so this case also shows that the bus takes
    // precedence over the ground.
    p.isBus = where == onBus;
    p.isGround = where != inAir;
    p.transform().setPosition(p.transform().position() + eng::Vector3(0, where == inAir ? 3.0f : 0.0f, 0));
    // Without a button the row only shows its prompt, and the character stays in the arms until A.
    EXPECT_EQ(y.call(game::draggingOrCarryingRow, -1, 0), RowOutcome::endFrame);
    EXPECT_EQ(y.line2(), "(A)Drop");
    EXPECT_EQ(p.isDakko, c.no);
    EXPECT_EQ(y.call(game::draggingOrCarryingRow, -1, 0, "A"), RowOutcome::endFrame);
    EXPECT_EQ(p.isDakko, -1);
    if (where == onBus) {
      EXPECT_EQ(c.transform().parent(), &bus->transform());
      // The place is local to the bus: within 1.2 either way in x, within 5 in z, and at floor
      // height 0.28. The same three numbers must be left in the ride fields.
      const eng::Vector3 at = c.transform().localPosition();
      EXPECT_LE(std::abs(at.x), 1.2f);
      EXPECT_LE(std::abs(at.z), 5.0f);
      EXPECT_FLOAT_EQ(at.y, 0.28f);
      EXPECT_TRUE(c.isBus);
      EXPECT_FLOAT_EQ(c.rideRangeX, 1.2f);
      EXPECT_FLOAT_EQ(c.rideRangeZ, 5);
      EXPECT_FLOAT_EQ(c.rideFloorY, 0.28f);
      EXPECT_EQ(c.state, static_cast<int>(Character::st::mobile));
      EXPECT_FALSE(c.freeze);
      // Character 0 is used again in the next round, so it is taken off the bus here and does not
      // start that round as a rider.
      c.transform().setParent(nullptr);
      c.isBus = false;
    } else if (where == inAir) {
      EXPECT_FALSE(c.transform().parent());
      EXPECT_TRUE(c.dropHeightRecorded());
      // The recorded drop height is the character's own height at release, above 1 m because the
      // player was raised by 3.
      EXPECT_FLOAT_EQ(c.dropPositionY, c.transform().position().y);
      EXPECT_GT(c.dropPositionY, 1.0f);
      // A character without an animator passes as well; only an animator still enabled fails.
      eng::Animator* limp = game::animatorOf(c);
      EXPECT_TRUE(!limp || !limp->enabled()) << "a ragdoll";
      EXPECT_EQ(c.state, 19) << "not restarted";
    } else {
      EXPECT_FALSE(c.transform().parent());
      EXPECT_EQ(c.state, static_cast<int>(Character::st::freetime));
      EXPECT_FALSE(c.freeze);
    }
  }
}

}  // namespace

namespace {

// The whole road through the player's own handler: A on the pad takes the
// dead body ahead (row 41), L on the pad throws it (row 47).
TEST(HeldCharacters, ThroughThePlayersHandlerABodyIsTakenAndThrown) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.resetPlayer();
  Character& body = y.ahead(0, 1.2f);
  body.kill({0, 0, 1}, 10, 0);
  y.f.run.runFrames(3);
  Character& p = y.player();
  // Sets the pad's click again on each check until done() holds, for at most one second. done() is
  // asked first, so no click is added once the body is in hand, where another A would drop it.
  auto clickUntil = [&](const eng::ObjectRef& pad, const std::function<bool()>& done) {
    return y.f.run.runUntil(
        [&] {
          if (done()) return true;
          if (auto* joypad = game::componentAt<game::Joypad>(pad)) joypad->onClicked = true;
          return false;
        },
        1);
  };
  ASSERT_TRUE(clickUntil(y.m()._joypadA, [&] { return p.isDrag == body.no; }));
  // One more frame lets the handler write the prompt for the body now held.
  y.f.run.runFrames(1);
  EXPECT_EQ(p.preAction2, "deadbody (A)Drop (L)Throw");
  // A single click is enough here. The body is still held 0.3 s later and must be gone within
  // another 0.3 s, which makes the same 0.6 s limit as in the row's own test.
  game::componentAt<game::Joypad>(y.m()._joypadL)->onClicked = true;
  y.f.run.runSeconds(0.3);
  EXPECT_EQ(p.isDrag, body.no) << "still swinging";
  EXPECT_TRUE(y.f.run.runUntil([&] { return p.isDrag == -1; }, 0.3));
}

}  // namespace
