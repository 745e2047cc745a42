// The chat, other-players and lottery panels' buttons: the room cycle, a
// chat line sent once, the digits, and the names the close buttons keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_system.h"
#include "game/manager/main.h"
#include "game/online_scene.h"

namespace {

using game::Main;
using game_test::OnlineScene;

// Starting from room 0, five presses give 2, 3, 4, 0, 2 in English and 1, 2, 3, 4, 0 otherwise:
// room 1 is left out and the cycle wraps after room 4.
TEST(OnlineButtons, TheRoomCycleSkipsTheChineseRoomInEnglish) {
  OnlineScene o(false);
  Main& m = *o.s.main;
  m.onButtonClick(0, 8);
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english);
    Main::English = english;
    m.env1.chatRoomNo = 0;
    std::vector<int> rooms;
    for (int i = 0; i < 5; ++i) {
      m.onButtonClick(10, 3);
      rooms.push_back(m.env1.chatRoomNo);
    }
    EXPECT_EQ(rooms, english ? (std::vector<int>{2, 3, 4, 0, 2}) : (std::vector<int>{1, 2, 3, 4, 0}));
  }
  m.onButtonClick(0, 9);
  m.env1.chatRoomNo = 4;
  m.onButtonClick(11, 2);
  EXPECT_EQ(m.env1.chatRoomNo, 0) << "the ghost panel's room button cycles the same rooms";
}

// A repeated text is recognised by comparing it with preChatText, so the second click sends
// nothing. The click sound is independent of that and must play both times.
TEST(OnlineButtons, TheSameChatTextIsSentOnceButClicksEachTime) {
  OnlineScene o;
  Main& m = *o.s.main;
  m.onButtonClick(0, 8);
  o.setField(m.ChatNameField, "Ann");
  o.setField(m.ChatTextField, "hi there");
  eng::ui().updateLayout();
  for (int i = 0; i < 2; ++i) {
    // Silenced before each click, so that a sound still playing from the first cannot pass for the
    // second.
    o.s.sound->stop();
    ASSERT_TRUE(o.game.click("/Canvas/Chat/Button"));
    EXPECT_TRUE(game_test::isPlaying(o.s.sound, "se22")) << i;
    o.run(0.3);
  }
  EXPECT_EQ(o.server.count("act=add"), 1);
  EXPECT_EQ(o.server.count("act=pos&no=0&val=Ann:"), 1) << "the position goes with the first line only";
  EXPECT_EQ(m.preChatText, "hi there");
  EXPECT_EQ(game_test::uiText(m.ChatText), "Ann: hi there") << "the server's chat after the line went out";
}

// The digits stop at their ends and do not wrap. Ten raises leave the hundreds at 9, where
// wrapping would give 0; five raises make the units 5, and lowering the thousands from 0 changes
// nothing, which gives 0905.
TEST(OnlineButtons, DigitsStayWithinZeroToNine) {
  OnlineScene o(false);
  Main& m = *o.s.main;
  m.kujiWindow(1);
  for (int i = 0; i < 10; ++i) m.onButtonClick(13, 2);
  for (int i = 0; i < 5; ++i) m.onButtonClick(13, 4);
  m.onButtonClick(13, 5);  // the thousands stay at 0
  EXPECT_EQ(game_test::uiText(o.game.find("/Canvas/Kuji/Text (1)")), "0905");
  EXPECT_EQ(m.kujiNumber, 905);
}

// Opening a panel leaves the stored name alone; closing it copies the panel's own field, so an
// emptied field replaces "old".
TEST(OnlineButtons, CloseKeepsThePanelsNameEvenWhenEmpty) {
  OnlineScene o(false);
  Main& m = *o.s.main;
  for (const bool chat : {true, false}) {
    SCOPED_TRACE(chat);
    m.env1.chatUserName = "old";
    m.onButtonClick(0, chat ? 8 : 9);
    EXPECT_EQ(o.s.main->env1.chatUserName, "old");
    o.setField(chat ? m.ChatNameField : m.GhostNameField, "");
    m.onButtonClick(chat ? 10 : 11, chat ? 2 : 3);
    EXPECT_EQ(m.env1.chatUserName, "");
    EXPECT_FALSE(o.game.find(chat ? "/Canvas/Chat" : "/Canvas/Ghost")->activeSelf());
    EXPECT_FALSE(m.ghostRoutine.alive());
  }
}

TEST(OnlineButtons, TheMissionListCloseButtonEndsThePause) {
  OnlineScene o(false);
  Main& m = *o.s.main;
  // The pause and the panel are both set by hand, so the one press of the close button has to undo
  // both.
  Main::pause = true;
  Main::SetActive(m.canvas, "Mission", true);
  m.onButtonClick(4, 1);
  EXPECT_FALSE(Main::pause);
  EXPECT_FALSE(o.game.find("/Canvas/Mission")->activeSelf());
}

}  // namespace
