// Bodies made to disappear: the sand pile dug and filled with a shovel (the
// last fill buries the dead and the sleeping beside it) and a sold body taken
// out of the world. Strokes are started directly.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.h"
#include "engine/scene/object.h"
#include "game/fixture_rows.h"
#include "game/world/suna.h"

namespace {

using game::Character;
using game::Main;
using fixture_rows::Stand;

// Works the school's sand pile by starting DigFill directly, and takes sold bodies out through
// makeDeadbodyToExit. Pile joins a Stand with the gravel, its suna record and the position of the
// patch. The record carries the state from stroke to stroke: while flag is false a stroke digs and
// raises count, and the fifth turns flag on; while it is true a stroke fills and lowers count, and
// at zero flag goes off again. Check ready() before using a Pile, because stroke and grains rely
// on the gravel being found.
struct Pile {
  Stand s{3};
  eng::SceneObject* gravel = nullptr;
  game::suna* record = nullptr;
  eng::Vector3 patch;

  Pile() {
    gravel = s.find("/SCHOOL_ALL/sandPile/gravel");
    record = gravel ? gravel->getComponent<game::suna>() : nullptr;
    if (gravel) patch = gravel->transform().parent()->position();
    s.at(patch + eng::Vector3(1.2f, 0, 0));
  }
  bool ready() const { return s.ready() && record; }
  // One stroke, as the gravel row starts it, and its second.
  void stroke() {
    s.p.triggerItemObj = gravel;
    s.p.sunaObj = gravel;
    s.p.startRoutine(s.p.DigFill());
    // Slightly longer than a second, so that the stroke's results are in place when the test reads
    // them.
    s.f.run.runSeconds(1.05);
  }
  // Destroyed grains may still hang on the gravel until they are really removed, so those waiting
  // for destruction are left out.
  int grains() const {
    int n = 0;
    for (const eng::Transform* child : gravel->transform().children())
      if (child->gameObject().name() == "suna" && !child->gameObject().destroyPending()) ++n;
    return n;
  }
  // Cast member i lying `metres` from the patch, dead or asleep.
  Character& lying(int i, float metres, bool dead) {
    Character& c = s.f.put(i, {});
    c.transform().setPosition(patch + eng::Vector3(0, 0, metres));
    c.isDead = dead;
    c.sleep = !dead;
    c.sleepTimer = 100;
    return c;
  }
};

TEST(DigAndCarryOut, FiveStrokesDigTheHoleDownTheGravelsDepth) {
  Pile pile;
  ASSERT_TRUE(pile.ready());
  // World height before digging. Five strokes of 0.04 along the gravel's own axis must lower it by
  // 0.2.
  const float groundY = pile.gravel->transform().position().y;
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(pile.record->flag);
    pile.stroke();
    EXPECT_EQ(pile.record->count, i);
    EXPECT_NEAR(pile.gravel->transform().localPosition().z, -0.04f * i, 1e-5f);
  }
  EXPECT_TRUE(pile.record->flag);
  // The gravel's own depth axis points down into the ground.
  EXPECT_NEAR(pile.gravel->transform().position().y, groundY - 0.2f, 1e-4f);
  EXPECT_EQ(pile.grains(), 0);
}

