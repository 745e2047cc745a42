// The girls' physical measurement: the gym suit at the locker, the queue at
// the nurse's waiting spot, height and weight read out at two stations one
// girl at a time, back into uniform and free time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/school_class.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using school_class::animBool;
using school_class::balloonText;
using st = Character::st;

int of(st s) { return static_cast<int>(s); }

constexpr int kNurse = 56;

// Lockers are numbered from 1 and the roster from 0, so girl 10 stands half a metre in front of
// locker11. If the locker is not found, the open field is used instead.
eng::Vector3 lockerFront(GameRun& run, int no) {
  eng::SceneObject* locker = run.find("/SCHOOL_ALL/lockers/locker" + std::to_string(no + 1));
  return locker ? locker->transform().position() + locker->transform().forward() * 0.5f : walkers::kField;
}

// Balloon lines as they change, per roster number.
struct Lines {
  std::map<int, std::vector<std::string>> said;
  std::map<int, std::string> last;
  // Call it for every frame. An empty balloon is not recorded but is remembered, so a line said
  // again after a pause counts twice; the count of "Next!" relies on that.
  void sample(const Character& c) {
    const std::string now = balloonText(c);
    if (now != last[c.no] && !now.empty()) said[c.no].push_back(now);
    last[c.no] = now;
  }
};

TEST(Measurement, TwoGirlsOneAtATimeWithTheirReadingsAndTheCostumeRoad) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::speed4 = 5;
  eng::SceneObject* post = run.find("/WayPoint/nurse");
  ASSERT_TRUE(post && run.find("/WayPoint/nurse2") && run.find("/WayPoint/nurse3") && run.find("/WayPoint/nurse4"));
  Character* nurse = walkers::place(run, kNurse, post->transform().position() + eng::Vector3{1, 0, 0}, 4, 0);
  Main::nurseNo = kNurse;
  struct Girl {
    int no;
    float height;
    const char* cm;
    const char* kg;
    bool freaksOut;
  };
  // The readings scale with the height factor and are rounded to one decimal: 158 x 1.02 = 161.16
  // is read out as 161.2, and 53 x 1.02 = 54.06 as 54.1.
  const Girl girls[] = {{10, 1.0f, "your height is\n158.0cm", "Your weight is\n53.0kg", false},
                        {12, 1.02f, "your height is\n161.2cm", "Your weight is\n54.1kg", true}};
  std::vector<Character*> who;
  for (const Girl& g : girls) {
    Character* c = walkers::place(run, g.no, lockerFront(run, g.no) + eng::Vector3{0.5f, 0, 0}, 0, 0);
    ASSERT_NE(c, nullptr);
    c->height = g.height;
    c->cosNo = 0;
    c->hungry = 0;
    who.push_back(c);
  }
  Character* boy = walkers::place(run, 9, walkers::kField, 0, 1);
  Character* teacher = walkers::place(run, 48, walkers::kField, 1, 0);
  ASSERT_TRUE(nurse && boy && teacher);
  boy->hungry = 0;

  // The nurse is handed the activity before the girls, and mesure1 becomes -2 within the call.
  // From 0 upwards it holds the number of the girl at station 1, and -1 means the station is open.
  nurse->newGoal0(of(st::physicalMeasure), nullptr);
  EXPECT_EQ(Main::mesure1, -2);
  for (Character* c : who) c->newGoal0(of(st::physicalMeasure), nullptr);
  // A boy handed it goes to free time; a teacher just stands there.
  boy->newGoal0(of(st::physicalMeasure), nullptr);
  EXPECT_EQ(boy->state, of(st::freetime));
  teacher->newGoal0(of(st::physicalMeasure), nullptr);
  const eng::Vector3 teacherAt = teacher->transform().position();

  Lines lines;
  std::map<int, std::vector<int>> costumes;
  std::map<int, bool> sad;
  // The claims of station 1 in order, the frame of each and that of the first "Next!".
  std::vector<int> claims;
  std::map<int, int> claimFrame;
  int frame = 0;
  int firstNext = -1;
  const bool done = run.runUntil(
      [&] {
        ++frame;
        lines.sample(*nurse);
        if (balloonText(*nurse) == "Next!" && firstNext < 0) firstNext = frame;
        // Stored only when the holder changes, or the same girl would be listed once for every
        // check.
        if (Main::mesure1 >= 0 && (claims.empty() || claims.back() != Main::mesure1)) {
          claims.push_back(Main::mesure1);
          claimFrame[Main::mesure1] = frame;
        }
        bool finished = true;
        for (Character* c : who) {
          lines.sample(*c);
          // The costumes each girl goes through, without repeats. The sad pose is remembered once
          // seen, as it is long over by the end.
          std::vector<int>& road = costumes[c->no];
          if (road.empty() || road.back() != c->cosNo) road.push_back(c->cosNo);
          if (animBool(*c, "Sad")) sad[c->no] = true;
          if (c->state != of(st::freetime)) finished = false;
        }
        return finished;
      },
      240);
  ASSERT_TRUE(done);
  // The girls take the station in the order they were sent.
  EXPECT_EQ(claims, (std::vector<int>{10, 12}));
  ASSERT_GT(firstNext, 0);
  // The second girl may claim the station only once the nurse has called "Next!", which shows that
  // they are not measured together.
  EXPECT_LT(claimFrame[10], firstNext);
  EXPECT_GE(claimFrame[12], firstNext);
  for (std::size_t i = 0; i < who.size(); ++i) {
    const Girl& g = girls[i];
    Character* c = who[i];
    SCOPED_TRACE(g.no);
    // Gym suit through the towel, and back through the towel into uniform.
    const std::vector<int>& road = costumes[g.no];
    // Uniform 0, towel 4, gym suit 5, towel 4, and at least one more for the way back. That last
    // one is judged by isUniform, not by a fixed number.
    ASSERT_GE(road.size(), 5u);
    EXPECT_EQ(std::vector<int>(road.begin(), road.begin() + 4), (std::vector<int>{0, 4, 5, 4}));
    EXPECT_TRUE(c->isUniform(c->no));
    // The nurse reads out the figures, while the dismay at them is looked for in the girl's own
    // lines.
    const std::vector<std::string>& nurseLines = lines.said[kNurse];
    EXPECT_NE(std::find(nurseLines.begin(), nurseLines.end(), g.cm), nurseLines.end());
    EXPECT_NE(std::find(nurseLines.begin(), nurseLines.end(), g.kg), nurseLines.end());
    const std::vector<std::string>& own = lines.said[g.no];
    EXPECT_EQ(std::find(own.begin(), own.end(), "I’m \nfreaking out.") != own.end(), g.freaksOut);
    EXPECT_EQ(sad[g.no], g.freaksOut);
  }
  const std::vector<std::string>& nurseLines = lines.said[kNurse];
  ASSERT_FALSE(nurseLines.empty());
  EXPECT_EQ(nurseLines.front(), "Start \nPhisical Mesurement!");
  // One call for each girl, the last included.
  EXPECT_EQ(std::count(nurseLines.begin(), nurseLines.end(), "Next!"), 2);
  // The stations stay open for whoever comes next; the nurse keeps her post.
  EXPECT_EQ(Main::mesure1, -1);
  EXPECT_EQ(Main::mesure2, -1);
  EXPECT_EQ(nurse->state, of(st::physicalMeasure));
  // A teacher handed the measurement just stands there.
  EXPECT_EQ(teacher->state, of(st::physicalMeasure));
  EXPECT_LT(eng::Vector3::distance(teacher->transform().position(), teacherAt), 0.01f);
}

