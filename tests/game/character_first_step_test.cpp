// A character's record after construction and after its first start-up step.
#include <string>

#include "engine/anim/animator.h"
#include "game/game_fixture.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using game_test::GameRun;
using game_test::kOpenGround;
using st = Character::st;


// No frame is run after the body is created, so the fields are read before the start-up step can
// change them.
TEST(CharacterFirstStep, ConstructorDefaults) {
  GameRun run;
  eng::SceneObject* o = run.scene().instantiate("Tavinel/npc", kOpenGround, eng::Quaternion::identity());
  ASSERT_NE(o, nullptr);
  const Character* c = o->getComponent<Character>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->cameraRotateSpeed, 90);
  EXPECT_EQ(c->state, -1);
  EXPECT_EQ(c->nextState, -1);
  // -1 means none in all of these, because 0 is a valid character number.
  for (int v : {c->isItemHave, c->isItemHave2, c->isStraddle, c->lover, c->ridingLover, c->LoveMaxNo, c->HateMaxNo,
                c->LovedMaxNo, c->HatedMaxNo, c->pickupItem})
    EXPECT_EQ(v, -1);
  // Every character knows the player's number, not just the player.
  EXPECT_EQ(c->playerNo, 2);
  EXPECT_TRUE(c->existHead);
  EXPECT_EQ(c->ragDrag, 1);
  EXPECT_EQ(c->foods.size(), 58u);
}

TEST(CharacterFirstStep, FirstActivityByKind) {
  struct Case {
    int no;
    CharacterType kind;
    const char* body;
    const char* model;
    int state;
    bool zombieFlag;
  };
  // A state of -1 means the character has no activity after its first step. The kind alone does
  // not settle the state: maids 85 and 68 share kind and body, yet number 68 starts in clothes and
  // the other in cafeMaid.
  const Case cases[] = {
      {80, CharacterType::student, "Tavinel/npc", "Tavinel/f02_h_noRag", -1, false},
      {81, CharacterType::teacher, "Tavinel/npc", "Tavinel/f02_h_noRag", -1, false},
      {82, CharacterType::crowd, "Tavinel/npc", "Tavinel/f02_h_noRag", static_cast<int>(st::freetime), false},
      {83, CharacterType::crowd2, "Tavinel/npc", "Tavinel/f02_h_noRag", static_cast<int>(st::freetime), false},
      {84, CharacterType::guard, "Tavinel/sakura", "", static_cast<int>(st::freetime), false},
      {85, CharacterType::maid, "Tavinel/naoko", "", static_cast<int>(st::cafeMaid), false},
      {68, CharacterType::maid, "Tavinel/naoko", "", static_cast<int>(st::clothes), false},
      {86, CharacterType::badBoy, "Tavinel/npc", "Tavinel/furyo_norag", -1, false},
      {87, CharacterType::zombie, "Tavinel/npc", "Tavinel/zomOyaji", static_cast<int>(st::zombie), true},
      {88, CharacterType::zombieGirl, "Tavinel/npc", "Tavinel/zgirl_noRag", static_cast<int>(st::zombie2), true},
      {89, CharacterType::zombieMaid, "Tavinel/npc", "Tavinel/zgirl_noRag", static_cast<int>(st::zombie), true},
  };
  GameRun run;
  // The world's own characters take their first step here, before the new ones exist, so the
  // single frame after the placing is the first step of the new ones.
  run.runFrames(1);
  for (const Case& c : cases)
    ASSERT_NE(run.placeCharacter(c.no, c.body, kOpenGround, c.model, static_cast<int>(c.kind)), nullptr) << c.no;
  run.runFrames(1);
  for (const Case& c : cases) {
    Character* ch = run.character(c.no);
    EXPECT_EQ(ch->state, c.state) << c.no;
    // Characters left at -1 are not asked about a routine, since none was started for them.
    if (c.state >= 0) {
      EXPECT_TRUE(ch->routine.alive()) << c.no;  // the first activity is running
    }
    auto* animator = ch->anim ? ch->anim->getComponent<eng::Animator>() : nullptr;
    ASSERT_NE(animator, nullptr) << c.no;
    EXPECT_EQ(animator->getBool("Zombie"), c.zombieFlag) << c.no;
    EXPECT_EQ(ch->reputation.size(), 70u);
    EXPECT_EQ(ch->talkingNo, -1);
    // Exactly 5: the step sets the timer and has not yet counted it down.
    EXPECT_EQ(ch->timer3, 5);
    EXPECT_EQ(ch->goalNo, -1);
    // Crowds and guards set off on their free-time walk in their first step,
    // the zombie girl on her first wander, the clothes store's clerk towards
    // its counter.
    EXPECT_EQ(ch->isGoal, c.state != static_cast<int>(st::freetime) && c.state != static_cast<int>(st::zombie2) &&
                              c.state != static_cast<int>(st::clothes))
        << c.no;
    // These references are looked up for every kind of character, whether or not its first
    // activity uses them.
    EXPECT_NE(ch->principalDesk.get(), nullptr);
    EXPECT_NE(ch->toilet03.get(), nullptr);
    EXPECT_NE(ch->drink4.get(), nullptr);
    EXPECT_EQ(ch->main.get(), run.main());
  }
}

