// The first lesson of a new game on the real routines, at the game's own
// pace: the bell at 08:00 sends the five ordinary classes to their desks and
// the special class to its lockers; by 08:20 they sit; the break at 08:30 ends
// the lesson with its reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/world/point.h"
#include "whole_cast.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using st = Character::st;

int phase(st s) { return static_cast<int>(s); }

constexpr float kEight = 28800;
constexpr float kEightTwenty = 30000;
constexpr float kSeatedMetres = 0.4f;  // from the chair of the desk goal
constexpr float kPlayerDeskMetres = 2;

class MorningRoad : public game_test::WholeCast {
 protected:
  // Half an hour of the school day passes at the game's own pace: 10 frames
  // a second keep the test short.
  MorningRoad() : WholeCast(10) {}
  void SetUp() override {
    WholeCast::SetUp();
    if (HasFatalFailure()) return;
    // The 07:00 row has handed out the way to school.
    run.runFrames(1);
    ASSERT_TRUE(run.log.contains("main Goto School"));
    Main::speed3 = 1;
    // A new game starts roster 15 needing the toilet and 16 hungry; their
    // errands are not this lesson's subject, so everyone's needs are at rest.
    for (int no = 0; no < static_cast<int>(Main::chcc.size()); ++no)
      if (Character* c = Main::rosterCharacter(no)) c->urine = c->hungry = 0;
  }
  bool floated(const std::string& text) {
    for (game::point* p : run.scene().findAllComponents<game::point>())
      if (p->text == text) return true;
    return false;
  }
  // The clock a frame before `at`, then frames until the phase line `line`
  // has been written once more.
  bool runToPhase(float at, const std::string& line, double limitSeconds) {
    const int before = run.log.count(line);
    if (m->datetime < at - 1) m->datetime = at - 1;
    return run.runUntil([&] { return run.log.count(line) > before; }, limitSeconds);
  }
  bool inSpecialClass(int no, int special) { return m->getMyClassNo(no) == special; }
};

TEST_F(MorningRoad, TheFirstLessonSeatsTheOrdinaryClassesAndTheBreakRewardsThem) {
  Character* player = run.character(m->playerNo);
  ASSERT_TRUE(player);
  eng::SceneObject* playerDesk = m->getMyDesk(m->playerNo);
  ASSERT_TRUE(playerDesk);

  ASSERT_TRUE(runToPhase(kEight, "main Goto Class", 1));
  EXPECT_EQ(m->state, phase(st::gotoClassRoom));
  // "Class#N: next is <subject>"
  const std::string message = playerMessage();
  ASSERT_TRUE(message.starts_with("Class#")) << message;
  const int special = message[6] - '0';
  EXPECT_TRUE(message.starts_with("Class#" + std::to_string(special) + ": next is ")) << message;
  EXPECT_GT(message.size(), std::string("Class#1: next is ").size()) << message;

  std::vector<Character*> ordinary;
  for (int no = 0; no < Main::TeacherStartNo; ++no) {
    Character* c = Main::rosterCharacter(no);
    if (!c || no == m->playerNo || !c->isKind(CharacterType::student)) continue;
    if (inSpecialClass(no, special)) {
      // Sent to the lockers; a lesson that needs no change of clothes leads
      // on from there at once.
      EXPECT_NE(c->taikuNo, 0) << no;
      EXPECT_NE(c->state, phase(st::gotoClassRoom)) << no;
      EXPECT_NE(c->state, phase(st::freetime)) << no;
    } else {
      EXPECT_EQ(c->state, phase(st::gotoClassRoom)) << no;
      EXPECT_EQ(c->goal.get(), m->getMyDesk(no)) << no;
      ordinary.push_back(c);
    }
  }
  EXPECT_GE(ordinary.size(), 5u * 7);
  for (int no = 0; no < static_cast<int>(Main::chcc.size()); ++no) {
    const Character* c = Main::rosterCharacter(no);
    if (c && (c->isKind(CharacterType::badGirl) || c->isKind(CharacterType::badBoy))) {
      EXPECT_EQ(c->state, phase(st::bad)) << no;
    }
  }

  // The bell rings once: a lesson already on sends nobody again.
  m->GotoClassRoom();
  EXPECT_EQ(run.log.count("main Goto Class"), 1);

  // The special class may be playing a ball game in PE, whose players and
  // balls cost much more than the lesson this test is about (the ball game
  // has its own tests): its members are held where they are from here on.
  for (int no = 0; no < Main::TeacherStartNo; ++no)
    if (Character* c = Main::rosterCharacter(no); c && no != m->playerNo && inSpecialClass(no, special))
      c->freeze = true;
  for (const char* path : {"/ball", "/ball2", "/ball3"})
    if (eng::SceneObject* ball = run.scene().find(path)) run.scene().destroy(ball);

  // The player takes its own seat.
  player->transform().setPosition(playerDesk->transform().position() + eng::Vector3{0.5f, 0, 0});

  ASSERT_TRUE(run.runUntil([&] { return m->datetime >= kEightTwenty; }, 150));
  std::vector<Character*> seated;
  for (Character* c : ordinary) {
    if (c->state != phase(st::gotoClassRoom)) continue;  // busy with something else
    ASSERT_TRUE(c->goal) << c->no;
    // The desk goal hangs below the student's chair: it sits on that chair.
    const eng::Transform& seat = c->goal->transform().root();
    EXPECT_LE(eng::Vector3::distance(c->transform().position(), seat.position()), kSeatedMetres)
        << c->no << " at " << c->transform().position().x << ", " << c->transform().position().z;
    EXPECT_TRUE(c->isSitdown) << c->no;
    seated.push_back(c);
  }
  EXPECT_GE(seated.size(), ordinary.size() * 3 / 4) << "most are not busy at all";
  std::vector<float> inteli;
  for (const Character* c : seated) inteli.push_back(c->inteli);
  const float playerInteli = player->inteli;

  ASSERT_TRUE(run.runUntil([&] { return run.log.contains("main FreeTime"); }, 60));
  EXPECT_EQ(m->state, phase(st::finStudy));
  for (std::size_t i = 0; i < seated.size(); ++i) {
    EXPECT_EQ(balloon(*seated[i]), "We've finished.") << seated[i]->no;
    EXPECT_FLOAT_EQ(seated[i]->inteli, inteli[i] + 5) << seated[i]->no;
  }
  ASSERT_LE(eng::Vector3::distance(player->transform().position(), playerDesk->transform().position()),
            kPlayerDeskMetres);
  EXPECT_FLOAT_EQ(player->inteli, playerInteli + 5);
  EXPECT_TRUE(floated("+5 inteligence"));
  EXPECT_EQ(m->mis1.locked[1], 1);
}

