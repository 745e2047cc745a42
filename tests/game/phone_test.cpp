// The phone: its contact list and rows, a call that brings a contact to the
// player, deleting a contact, and the camera button.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/phone_list.h"
#include "game/reaction_scene.h"
#include "game/services/save_data.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using phone_list::rowText;
using reaction_scene::Field;

// The first argument of onButtonClick picks the kind of command, and the second means something
// different for each kind. With kPhone it is an entry of the phone's own menu: below, 1 closes, 2
// lists contacts, 3 shows the player's timeline and 4 starts the camera. With kCall and kDelete it
// is the contact's roster number.
constexpr int kPhone = 5;
constexpr int kCall = 6;
constexpr int kDelete = 9;

std::vector<eng::SceneObject*> rows(Field& f) { return phone_list::rows(*f.m); }

// A missing panel counts as closed, so a wrong path would fail the tests that expect an open phone
// but satisfy those that expect a closed one.
bool phoneOpen(Field& f) {
  const eng::SceneObject* panel = f.run.scene().findAnyPath("/Canvas/SmartPhone");
  return panel && panel->activeSelf();
}

// Pause and windows are reset first, so the phone opens from the same state even when an earlier
// step left it open. The ASSERT returns from this helper only; the calling test carries on after a
// failure.
void openPhone(Field& f) {
  Main::pause = false;
  f.m->allWindowFalse();
  f.m->onButtonClick(0, 7);
  ASSERT_TRUE(phoneOpen(f));
}

// The array is indexed by roster number; 0 means no contact, and the tests mark one with 1.
void clearContacts(Main& m) { m.env1.email.fill(0); }

TEST(Phone, NoContactsLeaveTheListEmpty) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  clearContacts(*f.m);
  f.m->showTimeline(2);  // something in the list before
  ASSERT_FALSE(rows(f).empty());
  openPhone(f);
  f.m->onButtonClick(kPhone, 2);
  EXPECT_TRUE(rows(f).empty());
  EXPECT_TRUE(phoneOpen(f));
  // An empty list is still a shown list: the phone stays up and the game stays paused.
  EXPECT_TRUE(Main::pause);
}

TEST(Phone, TheListStopsAtElevenRowsInRosterOrder) {
  Field f(10);  // roster 0, 1, the player and 10..19
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  clearContacts(m);
  std::vector<int> eligible = {0, 1};
  for (Character* c : f.cast) eligible.push_back(c->no);
  for (int no : eligible) m.env1.email[static_cast<std::size_t>(no)] = 1;
  m.env1.email[2] = 1;   // the player never lists itself
  m.env1.email[5] = 1;   // an empty roster slot
  m.env1.email[60] = 1;  // past the roster
  // Guards the setup: 2 fixed numbers plus 10 classmates make 12, one more than the list shows, so
  // the limit really cuts somebody off.
  ASSERT_EQ(eligible.size(), 12u);
  m.onButtonClick(kPhone, 2);
  std::vector<eng::SceneObject*> list = rows(f);
  ASSERT_EQ(list.size(), 11u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int no = eligible[i];
    // rfind(text, 0) == 0 means "starts with"; class, club and lover may follow the name.
    EXPECT_EQ(rowText(*list[i]).rfind(m.getName(no), 0), 0u) << rowText(*list[i]);
    // The buttons carry the roster number, not the row's index. The third row, for example, must
    // call and delete 10, not 2.
    EXPECT_EQ(phone_list::bindings(*list[i]), (std::vector<std::pair<int, int>>{{kCall, no}, {kDelete, no}})) << no;
  }
  // Deleting a listed one lets the twelfth in, and the phone stays open.
  openPhone(f);
  // The 0 is a roster number that happens to sit in the first row. What remains is 1 and 10 to 19,
  // exactly 11 contacts, so 19 now fills the last row.
  m.onButtonClick(kDelete, 0);
  EXPECT_EQ(m.env1.email[0], 0);
  // The rows are fetched again, because the pointers taken before the deletion describe the old
  // list.
  list = rows(f);
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(rowText(*list.back()).rfind(m.getName(eligible.back()), 0), 0u);
  EXPECT_TRUE(phoneOpen(f));
  EXPECT_TRUE(Main::pause);
  game::SaveData::reopen();
  EXPECT_EQ(game::SaveData::GetClass("env1", game::envData{}).email[0], 0) << "the deletion is saved";
}

TEST(Phone, ARowNamesClassNumberClubAndLover) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  Character* student = walkers::place(f.run, 9, walkers::kField + eng::Vector3{4, 0, 0});
  Character* teacher = walkers::place(f.run, 50, walkers::kField + eng::Vector3{6, 0, 0}, 1);
  ASSERT_TRUE(student && teacher);
  student->clubNo = 1;
  // A lover is held as a roster number, with -1 for none; the tag appears below once it is 2, the
  // player's number.
  student->lover = -1;
  teacher->lover = -1;
  // The printed number is one above the roster number, so 9 reads #10. The teacher's row has
  // neither class nor number.
  EXPECT_EQ(m.contactRowText(9), m.getName(9) + " Class2 #10 Tennis");
  EXPECT_EQ(m.contactRowText(50), m.getName(50));
  teacher->lover = 2;
  EXPECT_EQ(m.contactRowText(50), m.getName(50) + " [Lover]");
  student->lover = 2;
  student->clubNo = 12;  // no club of that number: nothing after the number
  // The space after the number is written even without a club and the tag brings its own, hence
  // two spaces before [Lover].
  EXPECT_EQ(m.contactRowText(9), m.getName(9) + " Class2 #10  [Lover]");
  const struct {
    int club;
    const char* name;
  } clubs[] = {{2, "Swimming"}, {5, "Basket"}, {9, "Soccker"}, {0, ""}};
  student->lover = -1;
  for (const auto& c : clubs) {
    student->clubNo = c.club;
    EXPECT_EQ(m.contactRowText(9), m.getName(9) + " Class2 #10 " + c.name);
  }
}

