// Rows 40 and 41 of the player's table: the pumpkin's cure, a dead body
// dragged by the limb its kind is taken by or injected, the tray into the
// fast-food bin, the basement stairs and the shovel at the gravel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/bodies_trash_basement.h"
#include "game/row_scene.h"
#include "game/world/suna.h"
#include "game/world/syringe.h"

namespace {

using eng::Vector3;
using game::Character;
using game::RowOutcome;
using row_scene::Yard;

// Searches the whole scene and passes over objects already marked for destruction, since those
// stay in the list for a while. Null when nothing matches.
eng::SceneObject* firstNamed(Yard& y, const std::string& name) {
  for (eng::SceneObject* o : y.f.run.scene().allObjects())
    if (o->name() == name && !o->destroyPending()) return o;
  return nullptr;
}

// Character 0 lying dead `metres` ahead of the player.
Character& deadAhead(Yard& y, float metres, int type = 0) {
  // The player is reset before the body is placed, because the body's spot is measured from where
  // the player stands.
  y.resetPlayer();
  Character& body = y.ahead(0, metres, type);
  body.kill({0, 0, 1}, 10, 0);
  // A few frames let the death take effect before a row is asked about the body.
  y.f.run.runFrames(3);
  return body;
}

TEST(BodiesAndTrash, APumpkinCuresConvertedZombiesAndLetsTheWalkGoOn) {
  Yard y;
  ASSERT_TRUE(y.ready());
  // Covers the whole range of converted kinds. 50 and 54 are the two that the pumpkin leaves as
  // they are.
  for (int kind = 50; kind <= 57; ++kind) {
    SCOPED_TRACE(kind);
    y.resetPlayer();
    Character& z = y.ahead(0, 0.6f, kind);
    // Frozen beforehand, so the cure can be seen to lift it.
    z.freeze = true;
    eng::SceneObject* pumpkin = y.hold("Pumpkin");
    ASSERT_TRUE(pumpkin);
    const bool curable = kind != 50 && kind != 54;
    // A cure returns goOn, not endFrame, so the rows after it still run in the same frame.
    EXPECT_EQ(y.call(game::pumpkinRow, z.no, 0.6f, "A"), curable ? RowOutcome::goOn : RowOutcome::notApplicable);
    if (curable) {
      EXPECT_TRUE(game::isHumanKind(z.type));
      EXPECT_FALSE(z.freeze);
      EXPECT_FALSE(y.player().holdItem);
      EXPECT_EQ(y.player().isItemHave, -1);
      EXPECT_TRUE(pumpkin->destroyPending());
    } else {
      EXPECT_EQ(z.type, kind);
      // A refused pumpkin is not used up: it stays in the hand.
      EXPECT_EQ(y.player().holdItem.get(), pumpkin);
    }
  }
  // At a metre nobody is within its reach.
  y.resetPlayer();
  Character& z = y.ahead(0, 1, 51);
  y.hold("Pumpkin");
  EXPECT_EQ(y.call(game::pumpkinRow, z.no, 1.0f, "A"), RowOutcome::notApplicable);
  EXPECT_EQ(z.type, 51);
}

TEST(BodiesAndTrash, ADeadBodyAt1_5mIsDraggedALivingOneOffersNothing) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.resetPlayer();
  Character& living = y.ahead(0, 1.5f);
  // The body has the same place and distance as the dead one below, so death alone makes the
  // difference.
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, living.no, 1.5f, "A"), RowOutcome::notApplicable);

  Character& body = deadAhead(y, 1.5f);
  game::Main::English = true;
  // Without a pad the row just shows its prompt and marks the target; isDrag must still be -1
  // afterwards.
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, body.no, 1.5f), RowOutcome::endFrame);
  EXPECT_EQ(y.line1(), "(A)Drag " + y.player().getName(body.no) + "(Dead)");
  EXPECT_EQ(y.player().lookTarget, body.no);
  EXPECT_EQ(y.player().isDrag, -1);
  body.o2 = 0;  // no blood puddle, so the grip takes the next draw
  // A copy of the game's generator: drawing from it foretells the next draw without using it up,
  // so the row then draws the same number.
  eng::Random draws = eng::gameRandom();
  const int draw = draws.range(0, 2);
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, body.no, 1.5f, "A"), RowOutcome::endFrame);
  EXPECT_EQ(y.player().isDrag, body.no);
  EXPECT_TRUE(y.player().isCrouch);
  // The grip is worked out in the same two steps as in the game: the kind and the draw name a
  // part, then the body confirms it or falls back to its hip.
  EXPECT_EQ(y.player().dragPart, game::dragGripOn(body, game::deadBodyGrip(0, draw)));
  // Dragging one, a second body is not offered.
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, body.no, 1.5f), RowOutcome::notApplicable);
  // Nor beyond 2 m, nor with the cart in hand.
  y.player().dragDisConnect(body.no);
  // The drag is undone in full, both the link and the number; otherwise the refusals below could
  // come from the drag still going on.
  y.player().isDrag = -1;
  // The limit itself is already too far: exactly 2.0 m is refused.
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, body.no, 2.0f), RowOutcome::notApplicable);
  y.hold("cart");
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, body.no, 1.5f), RowOutcome::notApplicable);
}

