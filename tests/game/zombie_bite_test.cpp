// The zombie's bite and the conversion of its victim, started on the biter
// directly (as the hunt starts it, held in the biter's `routine`).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/render/text_mesh.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using game_test::GameRun;

constexpr int kind(CharacterType t) { return static_cast<int>(t); }

std::string balloon(const Character& c) {
  const auto* mesh = c.fukidasi ? c.fukidasi->getComponent<eng::TextMesh>() : nullptr;
  return mesh ? mesh->text : std::string();
}

// A hunt reduced to its bite: the outer routine the biter's `routine` holds.
eng::Routine huntsThenBites(Character* zombie, int victimNo) { co_await zombie->ZombieAttack(victimNo); }

class ZombieBite : public ::testing::Test {
 protected:
  GameRun run;
  Character* player = nullptr;

  void SetUp() override {
    Main::ZombieSpawn = 0;
    Main::English = true;
    walkers::startUp(run);
    player = run.character(2);
    ASSERT_NE(player, nullptr);
  }
  double now() { return run.engine().time().time; }

  // A character of `type` with the body `model`, bound and standing.
  Character* bound(int no, const eng::Vector3& at, const std::string& model, int type, int sex) {
    Character* c = run.placeCharacter(no, "Tavinel/npc", at, model, type, sex);
    if (!c) return nullptr;
    if (!c->started()) run.runFrames(1);
    if (!c->playerHipmaster) c->setupNPC(no, true);
    c->transform().setPosition(at);
    return c;
  }
  // A kind-50 zombie body (or another zombie kind on the same body).
  Character* zombie(int no, const eng::Vector3& at, int type = kind(CharacterType::zombie)) {
    return bound(no, at, "Tavinel/zomOyaji", type, 1);
  }
  Character* person(int no, const eng::Vector3& at, int type = 0) { return walkers::place(run, no, at, type); }

  // The bite started as the hunt starts it: the biter's other routines
  // stopped, its `routine` holding what runs the bite.
  eng::Routine bite(Character& z, int victimNo, bool nested = false) {
    z.stopAllRoutines();
    z.routine = nested ? huntsThenBites(&z, victimNo) : z.ZombieAttack(victimNo);
    z.startRoutine(z.routine);
    return z.routine;
  }
  // Game seconds until `done` holds (limit `seconds`), -1 when it never does.
  double secondsUntil(const std::function<bool()>& done, double seconds) {
    const double start = now();
    return run.runUntil(done, seconds) ? now() - start : -1;
  }
};

struct MealCase {
  float speed4;
  double meal;  // seconds from the death to standing up
  bool says;    // "Om nom nom nom" in the biter's balloon
};

// A kind-50 zombie bites a student who walks off during the attack: the
// student still dies, the zombie eats in silence for 5 s, the student stands
// animated and 0.5 s later is a kind-51 zombie in state 22. That zombie then
// bites another student at game speed 2: 3 s, with "Om nom nom nom".
TEST_F(ZombieBite, BiteConvertsStudent) {
  const eng::Vector3 field = walkers::kField;
  Character* biter = zombie(75, field);
  ASSERT_NE(biter, nullptr);
  walkers::cameraNear(*biter);
  const MealCase cases[] = {{1, 5.0, false}, {2, 3.0, true}};
  int victimNo = 10;
  for (const MealCase& c : cases) {
    SCOPED_TRACE(c.speed4);
    Main::speed4 = c.speed4;
    Character* victim = person(victimNo, biter->transform().position() + eng::Vector3(1.5f, 0, 0));
    ASSERT_NE(victim, nullptr);
    const int biterKind = biter->type;
    const float hungerBefore = biter->hungry = 80;
    const float emotionBefore = biter->emotion;
    eng::Routine r = bite(*biter, victimNo);
    EXPECT_TRUE(victim->freeze);
    EXPECT_TRUE(biter->freeze);
    EXPECT_FLOAT_EQ(biter->emotion, emotionBefore + 10);
    run.runFrames(3);
    // Walking off during the attack does not save it: reach counts only at the start.
    victim->transform().setPosition(victim->transform().position() + eng::Vector3(4, 0, 0));
    ASSERT_GT(secondsUntil([&] { return victim->isDead; }, 8), 1.9);
    EXPECT_EQ(biter->transform().position().x, victim->transform().position().x) << "placed at its prey";
    run.runFrames(2);
    EXPECT_EQ(balloon(*biter), c.says ? "Om nom nom nom" : "");
    EXPECT_NEAR(biter->hungry, hungerBefore / 2, 0.1) << "halved (hunger still grows a little each frame)";
    EXPECT_NEAR(secondsUntil([&] { return !victim->isDead; }, 8), c.meal, 0.05);
    EXPECT_TRUE(victim->isNoRagDoll) << "stood up animated";
    EXPECT_EQ(biter->hungry, 0);
    EXPECT_EQ(balloon(*biter), "");
    EXPECT_NEAR(secondsUntil([&] { return victim->type != 0; }, 2), 0.5, 0.05);
    EXPECT_EQ(victim->type, kind(CharacterType::zombieHuman));
    EXPECT_EQ(victim->state, static_cast<int>(Character::st::zombie));
    EXPECT_EQ(victim->hungry, 100);
    EXPECT_FALSE(victim->freeze);
    EXPECT_FALSE(biter->freeze);
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(biter->type, biterKind) << "the biter stays what it was";
    // The converted student bites next.
    biter = victim;
    biter->hungry = 0;
    ++victimNo;
  }
}