TEST(DigAndCarryOut, TheLastFillClearsTheGrainsAndBuriesOnlyThoseNearerThanTwoMetres) {
  Pile pile;
  ASSERT_TRUE(pile.ready());
  // The two lie on either side of the limit: 1.99 is buried, exactly 2.0 is not.
  Character& sleeper = pile.lying(0, 1.99f, false);
  Character& farBody = pile.lying(1, 2.0f, true);
  // Well within reach at 0.5, but neither dead nor asleep, so it has to be spared.
  Character& awake = pile.s.f.put(2, {});
  awake.transform().setPosition(pile.patch + eng::Vector3(0.5f, 0, 0));
  pile.s.p.sleep = true;  // a sleeping player beside the hole is never buried
  // Two fills before the end: the next stroke leaves count at 1 and the one after it at 0, so both
  // an ordinary fill and the last one are seen.
  pile.record->count = 2;
  pile.record->flag = true;
  // Two steps of 0.04 cannot turn 0.1 into 0, so the zero found at the end shows that the last
  // fill sets the depth outright.
  pile.gravel->transform().setLocalPosition({0, 0, 0.1f});

  pile.stroke();
  EXPECT_EQ(pile.grains(), 100);
  EXPECT_EQ(pile.record->count, 1);
  EXPECT_TRUE(pile.record->flag);
  EXPECT_FALSE(sleeper.isExit) << "only the last fill buries";
  for (const eng::Transform* child : pile.gravel->transform().children())
    if (child->gameObject().name() == "suna") {
      const eng::Vector3 at = child->position();
      EXPECT_LE(std::abs(at.x - pile.patch.x), 1.6f + 0.1f);
      EXPECT_LE(std::abs(at.z - pile.patch.z), 0.8f + 0.1f);
    }

  // Cleared so that the counts below hold only lines written by the last fill.
  pile.s.f.run.log.clear();
  pile.stroke();
  EXPECT_EQ(pile.grains(), 0);
  EXPECT_EQ(pile.record->count, 0);
  EXPECT_FALSE(pile.record->flag);
  EXPECT_FLOAT_EQ(pile.gravel->transform().localPosition().z, 0);
  EXPECT_TRUE(pile.s.find("/SCHOOL_ALL/sandPile/sand")) << "the heap outside the gravel stays";

  EXPECT_TRUE(sleeper.isDead) << "a sleeper dies before it is buried";
  EXPECT_TRUE(sleeper.isExit);
  EXPECT_FALSE(farBody.isExit);
  EXPECT_FALSE(awake.isExit);
  EXPECT_FALSE(pile.s.p.isExit);
  EXPECT_FALSE(pile.s.p.isDead);
  const auto& log = pile.s.f.run.log;
  EXPECT_EQ(log.count("no=" + std::to_string(sleeper.no) + " d="), 1);
  // The far body is logged with its distance although it is not buried; someone awake gets no line
  // at all.
  EXPECT_TRUE(log.contains("no=" + std::to_string(farBody.no) + " d=" + eng::formatFloat(2.0f)));
  EXPECT_EQ(log.count("no=" + std::to_string(awake.no) + " d="), 0);
  EXPECT_EQ(log.count("no=2 d="), 0);
}

TEST(DigAndCarryOut, ASoldBodyLeavesTheWorldByItsKind) {
  Stand s{3};
  ASSERT_TRUE(s.ready());
  Character& zombie = s.f.put(0, {0, 0, 3}, 50);
  Character& student = s.f.put(1, {0, 0, 4}, 0);
  Character& living = s.f.put(2, {0, 0, 5}, 54);
  zombie.isDead = student.isDead = true;
  // Copied because the zombie is taken out of the roster and its object goes with it; the
  // reference must not be used after the sale.
  const int zombieNo = zombie.no;
  s.p.isDrag = zombieNo;

  s.p.makeDeadbodyToExit(zombieNo);
  EXPECT_EQ(s.p.isDrag, -1);
  // The roster entries are empty as soon as the call returns, while the body is looked up only
  // after a frame.
  EXPECT_FALSE(Main::ch[static_cast<std::size_t>(zombieNo)]);
  EXPECT_FALSE(Main::chcc[static_cast<std::size_t>(zombieNo)]);
  s.f.run.runFrames(1);
  EXPECT_EQ(Main::rosterBody(zombieNo), nullptr);

  // The player now drags the living one, so a refused sale must also leave the grip as it is.
  s.p.isDrag = living.no;
  for (Character* c : {&student, &living}) s.p.makeDeadbodyToExit(c->no);
  EXPECT_TRUE(student.isExit);
  EXPECT_EQ(Main::rosterCharacter(student.no), &student) << "a student's body stays in the roster";
  EXPECT_FALSE(living.isExit);
  EXPECT_EQ(s.p.isDrag, living.no) << "the living are left alone";
  EXPECT_EQ(Main::rosterCharacter(living.no), &living);
  // Numbers that stand for nobody: the calls only have to return without harm.
  s.p.makeDeadbodyToExit(-1);
  s.p.makeDeadbodyToExit(500);
}

}  // namespace