TEST(BodiesAndTrash, TheGripFollowsTheKind) {
  // Each kind has one fixed part or a choice of three. Comparing whole sets over the draws 0 to 2
  // shows that each of the three parts can come up and that no other does.
  const struct {
    std::set<int> kinds;
    std::set<std::string> parts;
  } table[] = {
      {{45, 47, 52, 53, 54}, {"Root_M", "Knee_L", "Knee_R"}},
      {{49, 56}, {"RightKnee"}},
      {{48, 55}, {"RightLeg"}},
      {{50}, {"Torso"}},
      {{0, 1, 5, 40, 44, 46, 51, 57}, {"LeftFoot", "RightFoot", "Spine"}},
  };
  for (const auto& row : table)
    for (int kind : row.kinds) {
      std::set<std::string> seen;
      for (int draw = 0; draw <= 2; ++draw) seen.insert(std::string(game::deadBodyGrip(kind, draw)));
      EXPECT_EQ(seen, row.parts) << "kind " << kind;
    }
}

TEST(BodiesAndTrash, APartTheBodyLacksFallsBackToItsHipOnce) {
  Yard y;
  ASSERT_TRUE(y.ready());
  Character& body = deadAhead(y, 1);
  ASSERT_TRUE(body.playerHipmaster);
  // The log is emptied so that the count below covers this test's two calls and nothing from the
  // scene's start.
  y.f.run.log.clear();
  EXPECT_EQ(game::dragGripOn(body, "NoSuchBone"), body.playerHipmaster->name());
  EXPECT_EQ(game::dragGripOn(body, "NoSuchBone"), body.playerHipmaster->name());
  // Both calls fall back to the hip but the lack is logged once, so a missing bone does not fill
  // the log.
  EXPECT_EQ(y.f.run.log.count("has no NoSuchBone"), 1);
  EXPECT_EQ(game::dragGripOn(body, "Spine"), "Spine");
}

TEST(BodiesAndTrash, AnEmptySyringeDragsAFilledOneInjects) {
  Yard y;
  ASSERT_TRUE(y.ready());
  Character& body = deadAhead(y, 1.5f);
  game::Main::English = true;
  eng::SceneObject* held = y.hold("syringe");
  ASSERT_TRUE(held);
  y.f.run.runFrames(1);  // a new syringe starts empty in its first frame
  auto* syringe = held->getComponent<game::Syringe>();
  ASSERT_TRUE(syringe && syringe->empty);
  y.call(game::bodyTrashBasementRow, body.no, 1.5f);
  // rfind with position 0 asks whether the line starts with this text; the body's name follows it.
  EXPECT_EQ(y.line1().rfind("(A)Drag ", 0), 0u);
  // Filled by hand with a number and a name, so that the same body at the same distance now offers
  // the injection instead of the drag.
  syringe->empty = false;
  syringe->no = 1;  // revival
  syringe->mname = "revive";
  y.call(game::bodyTrashBasementRow, body.no, 1.5f);
  EXPECT_EQ(y.line1(), "(X)Injection");
  // The body carried in the arms is never injected.
  y.player().isDakko = body.no;
  y.call(game::bodyTrashBasementRow, body.no, 1.5f);
  EXPECT_EQ(y.line1().rfind("(A)Drag ", 0), 0u);
  y.player().isDakko = -1;

  // The injection answers the release of X. The calls before this one had no release and so did
  // nothing but show the prompt.
  y.releaseX();
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, body.no, 1.5f), RowOutcome::endFrame);
  EXPECT_TRUE(syringe->empty) << "the injection has begun";
  const Vector3 gap = body.transform().position() - y.player().transform().position();
  // The player is moved into place beside the body: 0.5 and 0.2 at right angles make sqrt(0.25 +
  // 0.04) = 0.5385. Height is left out, since the two may differ there.
  EXPECT_NEAR(Vector3(gap.x, 0, gap.z).magnitude(), 0.5385f, 0.01f);  // 0.5 before it, 0.2 aside
}

