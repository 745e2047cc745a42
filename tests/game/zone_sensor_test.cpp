// The zone sensor at every body's feet, driven by moving bodies into the
// school's own trigger volumes: area flags, the pool and its swimsuits, the
// batter's box and its pitcher, and land mines.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/zone_sensor.h"
#include "game/combat_scene.h"
#include "game/combat/mime.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;
using st = Character::st;

// Enough frames for a physics step to see the body where it was put.
constexpr int kSettleFrames = 4;

void stepTo(GameRun& run, Character& c, const eng::Vector3& at) {
  c.transform().setPosition(at);
  run.runFrames(kSettleFrames);
}

eng::Vector3 volumeCentre(GameRun& run, const char* name) {
  eng::SceneObject* o = run.scene().find(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? o->transform().position() : eng::Vector3::zero();
}

eng::Vector3 volumeSize(GameRun& run, const char* name) {
  eng::SceneObject* o = run.scene().find(name);
  auto* box = o ? o->getComponent<eng::BoxCollider>() : nullptr;
  EXPECT_NE(box, nullptr) << name;
  return box ? box->size() : eng::Vector3::zero();
}

// What the body looks like: its mesh and both material slots.
struct Look {
  std::string mesh, slot0, slot1;
  bool operator==(const Look&) const = default;
};

Look lookOf(const Character& c) {
  auto* skin = c.skinRender ? c.skinRender->getComponent<eng::SkinnedMeshRenderer>() : nullptr;
  if (!skin) return {};
  const auto slot = [&](std::size_t i) {
    return i < skin->materials.size() && skin->materials[i] ? skin->materials[i]->name : std::string();
  };
  return {skin->sharedMesh() ? skin->sharedMesh()->name : std::string(), slot(0), slot(1)};
}

std::string balloon(const Character& c) {
  auto* text = game::componentAt<eng::TextMesh>(c.fukidasi);
  return text ? text->text : std::string();
}

// Spots of the pool: its deck inside the pool area, the shallow water and the
// swimming depth, from the volumes themselves.
struct PoolSpots {
  eng::Vector3 deck, water, swim;
};

PoolSpots poolSpots(GameRun& run) {
  const eng::Vector3 area = volumeCentre(run, "poolInTrigger");
  const eng::Vector3 areaSize = volumeSize(run, "poolInTrigger");
  const eng::Vector3 water = volumeCentre(run, "waterCollider");
  const eng::Vector3 waterSize = volumeSize(run, "waterCollider");
  const eng::Vector3 swim = volumeCentre(run, "swimCollider");
  const eng::Vector3 swimSize = volumeSize(run, "swimCollider");
  PoolSpots s;
  // Between the water's edge and the area's edge, at ground level.
  s.deck = {area.x, 0, area.z + (areaSize.z + waterSize.z) / 4};
  // In the water, between the swimming depth's edge and the water's edge, the sensor just under the surface.
  s.water = {water.x, -0.3f, water.z + (waterSize.z + swimSize.z) / 4};
  s.swim = {swim.x, swim.y - 0.15f, swim.z};
  return s;
}

TEST(ZoneSensor, PoolFlagsAndSwimsuitsByKind) {
  GameRun run;
  walkers::startUp(run);
  Main* manager = run.main();
  ASSERT_NE(manager, nullptr);
  const PoolSpots pool = poolSpots(run);
  struct Row {
    const char* what;
    int type, sex;
    bool flags;     // the pool volumes set its flags
    int swimsuit;   // the costume it wears in the pool area, -1 its own look
    bool costumed;  // its placed body wears a costume (guards and zombies are dressed by kind)
  };
  const Row rows[] = {
      {"male student", 0, 1, true, 1, true},
      {"female student", 0, 0, true, 3, true},
      {"teacher", 1, 0, true, -1, true},
      {"crowd figure", 40, 1, true, -1, true},
      {"guard", 45, 1, true, -1, false},
      {"zombie", 50, 1, false, -1, false},
  };
  int no = 10;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Character* c = walkers::place(run, no, walkers::kField + eng::Vector3{static_cast<float>(no), 0, 0}, row.type,
                                  row.sex);
    ASSERT_NE(c, nullptr);
    ++no;
    const Look own = lookOf(*c);
    if (row.costumed) {
      ASSERT_FALSE(own.mesh.empty());
    }
    Look inPoolArea = own;
    if (row.swimsuit >= 0) {
      manager->costumeEyeChange(c->no, row.swimsuit, c->eyeColor, 0);
      inPoolArea = lookOf(*c);
      manager->costumeEyeChange(c->no, c->cosNo, c->eyeColor, 0);
      ASSERT_EQ(lookOf(*c), own);
      ASSERT_NE(inPoolArea, own);
    }
    const int costume = c->cosNo;
    const bool f = row.flags;
    struct Step {
      const char* where;
      eng::Vector3 at;
      bool inPool, inWater, isSwim, suit;
    };
    const Step steps[] = {
        {"on the deck", pool.deck, f, false, false, true},
        {"in the water", pool.water, f, f, false, true},
        {"swimming", pool.swim, f, f, f, true},
        {"back on the deck", pool.deck, f, false, false, true},
        {"away from the pool", walkers::kField, false, false, false, false},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.where);
      stepTo(run, *c, step.at);
      EXPECT_EQ(c->inPool, step.inPool);
      EXPECT_EQ(c->inWater, step.inWater);
      EXPECT_EQ(c->isSwim, step.isSwim);
      EXPECT_EQ(lookOf(*c), step.suit ? inPoolArea : own);
      EXPECT_EQ(c->cosNo, costume);
    }
  }
}

