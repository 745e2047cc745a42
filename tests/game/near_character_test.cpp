// The player beside another character: the talk prompt and its four
// buttons, the shrine maiden's lottery, straddling and getting off, and the
// reload of an armed classmate in zombie mode.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/weapon.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player_rows.h"
#include "game/talk_scene.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using reaction_scene::Field;
using namespace talk_scene;
using namespace player_rows;

// The head of the talk prompt. The text after "#" is added per character, and the tests match the
// result as a prefix, because another line, such as the lottery's, can follow it.
constexpr const char* kTalkHead = "(A)Talk (B)Follow me\n(R)Carry (L)Info.\n#";

// One scene that a test can use for several passes: setUp puts the player and character 0 back to
// a known start, so a loop may call it once per case. What the tests change beyond that, such as
// an open talk or a held gun, they undo themselves.
struct Beside {
  Field f{1};

  Character& player() { return *f.player; }
  // The player facing +z, character 0 `metres` ahead facing it, both free.
  Character& setUp(float metres, int type = 0) {
    f.putPlayer({0, 0, 0});
    Character& p = player();
    freeToTalk(p);
    p.transform().setRotation(eng::Quaternion::identity());
    p.reputation.assign(70, 0.0f);
    // These hold the number of the character being held. Nobody is therefore -1 and not 0, since 0
    // is the number of the character placed beside the player.
    p.isDakko = p.isDrag = p.isDrag2 = p.isStraddle = -1;
    p.isSitdown = false;
    p.wait = p.isKuji = false;
    p.informationWindow = false;
    p.informationNo = -1;
    p.money = 0;
    f.m->isZombie = false;
    f.m->isSniper = false;
    Character& n = place(f, 0, {0, 0, metres}, 180, type);
    n.isKuji = false;
    // Carrying and straddling make the character a child of one of the player's bones; each pass
    // has to start with it at the root of the scene.
    n.transform().setParent(nullptr);
    walkers::cameraNear(p);
    f.settle();
    // Done last, so that a prompt read afterwards comes from the row under test and not from the
    // steps above.
    clearPrompts(f);
    return n;
  }
  RowOutcome near(Character& n) { return run(f, game::nearHumanRow, n.no); }
  // The number shown counts from one: character 0 appears as "#1" followed by its name.
  std::string talkPrompt(const Character& n) { return kTalkHead + std::to_string(n.no + 1) + " " + n.getName(n.no); }
};

// Both limits are excluded: 0.15 m and 0.5 m give the prompt, exactly 0.1 m and exactly 1 m do
// not. A refused distance must also leave the frame to others, which is what notApplicable
// reports.
TEST(NearCharacter, TheTalkPromptNeedsTheCharacterStrictlyBetweenATenthAndAMetre) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  const struct {
    float metres;
    bool offered;
  } cases[] = {{0.5f, true}, {0.15f, true}, {1.0f, false}, {0.1f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metres);
    Character& n = b.setUp(c.metres);
    const RowOutcome outcome = run(b.f, game::nearHumanRow, n.no, c.metres);
    EXPECT_EQ(outcome, c.offered ? RowOutcome::endFrame : RowOutcome::notApplicable);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the prompt begins with the expected text.
    EXPECT_EQ(prompt1(b.f).rfind(b.talkPrompt(n), 0) == 0, c.offered) << prompt1(b.f);
    if (c.offered) {
      EXPECT_EQ(b.player().lookTarget, n.no);
    }
  }
}

