// The HUD status line (day, weekday, phase label, clock and head counts) and
// the background music chosen on the same pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"

namespace {

using game::Character;
using game::Main;
using game_test::CanvasSession;
using game_test::GameRun;
using game_test::uiText;

using st = Character::st;

// Sets the clock and phase by hand and reads the HUD text back in pieces. Each helper calls
// updateStatusText anew, so it also recounts the heads and may switch the music. No frame runs
// between setting and reading, so the clock stands still.
class StatusLineTest : public ::testing::Test {
 protected:
  GameRun run;
  CanvasSession s = game_test::startCanvasSession(run);

  std::string statusText() {
    s.main->updateStatusText();
    return uiText(s.main->StatusText);
  }
  std::string firstLine() {
    const std::string text = statusText();
    return text.substr(0, text.find('\n'));
  }
  // The line break stays at the front of the result, so expected strings begin with it. A text of
  // one line gives an empty string.
  std::string countLine() {
    const std::string text = statusText();
    const std::size_t at = text.find('\n');
    return at == std::string::npos ? std::string() : text.substr(at);
  }
  void setClock(int day, st phase, float step, float datetime) {
    s.main->day = day;
    s.main->state = static_cast<int>(phase);
    s.main->timeSchedule = step;
    s.main->datetime = datetime;
  }
  // The text after the weekday: the phase label and the clock.
  std::string labelAndClock() {
    const std::string line = firstLine();
    // Cuts after the bracket that closes the weekday: "1st 星期(Mon) Study #1 08:00" leaves "Study
    // #1 08:00". An empty label keeps its separating space, so the result is then " 08:00".
    return line.substr(line.find(") ") + 2);
  }
};

TEST_F(StatusLineTest, FirstLineInEachLanguage) {
  setClock(0, st::gotoClassRoom, 2, 28800);
  Main::English = true;
  EXPECT_EQ(firstLine(), "1st 星期(Mon) Study #1 08:00");
  // 30605 s is 8 h, 30 min and 5 s; the seconds are dropped, not rounded. Day 1 is the second day,
  // because days count from 0.
  setClock(1, st::freetime, 2, 30605);
  EXPECT_EQ(firstLine(), "2nd 星期(Tue) FreeTime 08:30");
  Main::English = false;
  EXPECT_EQ(firstLine(), "2星期(火) 自由时间 08:30");
  // Spanish is set on top of English, not in place of it.
  Main::English = Main::Spanish = true;
  EXPECT_EQ(firstLine(), "2nd 星期(Tue) tiempo libre 08:30") << "Spanish labels, English weekday";
}

// One moment of the school week and the label with clock expected in each language. datetime is in
// seconds since midnight, and days 5 and 6 are the weekend.
struct LabelCase {
  int day;
  st phase;
  float step;
  float datetime;
  const char* english;
  const char* chinese;
  const char* spanish;
};

// The lesson number is the step minus one, so step 7 is "Study #6". The times sit on both sides of
// a limit where there is one: 41399 and 41400 around 11:30, 64799 and 64800 around 18:00. A
// weekend day shows the holiday label even before 07:00 or in a study phase. In Spanish, study and
// holiday keep the English words and some phases have no label.
TEST_F(StatusLineTest, PhaseLabelsByPhaseAndClock) {
  const std::vector<LabelCase> cases = {
      {0, st::gotoSchool, 1, 25200, "Morning 07:00", "早上 07:00", "mañana 07:00"},
      {0, st::gotoGate, 1, 25200, "Morning 07:00", "早上 07:00", "mañana 07:00"},
      {2, st::gotoClassRoom, 7, 50400, "Study #6 14:00", "学习 #6 14:00", "Study #6 14:00"},
      {0, st::finStudy, 2, 30600, "FreeTime 08:30", "自由时间 08:30", "tiempo libre 08:30"},
      {0, st::physicalMeasure, 2, 28800, "PhysicalMeasure 08:00", "身体测量 08:00", " 08:00"},
      {0, st::allSchoolMeetings, 2, 28800, "AllMeetings 08:00", "全校集会 08:00", " 08:00"},
      {0, st::finStudyAll, 8, 53100, "ClubTime 14:45", "俱乐部时间 14:45", "hora de ir al club 14:45"},
      {0, st::cleanSchool, 8, 52200, "SanityTime 14:30", "扫除时间 14:30", " 14:30"},
      // Lunch has no phase label of its own: empty until 11:30, then lunch while the step is 5.
      {0, st::gotoShop, 5, 41399, " 11:29", " 11:29", " 11:29"},
      {0, st::gotoShop, 5, 41400, "LunchTime 11:30", "午休 11:30", "hora del almuerzo 11:30"},
      {0, st::gotoShop, 4, 41400, " 11:30", " 11:30", " 11:30"},
      // From 18:00 the school day is over whatever the phase.
      {0, st::gotoClassRoom, 3, 64799, "Study #2 17:59", "学习 #2 17:59", "Study #2 17:59"},
      {0, st::gotoClassRoom, 3, 64800, "AfterSchool 18:00", "放学后 18:00", "despues de clases 18:00"},
      {3, st::afterSchool, 11, 80000, "AfterSchool 22:13", "放学后 22:13", "despues de clases 22:13"},
      // Before 07:00 only an empty label becomes the morning word.
      {1, st::afterSchool, 11, 3600, "Morning 01:00", "早上 01:00", "mañana 01:00"},
      {1, st::afterSchool, 11, 25200, " 07:00", " 07:00", " 07:00"},
      {1, st::finStudy, 11, 3600, "FreeTime 01:00", "自由时间 01:00", "tiempo libre 01:00"},
      {5, st::gotoClassRoom, 3, 36000, "Holiday 10:00", "休日 10:00", "Holiday 10:00"},
      {6, st::afterSchool, 3, 3600, "Holiday 01:00", "休日 01:00", "Holiday 01:00"},
  };
  for (const LabelCase& c : cases) {
    setClock(c.day, c.phase, c.step, c.datetime);
    Main::English = Main::Spanish = false;
    EXPECT_EQ(labelAndClock(), c.chinese) << c.english;
    Main::English = true;
    EXPECT_EQ(labelAndClock(), c.english);
    Main::Spanish = true;
    EXPECT_EQ(labelAndClock(), c.spanish) << c.english;
  }
}

// The expected strings are written out in full because they do not follow one pattern: spacing and
// wording change with the platform and with who is present. With a guard but no zombies, for
// example, iOS still shows "Zom0".
struct CountCase {
  bool iOS;
  bool guard;   // one guard present
  bool zombie;  // two zombies present
  const char* english;
  const char* chinese;
};

// The player (a student), a teacher, a guard and two zombies; a guard or the
// zombies are taken away by having them leave.
TEST_F(StatusLineTest, CountLineByPlatformGuardsAndZombies) {
  Character* teacher = run.character(0);
  Character* guard = run.character(1);
  ASSERT_NE(teacher, nullptr);
  ASSERT_NE(guard, nullptr);
  // The type decides which count a character belongs to: 0 is a student, 1 a teacher, 45 a guard,
  // and 50 and 54 are zombies.
  teacher->type = 1;
  guard->type = 45;
  Character* zombie1 = game_test::placeBound(run, 3, "Tavinel/npc", game_test::kOpenGround, 50);
  Character* zombie2 = game_test::placeBound(run, 4, "Tavinel/npc", game_test::kOpenGround, 54);
  ASSERT_NE(zombie1, nullptr);
  ASSERT_NE(zombie2, nullptr);
  s.player->type = 0;
  const std::vector<CountCase> cases = {
      {false, false, false, "\nStu1 Tea1", "\n学生1 教1"},
      {false, true, false, "\nStu1 Tea1 Pol1", "\n学生1 教师1 警察1 "},
      {false, false, true, "\nStu1 Tea1 Zom2", "\n学生1 教师1 僵尸2"},
      {false, true, true, "\nStu1 Tea1 Pol1 Zom2", "\n学生1 教师1 警察1 僵尸2"},
      {true, false, false, "\nStu1 Tea1", "\n学生1 教师1"},
      {true, false, true, "\nStu1 Tea1 Zom2", "\n学生1 教师1 结束2"},
      {true, true, false, "\nStu1 Tea1 Pol1 Zom0", "\n学生1 教师1 警察1 僵尸0"},
      {true, true, true, "\nStu1 Tea1 Pol1 Zom2", "\n学生1 教师1 警察1 僵尸2"},
  };
  for (const CountCase& c : cases) {
    Main::iOS = c.iOS;
    // A character that has left stays in the roster but is not counted, so one set of characters
    // serves all the rows.
    guard->isExit = !c.guard;
    zombie1->isExit = zombie2->isExit = !c.zombie;
    Main::English = false;
    EXPECT_EQ(countLine(), c.chinese) << c.english << " iOS " << c.iOS;
    Main::English = true;
    EXPECT_EQ(countLine(), c.english) << " iOS " << c.iOS;
    Main::Spanish = true;
    EXPECT_EQ(countLine(), c.english) << "Spanish uses the English counts";
    // Put back here because the next pass resets only English before it reads the Chinese text.
    Main::Spanish = false;
  }
  // The last row left the guard and both zombies present, with English on, so one death brings the
  // zombies from 2 to 1.
  zombie2->isDead = true;
  zombie2->isExit = false;
  EXPECT_EQ(countLine(), "\nStu1 Tea1 Pol1 Zom1") << "the dead are not counted";
  EXPECT_EQ(Main::zomCount, 1);
  EXPECT_EQ(Main::polCount, 1);
}

// The maximum is compared with the character's number and includes it: 1 keeps numbers 0 and 1.
// Type 48 is exempt, so number 5 is counted even at maximum 0, which gives 2.
TEST_F(StatusLineTest, StudentsPastTheStudentMaximumAreNotCounted) {
  Main::English = true;
  // All three of the session's characters become students, which is why the teacher count is 0.
  for (int no = 0; no < 3; ++no) run.character(no)->type = 0;
  Character* delinquent = game_test::placeBound(run, 5, "Tavinel/npc", game_test::kOpenGround, 48);
  ASSERT_NE(delinquent, nullptr);
  EXPECT_EQ(countLine(), "\nStu4 Tea0");
  s.main->env1.studentMax = 1;
  EXPECT_EQ(countLine(), "\nStu3 Tea0") << "roster 0 and 1, and the delinquent whatever its number";
  EXPECT_EQ(Main::stuCount, 3);
  s.main->env1.studentMax = 0;
  EXPECT_EQ(countLine(), "\nStu2 Tea0");
}

TEST_F(StatusLineTest, HiddenLayoutsEmptyTheTextButStillCount) {
  Main::English = true;
  s.main->UImode = 1;
  EXPECT_EQ(statusText(), "");
  // The session's three characters are still counted although no text is shown, so code that reads
  // the counts does not depend on the layout.
  EXPECT_EQ(Main::stuCount + Main::teaCount + Main::polCount + Main::zomCount, 3);
  // The layout is put back first, so that vr alone must empty the text.
  s.main->UImode = 0;
  Main::vr = 1;
  EXPECT_EQ(statusText(), "");
  Main::vr = 0;
  EXPECT_NE(statusText(), "");
}

// Conditions that may hold at the same time and the mode that must win. The mode is also the index
// of the expected clip in the test's clips array.
struct MusicCase {
  const char* what;
  bool pursuit, zombieNear, beach, bike, piano, gameOver, playerDead;
  int mode;
};

// Rising precedence: pursuit, a zombie near, beach or vehicle 2, the piano, then game over or the
// player's death. Most rows set a weaker condition as well, so the order is tested and not just
// the single cases.
TEST_F(StatusLineTest, MusicModeTakesTheFirstThatApplies) {
  Character* pursuer = run.character(0);
  ASSERT_NE(pursuer, nullptr);
  // Kept so that a row without the beach can bring the player back from it.
  const eng::Vector3 school = s.player->transform().position();
  const std::string* clips[] = {&s.main->se19, &s.main->se18, &s.main->se17,
                                &s.main->se32, &s.main->se37, &s.main->se20};
  const std::vector<MusicCase> cases = {
      {"nothing", false, false, false, false, false, false, false, 0},
      {"pursuit", true, false, false, false, false, false, false, 1},
      {"zombie over pursuit", true, true, false, false, false, false, false, 2},
      {"beach over zombie", true, true, true, false, false, false, false, 3},
      {"vehicle 2 over zombie", false, true, false, true, false, false, false, 3},
      {"piano over pursuit", true, false, false, false, true, false, false, 4},
      {"piano over the beach", false, true, true, false, true, false, false, 4},
      {"game over over all", true, true, true, true, true, true, false, 5},
      {"the player dead over all", true, true, false, false, true, false, true, 5},
  };
  for (const MusicCase& c : cases) {
    pursuer->state = c.pursuit ? static_cast<int>(st::gotoCapture) : static_cast<int>(st::freetime);
    s.main->isZombie = c.zombieNear;
    s.player->transform().setPosition(c.beach ? eng::Vector3{0, 1, -190} : school);
    s.player->isMobile = c.bike;
    s.player->mobileNo = c.bike ? 2 : 0;
    s.main->playMusic = c.piano ? 1 : 0;
    Main::isGameOver = c.gameOver;
    s.player->isDead = c.playerDead;
    // -1 matches no mode, so the pass has to choose again and start its clip. With the source
    // stopped as well, a clip found playing was started by this pass.
    s.main->BGMmode = -1;
    s.sound->stop();
    s.main->updateStatusText();
    EXPECT_EQ(s.main->BGMmode, c.mode) << c.what;
    EXPECT_TRUE(game_test::isPlaying(s.sound, *clips[c.mode])) << c.what;
  }
  // The same mode never restarts its clip; a pursuer who is dead marks nothing.
  s.sound->stop();
  // The mode is still 5 from the last row, so the stopped source stays silent.
  s.main->updateStatusText();
  EXPECT_FALSE(game_test::isPlaying(s.sound, s.main->se20));
  Main::isGameOver = false;
  s.player->isDead = false;
  s.main->playMusic = 0;
  s.main->isZombie = false;
  s.player->isMobile = false;
  s.player->transform().setPosition(school);
  pursuer->state = static_cast<int>(st::gotoCapture);
  // With the other conditions cleared, only the pursuit could raise the mode. The pursuer's death
  // takes it away, so the mode falls from 5 to 0, and that change starts the ordinary clip.
  pursuer->isDead = true;
  s.main->updateStatusText();
  EXPECT_EQ(s.main->BGMmode, 0);
  EXPECT_TRUE(game_test::isPlaying(s.sound, s.main->se19));
}

}  // namespace
