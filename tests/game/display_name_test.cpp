/*
 * Checks how a character's name is put together and what its floating plate shows. Characters are
 * placed on open ground with chosen name indices and a kind, then the name getters are called by
 * roster number and UpdateStatusName writes the plate and its outline, which are read back as
 * text. The language flag, the settings names, the held mask and the photo booth flag all change
 * the result, and the language is a static of Main, so a test sets it before relying on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"

namespace {

using game::Character;
using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;
using game_test::kOpenGround;

std::string plate(const Character& c) { return c.StatusText->getComponent<eng::TextMesh>()->text; }
std::string outline(const Character& c) { return c.StatusTextOutline->getComponent<eng::TextMesh>()->text; }

class DisplayNameTest : public ::testing::Test {
 protected:
  GameRun run;
  CanvasSession s = game_test::startCanvasSession(run);
  // Shifts each character by its number in metres along x, so number 10 stands 10 m from the base
  // point and no two share a place. The default indices 0 and 1 give the name "三上 Miyoshi".
  Character* place(int no, int type = 0, int lname = 0, int fname = 1) {
    Character* c = game_test::placeBound(run, no, "Tavinel/npc", kOpenGround + eng::Vector3(no * 1.0f, 0, 0), type);
    c->lname = lname;
    c->fname = fname;
    return c;
  }
  // The mask is recognised by the name of the object in holdItem2, so a bare object with the right
  // name is enough.
  void wear(Character& c, const char* item) { c.holdItem2 = run.scene().createObject(item); }
};

TEST_F(DisplayNameTest, ANameIsAKanjiFamilyNameABlankAndARomajiOne) {
  place(10);
  EXPECT_EQ(s.player->getName(10), "三上 Miyoshi");
  EXPECT_EQ(s.main->getName(10), "三上 Miyoshi");
  EXPECT_EQ(s.main->getLname(10), "三上");
  EXPECT_EQ(s.main->getFname(10), "Miyoshi");
  place(7);
  EXPECT_EQ(s.player->getName(7), "天空 Miyoshi");
  // Numbers with no character behind them, the negative one included, give an empty string.
  for (int nobody : {-1, 30, 69, 70}) {
    EXPECT_EQ(s.player->getName(nobody), "") << nobody;
    EXPECT_EQ(s.player->getLname(nobody), "") << nobody;
  }
  s.player->UpdateStatusName(30);  // nobody there: nothing happens
}

TEST_F(DisplayNameTest, TheMalePlayerHasFixedNames) {
  s.player->sex = 1;
  // The full name is the same in both languages, while the two parts asked for separately below do
  // change with the language.
  for (bool english : {false, true}) {
    Main::English = english;
    EXPECT_EQ(s.player->getName(2), "伊藤聪");
  }
  EXPECT_EQ(s.player->getLname(2), "Satoshi");
  EXPECT_EQ(s.player->getFname(2), "Itoh");
  Main::English = false;
  EXPECT_EQ(s.player->getLname(2), "聪");
  EXPECT_EQ(s.player->getFname(2), "伊藤");
}

TEST_F(DisplayNameTest, TheMaskHidesTheNameAndSettingsNamesReplaceIt) {
  place(10);
  s.player->lover = 10;
  s.main->env1.loverName = "Darling";
  s.main->env1.userName = "Me";
  EXPECT_EQ(s.player->getName(10), "Darling");
  EXPECT_EQ(s.player->getFname(10), "Darling");
  EXPECT_EQ(s.player->getName(2), "Me");
  // The settings name belongs to whoever is the lover, not to the character, so clearing the lover
  // brings back the built name.
  s.player->lover = -1;
  EXPECT_EQ(s.player->getName(10), "三上 Miyoshi") << "nobody once the lover leaves";

  wear(*s.player, "Anbumask");
  EXPECT_EQ(s.player->getName(2), "不明身份");
  EXPECT_EQ(s.player->getLname(2), "不明");
  Main::English = true;
  EXPECT_EQ(s.player->getName(2), "Unknown");
  // Without an argument the masked player's plate reads "Unknown" in both languages. The loop ends
  // with English off, which is why the call with a number below gives "不明".
  for (bool english : {true, false}) {
    Main::English = english;
    s.player->UpdateStatusName();
    EXPECT_EQ(plate(*s.player), "Unknown");
    EXPECT_EQ(outline(*s.player), "Unknown");
  }
  s.player->UpdateStatusName(2);
  EXPECT_EQ(plate(*s.player), "不明");
  // The lower-case object replaces the mask in holdItem2, and the name falls back to the settings
  // name "Me".
  wear(*s.player, "anbumask");
  EXPECT_EQ(s.player->getName(2), "Me") << "the mask's name must match exactly";
}

// For some kinds the plate differs from getName: kind 45 is named "樱花" but its plate reads
// "Sakura", and others add a role after the name, with or without a line break.
TEST_F(DisplayNameTest, OwnPlatesByKind) {
  Main::English = true;
  struct Case {
    int type;
    std::string name;  // getName
    std::string plate;
  };
  const Case cases[] = {
      {0, "三上 Miyoshi", "三上 Miyoshi"},
      {3, "三上 Miyoshi", "三上 Miyoshi\n(Principal)"},
      {5, "三上 Miyoshi", "三上 Miyoshi(Lecturer)"},
      {45, "樱花", "Sakura"},
      {47, "妮蔻", "Naoko"},
      {49, "旧梦", "Reimu"},
      {50, "三上 Miyoshi", "Zombie"},
      {51, "三上 Miyoshi", "三上 Miyoshi\n(Zombie)"},
      {57, "坏女孩", "坏女孩\n(crowd)"},
      {41, "三上 Miyoshi", "三上 Miyoshi\n(crowd)"},
  };
  // Numbers rise with the rows, so kinds 45, 47 and 49 in the fourth to sixth rows become 13, 14
  // and 15, the numbers used after the loop.
  int no = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Character* ch = place(no, c.type);
    EXPECT_EQ(ch->getName(no), c.name);
    ch->UpdateStatusName();
    EXPECT_EQ(plate(*ch), c.plate);
    EXPECT_EQ(outline(*ch), c.plate);
    ++no;
  }
  EXPECT_EQ(s.player->getLname(13), "樱花");
  // Number 14 has kind 47, whose full name is "妮蔻", yet its family name comes from the roster
  // entry.
  EXPECT_EQ(s.player->getLname(14), "朝里") << "fixed roster names come before the kinds";
  EXPECT_EQ(s.player->getFname(14), "娜娜");
  EXPECT_EQ(s.player->getLname(15), "千梦");
  EXPECT_EQ(s.player->getFname(15), "灵梦");
}

TEST_F(DisplayNameTest, PlatesInTheCurrentLanguageAndThePhotoBooth) {
  place(16);
  place(50, 1);
  // Updates both plates in each language so that the log holds both forms. The checks below look
  // for the English line of 16 and the Chinese line of 50.
  for (bool english : {true, false}) {
    Main::English = english;
    s.player->UpdateStatusName(16);
    s.player->UpdateStatusName(50);
  }
  // The loop left English off, so the plate of 16 has to be written again in English. The number
  // printed is one above the roster number: 16 gives #17.
  Main::English = true;
  s.player->UpdateStatusName(16);
  EXPECT_EQ(plate(*Main::rosterCharacter(16)), "三上 Miyoshi\n(Class3 #17)");
  EXPECT_TRUE(run.log.contains("npc名称：三上 Miyoshi\n(Class3 #17)"));
  EXPECT_TRUE(run.log.contains("npc名称：三上 Miyoshi(3组担任)"));
  // In the booth the plate is emptied, but the text is still built and logged, under another
  // prefix.
  s.main->inPrecra = true;
  s.player->UpdateStatusName(16);
  EXPECT_EQ(plate(*Main::rosterCharacter(16)), "");
  EXPECT_TRUE(run.log.contains("npc名称1：三上 Miyoshi\n(Class3 #17)"));
  s.player->UpdateStatusName();
  EXPECT_TRUE(run.log.contains("npc名称4："));
  EXPECT_EQ(plate(*s.player), "");
}

}  // namespace
