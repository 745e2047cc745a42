// The player's HUD texts: the composite number formats, the constant hint
// line, the status line in each language and the prompt lines' frame reset.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.h"
#include "engine/ui/text.h"
#include "game/player/composite_format.h"
#include "game_fixture.h"

namespace {

using game_test::GameRun;

// Checks the HUD strings against expected text, first the composite formatter by itself and then
// the lines that a running player writes. The later tests share Hud, which starts a game and reads
// the text component behind a line. They set the language flags, the held item and similar state
// before each case, since the lines are built from that state. The hint and prompt lines are
// refreshed by running a frame, while the status line is mostly written by calling
// playerStatusUpdate directly.
TEST(PlayerTexts, CompositeFormatsFillPlaceholdersAndCopyBrokenOnes) {
  struct Case {
    const char* format;
    std::string expected;
  } cases[] = {
      {"HP{0:f1}", "HP100.0"},     {"${1:f1}", "$1.2"},
      {"{2}日元", "12300日元"},    {"{3}", "0.25"},
      {"{3:F1} {3:f0}", "0.3 0"},  {"{2:f1}", "12300.0"},
      {"{1:f2}{0:f0}", "1.20100"}, {"{4} {x} {0:g1} {", "{4} {x} {0:g1} {"},
      {"no places", "no places"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The arguments are numbered 0 to 3, so {4} has nothing behind it and is copied as written,
    // like {x} and the unsupported {0:g1}. The value 0.25 to one place gives 0.3, so the half goes
    // up and not to the even digit.
    EXPECT_EQ(game::compositeFormat(c.format, {100.0f, 1.2f, 12300, 0.25f}), c.expected);
  }
}

// A game in play with the player's HUD lines at hand.
struct Hud {
  Hud() {
    EXPECT_TRUE(run.startNewGame(1.5));
    player = run.character(2);
    main = run.main();
  }
  static std::string textOf(const eng::ObjectRef& o) {
    auto* t = o ? o->getComponent<eng::Text>() : nullptr;
    // The marker differs from an empty string, so a missing text component can't pass for an
    // emptied line.
    return t ? t->text : "<no text>";
  }
  GameRun run{7};
  game::Character* player = nullptr;
  game::Main* main = nullptr;
};

TEST(PlayerTexts, TheHintLineFollowsLanguagePostureWeaponAndJumpSetting) {
  Hud h;
  ASSERT_TRUE(h.player && h.main && h.player->ActionStatic);
  eng::SceneObject* bat = h.run.scene().createObject("Bat");
  struct Case {
    const char* name;
    bool english, spanish, crouch, swing;
    int flyMode;
    std::string line;
  } cases[] = {
      {"English", true, false, false, false, 0, "(B)Crouch\n(X)Kick\n(Y)Message\n(R)Fly\n(L)Info"},
      {"English crouching", true, false, true, false, 0, "(B)StandUp\n(X)Kick\n(Y)Message\n(R)Fly\n(L)Info"},
      {"English jumps", true, false, false, false, 1, "(B)Crouch\n(X)Kick\n(Y)Message\n(R)Jump\n(L)Info"},
      {"English swing weapon", true, false, false, true, 0, "(B)Crouch\n(X)Swing\n(Y)Message\n(R)Fly\n(L)Info"},
      {"Chinese", false, false, false, false, 0, "(B)蹲下\n\n(Y)呼叫\n(R)飞行\n(L)情报"},
      {"Chinese jumps", false, false, true, false, 1, "(B)起立\n\n(Y)呼唤\n(R)跳跃\n(L)信息"},
      {"Spanish", true, true, false, false, 0, "(B)Agacharse\n(X)Patada\n(Y)Mensaje\n(R)Vuelo\n(L)Info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Spanish counts on top of English, so its case sets both flags; with both false the line is
    // Chinese.
    game::Main::English = c.english;
    game::Main::Spanish = c.spanish;
    h.player->isCrouch = c.crouch;
    h.player->holdItem = c.swing ? bat : nullptr;
    h.main->env1.flyMode = c.flyMode;
    h.run.runFrames(1);
    EXPECT_EQ(Hud::textOf(h.player->ActionStatic), c.line);
  }
  h.main->UImode = 1;
  h.run.runFrames(1);
  EXPECT_EQ(Hud::textOf(h.player->ActionStatic), "");
}

TEST(PlayerTexts, PromptLinesStartEveryFrameEmpty) {
  Hud h;
  ASSERT_TRUE(h.player && h.player->ActionText && h.player->ActionText1 && h.player->ActionText2);
  h.player->transform().setPosition(game_test::kOpenGround);  // off the spawn spot, which offers the walk home
  h.player->showActionText("(X)Attack");
  h.player->showActionText1("(A)Sit down");
  h.player->showActionText2("(A)Get Off");
  h.run.runFrames(1);
  for (const eng::ObjectRef* line : {&h.player->ActionText, &h.player->ActionText1, &h.player->ActionText2})
    EXPECT_EQ(Hud::textOf(*line), "");
  // The hint line must survive the same frame, which shows that the reset is limited to the three
  // prompt lines.
  EXPECT_NE(Hud::textOf(h.player->ActionStatic), "");
}

TEST(PlayerTexts, TheStatusLineByLanguageAndHeldItem) {
  Hud h;
  ASSERT_TRUE(h.player && h.main && h.player->StatusText2);
  game::Character& p = *h.player;
  p.hp = p.hpMax = 100;
  p.hungry = 10;
  p.AVGEval = 0;
  p.reload = 6;
  p.magazine = 2;
  h.main->zanKnife = 4;
  eng::SceneObject* pistol = h.run.scene().createObject("Pistol");
  eng::SceneObject* knives = h.run.scene().createObject("ThrowingKnife");
  // Money appears in English and Spanish as hundredths with one decimal, 120 as $1.2 and 12300 as
  // $123.0, and in Chinese as the plain number. A gun puts reload/magazine in front, 6/2 here, and
  // throwing knives put zanKnife there; both drop the hunger.
  struct Case {
    const char* name;
    bool english, spanish;
    eng::SceneObject* held;
    int money;
    std::string line;
  } cases[] = {
      {"English", true, false, nullptr, 120, "HP100.0 Hungry10.0 $1.2 Eval0.0"},
      {"English rich", true, false, nullptr, 12300, "HP100.0 Hungry10.0 $123.0 Eval0.0"},
      {"Chinese rich", false, false, nullptr, 12300, "HP100.0 空腹10.0 12300日元 评价0.0"},
      {"English gun", true, false, pistol, 120, "Gun6/2 HP100.0 $1.2 Eval0.0"},
      {"Spanish gun", true, true, pistol, 120, "Arma6/2 HP100.0 $1.2 "},
      {"Chinese gun", false, false, pistol, 120, "子弹6/2 HP100.0 120日元 评价0.0"},
      {"English knives", true, false, knives, 120, "Knife4 HP100.0 $1.2 Eval0.0"},
      {"Spanish unarmed", true, true, nullptr, 120, "HP100.0 Hungry10.0 $1.2 Eval0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::Main::English = c.english;
    game::Main::Spanish = c.spanish;
    p.holdItem = c.held;
    p.money = c.money;
    // Called directly with no frame in between, so hunger and the other values can't drift from
    // what was set.
    p.playerStatusUpdate();
    EXPECT_EQ(Hud::textOf(p.StatusText2), c.line);
  }

  // The loop ends on a Spanish case, so the language is set back to English before the next lines.
  game::Main::English = true;
  game::Main::Spanish = false;
  p.holdItem = nullptr;
  p.money = 120;
  h.main->inBatterBox = true;
  h.main->pitcherNo = 0;
  // Three different numbers, so a mix-up would show: 1 belongs after B, 2 after S and 3 after HR.
  h.main->unfairBall = 1;
  h.main->strikeBall = 2;
  h.main->homeRun = 3;
  p.playerStatusUpdate();
  EXPECT_EQ(Hud::textOf(p.StatusText2), "HP100.0 Hungry10.0 $1.2 Eval0.0 B1S2O0 HR3");
  // Left on, the ball count would be added to the altitude line below as well.
  h.main->inBatterBox = false;

  // The expected height is read from the player's own position, so the test doesn't depend on how
  // high the ground is.
  p.isJump = true;
  p.playerStatusUpdate();
  EXPECT_EQ(Hud::textOf(p.StatusText2),
            "HP100.0 Hungry10.0 $1.2 Eval0.0 Altitude" + eng::formatFixed(p.transform().position().y, 1) + "m");
  p.isJump = false;

  // This type has a line of its own: emotion first, then hp and hunger as whole numbers, and no
  // money. The space at the end is part of the expected text.
  p.type = static_cast<int>(game::CharacterType::zombieHuman);
  p.emotion = -20;
  p.playerStatusUpdate();
  EXPECT_EQ(Hud::textOf(p.StatusText2), "Emotion-20.0 HP100/100 Hungry10 ");
  game::Main::English = false;
  p.playerStatusUpdate();
  EXPECT_EQ(Hud::textOf(p.StatusText2), "感情-20.0 HP100/100 空腹10 ");
  game::Main::English = game::Main::Spanish = true;
  p.timerFast = 0;  // the player's own housekeeping writes the zombie line too
  h.run.runFrames(1);
  // Only the beginning is compared, since the frame just run may have moved the hunger that
  // follows.
  EXPECT_EQ(Hud::textOf(p.StatusText2).rfind("Emotion-20.0 HP100/100 Hambre", 0), 0u);

  // The type is still zombieHuman here, so vr must empty that line too.
  game::Main::vr = 1;
  p.playerStatusUpdate();
  EXPECT_EQ(Hud::textOf(p.StatusText2), "");
}

}  // namespace
