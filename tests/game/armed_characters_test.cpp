// State attack: the guard's shots and distances, the student with an empty
// pistol (and the player's lover who keeps quiet), the maid's cure by zombie
// kind, and the end in free time when no zombie is near.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/combat/weapon.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/walkers.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::CharacterType;
using game::Main;
using game_test::GameRun;
using st = Character::st;

// Large enough that nobody falls during a test, so a fight ends only for the reason under test and
// a hit still shows as a value below kHp.
constexpr float kHp = 1e6f;
constexpr int kFighter = 70;
constexpr int kZombie = 12;
const Vector3 kSpot = walkers::kField + Vector3(0, 0, 6);

int of(CharacterType kind) { return static_cast<int>(kind); }

// The fighter at kSpot facing +z, a zombie held in place `metres` ahead.
struct Fight {
  Character* fighter = nullptr;
  Character* zombie = nullptr;
};

// Sets up one fighter and one zombie on a line along z. Either pointer may come back null when
// placing fails, so callers assert on both before they go on.
Fight fight(GameRun& run, int kind, float metres, int zombieKind = 50, int sex = 1) {
  combat_scene::start(run);
  Fight f;
  // Guards and the maid come in their own bodies (the guard's with its rifle).
  const char* ownBody = kind == of(CharacterType::guard) ? "Tavinel/sakura"
                        : kind == of(CharacterType::maid) ? "Tavinel/naoko"
                                                          : nullptr;
  if (ownBody) {
    f.fighter = run.placeCharacter(kFighter, ownBody, kSpot, "", kind, sex);
    // A body that already has its head reference has been set up, and setupNPC is then left out.
    if (f.fighter && !f.fighter->playerHead) f.fighter->setupNPC(kFighter, true);
    if (f.fighter) {
      // Health is written by hand here because placeCharacter takes none, while the other branch
      // passes kHp to person.
      f.fighter->hp = f.fighter->hpMax = kHp;
      f.fighter->distCamera = 1;
    }
  } else {
    f.fighter = combat_scene::person(run, kFighter, 0, kind, sex, kHp);
  }
  f.zombie = combat_scene::zombie(run, kZombie, 0, kHp);
  if (!f.fighter || !f.zombie) return f;
  f.fighter->transform().setPosition(kSpot);
  f.zombie->transform().setPosition(kSpot + Vector3(0, 0, metres));
  // The kind is set after creation, since the zombie helper is not given one.
  f.zombie->type = zombieKind;
  f.zombie->freeze = true;  // it stands where it is put
  return f;
}

// The state is written first so that newGoal chooses its goal for an attack and not for whatever
// the character did before.
void attack(Character& c) {
  c.state = static_cast<int>(st::attack);
  c.newGoal();
}

// Counts the bullets in the scene at this moment, not the shots fired so far.
int npcBullets(GameRun& run) { return static_cast<int>(combat_scene::named(run, "NPCBullet").size()); }

TEST(ArmedCharacters, AGuardShootsEveryFewSecondsWithoutAmmunition) {
  GameRun run;
  Fight f = fight(run, of(CharacterType::guard), 8);
  ASSERT_TRUE(f.fighter && f.zombie);
  ASSERT_TRUE(f.fighter->gunfire) << "the rifle's muzzle, from the guard's rig";
  // An empty magazine must not stop a guard; the count is still 0 at the end, so its shots are not
  // taken from it.
  f.fighter->reload = 0;
  attack(*f.fighter);
  std::vector<double> shots;
  float last = f.fighter->timer4;
  const double start = run.engine().time().time;
  while (run.engine().time().time - start < 14) {
    run.runFrames(1);
    // timer4 is the cooldown, which a shot sets anew. A rise of more than 1 within one frame is
    // therefore taken as a shot.
    if (f.fighter->timer4 > last + 1) shots.push_back(run.engine().time().time);
    last = f.fighter->timer4;
  }
  // With gaps of 2.5 to about 5.35 s, 14 s hold at least three shots (0, 5.35, 10.7) and at most
  // six (0, 2.5, up to 12.5).
  ASSERT_GE(shots.size(), 3u);
  ASSERT_LE(shots.size(), 6u);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GE(shots[i] - shots[i - 1], 2.5 - 0.02);
    EXPECT_LE(shots[i] - shots[i - 1], 5.0 + 0.3 + 0.05) << "the cooldown and one 0.3 s round";
  }
  EXPECT_LT(f.zombie->hp, kHp) << "the bullets reach it";
  EXPECT_EQ(f.fighter->reload, 0);
  EXPECT_EQ(f.fighter->targetNo, kZombie);
  EXPECT_EQ(f.fighter->state, static_cast<int>(st::attack));
}

TEST(ArmedCharacters, AGuardKeepsItsDistance) {
  struct Row {
    float metres;
    float speed;
    int goalNo;
  };
  // At 4 m the zombie is too close: the guard moves at 3.5 to a free point, with no character as
  // its goal. At 12 m it walks at 2 towards the zombie itself.
  for (const Row& row : {Row{4, 3.5f, -1}, Row{12, 2, kZombie}}) {
    SCOPED_TRACE(row.metres);
    GameRun run;
    Fight f = fight(run, of(CharacterType::guard), row.metres);
    ASSERT_TRUE(f.fighter && f.zombie);
    attack(*f.fighter);
    run.runFrames(3);
    EXPECT_EQ(f.fighter->speed, row.speed);
    EXPECT_EQ(f.fighter->goalNo, row.goalNo);
    EXPECT_FALSE(f.fighter->isGoal && f.fighter->isGoal2);
    if (row.goalNo == -1) {
      // The retreat point lies within 6 m of where the guard stood; the extra 0.01 is for
      // rounding.
      EXPECT_LE(Vector3::distance(f.fighter->goalPos, kSpot), 6.01f);
    }
  }
}

