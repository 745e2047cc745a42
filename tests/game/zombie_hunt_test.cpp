// The zombies' hunt on the soccer field: whom a zombie chooses and how fast
// it chases, when it gives a prey up, what its own frame does (the state it
// keeps, the hit of a fast vehicle, crawling) and the player's zombie mode.
// Wave zombies come from the manager's spawner; people are placed and held
// frozen, so they stand where the test puts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/zombie_hunt.h"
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

constexpr int kZombieState = 22;
constexpr int kZombieGirlState = 36;
const eng::Vector3 kParked{200, 0, 0};

// The school with play begun, the clock held, no waves, the start-up's three
// characters parked far off.
struct Hunt {
  GameRun run;
  Main* m = nullptr;

  explicit Hunt(int day = 0) {
    walkers::startUp(run);
    Main::ZombieSpawn = 0;
    Main::English = true;
    m = run.main();
    if (m) m->day = day;
    for (int no = 0; no <= 2; ++no)
      if (Character* c = Main::rosterCharacter(no)) {
        c->transform().setPosition(walkers::kField + kParked + eng::Vector3(3.0f * static_cast<float>(no), 0, 0));
        c->freeze = true;
      }
  }
  // A character of `kind` from the spawner (wave zombies, guards, maids in
  // their own bodies), after its first step, moved to `at` facing +z.
  Character* spawn(int kind, const eng::Vector3& at) {
    m->chIndex = static_cast<int>(Main::ch.size());
    m->spawn(kind);
    Character* z = Main::chcc.empty() ? nullptr : Main::chcc.back().get();
    if (!z || z->type != kind) return nullptr;
    z->transform().setPositionAndRotation(walkers::kField + at, eng::Quaternion::identity());
    run.runFrames(1);
    z->transform().setPositionAndRotation(walkers::kField + at, eng::Quaternion::identity());
    return z;
  }
  // A person of `kind` at `at`, frozen where it stands.
  Character* person(int no, const eng::Vector3& at, int kind = 0) {
    Character* c = walkers::place(run, no, walkers::kField + at, kind);
    if (c) c->freeze = true;
    return c;
  }
  void frame() {
    run.runFrames(1);
    run.engine().service<eng::PhysicsWorld>()->syncTransforms();
  }
};

TEST(ZombieHunt, DayFactorTable) {
  struct Row {
    int day;
    float factor;
  };
  const Row rows[] = {{-1, 1.0f}, {0, 1.0f},  {1, 1.0f},  {2, 1.1f},  {3, 1.1f},  {4, 1.2f},  {5, 1.2f},  {6, 1.3f},
                      {7, 1.3f},  {8, 1.5f},  {9, 1.5f},  {10, 1.7f}, {11, 1.7f}, {12, 1.9f}, {13, 1.9f}, {40, 1.9f}};
  for (const Row& r : rows) EXPECT_FLOAT_EQ(game::zombieDayFactor(r.day), r.factor) << "day " << r.day;
}