TEST_F(MorningRoad, TheBreakEndsTheLessonsAndTheSpecialLessonsAndLeavesTheRestAlone) {
  Character* player = run.character(m->playerNo);
  Character* leader = run.character(62);
  ASSERT_TRUE(player && leader);
  ASSERT_TRUE(runToPhase(kEight, "main Goto Class", 1));
  const std::string message = playerMessage();
  ASSERT_TRUE(message.starts_with("Class#")) << message;
  const int special = message[6] - '0';
  // The homeroom teacher of another class (class n's is TeacherStartNo + n - 1).
  Character* teacher = run.character(Main::TeacherStartNo + special % 6);
  ASSERT_TRUE(teacher && teacher->isKind(CharacterType::teacher));
  ASSERT_NE(m->getMyClassNo(teacher->no), special);
  leader->taikuNo = 10;
  teacher->hungry = 50;  // hungry enough for a café visit
  teacher->newGoal0(phase(st::cafe), nullptr);
  std::vector<Character*> lockers;
  for (int no = 0; no < Main::TeacherStartNo; ++no)
    if (Character* c = Main::rosterCharacter(no);
        c && no != m->playerNo && c->isKind(CharacterType::student) && inSpecialClass(no, special))
      lockers.push_back(c);
  ASSERT_FALSE(lockers.empty());
  // Away from its desk at the break the player learns nothing.
  player->transform().setPosition(game_test::kOpenGround);
  const float playerInteli = player->inteli;

  ASSERT_TRUE(runToPhase(28800 + 1800, "main FreeTime", 1));
  for (const Character* c : lockers) {
    EXPECT_EQ(c->taikuNo, 0) << c->no;
    EXPECT_NE(c->state, phase(st::gotoLocker)) << c->no;
  }
  EXPECT_EQ(leader->taikuNo, 0);
  EXPECT_EQ(leader->state, phase(st::reimu)) << "free time takes the shrine maiden back to her own place";
  EXPECT_EQ(teacher->state, phase(st::cafe)) << "outside a lesson everyone keeps its activity";
  EXPECT_EQ(player->inteli, playerInteli);
  EXPECT_EQ(m->mis1.locked[1], 0);
}

}  // namespace
