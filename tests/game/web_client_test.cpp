// The game's web client on the school scene against the local test server:
// the escaping, the other players' figures, gifts, the time-out, faults and
// the offline game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/online_scene.h"
#include "game/services/web_text.h"

namespace {

using game::Main;
using game_test::OnlineScene;
using nettest::Fault;

TEST(WebClientEscaping, EveryCharacterOfTheTable) {
  struct Case {
    std::string in, out;
  };
  // Space becomes a plus sign, other escapes use lower-case hex, and a character outside ASCII is
  // escaped byte by byte in UTF-8, so one kanji gives three groups. The last row holds what passes
  // unchanged.
  const std::vector<Case> cases = {
      {"a b", "a+b"},     {"@", "%40"},  {"&", "%26"},  {";", "%3b"},  {":", "%3a"},  {"<", "%3c"},
      {">", "%3e"},       {"=", "%3d"},  {"?", "%3f"},  {"\"", "%22"}, {"'", "%27"},  {"/", "%2f"},
      {"\\", "%5c"},      {"!", "%21"},  {"#", "%23"},  {"%", "%25"},  {"+", "%2b"},  {"$", "%24"},
      {",", "%2c"},       {"{", "%7b"},  {"}", "%7d"},  {"|", "%7c"},  {"^", "%5e"},  {"[", "%5b"},
      {"]", "%5d"},       {"`", "%60"},  {"日", "%e6%97%a5"}, {"\n\x7f", "%0a%7f"},
      {"Az09-_.~*()", "Az09-_.~*()"},
  };
  for (const Case& c : cases) EXPECT_EQ(Main::webEscape(c.in), c.out) << c.in;
}

TEST(WebClientEscaping, RepliesSplitIntoLinesAndShownTextIsCut) {
  // Lines end at the line feed and lose a single carriage return before it: "b" followed by two
  // keeps one. The empty line stays as an empty entry, so later lines keep their index.
  EXPECT_EQ(game::webReplyLines("a\r\nb\r\r\n\nc"), (std::vector<std::string>{"a", "b\r", "", "c"}));
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
  // and "B" would become part of it.
  EXPECT_EQ(game::shownServerText("A\x01" "B\tC\x7f"), "ABC");
  EXPECT_EQ(game::shownServerText(std::string(50, 'x')), std::string(40, 'x'));
  // The nine UTF-8 bytes all lie above the control range, so the filter must leave them whole.
  EXPECT_EQ(game::shownServerText("日本語"), "日本語");
}

TEST(WebClient, AChatLineGoesOutAsTheServerReadsIt) {
  OnlineScene o;
  // The tag and room are fixed here so that the exact request can be spelled out below.
  o.s.main->env1.uniqueStr = "x1Z";
  o.s.main->env1.chatRoomNo = 2;
  o.s.main->webChat("Ann", "a b");
  o.run(0.5);
  bool found = false;
  // Compares the targets as sent, before decoding: the name and "<>" go out raw, while the colon
  // after the tag becomes %3a and the space in the message a plus.
  for (const std::string& t : o.server.rawTargets())
    found = found || t == "/share.cgi?act=add&no=2&val=Ann<>x1Z%3aa+b";
  EXPECT_TRUE(found);
  EXPECT_TRUE(o.game.log.contains("share.cgi?act=add&no=2&val=Ann<>***%3aa+b")) << "the tag is masked in the log";
  EXPECT_FALSE(o.game.log.contains("x1Z"));
  EXPECT_TRUE(o.game.log.contains("webApi success:ok"));
  EXPECT_TRUE(o.server.received("act=chat&no=2")) << "a sent line refreshes the chat";
}

TEST(WebClient, PositionRecordHasOneDecimalAndNoGrouping) {
  OnlineScene o;
  eng::SceneObject& body = o.s.player->gameObject();
  // 1234.56 must round to 1234.6 with no thousands separator, since an extra comma would shift the
  // fields that follow.
  body.transform().setPosition({1234.56f, 0, -5});
  body.transform().setRotation(eng::Quaternion::euler(0, 90, 0));
  o.s.player->speed = 2;
  const std::string record = o.s.main->positionRecord();
  // The nested finds locate the fourth comma, each outer call starting just after the comma found
  // inside it; the text before it is x, y, z and the turn about y.
  EXPECT_EQ(record.substr(0, record.find(',', record.find(',', record.find(',', record.find(',') + 1) + 1) + 1)),
            "1234.6,0.0,-5.0,90.0");
  EXPECT_EQ(game::splitText(record, ",").size(), 10u);
  EXPECT_EQ(record.substr(record.rfind(',') + 1), "2.0");
}

TEST(WebClient, TheOtherPlayersMoveByTheirLinesAndBadLinesAreSkipped) {
  // No server is set, so the replies come only from the direct applyUserReply calls.
  OnlineScene o(false);
  Main& m = *o.s.main;
  m.env1.ghostMax = 5;
  m.onButtonClick(0, 9);
  int figures = 0;
  for (const auto& g : m.netGhost) figures += g.get() != nullptr;
  EXPECT_EQ(figures, 5);
  std::string twelve;
  for (int i = 0; i < 12; ++i) {
    twelve += 'p';
    twelve += std::to_string(i);
    twelve += ":t>";
    twelve += std::to_string(i);
    twelve += ",0,1,90,0,0,0,0,3\n";
  }
  m.applyUserReply(twelve);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(m.netGhost[i]->transform().position().x, static_cast<float>(i), 1e-4f) << i;
    EXPECT_EQ(o.label(i), std::string("p").append(std::to_string(i)).append(":t"));
    EXPECT_EQ(m.netGhostIsItemHave[i], 3);
  }