TEST(BodiesAndTrash, TheTrayGoesIntoTheFastFoodBin) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.resetPlayer();
  game::Main::English = true;
  // The trigger object is set directly instead of walking the player up to the bin.
  y.player().triggerItemObj = firstNamed(y, "trashbox2");
  ASSERT_TRUE(y.player().triggerItemObj);
  EXPECT_EQ(y.call(game::bodyTrashBasementRow), RowOutcome::notApplicable) << "nothing to throw away";
  eng::SceneObject* tray = y.hold("fastFood/tray");
  ASSERT_TRUE(tray);
  // Without a press the tray stays in the hand and just the prompt appears; the press in the next
  // call uses it up.
  EXPECT_EQ(y.call(game::bodyTrashBasementRow), RowOutcome::endFrame);
  EXPECT_EQ(y.line1(), "(A)take out the trash");
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, -1, 0, "A"), RowOutcome::endFrame);
  EXPECT_FALSE(y.player().holdItem);
  EXPECT_EQ(y.player().isItemHave, -1);
  EXPECT_TRUE(tray->destroyPending());
}

TEST(BodiesAndTrash, TheStairsLeadToTheBasementAndBack) {
  Yard y;
  ASSERT_TRUE(y.ready());
  const auto* pools = game::componentAt<game::Main2>(y.m().main2);
  // The cases below read way points 5 and 6, so the list must hold at least seven.
  ASSERT_TRUE(pools && pools->wayPoints.size() > 6);
  game::Main::English = true;
  const struct {
    const char* trigger;
    std::size_t wayPoint;
    // The two triggers lead to each other's ends: the stairs down to way point 6, the ones back up
    // to 5.
    const char* prompt;
  } cases[] = {{"basement", 6, "(A)go to basement"}, {"basement2", 5, "(A)return to my room"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    y.resetPlayer();
    y.player().triggerItemObj = firstNamed(y, c.trigger);
    ASSERT_TRUE(y.player().triggerItemObj);
    EXPECT_EQ(y.call(game::bodyTrashBasementRow), RowOutcome::endFrame);
    EXPECT_EQ(y.line1(), c.prompt);
    EXPECT_EQ(y.call(game::bodyTrashBasementRow, -1, 0, "A"), RowOutcome::endFrame);
    const Vector3 spot = pools->wayPoints[c.wayPoint]->transform().position();
    // No frame is run after the press, so the move has to be complete when the call returns.
    EXPECT_LT(Vector3::distance(y.player().transform().position(), spot), 0.05f);
  }
}

TEST(BodiesAndTrash, TheShovelDigsAndAnOpenHoleIsOnlyFilled) {
  Yard y;
  ASSERT_TRUE(y.ready());
  y.resetPlayer();
  game::Main::English = true;
  eng::SceneObject* gravel = firstNamed(y, "gravel");
  ASSERT_TRUE(gravel);
  auto* pile = gravel->getComponent<game::suna>();
  ASSERT_TRUE(pile);
  y.player().triggerItemObj = gravel;
  y.player().sunaObj = gravel;
  // At the pile but with empty hands the row does not apply, even with the button pressed.
  EXPECT_EQ(y.call(game::bodyTrashBasementRow, -1, 0, "A"), RowOutcome::notApplicable) << "no shovel in hand";
  y.hold("Shovel");
  eng::Animator* animator = y.animator();
  ASSERT_TRUE(animator);
  const struct {
    bool open;
    const char* prompt;
    const char* wrongPad;
    const char* pad;
  } cases[] = {{false, "(A)Dig", "B", "A"}, {true, "(B)Fill", "A", "B"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    pile->flag = c.open;
    // Clears the stroke left by the previous case, which would otherwise make the check after the
    // wrong button fail.
    animator->resetTrigger("Dig");
    // The wrong button still gets the prompt and ends the frame, but it must not start a stroke:
    // an open hole can't be dug again, nor a closed one filled.
    EXPECT_EQ(y.call(game::bodyTrashBasementRow, -1, 0, c.wrongPad), RowOutcome::endFrame);
    EXPECT_EQ(y.line1(), c.prompt);
    EXPECT_FALSE(animator->getBool("Dig"));
    EXPECT_EQ(y.call(game::bodyTrashBasementRow, -1, 0, c.pad), RowOutcome::endFrame);
    EXPECT_TRUE(animator->getBool("Dig")) << "the stroke has started";
    // Stops the stroke just started, so it can't run on into the next case and change the pile's
    // flag.
    y.player().stopAllRoutines();
  }
}

}  // namespace