// The prompt and the talk have different lower limits. At 0.15 m the prompt is shown and the frame
// is taken, yet A opens nothing; at 0.5 m the same press sets isCommunicate on both sides.
TEST(NearCharacter, ATalksOnlyFromAFifthOfAMetre) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  for (float metres : {0.15f, 0.5f}) {
    SCOPED_TRACE(metres);
    Character& n = b.setUp(metres);
    click(b.f, {kA});
    EXPECT_EQ(b.near(n), RowOutcome::endFrame);
    EXPECT_EQ(prompt1(b.f).rfind(b.talkPrompt(n), 0), 0u);
    const bool talks = metres > 0.2f;
    EXPECT_EQ(n.isCommunicate, talks);
    EXPECT_EQ(b.player().isCommunicate, talks);
    if (talks) {
      EXPECT_EQ(n.talkingNo, b.player().no);
      // Opening the talk also moves the pair: they stood 0.5 m apart before the press and stand
      // 0.7 m apart after it.
      EXPECT_NEAR(b.player().getDistance(n.no), 0.7f, 0.01f);
    }
    b.player().stopTaklingEachOther();
  }
}

// Zero is the limit and still agrees: an opinion of -1 is refused, 0 is accepted. The balloon
// shows who speaks, the character when it refuses and the player when the request is made.
TEST(NearCharacter, BAsksToFollowUnlessTheCharacterDislikesThePlayer) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  for (float opinion : {-1.0f, 0.0f}) {
    SCOPED_TRACE(opinion);
    Character& n = b.setUp(0.5f);
    // The row is indexed by the number of the one judged. The player is number 2, which is also
    // what goalNo must hold once the character follows.
    n.reputation[2] = opinion;
    click(b.f, {kB});
    EXPECT_EQ(b.near(n), RowOutcome::endFrame);
    if (opinion < 0) {
      EXPECT_EQ(balloon(n), "No!");
      EXPECT_EQ(n.state, 0);
    } else {
      EXPECT_EQ(balloon(b.player()), "Follow me");
      EXPECT_EQ(n.state, of(Character::st::FollowMe));
      EXPECT_EQ(n.goalNo, 2);
    }
  }
}

// At this distance A alone would open a talk, so both isCommunicate flags staying false shows that
// B wins and that the two actions are not run one after the other.
TEST(NearCharacter, BAndATogetherActAsBOnly) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  Character& n = b.setUp(0.5f);
  click(b.f, {kA, kB});
  b.near(n);
  EXPECT_EQ(n.state, of(Character::st::FollowMe));
  EXPECT_FALSE(n.isCommunicate);
  EXPECT_FALSE(b.player().isCommunicate);
}

TEST(NearCharacter, LTogglesTheInfoSheetOfThatCharacter) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  Character& n = b.setUp(0.5f);
  b.player().informationWindow = true;
  b.player().informationNo = 30;  // someone else's sheet is replaced, not closed
  click(b.f, {kL});
  b.near(n);
  EXPECT_TRUE(b.player().informationWindow);
  EXPECT_EQ(b.player().informationNo, n.no);
  click(b.f, {kL});
  b.near(n);
  EXPECT_FALSE(b.player().informationWindow);
  EXPECT_EQ(b.player().informationNo, -1);
}

// Any of the three ways of holding someone blocks R. In those passes the character beside the
// player must stay at the root and unfrozen; only in the last pass is it frozen, attached to the
// torso and recorded in isDakko.
TEST(NearCharacter, RCarriesInTheArmsUnlessSomeoneIsHeldAlready) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  enum Held { nobody, carrying, draggingBody, draggingAlive };
  for (Held held : {carrying, draggingBody, draggingAlive, nobody}) {
    SCOPED_TRACE(held);
    Character& n = b.setUp(0.5f);
    Character& p = b.player();
    p.model = 0;
    // 30 is just someone other than the character beside the player, so a refusal cannot be
    // mistaken for that character being carried.
    if (held == carrying) p.isDakko = 30;
    if (held == draggingBody) p.isDrag = 30;
    if (held == draggingAlive) p.isDrag2 = 30;
    click(b.f, {kR});
    b.near(n);
    ASSERT_TRUE(p.playerTorso);
    if (held != nobody) {
      EXPECT_EQ(n.transform().parent(), nullptr);
      EXPECT_FALSE(n.freeze);
      continue;
    }
    EXPECT_EQ(p.isDakko, n.no);
    EXPECT_TRUE(n.freeze);
    EXPECT_EQ(n.transform().parent(), &p.playerTorso->transform());
    held_items::expectPose(n.gameObject(), {0.015f, -0.983f, 0.231f}, {0, -90, 0}, "carried");
    n.transform().setParent(nullptr);
    p.isDakko = -1;
  }
}