  // Each bad line leaves its figure where it was; the good ones still move.
  m.env1.ghostMax = 10;
  m.onButtonClick(0, 9);  // reopened: fresh figures at the origin
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.netGhost[i]->transform().position(), eng::Vector3{}) << i;
  // Four numbers are enough and three are too few. A coordinate of 10000 still passes in either
  // direction, while 10000.5 and 1e30 do not; a ninth field that is no number spoils the whole
  // line.
  const std::vector<std::string> lines = {
      "good0>5,0,5,0",          "nan>NaN,0,0,0", "good2>6,0,6,0",         "abc>abc,1,2,3", "far>1e30,0,0,0",
      "three>1,2,3",            "no separator",  "item>7,0,7,0,0,0,0,0,x", "edge>10000,0,-10000,0",
      "beyond>10000.5,0,0,0",
  };
  std::string reply;
  for (const std::string& l : lines) reply += l + "\r\n";
  m.applyUserReply(reply);
  // Runs parallel to the lines. A bad line still uses up its figure, so "good2" moves figure 2 and
  // not figure 1.
  const std::vector<bool> moved = {true, false, true, false, false, false, false, false, true, false};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // The good lines all have a non-zero x, so leaving the origin is proof that a line was
    // applied.
    EXPECT_EQ(m.netGhost[i]->transform().position() != eng::Vector3{}, moved[i]);
    EXPECT_EQ(!o.label(static_cast<int>(i)).empty(), moved[i]);
  }
  EXPECT_EQ(o.label(0), "good0") << "the \"\\r\" of each line is dropped";
  EXPECT_TRUE(o.game.log.contains("webApi user: a line with bad numbers is skipped"));
}

TEST(WebClient, AGiftPutsTheFoodInHandAndIsUnsetOnce) {
  OnlineScene o;
  Main& m = *o.s.main;
  // The tag and the user name together form the target "me:tg1" that a gift must carry.
  m.env1.uniqueStr = "tg1";
  m.env1.chatUserName = "me";
  m.onButtonClick(0, 9);  // the ghost panel, its name field "me"
  m.English = true;
  // Ignored: a medicine, another target, an item that is no food name.
  m.applyCmdReply("s<>me:tg1<>give,medicine\ns<>you:tg1<>give,Cola\ns<>me:tg1<>give,../x\n<>me:tg1<>take,Cake");
  o.run(0.2);
  EXPECT_FALSE(o.s.player->holdItem);
  EXPECT_EQ(o.server.count("act=unset"), 0);

  // Two valid gifts in one reply: Bob's comes first and fills the hand, so Amy's finds it full.
  m.applyCmdReply("Bob<>me:tg1<>give,Cake\nAmy<>me:tg1<>give,Cola");
  o.run(0.5);
  ASSERT_TRUE(o.s.player->holdItem);
  EXPECT_EQ(o.s.player->holdItem->name(), "Cake");
  EXPECT_EQ(o.s.player->isItemHave, 2);
  EXPECT_EQ(game_test::uiText(o.s.player->gameMessage), "Bob gives Cake to you");
  EXPECT_EQ(o.server.count("act=unset&val=me:tg1"), 1) << "one unset per poll, the full hand refused the Cola";

  // A full hand takes nothing and sends no unset.
  m.applyCmdReply("Bob<>me:tg1<>give,Donuts");
  o.run(0.2);
  EXPECT_EQ(o.s.player->holdItem->name(), "Cake");
  EXPECT_EQ(o.server.count("act=unset"), 1);
}

TEST(WebClient, AHeldReplyTimesOutAfterFiveSecondsOfGameTime) {
  // At half speed five seconds of game time take ten unscaled seconds, so a time-out measured on
  // the wrong clock would come too early.
  for (const float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    OnlineScene o;
    o.server.setFault("pos", Fault::Hold);
    o.game.engine().time().timeScale = scale;
    o.s.main->webPosSendNow("me");
    // Waits until the server really holds the request, in at most 100 short runs; the assertion
    // below then stops the test if it never arrived.
    for (int i = 0; i < 100 && o.server.heldNow() == 0; ++i) o.run(0.02, 0.05);
    ASSERT_EQ(o.server.heldNow(), 1);
    o.run(4.8, 0);
    EXPECT_FALSE(o.game.log.contains("webApi error:TimeOut"));
    // At scale 0.5 the 4.8 s of game time are 9.6 s unscaled, with a tolerance of 0.4.
    EXPECT_NEAR(o.game.engine().time().unscaledTime, 4.8 / scale, 0.2 / scale);
    // Brings the wait to 5.1 s, just past the limit.
    o.run(0.3, 0);
    EXPECT_TRUE(o.game.log.contains("webApi error:TimeOut"));
    // The held reply is let go only after the time-out, to show that a late answer is not taken
    // up.
    o.server.release();
    o.run(0.5);
    EXPECT_FALSE(o.game.log.contains("webApi success:")) << "a timed-out request is cancelled, its reply never read";
  }
}