// A victim out of reach or naming nobody is not bitten; the conversion table
// by kind, and a zombie is never converted again.
TEST_F(ZombieBite, ReachAndConversionKinds) {
  Character* z = zombie(75, walkers::kField);
  ASSERT_NE(z, nullptr);
  Character* far = person(10, walkers::kField + eng::Vector3(2.4f, 0, 0));
  ASSERT_NE(far, nullptr);
  for (int target : {10, -1, 500}) {
    SCOPED_TRACE(target);
    eng::Routine r = bite(*z, target);
    EXPECT_TRUE(r.finished());
    EXPECT_FALSE(z->freeze);
    EXPECT_FALSE(far->freeze);
  }
  run.runFrames(2);
  EXPECT_FALSE(far->isDead);

  using T = CharacterType;
  const std::pair<T, T> table[] = {
      {T::guard, T::zombieGuard},     {T::maid, T::zombieMaid},         {T::badGirl, T::zombieBadGirl},
      {T::badBoy, T::zombieBadBoy},   {T::shrineMaiden, T::zombieShrineMaiden}, {T::student, T::zombieHuman},
      {T::teacher, T::zombieHuman},   {T::crowd, T::zombieHuman},       {T::hairdresser, T::zombieHuman},
      {T::zombieGirl, T::zombieGirl}, {T::zombieMaid, T::zombieMaid},   {T::zombie, T::zombie}};
  int no = 11;
  for (const auto& [from, to] : table) {
    SCOPED_TRACE(kind(from));
    Character* c = person(no, walkers::kField + eng::Vector3(static_cast<float>(no), 0, 5), kind(from));
    ASSERT_NE(c, nullptr);
    c->freeze = true;
    c->urine = 50;
    z->makeZombie(no);
    EXPECT_EQ(c->type, kind(to));
    if (from < T::zombie) {
      EXPECT_EQ(c->state, static_cast<int>(Character::st::zombie));
      EXPECT_EQ(c->urine, 0);
      EXPECT_FALSE(c->freeze);
    } else {
      EXPECT_EQ(c->urine, 50) << "nothing happens to a zombie";
    }
    ++no;
  }
  z->makeZombie(-1);
  z->makeZombie(500);

  // The shrine maiden's first wound bleeds at her torso joint.
  Main::BloodOk = true;
  Character* maiden =
      bound(40, walkers::kField + eng::Vector3(0, 0, -1.5f), "Tavinel/Reimu_norag", kind(T::shrineMaiden), 0);
  ASSERT_NE(maiden, nullptr);
  const eng::SceneObject* torso = Character::FindDeep(&maiden->gameObject(), "joint_Torso");
  ASSERT_NE(torso, nullptr);
  const eng::Vector3 wound = torso->transform().position();
  const std::size_t before = combat_scene::named(run, maiden->ps).size();
  bite(*z, 40);
  bool bledAtTorso = false;
  const std::vector<eng::SceneObject*> bursts = combat_scene::named(run, maiden->ps);
  for (const eng::SceneObject* b : bursts)
    bledAtTorso = bledAtTorso || eng::Vector3::distance(b->transform().position(), wound) < 1e-3f;
  EXPECT_EQ(bursts.size(), before + 1);
  EXPECT_TRUE(bledAtTorso);
}