// Day 0: a wave zombie chases at 0.6..0.8, a converted club-1 member a tenth
// faster and with its cry; a prey not caught in about 12 s is given up; a
// prey that dies or turns is searched again within 0.2 s; the zombie girl
// chases at 2.24 after her pause.
TEST(ZombieHunt, ChaseSpeedsGivingUpAndSearchingAgain) {
  Hunt h(0);
  ASSERT_TRUE(h.m);
  Character* far = h.spawn(50, {0, 0, -18});        // its prey 13 m ahead
  Character* turning = h.spawn(50, {-20, 0, -18});  // its prey turns at 5 s
  Character* girl = h.spawn(54, {-40, 0, -18});     // her prey 8 m ahead
  ASSERT_TRUE(far && turning && girl);
  Character* member = h.person(30, {0, 0, 20}, 51);  // a converted club member
  ASSERT_TRUE(member);
  member->freeze = false;
  member->clubNo = 1;
  Character* farPrey = h.person(31, {0, 0, -5});
  Character* memberPrey = h.person(32, {0, 0, 26});
  Character* turningPrey = h.person(33, {-20, 0, -12});
  Character* girlPrey = h.person(34, {-40, 0, -10});
  ASSERT_TRUE(farPrey && memberPrey && turningPrey && girlPrey);
  member->transform().setPositionAndRotation(walkers::kField + eng::Vector3(0, 0, 20), eng::Quaternion::identity());

  h.run.runSeconds(2.6);
  EXPECT_EQ(girl->goalNo, girlPrey->no);
  EXPECT_NEAR(girl->speed, 2.24f, 1e-4f);

  h.run.runSeconds(1.8);  // past the 4 s opening of the zombies
  EXPECT_EQ(far->goalNo, farPrey->no);
  EXPECT_GE(far->speed, 0.6f);
  EXPECT_LE(far->speed, 0.8f);
  EXPECT_EQ(member->goalNo, memberPrey->no);
  EXPECT_GE(member->speed, 0.66f - 1e-4f);
  EXPECT_LE(member->speed, 0.88f + 1e-4f);
  EXPECT_EQ(balloonText(*member), "Uuuuunnnngg");
  EXPECT_EQ(turning->goalNo, turningPrey->no);

  h.run.runSeconds(0.6);
  memberPrey->isDead = true;
  turningPrey->type = static_cast<int>(game::CharacterType::zombieHuman);
  h.run.runSeconds(0.25);
  EXPECT_EQ(member->goalNo, -1) << "a dead prey is given up at the next tick";
  EXPECT_EQ(turning->goalNo, -1) << "a prey turned zombie is given up at the next tick";
  EXPECT_FLOAT_EQ(turning->speed, 0.5f);

  // The far zombie's countdown of 6 loses 0.1 a tick: about 12 s of chase.
  h.run.runSeconds(15.6 - 5.45);
  EXPECT_EQ(far->goalNo, farPrey->no) << "still chasing before 12 s";
  EXPECT_GT(far->transform().position().z - (walkers::kField.z - 18), 5.0f) << "it walked towards the prey";
  h.run.runSeconds(2.2);
  EXPECT_EQ(far->goalNo, -1) << "the same prey after 12 s is given up";
  EXPECT_FLOAT_EQ(far->speed, 0.5f);
}

// Day 12: whom a zombie never chooses (it wanders at 0.5 x 1.9) and a plain
// student it does (chased at 1.14..1.52).
TEST(ZombieHunt, PreyFilter) {
  Hunt h(12);
  ASSERT_TRUE(h.m);
  enum Case { guard, maid, iced, petrified, master, walled, beyond, plain };
  const char* names[] = {"guard", "maid", "iced", "petrified", "master", "behind a wall", "beyond 15 m", "student"};
  std::vector<Character*> zombies;
  for (int i = 0; i < 8; ++i) {
    const eng::Vector3 at{-40.0f + 20.0f * static_cast<float>(i % 4), 0, i < 4 ? -18.0f : 7.0f};
    zombies.push_back(h.spawn(50, at));
    ASSERT_TRUE(zombies.back()) << names[i];
  }
  std::vector<Character*> prey;
  for (int i = 0; i < 8; ++i) {
    const eng::Vector3 ahead{0, 0, i == beyond ? 16.0f : 3.0f};
    const eng::Vector3 at = zombies[static_cast<std::size_t>(i)]->transform().position() - walkers::kField + ahead;
    Character* c = i == guard ? h.spawn(45, at) : i == maid ? h.spawn(47, at) : h.person(40 + i, at);
    ASSERT_TRUE(c) << names[i];
    c->freeze = true;
    prey.push_back(c);
  }
  prey[iced]->isIced = true;
  prey[petrified]->isRocked = true;
  zombies[master]->zomMaster = prey[master]->no;
  eng::SceneObject* wall = h.run.scene().createObject("wall");
  wall->addComponent<eng::BoxCollider>()->setSize({4, 3, 0.1f});
  wall->transform().setPosition(zombies[walled]->transform().position() + eng::Vector3(0, 1.5f, 1.5f));

  h.run.runSeconds(4.4);
  for (int i = 0; i < 8; ++i) {
    const Character* z = zombies[static_cast<std::size_t>(i)];
    if (i == plain) {
      EXPECT_EQ(z->goalNo, prey[plain]->no) << names[i];
      EXPECT_GE(z->speed, 0.6f * 1.9f - 1e-4f) << names[i];
      EXPECT_LE(z->speed, 0.8f * 1.9f + 1e-4f) << names[i];
    } else {
      EXPECT_EQ(z->goalNo, -1) << names[i];
      EXPECT_FLOAT_EQ(z->speed, 0.5f * 1.9f) << names[i];
    }
  }
}