// Follows the whole cycle: a crouching character gets its own prompt, A attaches it to the
// player's hips instead of opening a talk, and from then on a different row handles the frame
// until A is pressed again.
TEST(NearCharacter, ACrouchingCharacterIsStraddledAndLetGoAgain) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  Character& n = b.setUp(0.5f);
  Character& p = b.player();
  p.model = 0;
  eng::Animator* animator = game::animatorOf(n);
  ASSERT_TRUE(animator);
  // Only the animation is changed, so it is the playing state that makes the character count as
  // crouching. The refusal test below uses "CrouchWalk" to the same effect.
  animator->play("CrouchIdle");
  // No button is pressed yet: the first run only shows the prompt, and the one after the click
  // acts on it.
  EXPECT_EQ(b.near(n), RowOutcome::endFrame);
  EXPECT_EQ(prompt1(b.f), "(A)Straddle\n#" + std::to_string(n.no + 1) + " " + n.getName(n.no));
  click(b.f, {kA});
  b.near(n);
  EXPECT_FALSE(n.isCommunicate);
  ASSERT_EQ(p.isStraddle, n.no);
  // The character is held by wait while straddled, and getting off must release it again.
  EXPECT_TRUE(n.wait);
  ASSERT_TRUE(p.playerHipmaster);
  EXPECT_EQ(n.transform().parent(), &p.playerHipmaster->transform());
  held_items::expectNear(n.transform().localPosition(), {0, -0.72f, 0.11f}, "straddled");

  // While straddling only getting off is offered.
  EXPECT_EQ(b.near(n), RowOutcome::notApplicable);
  EXPECT_EQ(run(b.f, game::getOffStraddledRow, n.no), RowOutcome::endFrame);
  EXPECT_EQ(prompt2(b.f), "(A)Get off");
  click(b.f, {kA});
  run(b.f, game::getOffStraddledRow, n.no);
  EXPECT_EQ(p.isStraddle, -1);
  EXPECT_FALSE(n.wait);
  EXPECT_EQ(n.transform().parent(), nullptr);
}

// The refusal follows the sign of the opinion, as with the request to follow: the character
// answers, nobody is recorded as straddled and nothing is attached.
TEST(NearCharacter, ADislikingCrouchingCharacterRefusesToBeStraddled) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  Character& n = b.setUp(0.5f);
  n.reputation[2] = -5;
  ASSERT_TRUE(game::animatorOf(n));
  game::animatorOf(n)->play("CrouchWalk");
  click(b.f, {kA});
  b.near(n);
  EXPECT_EQ(balloon(n), "No!");
  EXPECT_EQ(b.player().isStraddle, -1);
  EXPECT_EQ(n.transform().parent(), nullptr);
}

