/*
 * Checks the mission list from report to payment: a slot in mis1.locked goes from 0 (not achieved)
 * to 1 (reward waiting) through SetMissionComplete, and to 2 (paid) through GetMissionReward. Each
 * step also shows in the row text, the player's message, the sound and the saved record, so the
 * tests compare these with the slot. Indices count from 0 while the texts count from 1, so mission
 * 0 reads "#1".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "game/services/mission_data.h"
#include "game/services/save_data.h"
#include "game/world/point.h"

namespace {

using game::Character;
using game::Main;
using game::SaveData;
using game_test::CanvasSession;
using game_test::GameRun;
using game_test::kOpenGround;
using game_test::uiText;

// Reads what the list on screen shows, not what missionRowText would return now, so it reveals
// whether a change has really reached the row.
std::string rowText(int n) {
  eng::SceneObject* row = Main::mission[static_cast<std::size_t>(n)].get();
  return row->transform().find("Text")->gameObject().getComponent<eng::Text>()->text;
}

class MissionTest : public ::testing::Test {
 protected:
  GameRun run;
  CanvasSession s = game_test::startCanvasSession(run);
  void SetUp() override { s.player->distCamera = 1; }
  std::vector<std::string> floatingTexts() { return game_test::takeFloatingTexts(run); }
};

TEST_F(MissionTest, TheListInEachLanguage) {
  ASSERT_EQ(Main::mission.size(), 25u);
  EXPECT_EQ(rowText(0), "#1. 坐在自己的座位上 [未达成] 报酬:500日元 5GP");
  for (int empty : {15, 17, 20}) EXPECT_EQ(rowText(empty), "[未找到]") << empty;
  Main::English = true;
  // Switching the flag alone is not enough for the rows already built; this call writes them again
  // in the new language.
  s.main->setMissionLang();
  EXPECT_EQ(rowText(0), "#1. Sitdown my seat [Not Achieved] Reward:$5 5GP");
  EXPECT_EQ(rowText(9), "#10. Kill 200 zombies [Not Achieved] Reward:$50 30GP");
  for (int empty : {15, 17, 20}) EXPECT_EQ(rowText(empty), "[未找到]") << empty;
  EXPECT_EQ(uiText(run.find("/Canvas/Mission/Text")), "Get the rewards from the principal in the teacher room");
  s.main->mis1.locked[3] = 2;
  EXPECT_EQ(s.main->missionRowText(3), "#4. Buy sweet at the school store [Complete] Reward:$5 5GP");
  // Slot 4 feeds the money of row 1. Text after the number makes it count as 0, while the 5 GP
  // beside it stay.
  s.main->missionJ[4] = "5 dollars";
  EXPECT_EQ(s.main->missionRowText(1), "#2. Take the lesson to the end [Not Achieved] Reward:$0 5GP")
      << "a reward that does not parse counts 0";
}

TEST_F(MissionTest, CompletingAMissionTellsThePlayerAndSavesBothRecords) {
  Main::English = true;
  s.main->SetMissionComplete(0);
  EXPECT_EQ(s.main->mis1.locked[0], 1);
  EXPECT_TRUE(game_test::isPlaying(s.sound, "se29"));
  EXPECT_EQ(rowText(0), "#1. Sitdown my seat [Get Reward Possible] Reward:$5 5GP");
  EXPECT_EQ(uiText(s.player->gameMessage),
            "You achieved #1 mission\"Sitdown my seat\"\nYou can get rewards from Principal");
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"#1 Mission Complete"});
  EXPECT_EQ(SaveData::GetClass("mis1", game::missionData{}).locked[0], 1);
  EXPECT_TRUE(SaveData::ContainsKey("env1"));
  // A second report changes nothing.
  s.sound->stop();
  s.main->SetMissionComplete(0);
  EXPECT_FALSE(game_test::isPlaying(s.sound, "se29"));
}

TEST_F(MissionTest, RewardsArePaidLowestFirstOnePerCall) {
  Character* principal = game_test::placeBound(run, 55, "Tavinel/npc", kOpenGround + eng::Vector3(1, 0, 0), 3);
  // Reported with the higher index first, so paying 2 before 5 shows that the index decides and
  // not the order of the reports.
  s.main->SetMissionComplete(5);
  s.main->SetMissionComplete(2);
  s.player->money = 100;
  // Empties the texts left by the two reports, and the timer reset lets the first reward text
  // appear at once.
  floatingTexts();
  s.player->pointTimer = 0;
  s.sound->stop();
  s.main->GetMissionReward();
  EXPECT_TRUE(game_test::isPlaying(s.sound, "se29"));
  EXPECT_EQ(s.main->mis1.locked[2], 2);
  EXPECT_EQ(s.main->mis1.locked[5], 1);
  // 100 + 500 = 600; the second call adds 1000 and 10 GP, giving 1600 and 65.
  EXPECT_EQ(s.player->money, 600);
  EXPECT_EQ(s.main->mis1.GP, 55);
  EXPECT_EQ(principal->fukidasi->getComponent<eng::TextMesh>()->text, "おめでとう");
  EXPECT_EQ(uiText(s.player->gameMessage), "#3任务『表扬某人』\n达成报酬500日元5GP收到");
  EXPECT_EQ(floatingTexts(), std::vector<std::string>{"+500日元"}) << "the GP text falls in the cool-down";
  EXPECT_EQ(rowText(2), "#3. 表扬某人 [完成] 报酬:500日元 5GP");
  EXPECT_EQ(SaveData::GetClass("mis1", game::missionData{}).GP, 55);

  s.main->GetMissionReward();
  EXPECT_EQ(s.main->mis1.locked[5], 2);
  EXPECT_EQ(s.player->money, 1600);
  EXPECT_EQ(s.main->mis1.GP, 65);
  s.sound->stop();
  s.main->GetMissionReward();
  EXPECT_FALSE(game_test::isPlaying(s.sound, "se29")) << "nothing left to pay";
  EXPECT_EQ(s.player->money, 1600);
}

TEST_F(MissionTest, WithoutThePrincipalTheRewardIsStillPaid) {
  Main::English = true;
  const int before = s.player->money;
  s.main->SetMissionComplete(19);
  s.main->GetMissionReward();
  // The $20 in the message is 2000 in the player's money, which is kept in yen in either language.
  EXPECT_EQ(s.player->money, before + 2000);
  EXPECT_EQ(uiText(s.player->gameMessage), "You got #20mission\"Kiss someone\" \n achievement reward $20 and 30GP");
}

TEST_F(MissionTest, ReportsThatAreIgnored) {
  Main::Auto = true;
  s.main->SetMissionComplete(0);
  Main::Auto = false;
  // -1 and 25 lie just outside the valid indices 0 to 24.
  s.main->SetMissionComplete(-1);
  s.main->SetMissionComplete(25);
  // Raised above the 25 rows so that slot 27, set below, falls under the maximum and only the size
  // of the table rules it out.
  s.main->missionMax = 30;
  for (int n = 0; n < 25; ++n) EXPECT_EQ(s.main->mis1.locked[static_cast<std::size_t>(n)], 0) << n;
  EXPECT_FALSE(game_test::isPlaying(s.sound, "se29"));
  EXPECT_FALSE(SaveData::ContainsKey("mis1"));
  // A damaged record with a claimable slot past the table pays nothing.
  const int before = s.player->money;
  s.main->mis1.locked[27] = 1;
  s.main->GetMissionReward();
  EXPECT_EQ(s.main->mis1.locked[27], 1);
  EXPECT_EQ(s.player->money, before);
}

}  // namespace
