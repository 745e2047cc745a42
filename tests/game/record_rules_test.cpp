// Rules the records keep for their callers: kind changes of zombies and
// cures, the bounded saved-state stack, the blood flag a new settings record
// clears, and world texts that ignore the language switch.
#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/services/env_data.h"
#include "game/ui/language_text_mesh_component.h"

namespace {

using game::Character;
using game::Main;

TEST(RecordRules, EveryHumanKindHasItsZombieKindAndCuringGivesItBack) {
  struct Case {
    int kind, rosterNo, zombie;
  };
  // Many kinds share zombie kind 51, so the kind alone cannot be turned back. The roster number
  // decides: 51 with number 12 gives 0, and 51 with number 50 gives 1.
  const Case cases[] = {{45, 69, 52}, {47, 59, 53}, {46, 61, 57}, {48, 63, 55}, {49, 65, 56}, {0, 12, 51},
                        {1, 50, 51},  {2, 54, 51},  {3, 55, 51},  {4, 56, 51},  {40, 57, 51}, {41, 58, 51},
                        {5, 64, 51},  {44, 67, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Character::zombieKindOf(c.kind), c.zombie);
    EXPECT_EQ(Character::curedKindOf(c.zombie, c.rosterNo), c.kind);
  }
}

TEST(RecordRules, WaveZombiesStayZombiesAndPeopleStayThemselves) {
  for (int kind : {50, 51, 54, 57}) EXPECT_EQ(Character::zombieKindOf(kind), kind);
  EXPECT_EQ(Character::curedKindOf(50, 70), 50);
  EXPECT_EQ(Character::curedKindOf(54, 70), 54);
  EXPECT_EQ(Character::curedKindOf(0, 12), 0);
  // A living kind is returned unchanged even when the number belongs to someone of another kind,
  // as 12 does to kind 0 in the table above.
  EXPECT_EQ(Character::curedKindOf(47, 12), 47);
  EXPECT_EQ(Character::curedKindOf(51, 70), 51);  // a roster number no person was spawned with
}

TEST(RecordRules, TheSavedStateStackNeverLeavesItsEightyEntries) {
  // Auto is shared by the whole program, so its value is kept here and put back at the end for the
  // tests that follow.
  const bool autoBefore = Main::Auto;
  Character c;
  c.no = 7;
  c.state = 1;
  // Popping an empty stack must not move the index below 0. It loads the untouched entry 0, which
  // turns state 1 into 0.
  c.popTalk();  // empty: entry 0
  EXPECT_EQ(c.stackPoint, 0);
  EXPECT_EQ(c.state, 0);
  for (int k = 0; k < 85; ++k) {
    c.state = 100 + k;
    c.pushTalk();
  }
  EXPECT_EQ(c.stackPoint, Character::kStateStackSize - 1);
  EXPECT_EQ(c.stateStack[79].state, 184);  // a full stack keeps overwriting its last entry
  // Entry 78 was written once, with state 178, and entry 79 took 179 to 184 in turn. The pop steps
  // back from 79 to 78 before reading, so it returns 178 and not 184.
  c.popTalk();
  EXPECT_EQ(c.state, 178);
  EXPECT_EQ(c.stackPoint, 78);

  Character player;
  // Matching playerNo makes this character the player, whose pushes are ignored while Auto is off
  // and stored while it is on.
  player.no = player.playerNo;
  player.state = 3;
  Main::Auto = false;
  player.pushTalk();
  EXPECT_EQ(player.stackPoint, 0);
  Main::Auto = true;
  player.pushTalk();
  player.state = 9;
  player.popTalk();
  EXPECT_EQ(player.state, 3);
  Main::Auto = autoBefore;
}

TEST(RecordRules, ANewSettingsRecordClearsTheBloodFlagAndACopyDoesNot) {
  Main::BloodOk = true;
  // Merely constructing the record resets the static flag. The copy constructor must not, or
  // passing a record by value would switch it off unnoticed.
  game::envData read;
  EXPECT_FALSE(Main::BloodOk);
  Main::BloodOk = true;
  game::envData copy = read;
  EXPECT_TRUE(Main::BloodOk);
  EXPECT_EQ(copy.uuid, read.uuid);
}

TEST(RecordRules, WorldTextsKeepTheirTextWhenTheLanguageChanges) {
  game_test::GameRun run;
  eng::SceneObject* sign = run.scene().createObject("Sign");
  auto* mesh = sign->addComponent<eng::TextMesh>();
  mesh->text = "保健室";
  auto* language = sign->addComponent<game::LanguageTextMeshComponent>();
  language->mText = mesh;
  language->ChineseText = "保健室";
  language->EnglishText = "Nurse's office";
  language->ChangLanguage(game::Language::English);
  EXPECT_EQ(mesh->text, "保健室");
}

}  // namespace