// The zombie's own frame: another state is undone at once, a fast vehicle of
// four kinds hurts it, crawling goes at 0.3 times the walk; and the player's
// zombie mode.
TEST(ZombieHunt, DriverStepsAndZombieMode) {
  Hunt h(0);
  ASSERT_TRUE(h.m);
  Character* zombie = h.spawn(50, {0, 0, 0});
  Character* girl = h.spawn(54, {10, 0, 0});
  Character* walker = h.spawn(50, {-10, 0, 0});
  Character* p = Main::rosterCharacter(2);
  ASSERT_TRUE(zombie && girl && walker && p);

  zombie->state = 0;
  girl->state = 19;
  h.frame();
  EXPECT_EQ(zombie->state, kZombieState);
  EXPECT_EQ(girl->state, kZombieGirlState);
  h.frame();
  EXPECT_TRUE(zombie->routine.alive()) << "the hunt restarted";

  // Zombie mode, tested on the player's body as its 0.3 s tick does.
  const eng::Vector3 here = walkers::kField + eng::Vector3(0, 0, -60);
  p->transform().setPosition(here);
  const auto modeWith = [&](const eng::Vector3& offset, bool dead) {
    for (Character* z : {zombie, girl, walker}) z->transform().setPosition(here + eng::Vector3(80, 0, 0));
    zombie->transform().setPosition(here + offset);
    zombie->isDead = dead;
    p->ZombieModeCheck();
    zombie->isDead = false;
    return h.m->isZombie;
  };
  EXPECT_TRUE(modeWith({19, 0, 0}, false)) << "19 m on the same level";
  EXPECT_TRUE(modeWith({12, 2.9f, 12}, false)) << "17 m across, 2.9 m above";
  EXPECT_FALSE(modeWith({19, 3, 0}, false)) << "3 m above";
  EXPECT_FALSE(modeWith({0, -3, 2}, false)) << "3 m below";
  EXPECT_FALSE(modeWith({20.5f, 0, 0}, false)) << "beyond 20 m";
  EXPECT_FALSE(modeWith({5, 0, 0}, true)) << "a dead zombie";
  girl->transform().setPosition(here + eng::Vector3(0, 0, 15));
  p->ZombieModeCheck();
  EXPECT_TRUE(h.m->isZombie) << "the zombie girl counts";

  // Run over: the player's riding fields set by hand 1 m from the zombie for
  // one step of the zombie's frame (the player's own frame would clear them).
  girl->transform().setPosition(walkers::kField + eng::Vector3(10, 0, 0));
  walker->transform().setPosition(walkers::kField + eng::Vector3(-10, 0, 0));
  zombie->transform().setPosition(walkers::kField);
  p->transform().setPosition(walkers::kField + eng::Vector3(1, 0, 0));
  const auto rideBy = [&](int mobileNo, float speed) {
    zombie->hp = 1000;
    p->isMobile = true;
    p->mobileNo = mobileNo;
    p->speed = speed;
    zombie->Zombie();
    p->isMobile = false;
    p->speed = 0;
    return 1000 - zombie->hp;
  };
  struct Ride {
    int mobileNo;
    float speed;
    bool hurts;
  };
  const Ride rides[] = {{0, 4, false}, {1, 4, true}, {2, 4, false}, {3, 4, true}, {4, 4, false},
                        {5, 4, true},  {6, 4, true}, {7, 4, false}, {1, 3, false}};
  // A body that has just come into play is guarded from hits for a while.
  zombie->timer3 = 0;
  for (const Ride& r : rides) {
    const float lost = rideBy(r.mobileNo, r.speed);
    if (r.hurts) {
      EXPECT_FLOAT_EQ(lost, 30 * 1.3f) << "vehicle " << r.mobileNo;
      h.run.runSeconds(0.3);
      EXPECT_EQ(rideBy(r.mobileNo, r.speed), 0.0f) << "vehicle " << r.mobileNo << ": within the hit guard";
      h.run.runSeconds(0.15);
      EXPECT_FLOAT_EQ(rideBy(r.mobileNo, r.speed), 30 * 1.3f) << "vehicle " << r.mobileNo << ": after 0.4 s";
    } else {
      EXPECT_EQ(lost, 0.0f) << "vehicle " << r.mobileNo << " at " << r.speed;
    }
    h.run.runSeconds(0.45);  // past the hit guard
  }
  zombie->transform().setPosition(walkers::kField + eng::Vector3(-0.6f, 0, 0));
  EXPECT_EQ(rideBy(1, 4), 0.0f) << "1.6 m away";

  // Crawling: the two zombies walk 8 m by hand, one of them crouched.
  zombie->transform().setPositionAndRotation(walkers::kField + eng::Vector3(0, 0, -20), eng::Quaternion::identity());
  walker->transform().setPositionAndRotation(walkers::kField + eng::Vector3(-10, 0, -20),
                                             eng::Quaternion::identity());
  for (Character* z : {zombie, walker}) {
    z->stopAllRoutines();
    z->isCrouch = z == zombie;
    z->goal = {};
    z->goalNo = -1;
    z->goalPos = z->transform().position() + eng::Vector3(0, 0, 8);
    z->calcPath();
    z->isGoal = z->isGoal2 = false;
    z->speed = 1;
  }
  ASSERT_FALSE(zombie->path.empty());
  ASSERT_FALSE(walker->path.empty());
  h.run.runSeconds(0.5);
  const eng::Vector3 crawlFrom = zombie->transform().position();
  const eng::Vector3 walkFrom = walker->transform().position();
  h.run.runSeconds(1);
  const float crawled = eng::Vector3::distance(zombie->transform().position(), crawlFrom);
  const float walked = eng::Vector3::distance(walker->transform().position(), walkFrom);
  EXPECT_NEAR(walked, 1.0f, 0.05f);
  EXPECT_NEAR(crawled, 0.3f, 0.03f);
  EXPECT_TRUE(animBool(*zombie, "ZomCrawl"));
  EXPECT_FALSE(animBool(*zombie, "ZomWalk"));
  EXPECT_TRUE(animBool(*walker, "ZomWalk"));
  EXPECT_FALSE(animBool(*walker, "ZomCrawl"));
  EXPECT_TRUE(animBool(*walker, "Zombie"));
}

