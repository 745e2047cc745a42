// The confirm dialog's two questions (back to the top menu, a video for a
// locked accessory) and the accessory buttons, with a host that records what
// the game asks of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "game/services/save_data.h"

namespace {

using game::Main;
using game::SaveData;
using game_test::CanvasSession;
using game_test::GameRun;

// Lock slots count from button 2, so button 5 has index 5 - 2 = 3, and its costume number is 5 + 9
// = 14.
constexpr int kAccessory = 5;  // "BlackBlue", slot 3

class ConfirmDialogTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use the session
  // without checking it again.
  void SetUp() override {
    ASSERT_TRUE(run.loaded());
    s = game_test::startCanvasSession(run);
    eng::setHost(&host);
  }
  // The host is a member of the fixture, so the global pointer has to be cleared before the
  // fixture is destroyed.
  void TearDown() override { eng::setHost(nullptr); }
  // The result of find is used unchecked: the panel must exist, hidden or not.
  bool showing(const char* panel) { return run.find(std::string("/Canvas/") + panel)->activeSelf(); }
  // Compares whole lines, since a search for a text as short as "1" would also match inside longer
  // ones.
  int exactLines(const std::string& text) {
    const auto& lines = run.log.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const eng::LogLine& l) { return l.text == text; }));
  }
  // The question of HUD button 2, as it leaves the dialog.
  void askBackToTopMenu() {
    Main::SetActive(Main::canvas, "Kakunin", true);
    Main::pause = true;
    s.main->KakuninMode = 1;
  }

  GameRun run;
  CanvasSession s;
  eng::RecordingHost host;
};

TEST_F(ConfirmDialogTest, YesToTheTopMenuSavesAndReloadsTheSchool) {
  askBackToTopMenu();
  s.main->env1.vol1 = 0.3f;
  s.main->day = 5;  // marks the manager of this scene
  // Cleared so that the count below covers only what the click logs.
  run.log.clear();
  s.main->onButtonClick(3, 1);
  EXPECT_EQ(exactLines("1"), 1) << "the mode is logged";
  SaveData::reopen();
  EXPECT_FLOAT_EQ(SaveData::GetClass("env1", game::envData{}).vol1, 0.3f);
  run.runFrames(3);
  // The manager is fetched anew, because s.main belongs to the scene before the reload.
  Main* fresh = run.main();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->day, 0) << "a new manager came with the reload";
  EXPECT_TRUE(fresh->loadComplete);
  EXPECT_TRUE(showing("TopMenu"));
  EXPECT_FALSE(showing("Kakunin"));
  EXPECT_FALSE(Main::pause);
}

TEST_F(ConfirmDialogTest, AnyOtherAnswerClosesTheDialogAndGoesOnPlaying) {
  for (int b : {2, 3}) {
    askBackToTopMenu();
    s.main->onButtonClick(3, b);
    EXPECT_FALSE(Main::pause) << b;
    EXPECT_FALSE(showing("Kakunin")) << b;
    EXPECT_EQ(s.main->KakuninMode, 0) << b;
  }
  // Yes with nothing asked is a no.
  Main::pause = true;
  // The loop left the mode at 0, so this Yes has no question to answer.
  s.main->onButtonClick(3, 1);
  EXPECT_FALSE(Main::pause);
  EXPECT_EQ(host.calls().size(), 0u);
}

TEST_F(ConfirmDialogTest, ALockedAccessoryUnlocksOnlyWhenTheVideoWasWatched) {
  std::array<int, game::kUnlockSlots>& slots = s.main->env1.lockItem;
  ASSERT_EQ(slots[kAccessory - 2], 0);
  // Silenced first, so that a playing se22 can only come from the click.
  s.sound->stop();
  s.main->onButtonClick(8, kAccessory);
  EXPECT_TRUE(game_test::isPlaying(s.sound, "se22"));
  EXPECT_TRUE(run.log.contains("unlock:b=5 lockItem=0"));
  EXPECT_TRUE(run.log.contains("videoad"));
  EXPECT_TRUE(showing("Kakunin"));
  EXPECT_EQ(game_test::uiText(run.find("/Canvas/Kakunin/Text")), "看视频就能得到道具\n\n看吗?");
  EXPECT_EQ(s.main->KakuninMode, 2);
  // The accessory number is kept here across the video, because the callback carries no number
  // itself.
  EXPECT_EQ(s.main->KakuninVAR, kAccessory);
  EXPECT_FALSE(Main::pause);

  // Yes in mode 2 only asks the host for the video. The unlocking waits for SkinCallBack.
  s.main->onButtonClick(3, 1);
  EXPECT_EQ(host.count("VideoAD"), 1);
  EXPECT_EQ(host.calls().size(), 1u);
  EXPECT_TRUE(run.log.contains("解锁皮肤道具"));
  EXPECT_FALSE(showing("Kakunin"));
  EXPECT_EQ(s.main->KakuninMode, 0);
  EXPECT_EQ(slots[kAccessory - 2], 0) << "nothing unlocked before the callback";

  // Paused by hand to show that the callback is what resumes play.
  Main::pause = true;
  ASSERT_TRUE(host.answer("Main", "SkinCallBack"));
  EXPECT_EQ(slots[kAccessory - 2], 1);
  EXPECT_FALSE(Main::pause);
  EXPECT_FALSE(s.main->LockItems[kAccessory - 2]->activeSelf()) << "its lock icon goes";
  EXPECT_EQ(game::Main::chcc[2]->cosNo, kAccessory + 9) << "the unlocked costume is put on at once";
  SaveData::reopen();
  EXPECT_EQ(SaveData::GetClass("env1", game::envData{}).lockItem[kAccessory - 2], 1);

  // Unlocked, the button puts the item on without asking.
  s.main->onButtonClick(8, kAccessory);
  EXPECT_FALSE(showing("Kakunin"));
  EXPECT_EQ(host.count("VideoAD"), 1);
}

TEST_F(ConfirmDialogTest, ADamagedSlotIsSilentAndANumberWithoutASlotOnlyClicks) {
  // A slot is 0 when locked and 1 when unlocked; 7 is neither, and the click then does nothing.
  s.main->env1.lockItem[kAccessory - 2] = 7;
  s.sound->stop();
  s.main->onButtonClick(8, kAccessory);
  EXPECT_FALSE(game_test::isPlaying(s.sound, "se22"));
  EXPECT_FALSE(showing("Kakunin"));
  EXPECT_EQ(s.main->KakuninMode, 0);
  // These are the numbers just outside the slots: button 1 would be index -1, and 2 + kUnlockSlots
  // one past the last.
  for (int b : {1, 2 + static_cast<int>(game::kUnlockSlots)}) {
    s.sound->stop();
    run.log.clear();
    s.main->onButtonClick(8, b);
    EXPECT_TRUE(game_test::isPlaying(s.sound, "se22")) << b;
    EXPECT_FALSE(run.log.contains("unlock:")) << b;
    EXPECT_FALSE(showing("Kakunin")) << b;
  }
  // A reward with nothing asked for unlocks nothing.
  s.main->KakuninVAR = 0;
  EXPECT_TRUE(host.answer("Main", "SkinCallBack"));
  EXPECT_TRUE(run.log.contains("SkinCallBack: no accessory 0 was asked for"));
}

}  // namespace