TEST(Phone, ACallBringsTheContactAndClosesThePhone) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  Character& contact = f.put(0, {3, 0, 0});
  f.putPlayer({0, 0, 0});
  const int no = contact.no;
  for (bool english : {true, false}) {
    SCOPED_TRACE(english);
    Main::English = english;
    // Each language starts with the contact back at 3 m and both timelines empty, so the entry of
    // this call is the one at index 0 and the counts come out as exactly 1.
    f.put(0, {3, 0, 0});
    m.timeLineIndex[2] = m.timeLineIndex[static_cast<std::size_t>(no)] = 0;
    openPhone(f);
    m.onButtonClick(kCall, no);
    EXPECT_FALSE(Main::pause);
    EXPECT_FALSE(phoneOpen(f));
    EXPECT_EQ(contact.state, static_cast<int>(Character::st::Call));
    EXPECT_EQ(contact.reportNo, 2);
    // The walk aims at a position: neither a goal character nor a goal object is set.
    EXPECT_EQ(contact.goalNo, -1);
    EXPECT_FALSE(contact.goal);
    // Its walk is planned to the player (on the walkable ground beside it).
    EXPECT_LT(eng::Vector3::distance(contact.goalPos, f.player->transform().position()), 2.5f);
    ASSERT_EQ(m.timeLineIndex[2], 1);
    ASSERT_EQ(m.timeLineIndex[static_cast<std::size_t>(no)], 1);
    EXPECT_EQ(m.timeLine[2][0].rfind(english ? "Come here to:" : "来这里 to:", 0), 0u) << m.timeLine[2][0];
    EXPECT_EQ(m.timeLine[static_cast<std::size_t>(no)][0].rfind(english ? "I'm comming to:" : "现在去 to:", 0), 0u);
    EXPECT_EQ(f.hud(), m.getName(no) + (english ? "\"I'm comming\"" : "「现在就去」"));
  }
  // Measured after the loop, so it follows the second call. The contact starts about 3 m away and
  // must gain more than 1 m in 2 s.
  const float before = eng::Vector3::distance(contact.transform().position(), f.player->transform().position());
  f.run.runSeconds(2);
  EXPECT_LT(eng::Vector3::distance(contact.transform().position(), f.player->transform().position()), before - 1)
      << "the contact comes";
}

TEST(Phone, ACallToOneWhoCannotComeOnlyClicks) {
  Field f(1);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  const struct {
    const char* why;
    void (*make)(Character&);
  } cases[] = {
      {"dead", [](Character& c) { c.isDead = true; }},
      {"exited", [](Character& c) { c.isExit = true; }},
      {"iced", [](Character& c) { c.isIced = true; }},
      {"petrified", [](Character& c) { c.isRocked = true; }},
      {"a zombie", [](Character& c) { c.type = 50; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Character& contact = f.put(0, {3, 0, 0});
    // The same character serves the next case, so these flags must not carry over from the one
    // before.
    contact.isExit = contact.isIced = contact.isRocked = false;
    c.make(contact);
    // An empty HUD line and an empty timeline beforehand make any reply or entry caused by the
    // call visible.
    f.player->showMessage("");
    m.timeLineIndex[2] = 0;
    openPhone(f);
    m.onButtonClick(kCall, contact.no);
    EXPECT_EQ(contact.state, 0);
    EXPECT_TRUE(phoneOpen(f));
    EXPECT_TRUE(Main::pause);
    EXPECT_EQ(m.timeLineIndex[2], 0);
    EXPECT_EQ(f.hud(), "");
  }
}

TEST(Phone, TheOwnTimelineAndTheCamera) {
  Field f(0);
  ASSERT_TRUE(f.ready());
  Main& m = *f.m;
  openPhone(f);
  m.onButtonClick(kPhone, 3);
  ASSERT_FALSE(rows(f).empty());
  EXPECT_EQ(rowText(*rows(f)[0]), m.getName(2) + " timeline");
  EXPECT_TRUE(phoneOpen(f));

  m.SmartPhoneFrame = f.run.find("/Canvas/Game/SmartPhone");  // bound when play starts
  // Cleared first, so that finding it set afterwards shows the camera command did it.
  f.player->messageWindow = false;
  m.onButtonClick(kPhone, 4);
  EXPECT_FALSE(Main::pause);
  EXPECT_FALSE(phoneOpen(f));
  EXPECT_TRUE(f.player->messageWindow);
  auto* frame = game::componentAt<eng::Image>(m.SmartPhoneFrame);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->enabled());

  openPhone(f);
  m.onButtonClick(kPhone, 1);
  EXPECT_FALSE(Main::pause);
  EXPECT_FALSE(phoneOpen(f));
}

}  // namespace