// The whole road of a bite from the hunt: a wave zombie 5 m from a student
// on open ground chases it, bites when within half a metre, eats it for
// 5 s, and the student stands up and half a second later hunts as a
// zombie itself, while its biter rests for 4 s.
TEST(ZombieHunt, BiteConvertsStudent) {
  Hunt h(0);
  ASSERT_TRUE(h.m);
  Character* zombie = h.spawn(50, {0, 0, 0});
  Character* student = h.person(20, {0, 0, 5});
  ASSERT_TRUE(zombie && student);
  student->freeze = false;
  const double start = h.run.engine().time().time;
  const auto now = [&] { return h.run.engine().time().time - start; };

  float apart = 0;  // on the last frame before the bite
  ASSERT_TRUE(h.run.runUntil(
      [&] {
        if (zombie->freeze) return true;
        const eng::Vector3 d = zombie->transform().position() - student->transform().position();
        apart = eng::Vector3(d.x, 0, d.z).magnitude();
        return false;
      },
      14));
  EXPECT_TRUE(student->freeze) << "the bite holds both";
  EXPECT_LT(apart, 0.52f) << "within half a metre, give or take a frame's step";
  EXPECT_GT(now(), 4 + 4.5 / 0.8) << "the opening, then 4.5 m at chase speed";
  EXPECT_EQ(zombie->state, kZombieState);

  ASSERT_TRUE(h.run.runUntil([&] { return student->isDead; }, 4));
  const double died = now();
  EXPECT_EQ(balloonText(*zombie), "") << "a wave zombie eats in silence";
  EXPECT_TRUE(animBool(*zombie, "ZomEat"));
  ASSERT_TRUE(h.run.runUntil([&] { return !student->isDead; }, 7));
  EXPECT_NEAR(now() - died, 5, 0.1) << "the meal";
  EXPECT_TRUE(student->isNoRagDoll) << "stood up animated";
  EXPECT_EQ(student->type, 0);
  const double stood = now();
  ASSERT_TRUE(h.run.runUntil([&] { return student->type != 0; }, 1));
  EXPECT_NEAR(now() - stood, 0.5, 0.05);
  EXPECT_EQ(student->type, static_cast<int>(game::CharacterType::zombieHuman));
  EXPECT_FALSE(student->freeze);
  EXPECT_FALSE(zombie->freeze);
  h.run.runFrames(2);
  EXPECT_EQ(student->state, kZombieState);
  EXPECT_TRUE(student->routine.alive()) << "its own hunt runs";
  EXPECT_TRUE(animBool(*student, "Zombie"));

  // The biter rests where it ate, then wanders: nobody else is in reach.
  const eng::Vector3 restAt = zombie->transform().position();
  h.run.runSeconds(3.7);
  EXPECT_FLOAT_EQ(zombie->speed, 0);
  EXPECT_LT(eng::Vector3::distance(zombie->transform().position(), restAt), 0.3f) << "resting";
  h.run.runSeconds(0.6);
  EXPECT_FLOAT_EQ(zombie->speed, 0.5f) << "wandering after 4 s";
  EXPECT_EQ(zombie->goalNo, -1);
}

}  // namespace