// A bitten player gets no game over and stands up as a kind-51 zombie that
// the player still steers; its own bite then has a 4 s meal.
TEST_F(ZombieBite, PlayerBittenStandsUpAndBitesWithAShorterMeal) {
  player->transform().setPosition(walkers::kField);
  Character* z = zombie(75, walkers::kField + eng::Vector3(1, 0, 0));
  ASSERT_NE(z, nullptr);
  walkers::cameraNear(*player);
  const int stateBefore = player->state;
  bite(*z, 2);
  EXPECT_FALSE(player->freeze) << "the player is never frozen";
  ASSERT_GT(secondsUntil([&] { return !player->isNoRagDoll; }, 8), 0) << "the player's body went limp";
  EXPECT_FALSE(player->isDead);
  EXPECT_FALSE(Main::isGameOver);
  ASSERT_GT(secondsUntil([&] { return player->type == kind(CharacterType::zombieHuman); }, 8), 5.4);
  EXPECT_FALSE(player->isDead);
  EXPECT_FALSE(Main::isGameOver);
  EXPECT_TRUE(player->isNoRagDoll);
  EXPECT_EQ(player->state, stateBefore) << "outside auto mode the player keeps its own controls";
  if (auto* controller = player->cc ? player->cc->getComponent<eng::CharacterController>() : nullptr) {
    EXPECT_TRUE(controller->enabled());
  }

  Character* prey = person(10, player->transform().position() + eng::Vector3(0.5f, 0, 0));
  ASSERT_NE(prey, nullptr);
  bite(*player, 10);
  ASSERT_GT(secondsUntil([&] { return prey->isDead; }, 8), 1.9);
  run.runFrames(1);
  EXPECT_EQ(balloon(*player), "Om nom nom nom");
  EXPECT_NEAR(secondsUntil([&] { return !prey->isDead; }, 8) + 1.0 / 60, 4.0, 0.05);
  ASSERT_TRUE(run.runUntil([&] { return prey->type == kind(CharacterType::zombieHuman); }, 1));
  EXPECT_FALSE(player->freeze);
}

// Whatever ends a bite early frees its victim by the end of that frame: a
// restart of the biter's behaviour frees both; the biter killed before the
// victim's death leaves it alive; killed once the bitten player is down, the
// player counts as killed and the dead screen takes over.
TEST_F(ZombieBite, BiterKilledMidBite) {
  Character* z = zombie(75, walkers::kField);
  ASSERT_NE(z, nullptr);
  Character* victim = person(10, walkers::kField + eng::Vector3(1, 0, 0));
  ASSERT_NE(victim, nullptr);

  eng::Routine r = bite(*z, 10);
  run.runSeconds(0.5);
  ASSERT_TRUE(victim->freeze);
  z->newGoal();
  run.runFrames(1);
  EXPECT_FALSE(victim->freeze);
  EXPECT_FALSE(z->freeze);
  EXPECT_FALSE(victim->isDead);
  EXPECT_TRUE(r.stopped());

  // Killed while the bite runs nested in the hunt the biter's `routine` holds.
  bite(*z, 10, true);
  run.runSeconds(0.5);
  ASSERT_TRUE(victim->freeze);
  z->kill(z->transform().forward(), 0, 0);
  run.runFrames(1);
  EXPECT_FALSE(victim->freeze);
  EXPECT_FALSE(victim->isDead);
  EXPECT_TRUE(z->routine.valid()) << "still held, as a dead character's routine stays";
  run.runSeconds(3);
  EXPECT_FALSE(victim->isDead) << "no bite goes on after the biter's death";

  player->transform().setPosition(walkers::kField + eng::Vector3(0, 0, 6));
  Character* z2 = zombie(76, player->transform().position() + eng::Vector3(1, 0, 0));
  ASSERT_NE(z2, nullptr);
  bite(*z2, 2, true);
  ASSERT_TRUE(run.runUntil([&] { return !player->isNoRagDoll; }, 8));
  run.runSeconds(1);
  ASSERT_FALSE(player->isDead);
  z2->kill(z2->transform().forward(), 0, 0);
  run.runFrames(1);
  EXPECT_TRUE(player->isDead);
  EXPECT_TRUE(Main::isGameOver);
  run.runSeconds(6);
  EXPECT_TRUE(player->isDead) << "no conversion after the biter's death";
  EXPECT_NE(player->type, kind(CharacterType::zombieHuman));
}

}  // namespace
