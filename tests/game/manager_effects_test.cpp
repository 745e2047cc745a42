// The manager's effects: the fireworks show and its onlookers, the shower of
// glass, floating texts, the partner nearby, poses and the phone camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/attack.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/walkers.h"
#include "game/world/point.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::Main;
using game_test::GameRun;

TEST(ManagerEffects, AFireworksShowAndItsOnlookers) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main && s.player);
  const Vector3 pos = walkers::kField;  // 3 from the player
  struct Onlooker {
    const char* what;
    float x;
    bool waitingBefore;  // set by something else
    bool dead;
    bool cheers;
    bool waitingAfter;
  };
  // Cheering needs a distance under 15, so 15 itself is out. The release at the end reaches
  // farther: someone already waiting at 15.5 is let go although the show never called them, and at
  // 16.5 is not.
  const std::vector<Onlooker> rows = {
      {"at 14.9", 14.9f, false, false, true, false},
      {"at exactly 15", -15, false, false, false, false},
      {"at 15.5, already waiting", 0, true, false, false, false},
      {"at 16.5, already waiting", 0, true, false, false, true},
      {"dead, close by", 4, false, true, false, false},
  };
  std::vector<Character*> people;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Character* c = combat_scene::person(run, 10 + static_cast<int>(i), rows[i].x);
    ASSERT_TRUE(c) << rows[i].what;
    people.push_back(c);
  }
  // The rows gave these two an x of 0; they are moved along z instead, clear of the others.
  people[2]->transform().setPosition(pos + Vector3(0, 0, 15.5f));
  people[3]->transform().setPosition(pos + Vector3(0, 0, 16.5f));
  people[4]->isDead = true;
  // Set last, just before the show, so that the flag seen afterwards can be told apart from the
  // one the show sets.
  for (std::size_t i = 0; i < rows.size(); ++i) people[i]->wait = rows[i].waitingBefore;

  s.main->startRoutine(s.main->doFireWorks(1, pos));
  // The first shell goes up inside the start call, and the cheers with it.
  EXPECT_EQ(combat_scene::fireworksShells(run), 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].what);
    EXPECT_EQ(combat_scene::balloon(*people[i]) == "Tamaya!", rows[i].cheers);
    EXPECT_EQ(people[i]->wait, rows[i].cheers || rows[i].waitingBefore);
  }
  // The player is well within range, yet is left out of the cheering.
  EXPECT_NE(combat_scene::balloon(*s.player), "Tamaya!");
  ASSERT_TRUE(run.runUntil([&] { return combat_scene::fireworksShells(run) == 2; }, 3.1));
  // The release is timed from the second shell, the last of this show.
  const double lastShell = run.engine().time().time;
  ASSERT_TRUE(run.runUntil([&] { return !people[0]->wait; }, 8.2));
  const double released = run.engine().time().time - lastShell;
  // The shortest waits add up to 2 + 3 = 5 s and the longest to 3 + 5 = 8 s. One frame is allowed
  // on top, since the release is only noticed at a frame's end.
  EXPECT_GE(released, 3 + 2.0);  // the last shell's own 2-3 s, then 3-5 s
  EXPECT_LE(released, 3 + 5.0 + 1.0 / 60);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(people[i]->wait, rows[i].waitingAfter) << rows[i].what;
  // Long enough for a stray third shell to show itself.
  run.runSeconds(2);
  EXPECT_EQ(combat_scene::fireworksShells(run), 2) << "two shells for a show of type 1";
}

TEST(ManagerEffects, GlassShardsSpreadByTheWindowAndStopWithTheirStriker) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main && s.player);
  SceneObject* bat = held_items::holdFrom(run, *s.player, "Bat");
  ASSERT_TRUE(bat);
  auto* striker = bat->getComponent<game::attack>();
  ASSERT_TRUE(striker);
  const Vector3 at = walkers::kField + Vector3(0, 3, 10);
  struct Row {
    int max;
    int destroyAfter;  // frames; 0: the striker stays
    float spread;
  };
  // The spread to each side is a tenth of the number of shards: 20 reach 2.0 and 6 reach 0.6. The
  // last row removes the owner early to cut the shower short.
  for (const Row& row : {Row{20, 0, 2.0f}, Row{6, 0, 0.6f}, Row{20, 3, 2.0f}}) {
    SCOPED_TRACE("max " + std::to_string(row.max));
    std::set<SceneObject*> seen;
    // Shards from earlier rows may still lie about, so they are noted first and only new ones are
    // counted.
    for (SceneObject* o : combat_scene::named(run, "GlassBreak")) seen.insert(o);
    eng::Behaviour* owner = striker;
    SceneObject* stand = nullptr;
    if (row.destroyAfter > 0) {
      // The routine belongs to the component that starts it and ends with it. A separate object is
      // used here so that the bat survives the row.
      stand = run.scene().createObject("stand");
      owner = stand->addComponent<game::attack>();
    }
    owner->startRoutine(Main::GlassBreak(at, row.max));
    int made = 0;
    float widest = 0;
    // More frames than the largest shower has shards, so a full one can finish.
    for (int f = 0; f < 30; ++f) {
      for (SceneObject* o : combat_scene::named(run, "GlassBreak")) {
        if (!seen.insert(o).second) continue;
        ++made;
        const Vector3 off = o->transform().position() - at;
        // The 0.05 leaves room for a shard that has already moved a little when it is first seen.
        EXPECT_LE(std::abs(off.x), row.spread + 0.05f);
        EXPECT_LE(std::abs(off.z), row.spread + 0.05f);
        widest = std::max({widest, std::abs(off.x), std::abs(off.z)});
        // A shard is a thin flake, a tenth as deep as it is wide.
        EXPECT_NEAR(o->transform().localScale().z / o->transform().localScale().x, 0.1f, 1e-4f);
      }
      // Frames count from 0, so with 3 the owner goes in the third pass, after two frames have
      // run.
      if (stand && f + 1 == row.destroyAfter) run.scene().destroy(stand);
      run.runFrames(1);
    }
    if (row.destroyAfter == 0) {
      EXPECT_EQ(made, row.max);
      // Guards against shards all falling in one spot: the farthest must pass 1.0 for 20 shards
      // and 0.3 for 6.
      EXPECT_GT(widest, row.spread / 2);
    } else {
      EXPECT_LE(made, row.destroyAfter + 1) << "the shower ends with its striker";
    }
  }
}