// One reload turns two magazines into one and fills the gun to maxBullets. With no magazine left
// the row does not apply, so it must not take the frame away from the talk prompt.
TEST(NearCharacter, AnArmedClassmateIsReloadedInZombieModeWhileItHasMagazines) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  for (int magazines : {2, 0}) {
    SCOPED_TRACE(magazines);
    Character& n = b.setUp(0.5f);
    b.f.m->isZombie = true;
    eng::SceneObject* gun = held_items::holdFrom(b.f.run, n, "Pistol");
    ASSERT_TRUE(gun);
    auto* record = gun->getComponent<game::weapon>();
    ASSERT_TRUE(record);
    // The ammunition is kept twice, in the gun's record and on the character. Both start out equal
    // here, and after the reload the bullets and the magazines must agree again.
    record->bullets = 0;
    record->magazine = magazines;
    n.reload = 0;
    n.magazine = magazines;
    // Unlike the talk prompt, this one shows the character's number as it is, without adding one:
    // character 0 is "#0" here.
    const std::string prompt = "(A) " + n.getName(n.no) + "(#" + std::to_string(n.no) + ") Reload";
    if (magazines == 0) {
      EXPECT_EQ(run(b.f, game::reloadClassmateRow, n.no), RowOutcome::notApplicable);
      EXPECT_NE(prompt1(b.f), prompt);
      // The walk goes on to the talk prompt.
      EXPECT_EQ(b.near(n), RowOutcome::endFrame);
      continue;
    }
    EXPECT_EQ(run(b.f, game::reloadClassmateRow, n.no), RowOutcome::endFrame);
    EXPECT_EQ(prompt1(b.f), prompt);
    click(b.f, {kA});
    run(b.f, game::reloadClassmateRow, n.no);
    EXPECT_EQ(n.reload, record->maxBullets);
    EXPECT_GT(n.reload, 0);
    EXPECT_EQ(record->bullets, n.reload);
    EXPECT_EQ(n.magazine, 1);
    EXPECT_EQ(record->magazine, 1);
    // The next pass gives the character a new gun, so this one is destroyed and the reference to
    // it cleared.
    n.holdItem->scene().destroy(n.holdItem.get());
    n.holdItem = {};
  }
}

// The line in the prompt and the purchase are separate conditions. 499 is too little and 500 is
// enough; with enough money and a server the line appears, but A buys only once the opening time
// has come. In the other cases A falls through to an ordinary talk.
TEST(NearCharacter, TheShrineMaidenOffersTheLotteryWhenItCanBeBought) {
  // The opening time is compared with the wall clock, so the clock is fixed: "open" then means a
  // timer exactly equal to now, and "not yet" one exactly 90 seconds ahead.
  eng::FixedWallClock clock(eng::LocalDateTime{2026, 12, 27, 10, 0, 0, 0});
  eng::setWallClock(&clock);
  Beside b;
  ASSERT_TRUE(b.f.ready());
  const std::int64_t now = clock.localEpochSeconds();
  const struct {
    const char* what;
    int cents;
    bool reachable;
    std::int64_t opensIn;
    const char* line;  // nullptr: none
  } cases[] = {
      {"too little money", 499, true, 0, nullptr},
      {"no server", 500, false, 0, nullptr},
      {"not yet", 500, true, 90, "\nLottery can be purchased in 1.0min"},
      {"open", 500, true, 0, "\nPossible to buy lottery"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Main::overrideWebServer(c.reachable ? "http://127.0.0.1:9/" : "");
    Character& n = b.setUp(0.5f, static_cast<int>(game::CharacterType::shrineMaiden));
    b.player().money = c.cents;
    b.f.m->env1.kujiTimer2 = now + c.opensIn;
    // Closes the panel first, so that finding it active after the press can only be the work of
    // that press.
    b.f.m->kujiWindow(0);
    b.near(n);
    const std::string shown = prompt1(b.f);
    // Leaving out the first letter matches both "Lottery" and "lottery", so one search covers the
    // two possible lines.
    const bool hasLine = shown.find("otter") != std::string::npos;
    EXPECT_EQ(hasLine, c.line != nullptr) << shown;
    if (c.line) {
      EXPECT_EQ(shown.substr(shown.size() - std::string(c.line).size()), c.line);
    }
    click(b.f, {kA});
    b.near(n);
    eng::SceneObject* kuji = b.f.run.find("/Canvas/Kuji");
    ASSERT_TRUE(kuji);
    // A line alone is not enough: the "not yet" case shows one and still does not buy.
    const bool buys = c.line && c.opensIn == 0;
    EXPECT_EQ(kuji->activeInHierarchy(), buys);
    EXPECT_EQ(n.isKuji, buys);
    EXPECT_EQ(b.player().isKuji, buys);
    EXPECT_EQ(n.wait, buys);
    EXPECT_EQ(b.player().wait, buys);
    // Without the lottery A talks (the "not yet" case too).
    EXPECT_EQ(n.isCommunicate, !buys);
    b.player().stopTaklingEachOther();
  }
  // The override is static and would outlast this test, so it is put back along with the panel.
  Main::overrideWebServer("");
  b.f.m->kujiWindow(0);
  // The clock is a local variable; the engine's pointer to it has to be withdrawn before it goes
  // out of scope.
  eng::setWallClock(nullptr);
}

TEST(NearCharacter, ADraggedLivingCharacterIsLetGo) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  Character& n = b.setUp(0.5f);
  Character& p = b.player();
  p.isDrag2 = n.no;
  // Lifting the character gives the recorded drop height a value of its own to match, rather than
  // the height it was placed at.
  n.transform().setPosition(n.transform().position() + eng::Vector3{0, 0.3f, 0});
  EXPECT_EQ(run(b.f, game::draggingOrCarryingRow, n.no), RowOutcome::endFrame);
  EXPECT_EQ(prompt2(b.f), "(A)Drop");
  click(b.f, {kA});
  run(b.f, game::draggingOrCarryingRow, n.no);
  EXPECT_EQ(p.isDrag2, -1);
  EXPECT_FLOAT_EQ(n.dropPositionY, n.transform().position().y);
}

}  // namespace