TEST(CharacterFirstStep, ThePlayersBodyIsNeverAZombieAndGetsItsHud) {
  GameRun run;
  Character* player = run.character(2);
  ASSERT_NE(player, nullptr);
  // Set before the first frame, so the start-up step meets a player marked as a zombie and has to
  // turn it back into a student.
  player->type = static_cast<int>(CharacterType::zombieGirl);
  run.runFrames(1);
  EXPECT_EQ(player->type, static_cast<int>(CharacterType::student));
  // The zombie girl's first activity must not have started either, or the state would be zombie2.
  EXPECT_EQ(player->state, -1);
  EXPECT_NE(player->Baloon.get(), nullptr);
  EXPECT_TRUE(player->Baloon->activeSelf());
  EXPECT_NE(player->fukidasi.get(), nullptr);
  EXPECT_NE(player->playerHead.get(), nullptr);
  EXPECT_NE(player->playerHipmaster.get(), nullptr);
  // The camera has to be found and then switched off, so both its presence and its inactive state
  // are checked.
  ASSERT_NE(player->mirrorCamera.get(), nullptr);
  EXPECT_FALSE(player->mirrorCamera->activeSelf());
  EXPECT_NE(player->gameMessage.get(), nullptr);
  EXPECT_NE(player->ActionText2.get(), nullptr);
  EXPECT_EQ(player->myLocker.get(), run.find("/SCHOOL_ALL/lockers/locker3"));
  // The list has ten places, of which the first eight are filled and the ninth is empty.
  ASSERT_EQ(player->mobiles.size(), 10u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NE(player->mobiles[i].get(), nullptr) << i;
  EXPECT_EQ(player->mobiles[8].get(), nullptr);
  EXPECT_NE(player->gunTarget.get(), nullptr);
  EXPECT_NE(player->LR.get(), nullptr);
  // The HUD was shown to bind it, then hidden again for the top menu.
  EXPECT_FALSE(run.find("/Canvas/Game")->activeSelf());
}

TEST(CharacterFirstStep, TalkDelayRanges) {
  GameRun run;
  run.runFrames(1);
  // Numbers 0 to 2 belong to the run itself and get no delay, as does number 3 below, although it
  // is a student like the odd numbers from 91 on.
  for (int no = 0; no <= 2; ++no) EXPECT_EQ(run.character(no)->timer2, 0) << no;
  // Ten staff on even numbers and ten students on odd ones, to see several random draws of each.
  for (int no = 90; no < 110; ++no) {
    const bool staff = no % 2 == 0;
    run.placeCharacter(no, "Tavinel/npc", kOpenGround, "Tavinel/f02_h_noRag",
                       staff ? static_cast<int>(CharacterType::principal) : static_cast<int>(CharacterType::student));
  }
  run.placeCharacter(3, "Tavinel/npc", kOpenGround, "Tavinel/f02_h_noRag", 0);
  run.runFrames(1);
  EXPECT_EQ(run.character(3)->timer2, 0);
  for (int no = 90; no < 110; ++no) {
    const float t = run.character(no)->timer2;
    // Staff wait three times as long, so dividing by 3 brings both groups into the same range of
    // 10 to 29. A principal's 87 becomes 29 and a student's 29 stays as it is.
    const float base = no % 2 == 0 ? t / 3 : t;
    EXPECT_GE(base, 10) << no;
    EXPECT_LE(base, 29) << no;
    // The cast cuts off fractions, so this holds only for whole numbers. A staff delay of 40 would
    // give 13.33 and fail, which shows that the whole draw is tripled.
    EXPECT_EQ(base, static_cast<float>(static_cast<int>(base))) << no;
  }
}

}  // namespace