TEST(Measurement, WithoutANurseTheQueueWaitsAndNobodyIsMeasured) {
  GameRun run;
  walkers::startUp(run);
  Main::English = true;
  Main::speed4 = 5;
  Character* girl = walkers::place(run, 10, lockerFront(run, 10), 0, 0);
  ASSERT_NE(girl, nullptr);
  eng::SceneObject* queue = run.find("/WayPoint/nurse4");
  ASSERT_NE(queue, nullptr);
  // Started through the manager this time, which must pick the girl up by itself.
  run.main()->physicalMeasure();
  EXPECT_EQ(girl->state, of(st::physicalMeasure));
  // Changed into the gym suit, arrived, and with nothing left to say: from here on she can only be
  // waiting.
  ASSERT_TRUE(run.runUntil([&] { return girl->cosNo == 5 && girl->isGoal && balloonText(*girl).empty(); }, 120));
  // Gives a measurement that should not happen the time to begin.
  run.runSeconds(10);
  // Still 0 and never opened to -1, since there is no nurse to open the stations.
  EXPECT_EQ(Main::mesure1, 0);
  EXPECT_EQ(Main::mesure2, 0);
  EXPECT_EQ(girl->state, of(st::physicalMeasure));
  // She must still be at the waiting spot, give or take the 2 m a queue may spread.
  EXPECT_LT(eng::Vector3::distance(girl->transform().position(), queue->transform().position()), 2.0f);
}

}  // namespace