namespace {

// As a new player meets it, through the player's own frame: the prompt
// beside a student, A opening the talk window, Praise answered and the
// window gone, then a knife's stab with X.
TEST(NearCharacter, ANewPlayerTalksPraisesAndThenStabs) {
  Beside b;
  ASSERT_TRUE(b.f.ready());
  Character& n = b.setUp(0.5f);
  Character& p = b.player();
  n.timer3 = 0;
  n.hp = n.hpMax = 100;
  // Set by hand here and again before the stab, because the player's own frames run the rows in
  // this test and have to settle on this character.
  p.lookableNearestNo = n.no;
  b.f.run.runFrames(3);
  EXPECT_EQ(prompt1(b.f).rfind(b.talkPrompt(n), 0), 0u) << prompt1(b.f);

  // Held for exactly one frame and then released, so the frames that follow do not see the button
  // as still down.
  eng::input().pressButton(kA);
  b.f.run.runFrames(1);
  eng::input().releaseButton(kA);
  b.f.run.runSeconds(0.5);
  ASSERT_TRUE(p.isCommunicate);
  // This pointer is used again after the talk has closed, which works because closing hides the
  // window and does not destroy it.
  const eng::SceneObject* window = b.f.m->talkWindow.get();
  ASSERT_TRUE(window && window->activeInHierarchy());
  EXPECT_EQ(line(b.f.run.find("/Canvas/Talk/Button1/Text")), "Praise");

  ASSERT_TRUE(b.f.run.click("/Canvas/Talk/Button1"));
  b.f.run.runFrames(1);
  EXPECT_FALSE(window->activeInHierarchy());
  EXPECT_FALSE(p.isCommunicate);
  EXPECT_NE(balloon(p), "");

  // The player is free as soon as the answer is given, but the character may stay in the talk
  // longer; the stab has to wait for it.
  ASSERT_TRUE(b.f.run.runUntil([&] { return !n.isCommunicate; }, 10));
  // A bare object with nothing but its name is enough to arm the player here.
  p.holdItem = b.f.run.scene().createObject("Knife");
  p.timer4 = 0;
  p.lookableNearestNo = n.no;
  b.f.run.runFrames(1);
  eng::input().pressButton(kX);
  b.f.run.runFrames(1);
  eng::input().releaseButton(kX);
  b.f.run.runFrames(1);
  // The victim is frozen at once, while the loss of health is only looked for after the stab has
  // had 3.5 seconds to play out.
  EXPECT_TRUE(n.freeze);
  b.f.run.runSeconds(3.5);
  EXPECT_LT(n.hp, 100);
}

}  // namespace