TEST(ZoneSensor, AreaFlagsSetByHumansClearedForEveryone) {
  GameRun run;
  Character* student = walkers::place(run, 10, walkers::kField);
  Character* zombie = walkers::place(run, 11, walkers::kField + eng::Vector3{2, 0, 0}, 50);
  ASSERT_TRUE(student && zombie);
  struct Row {
    const char* volume;
    bool Character::*flag;
  };
  const Row rows[] = {
      {"MensToiletArea", &Character::inMensToilet},
      {"WomensToiletArea", &Character::inWomensToilet},
      {"DressingArea", &Character::inDressingArea},
      {"BasementArea", &Character::inBasement},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.volume);
    const eng::Vector3 centre = volumeCentre(run, row.volume);
    student->transform().setPosition(centre + eng::Vector3{-1, 0, 0});
    zombie->transform().setPosition(centre + eng::Vector3{1, 0, 0});
    run.runFrames(kSettleFrames);
    EXPECT_TRUE(student->*row.flag);
    EXPECT_FALSE(zombie->*row.flag);

    // One that came in as a human and turned inside still has the flag cleared on the way out.
    zombie->*row.flag = true;
    student->transform().setPosition(walkers::kField);
    zombie->transform().setPosition(walkers::kField + eng::Vector3{2, 0, 0});
    run.runFrames(kSettleFrames);
    EXPECT_FALSE(student->*row.flag);
    EXPECT_FALSE(zombie->*row.flag);
  }
}

// The clip looping on the manager's second source, "" when none.
std::string loopingOnSecondSource(const Main& m) {
  auto* source = dynamic_cast<eng::AudioSource*>(m.audioSource2.get());
  if (!source) return "no source";
  for (const eng::AudioSource::Voice& voice : source->voices())
    if (voice.loop && voice.clip) return voice.clip->name;
  return "";
}

eng::Animator* animatorOf(const Character& c) { return game::componentAt<eng::Animator>(c.anim); }

// The batter's box with four people about: 10 far off, 11 dead close by, 12
// within reach, 13 nearer still but after 12 in the roster. The start-up's
// roster 0 and 1 stand far off on the soccer field.
struct BatterBoxRun {
  GameRun run;
  Main* manager = nullptr;
  Character* player = nullptr;
  Character* people[4] = {};
  eng::Vector3 box;