TEST(WebClient, FaultsAreLoggedAndTheChatKeepsItsLastGoodText) {
  OnlineScene o;
  Main& m = *o.s.main;
  o.server.setReply("chat", "Ann: hello");
  m.onButtonClick(0, 8);
  o.run(0.3);
  EXPECT_EQ(game_test::uiText(m.ChatText), "Ann: hello");
  // Kept for the end, where the failed replies must have left the name and the room alone.
  const std::string userName = m.env1.chatUserName;
  const int room = m.env1.chatRoomNo;

  struct Step {
    Fault fault;
    const char* logged;
  };
  for (const Step& step : {Step{Fault::Garbled, "webApi poll chat: garbled reply"},
                           Step{Fault::Huge, "webApi poll chat: reply larger than 65536 bytes"},
                           Step{Fault::Http500, "webApi poll chat: HTTP 500"}}) {
    SCOPED_TRACE(step.logged);
    o.server.setFault("chat", step.fault);
    // Has to be long enough for another poll, because each fault must show up in the log before
    // the next one is set.
    o.run(3.1);
    EXPECT_TRUE(o.game.log.contains(step.logged));
    EXPECT_EQ(game_test::uiText(m.ChatText), "Ann: hello");
  }
  o.server.stop();
  o.run(3.1);
  int pollLines = 0;
  // Searching backwards from position 0 can match only at the start, so this adds one for each
  // line with that prefix.
  for (const auto& l : o.game.log.lines()) pollLines += l.text.rfind("webApi poll chat: ", 0) == 0;
  EXPECT_EQ(pollLines, 4) << "each new failure once: garbled, too large, HTTP 500, refused";
  EXPECT_EQ(game_test::uiText(m.ChatText), "Ann: hello");
  EXPECT_EQ(m.env1.chatUserName, userName);
  EXPECT_EQ(m.env1.chatRoomNo, room);
  EXPECT_TRUE(m.chatRoutine.alive()) << "the polls go on";
}

TEST(WebClient, OfflineNothingIsSentAndThePanelsSaySo) {
  OnlineScene o(false);
  Main& m = *o.s.main;
  // Set outright because English is static and the expected text depends on it.
  Main::English = true;
  m.onButtonClick(0, 8);
  EXPECT_EQ(game_test::uiText(m.ChatText), "Offline: no server is set");
  o.setField(m.ChatTextField, "hi");
  m.onButtonClick(10, 1);
  // Gives the opened panel and the clicked line six seconds in which a request or a repeated
  // offline line would show.
  o.run(6);
  EXPECT_TRUE(o.server.queries().empty());
  int offlineLines = 0;
  for (const auto& l : o.game.log.lines()) offlineLines += l.text == "webApi: offline, no server address is set";
  EXPECT_EQ(offlineLines, 1) << "once per opening";

  Main::English = false;
  // With no server the ghost panel reports through the player's message line, here in the other
  // language; the chat panel used its own text.
  m.onButtonClick(0, 9);
  EXPECT_EQ(game_test::uiText(o.s.player->gameMessage), "离线：未设置服务器");
  EXPECT_FALSE(m.webReachable());
}

TEST(WebClient, OpeningTheGhostPanelPollsTheRoomAndShowsThem) {
  OnlineScene o;
  Main& m = *o.s.main;
  // The same ten-field layout that positionRecord writes: z is the third number, the held item the
  // ninth (-1 here) and the speed the last.
  o.server.setReply("user", "Ann:zz1>3,0,4,180,0,1,2,0,-1,1.5");
  m.onButtonClick(0, 9);
  o.run(5.5);
  EXPECT_TRUE(o.server.received("act=user&no=0"));
  EXPECT_TRUE(o.server.received("act=cmd"));
  EXPECT_FALSE(o.server.received("act=chat")) << "the ghost panel does not poll the chat";
  ASSERT_TRUE(m.netGhost[0]);
  EXPECT_NEAR(m.netGhost[0]->transform().position().z, 4, 1e-4f);
  EXPECT_EQ(m.netGhostIsItemHave[0], -1);
  EXPECT_EQ(o.label(0), "Ann:zz1");
  EXPECT_TRUE(o.game.log.contains("the server address is not https"));

  // Closing stops the polls and takes the figures away.
  m.onButtonClick(11, 3);
  EXPECT_FALSE(m.netGhost[0]);
  const int polls = o.server.count("act=user");
  // Longer than the 5.5 s that were enough for a first poll, so a poll still running would raise
  // the count.
  o.run(6);
  EXPECT_EQ(o.server.count("act=user"), polls);
}

}  // namespace