TEST(ArmedCharacters, AStudentWithAnEmptyPistolComplainsUnlessThePlayersLover) {
  struct Row {
    int lover;
    const char* line;
  };
  for (const Row& row : {Row{-1, "NO BULLET!\nI can't reload"}, Row{2, ""}}) {
    SCOPED_TRACE(row.lover);
    GameRun run;
    Fight f = fight(run, of(CharacterType::student), 7, 50, 0);
    ASSERT_TRUE(f.fighter && f.zombie);
    SceneObject* pistol = held_items::holdFrom(run, *f.fighter, "Pistol");
    ASSERT_TRUE(pistol);
    // The student gets the pistol's muzzle, so that a missing one cannot be the reason why no
    // bullet appears.
    f.fighter->gunfire = pistol->transform().find("gunFire") ? &pistol->transform().find("gunFire")->gameObject()
                                                             : nullptr;
    f.fighter->reload = 0;
    // A cooldown below 0 has run out, which lets the student act at once within the second that
    // follows.
    f.fighter->timer4 = -1;
    f.fighter->lover = row.lover;
    // With the balloon cleared first, the empty line expected of the lover means that nothing was
    // said.
    f.fighter->showTalkText("");
    attack(*f.fighter);
    run.runSeconds(1);
    EXPECT_EQ(combat_scene::balloon(*f.fighter), row.line);
    EXPECT_EQ(npcBullets(run), 0);
    EXPECT_EQ(f.zombie->hp, kHp);
  }
}

TEST(ArmedCharacters, AnArmedStudentShootsAndCountsItsRounds) {
  GameRun run;
  Fight f = fight(run, of(CharacterType::student), 7, 50, 0);
  ASSERT_TRUE(f.fighter && f.zombie);
  SceneObject* pistol = held_items::holdFrom(run, *f.fighter, "Pistol");
  ASSERT_TRUE(pistol);
  game::weapon* record = pistol->getComponent<game::weapon>();
  // The rounds are kept twice, on the character and on the weapon's record. Both start at 3 and
  // must fall together.
  f.fighter->reload = record->bullets = 3;
  f.fighter->timer4 = -1;
  attack(*f.fighter);
  run.runSeconds(1);
  // No muzzle of its own (only the guards' rig and the gun gift set one): no shot.
  EXPECT_EQ(npcBullets(run), 0);
  EXPECT_EQ(f.fighter->reload, 3);
  EXPECT_EQ(record->bullets, 3);

  f.fighter->gunfire = &pistol->transform().find("gunFire")->gameObject();
  // The cooldown is cleared once more in case the first second has set it; otherwise the shot
  // might not come within the limit of 1 s.
  f.fighter->timer4 = -1;
  ASSERT_TRUE(run.runUntil([&] { return npcBullets(run) > 0; }, 1));
  // The run stops at the first bullet, so exactly one round has gone from each count: 3 to 2.
  EXPECT_EQ(f.fighter->reload, 2);
  EXPECT_EQ(record->bullets, 2);
}

TEST(ArmedCharacters, TheMaidCuresTheConvertedSheSees) {
  struct Row {
    int zombieKind;
    bool targeted;
    bool cured;
  };
  // Kind 51 is targeted and cured, and kind 54 is targeted but gets no cure. Kind 50 is not even
  // chosen as a target, so the maid leaves the attack state.
  for (const Row& row : {Row{51, true, true}, Row{50, false, false}, Row{54, true, false}}) {
    SCOPED_TRACE(row.zombieKind);
    GameRun run;
    Fight f = fight(run, of(CharacterType::maid), 8, row.zombieKind, 0);
    ASSERT_TRUE(f.fighter && f.zombie);
    f.fighter->timer4 = -1;
    attack(*f.fighter);
    // Half a second is enough for her to act and short enough to find her still frozen.
    run.runSeconds(0.5);
    if (!row.targeted) {
      EXPECT_EQ(f.fighter->targetNo, -1);
      EXPECT_NE(f.fighter->state, static_cast<int>(st::attack));
      continue;
    }
    EXPECT_EQ(f.fighter->targetNo, kZombie);
    EXPECT_EQ(f.fighter->freeze, row.cured) << "frozen while her hearts fly";
    // The cooldown started at -1, so a value above 0 shows that the cure was really given.
    EXPECT_EQ(f.fighter->timer4 > 0, row.cured);
  }
}

TEST(ArmedCharacters, NoZombieNearEndsInFreeTime) {
  GameRun run;
  // The guard still goes for a zombie at 12 m in the distance test; at 16.5 m it must find no
  // target and leave the attack state within three frames.
  Fight f = fight(run, of(CharacterType::guard), 16.5f);
  ASSERT_TRUE(f.fighter && f.zombie);
  attack(*f.fighter);
  run.runFrames(3);
  EXPECT_EQ(f.fighter->targetNo, -1);
  EXPECT_NE(f.fighter->state, static_cast<int>(st::attack));
}

}  // namespace