TEST(ManagerEffects, APartnerNearby) {
  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main);
  Character* self = combat_scene::person(run, 10, 0);
  Character* loved = combat_scene::person(run, 11, 3.5f);
  Character* admirer = combat_scene::person(run, 12, 1);
  ASSERT_TRUE(self && loved && admirer);
  // The admirer is nearer, at 1 m, so the rows show that the one loved comes first and the admirer
  // is only the fallback.
  admirer->lover = self->no;
  struct Row {
    const char* what;
    int lover;
    float lovedAt;
    bool lovedDead;
    int expected;
  };
  // A distance of 4 still counts and 4.1 does not. Number 500 has no character behind it and must
  // be treated like a partner who is not there.
  const std::vector<Row> rows = {
      {"the one it loves, though farther", 11, 3.5f, false, 11},
      {"the one it loves at exactly 4", 11, 4, false, 11},
      {"the one it loves too far: its admirer", 11, 4.1f, false, 12},
      {"the one it loves dead: its admirer", 11, 3.5f, true, 12},
      {"a partner number outside the roster", 500, 3.5f, false, 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    self->lover = row.lover;
    loved->transform().setPosition(self->transform().position() + Vector3(row.lovedAt, 0, 0));
    loved->isDead = row.lovedDead;
    EXPECT_EQ(s.main->getLover(self->no), row.expected);
  }
  self->isDakko = admirer->no;  // carried: not a partner nearby
  self->lover = -1;
  // With nobody loved and the only admirer in its arms, none is left. The next line asks for a
  // number outside the roster and gets the same -1.
  EXPECT_EQ(s.main->getLover(self->no), -1);
  EXPECT_EQ(s.main->getLover(400), -1);
}

TEST(ManagerEffects, PoseBandsFloatingTextsAndTheCamera) {
  struct Band {
    int draw;
    const char* pose;
  };
  // The draws sit on the edges of the bands: 999 is the last "Joy" and 1000 the first "Peace".
  // Among these rows, poses end at 7999 and dances begin at 8000.
  for (const Band& b : {Band{0, "Joy"}, Band{999, "Joy"}, Band{1000, "Peace"}, Band{2500, "UsaPeace"},
                        Band{7999, "Pose6"}, Band{8000, "Dance"}, Band{12999, "Dance5"}})
    EXPECT_EQ(Main::poseOrDanceBand(b.draw), b.pose) << b.draw;

  GameRun run;
  combat_scene::Scene s = combat_scene::start(run);
  ASSERT_TRUE(s.main);
  const Vector3 at = walkers::kField + Vector3(2, 1, 2);
  s.main->pointText("-5", eng::Color::yellow(), at);
  std::vector<game::point*> texts;
  // Other floating texts may be in the scene, so this one is picked out by its words.
  for (game::point* p : run.scene().findAllComponents<game::point>())
    if (p->text == "-5") texts.push_back(p);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->col, eng::Color::yellow());
  // The text need not appear exactly at the point asked for; up to 0.1 off along each axis is
  // accepted.
  const Vector3 off = texts[0]->transform().position() - at;
  EXPECT_LE(std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)}), 0.1f);

  // The phone camera stores nothing.
  auto files = [&] {
    // Collects paths only, so the comparison notices files added or removed but not changed
    // contents.
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(run.dataFolder()))
      out.insert(e.path().string());
    return out;
  };
  const std::set<std::string> before = files();
  eng::Routine capture = s.main->startRoutine(s.main->Capture());
  eng::Routine share = s.main->startRoutine(s.main->Share());
  run.runSeconds(1.5);
  // Both must have ended before the folder is compared, or an unchanged list would prove nothing.
  EXPECT_TRUE(capture.finished() && share.finished());
  EXPECT_EQ(files(), before);
}

}  // namespace