  BatterBoxRun() {
    walkers::startUp(run);
    manager = run.main();
    box = volumeCentre(run, "inBatterBox");
    box.y = 0;
    player = walkers::place(run, 2, walkers::kField);
    const eng::Vector3 offsets[4] = {{0, 0, 15}, {0, 0, 2}, {-6, 0, 0}, {-3, 0, 0}};
    for (int i = 0; i < 4; ++i) people[i] = walkers::place(run, 10 + i, box + offsets[i]);
    if (people[1]) people[1]->isDead = true;
    for (int no : {0, 1})
      if (Character* c = run.character(no)) c->transform().setPosition(walkers::kField + eng::Vector3{3.0f * no, 0, 4});
    run.runFrames(kSettleFrames);
  }
  bool ready() const { return manager && player && people[0] && people[1] && people[2] && people[3]; }
};

TEST(ZoneSensor, BatterBoxNeedsTheBatAndAFreshEntry) {
  BatterBoxRun b;
  ASSERT_TRUE(b.ready());
  Main& m = *b.manager;
  Character& player = *b.player;
  ASSERT_TRUE(m.bat0);
  eng::SceneObject* bat = b.run.find("/Items/Bat");
  ASSERT_NE(bat, nullptr);
  struct Row {
    const char* what;
    bool holdsBat, alreadyBatting;
    bool starts;
  };
  const Row rows[] = {
      {"without a bat", false, false, false},
      {"already in the box", true, true, false},
      {"with the bat", true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    stepTo(b.run, player, walkers::kField);
    player.holdItem = row.holdsBat ? bat : nullptr;
    m.inBatterBox = row.alreadyBatting;
    m.pitcherNo = -1;
    m.playSoundLoop2(m.se31);  // the footsteps on the way in
    b.run.log.clear();
    stepTo(b.run, player, b.box);

    EXPECT_TRUE(m.inBatterBox == (row.starts || row.alreadyBatting));
    EXPECT_EQ(loopingOnSecondSource(m), row.starts ? "" : m.se31);
    EXPECT_EQ(b.run.log.count(" dist="), row.starts ? 4 : 0);
    if (!row.starts) {
      EXPECT_EQ(m.pitcherNo, -1);
      continue;
    }
    // Every candidate up to the chosen one, in roster order; the dead one is no candidate.
    for (const char* line : {"#0 dist=", "#1 dist=", "#10 dist=15", "#12 dist=6"})
      EXPECT_TRUE(b.run.log.contains(line)) << line;
    EXPECT_FALSE(b.run.log.contains("#11 dist="));
    EXPECT_FALSE(b.run.log.contains("#13 dist="));
    EXPECT_EQ(m.pitcherNo, 12);
    EXPECT_EQ(b.people[2]->state, static_cast<int>(st::toBaseBallClub));
    EXPECT_EQ(balloon(player), "打棒球吧");
    EXPECT_EQ(balloon(*b.people[2]), "好的");
    ASSERT_NE(animatorOf(player), nullptr);
    EXPECT_TRUE(animatorOf(player)->getBool("Hitter"));
    EXPECT_EQ(m.bat0->transform().parent(), &player.transform());
    EXPECT_LT(m.bat0->transform().localPosition().magnitude(), 1e-4f);

    // Out of the box: the bat is let go, the pitcher stays on.
    stepTo(b.run, player, walkers::kField);
    EXPECT_FALSE(m.inBatterBox);
    EXPECT_FALSE(animatorOf(player)->getBool("Hitter"));
    EXPECT_EQ(m.bat0->transform().parent(), nullptr);
    EXPECT_EQ(m.pitcherNo, 12);
    EXPECT_EQ(b.people[2]->state, static_cast<int>(st::toBaseBallClub));
  }
}

TEST(ZoneSensor, NoPitcherAmongTheUnfitOrFarAway) {
  BatterBoxRun b;
  ASSERT_TRUE(b.ready());
  Character& player = *b.player;
  // Everyone close by is unfit to pitch; the one fit person stands 12 m off.
  b.people[0]->isSleep = true;
  b.people[2]->isNoRagDoll = false;
  player.isDakko = b.people[3]->no;
  Character* zombie = walkers::place(b.run, 14, b.box + eng::Vector3{-2, 0, 0}, 50);
  Character* gone = walkers::place(b.run, 15, b.box + eng::Vector3{-2, 0, 2});
  Character* far = walkers::place(b.run, 16, b.box + eng::Vector3{-12, 0, 0});
  ASSERT_TRUE(zombie && gone && far);
  gone->isExit = true;
  b.people[0]->transform().setPosition(b.box + eng::Vector3{-1, 0, 1});
  player.holdItem = b.run.find("/Items/Bat");
  b.run.log.clear();
  stepTo(b.run, player, b.box);

  EXPECT_TRUE(b.manager->inBatterBox);
  EXPECT_EQ(b.manager->pitcherNo, -1);
  EXPECT_EQ(b.run.log.count(" dist="), 3);
  for (const char* line : {"#0 dist=", "#1 dist=", "#16 dist=12"}) EXPECT_TRUE(b.run.log.contains(line)) << line;
  for (const Character* c : {b.people[0], b.people[2], b.people[3], zombie, gone, far})
    EXPECT_NE(c->state, static_cast<int>(st::toBaseBallClub));
}

TEST(ZoneSensor, MinesGoOffUnderAnyoneButThePlayer) {
  GameRun run;
  Character* student = walkers::place(run, 10, walkers::kField);
  Character* player = walkers::place(run, 2, walkers::kField + eng::Vector3{0, 0, 3});
  ASSERT_TRUE(student && player);
  struct Row {
    const char* what;
    const char* mine;
    bool byPlayer, armed;
    float safetyLeft;
    bool goesOff;
  };
  const Row rows[] = {
      {"a student on an armed mine", "Mine", false, true, 0, true},
      {"a student on an armed big mine", "BigMine", false, true, 0, true},
      {"the player on an armed mine", "Mine", true, true, 0, false},
      {"a student on an unarmed mine", "Mine", false, false, 0, false},
      {"a student on a mine still in its safety time", "Mine", false, true, 1.5f, false},
  };
  const eng::Vector3 spot = walkers::kField + eng::Vector3{8, 0, 0};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    eng::SceneObject* object = game::instantiateNamed(row.mine, spot + eng::Vector3{0, 0.15f, 0},
                                                      eng::Quaternion::identity());
    ASSERT_NE(object, nullptr);
    const eng::ObjectRef mineObject = object;
    run.runFrames(kSettleFrames);  // its first step: unarmed
    auto* mine = object->getComponent<game::Mime>();
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(mine->trigger);
    mine->trigger = row.armed;
    mine->safetyTimer = row.safetyLeft;
    const int before = combat_scene::explosions(run);

    Character& stepper = row.byPlayer ? *player : *student;
    stepper.hp = stepper.hpMax = 1000;  // the blast's 150 leave it standing
    const eng::Vector3 home = stepper.transform().position();
    stepTo(run, stepper, object->transform().position() - eng::Vector3{0, 0.15f, 0});
    run.runSeconds(0.5);
    EXPECT_EQ(combat_scene::explosions(run) - before, row.goesOff ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(mineObject), !row.goesOff);
    stepTo(run, stepper, home);
    if (mineObject) run.scene().destroy(mineObject.get());
    run.runFrames(1);
  }
}

TEST(ZoneSensor, MineArmsAfterItsSafetyTime) {
  GameRun run;
  Character* student = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(student, nullptr);
  const eng::Vector3 spot = walkers::kField + eng::Vector3{8, 0, 0};
  eng::SceneObject* object = game::instantiateNamed("Mine", spot + eng::Vector3{0, 0.15f, 0}, eng::Quaternion::identity());
  ASSERT_NE(object, nullptr);
  const eng::ObjectRef mineObject = object;
  run.runFrames(1);
  auto* mine = object->getComponent<game::Mime>();
  ASSERT_NE(mine, nullptr);
  mine->trigger = true;  // put down: its 2 s of safety start

  const eng::Vector3 onTheMine = object->transform().position() - eng::Vector3{0, 0.15f, 0};
  stepTo(run, *student, onTheMine);
  stepTo(run, *student, walkers::kField);
  EXPECT_EQ(combat_scene::explosions(run), 0);
  run.runSeconds(2);
  stepTo(run, *student, onTheMine);
  run.runSeconds(0.5);
  EXPECT_EQ(combat_scene::explosions(run), 1);
  EXPECT_FALSE(mineObject);
}

}  // namespace
