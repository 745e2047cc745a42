// Melee hitboxes: the player's hit table read from the victim's hp, other
// characters' strikes, the goat, cars and the rotor, loose flying objects,
// windows, loose things knocked away, the swelling hitbox, and a loose gun
// riding in the cart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/canvas_session.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/attack.h"
#include "game/combat/time_bomb.h"
#include "game/combat_scene.h"
#include "game/game_fixture.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/car.h"
#include "game/world/goat.h"

namespace {

using eng::SceneObject;
using eng::Vector3;
using game::Character;
using game::Main;
using game_test::GameRun;

// Starting hp for each struck character: the largest blow expected in the tables, 150 * 1.95 =
// 292.5, leaves it well above zero, so kHp - hp always reads as the whole loss.
constexpr float kHp = 1000;

// Walks the character's whole subtree and takes the first hitbox whose object carries the name;
// null when there is none, which callers must check before use.
game::attack* hitboxNamed(Character& c, const std::string& name) {
  for (game::attack* a : c.gameObject().getComponentsInChildren<game::attack>())
    if (a->gameObject().name() == name) return a;
  return nullptr;
}

// The bone must exist and carry a collider, since both are dereferenced. ASSERT_* needs a void
// function, so the expectation can only put the missing name in the report.
eng::Collider& part(Character& c, const std::string& name) {
  SceneObject* bone = Character::FindDeep2(&c.gameObject(), name);
  EXPECT_TRUE(bone) << name;
  return *bone->getComponent<eng::Collider>();
}

// Only the given state plays on the layer; the other layers rest.
void pose(Character& c, const char* state, int layer) {
  // Both layers are put to rest before the new state starts, so a blow left over from the previous
  // row cannot be read. A null state leaves the character at rest, which is the "no blow" case.
  eng::Animator* animator = game::animatorOf(c);
  animator->play("idle", 0);
  animator->play("none", 3);
  if (state) animator->play(state, layer);
}

void ready(Character& victim) {
  // Clearing timer3 matters as much as the refill: a hit guard left from an earlier blow would
  // make a row that misses look as if it had landed.
  victim.hp = victim.hpMax = kHp;
  victim.timer3 = 0;
}

// The set-up shared by the tests here: a started scene, the player, a bystander to strike and the
// player's foot hitbox. A constructor cannot use ASSERT_*, so a failed step leaves a null pointer
// and each test asserts ok() before anything else.
struct Melee {
  explicit Melee(GameRun& run) : run(run) {
    combat_scene::Scene s = combat_scene::start(run);
    m = s.main;
    player = s.player;
    victim = combat_scene::person(run, 10, 1, 0, 0, kHp);
    if (player) foot = hitboxNamed(*player, "RightFoot");
  }
  bool ok() const { return m && player && victim && foot; }
  // The player holding `item` (a fresh copy, the one before gone), and its hitbox.
  game::attack* hold(const std::string& item) {
    // Destroying the old item first keeps repeated calls from piling up copies in the scene. A
    // hitbox pointer from an earlier call must not be used after this one.
    if (SceneObject* held = player->holdItem.get()) run.scene().destroy(held);
    SceneObject* o = held_items::holdFrom(run, *player, item);
    return o ? o->getComponent<game::attack>() : nullptr;
  }
  GameRun& run;
  Main* m = nullptr;
  Character* player = nullptr;
  Character* victim = nullptr;
  game::attack* foot = nullptr;
};

// Each row sets up one combination of animation, layer, hitbox, item, club and victim, then calls
// onTriggerEnter directly. No frame runs in between, so neither physics nor the clock can change
// what the hit table reads.
TEST(MeleeHit, ThePlayersHitTable) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  // Rows name the hitbox instead of pointing at it, because the held item is made anew for each
  // row and a stored pointer would go stale.
  enum Hitbox { item, foot };
  struct Row {
    const char* what;
    const char* state;
    int layer;
    Hitbox hitbox;
    const char* held;
    int club;
    int victimKind;
    int victimState;  // -1: as it is
    bool iOS;
    float hpLost;     // on "Spine": x 1.3, x 1.5
    bool landed;      // the victim's hit guard set
    bool swingOn;     // Main::FirstAttack afterwards
  };
  // The two spine factors together make 1.95: a swing of 80 costs 156 hp and the foot's 100 costs
  // 195.
  const float trunk = 1.3f * 1.5f;
  // Damage and landing are separate results: the plain Kick on a person and Kick2 on iOS cost 0
  // hp, yet still set the guard and spend the swing. The last three rows pair a valid state with
  // the wrong layer or hitbox, so nothing lands and the swing stays on.
  const std::vector<Row> rows = {
      {"Swing", "Swing", 3, item, "Bat", 0, 0, -1, false, 80 * trunk, true, false},
      {"Swing2", "Swing2", 3, item, "Bat", 0, 0, -1, false, 80 * trunk, true, false},
      {"HitterHitting on the base layer", "HitterHitting", 0, item, "Bat", 0, 0, -1, false, 80 * trunk, true, false},
      {"Swing3", "Swing3", 3, item, "Bat", 0, 0, -1, false, 70 * trunk, true, false},
      {"Swing3 with the bear: 3 x 1.3, no part factor", "Swing3", 3, item, "TeddyBear", 0, 0, -1, false, 3 * 1.3f,
       true, false},
      {"kama keeps the swing on", "kama", 3, item, "Bat", 0, 0, -1, false, 80 * trunk, true, true},
      {"Kick2: 100", "Kick2", 0, foot, "Bat", 0, 0, -1, false, 100 * trunk, true, false},
      {"Kick2 in club 4: 150", "Kick2", 0, foot, "Bat", 4, 0, -1, false, 150 * trunk, true, false},
      {"Kick on a person while the gate is open: 0", "Kick", 0, foot, "Bat", 0, 0, -1, false, 0, true, false},
      {"Kick on iOS with the gate shut: 3", "Kick", 0, foot, "Bat", 0, 5, -1, true, 3 * trunk, true, false},
      {"Kick2 on iOS: 0", "Kick2", 0, foot, "Bat", 0, 5, -1, true, 0, true, false},
      {"Kick2 on the karate club: unhurt", "Kick2", 0, foot, "Bat", 0, 0, 25, false, 0, false, false},
      {"a swing read on the base layer", "Swing", 0, item, "Bat", 0, 0, -1, false, 0, false, true},
      {"a kick with the item", "Kick2", 0, item, "Bat", 0, 0, -1, false, 0, false, true},
      {"a swing with the foot", "Swing", 3, foot, "Bat", 0, 0, -1, false, 0, false, true},
  };
  // The karate club row overwrites the victim's state with 25; the rows after it need the original
  // value back.
  const int restingState = t.victim->state;
  t.m->env1.BloodOK2 = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    game::attack* bat = t.hold(row.held);
    ASSERT_TRUE(bat);
    t.player->clubNo = row.club;
    t.victim->type = row.victimKind;
    t.victim->state = row.victimState >= 0 ? row.victimState : restingState;
    Main::iOS = row.iOS;
    ready(*t.victim);
    pose(*t.player, row.state, row.layer);
    // Armed again for each row, because a blow that lands normally leaves this false and the next
    // row would start with a spent swing.
    t.m->FirstAttack = true;
    // Stains add up over the rows, so the check compares the growth during this row and not the
    // total.
    const int bloodBefore = t.player->bloody;
    t.m->lastBloodFlush = -1;
    (row.hitbox == item ? bat : t.foot)->onTriggerEnter(part(*t.victim, "Spine"));
    EXPECT_NEAR(kHp - t.victim->hp, row.hpLost, 1e-3f);
    EXPECT_EQ(t.victim->timer3 > 0, row.landed);
    EXPECT_EQ(t.m->FirstAttack, row.swingOn);
    EXPECT_EQ(t.player->bloody - bloodBefore, row.landed ? 1 : 0) << "a stain on the player first";
  }
  Main::iOS = false;

  // Not the body the player carries.
  pose(*t.player, "Kick2", 0);
  // The last row left the swing on and the club at 0, so this Kick2 would otherwise cost 195 hp.
  // Only isDakko, holding the victim's number, spares it; -1 afterwards means nobody is carried.
  ready(*t.victim);
  t.player->isDakko = t.victim->no;
  t.foot->onTriggerEnter(part(*t.victim, "Spine"));
  EXPECT_EQ(t.victim->hp, kHp);
  t.player->isDakko = -1;
}

// Here nothing calls onTriggerEnter: the blow has to arrive through the engine's own contact
// between the blade and a body part.
TEST(MeleeHit, AHeldWeaponStrikesThroughPhysics) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE(t.hold("Sword"));
  pose(*t.player, "Swing", 3);
  run.runFrames(1);
  // The victim stepped into the blade: its spine where the sword is.
  SceneObject* sword = t.player->holdItem.get();
  SceneObject* spine = Character::FindDeep2(&t.victim->gameObject(), "Spine");
  ASSERT_TRUE(sword && spine);
  // Moves the whole body by the gap between sword and spine. With the spine at height 1.0 and the
  // sword at 1.2, for instance, the root rises by 0.2 and the spine ends on the blade.
  t.victim->transform().setPosition(t.victim->transform().position() + sword->transform().position() -
                                    spine->transform().position());
  // Hp and swing are set after the move, so whatever happened during the posing frame does not
  // count towards the result.
  ready(*t.victim);
  t.m->FirstAttack = true;
  ASSERT_TRUE(run.runUntil([&] { return t.victim->hp < kHp; }, 0.2));
  EXPECT_FALSE(t.m->FirstAttack);
  // Physics decides which part is met first, so only a lower bound can be checked. More than 100
  // from a swing of 80 needs a factor above 1.25; the spine's 1.95 would give 156.
  EXPECT_GT(kHp - t.victim->hp, 100) << "a swing's 80, by the part it met";
}

// Characters other than the player spend their own firstAttack instead of Main::FirstAttack, and
// have their own damage values.
TEST(MeleeHit, OtherCharactersStrikeOncePerStrike) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  Character* striker = combat_scene::person(run, 11, -1, 0, 0, kHp);
  ASSERT_TRUE(striker);
  SceneObject* bat = held_items::holdFrom(run, *striker, "Bat");
  ASSERT_TRUE(bat);
  game::attack* swing = bat->getComponent<game::attack>();
  game::attack* kick = hitboxNamed(*striker, "RightFoot");
  ASSERT_TRUE(swing && kick);
  const float trunk = 1.3f * 1.5f;
  struct Row {
    const char* what;
    const char* state;
    int layer;
    game::attack* hitbox;
    float hpLost;
  };
  // With the factor of 1.95 a swing costs 97.5 and a kick 19.5. Unlike the player's, these swings
  // count on the base layer and not on layer 3, and Kick2 does nothing.
  const std::vector<Row> rows = {
      {"Swing", "Swing", 0, swing, 50 * trunk},
      {"Swing3", "Swing3", 0, swing, 50 * trunk},
      {"Kick", "Kick", 0, kick, 10 * trunk},
      {"a swing on the weapon layer", "Swing", 3, swing, 0},
      {"a kick with the bat", "Kick", 0, swing, 0},
      {"Kick2", "Kick2", 0, kick, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    pose(*striker, row.state, row.layer);
    ready(*t.victim);
    striker->firstAttack = true;
    row.hitbox->onTriggerEnter(part(*t.victim, "Spine"));
    EXPECT_NEAR(kHp - t.victim->hp, row.hpLost, 1e-3f);
    EXPECT_EQ(striker->firstAttack, row.hpLost == 0) << "a landed strike is spent";
    // The same strike meets the victim again: nothing more.
    ready(*t.victim);
    // The refill just before this also cleared the hit guard, so it is the spent firstAttack that
    // has to stop the second blow. Rows that cost nothing still have their strike, so they are
    // left out of the check below.
    row.hitbox->onTriggerEnter(part(*t.victim, "Spine"));
    if (row.hpLost > 0) {
      EXPECT_EQ(t.victim->hp, kHp);
    }
  }
  // Its own body is never struck.
  pose(*striker, "Swing", 0);
  ready(*striker);
  // With the strike armed and the same swing that cost the victim 97.5, only the hitbox's owner
  // being the target can explain an unchanged hp.
  striker->firstAttack = true;
  swing->onTriggerEnter(part(*striker, "Spine"));
  EXPECT_EQ(striker->hp, kHp);
}

// Goat and car have damage tables of their own, with flat amounts and no part factor, and both
// draw on the player's single swing flag.
TEST(MeleeHit, TheGoatCarsAndTheRotor) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  game::attack* bat = t.hold("Bat");
  ASSERT_TRUE(bat);

  SceneObject* goatObject = run.find("/goat");
  ASSERT_TRUE(goatObject);
  auto* goat = goatObject->getComponent<game::Goat>();
  eng::Collider& goatBody = *goatObject->getComponent<eng::Collider>();
  SceneObject* carObject = game::instantiateNamed("Car", t.player->transform().position() + Vector3(5, 0, 0),
                                                  eng::Quaternion::identity());
  ASSERT_TRUE(goat && carObject);
  auto* car = carObject->getComponent<game::Car>();
  eng::Collider& carBody = *carObject->getComponent<eng::BoxCollider>();
  struct Row {
    const char* what;
    const char* state;
    int layer;
    game::attack* hitbox;
    float goatLoses;
    float carLoses;
  };
  // Kick2 tells the targets apart: 10 from the goat but 20 from the car, which is all the hp the
  // car is given. Against these two kama spends the swing, although it keeps it on after hitting a
  // person.
  const std::vector<Row> rows = {
      {"Kick", "Kick", 0, t.foot, 5, 5},
      {"Kick2", "Kick2", 0, t.foot, 10, 20},
      {"Swing", "Swing", 3, bat, 10, 5},
      {"kama", "kama", 3, bat, 10, 5},
      {"no blow", nullptr, 0, bat, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    pose(*t.player, row.state, row.layer);
    // The assignment runs right to left, so goat and car are refilled for each row and the
    // constants hold the values before the blow.
    const float goatHp = goat->hp = goat->hpMax;
    const float carHp = car->hp = 20;
    t.m->FirstAttack = true;
    row.hitbox->onTriggerEnter(goatBody);
    EXPECT_EQ(goatHp - goat->hp, row.goatLoses);
    EXPECT_EQ(t.m->FirstAttack, row.goatLoses == 0);
    // A blow on the goat has just spent the swing; without arming it again the car would not be
    // struck.
    t.m->FirstAttack = true;
    row.hitbox->onTriggerEnter(carBody);
    EXPECT_EQ(carHp - car->hp, row.carLoses);
    EXPECT_EQ(t.m->FirstAttack, row.carLoses == 0);
  }

  // The helicopter's rotor cuts whoever it meets while the player flies it.
  SceneObject* rotorObject = run.find("/Mobiles/飞机/rotor");
  ASSERT_TRUE(rotorObject);
  auto* rotor = rotorObject->getComponent<game::attack>();
  ASSERT_TRUE(rotor);
  // Both passes use the same mobileNo, so isMobile alone decides between no loss and 50 * 1.95 =
  // 97.5. The log is cleared in each pass to keep its line from being counted for the wrong one.
  for (bool flying : {false, true}) {
    SCOPED_TRACE(flying ? "flying" : "parked");
    t.player->isMobile = flying;
    t.player->mobileNo = 4;
    ready(*t.victim);
    run.log.clear();
    rotor->onTriggerEnter(part(*t.victim, "Spine"));
    EXPECT_NEAR(kHp - t.victim->hp, flying ? 50 * 1.3f * 1.5f : 0, 1e-3f);
    EXPECT_EQ(run.log.contains("rotoar dead"), flying);
  }
  t.player->isMobile = false;
}

// A loose object's blow depends on its speed and its target, not on any animation: 5 m/s costs a
// flat 50 hp, 3 m/s costs nothing, and the player is spared even at 5.
TEST(MeleeHit, LooseFlyingObjects) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  SceneObject* rock = game::instantiateNamed("Rock", t.victim->transform().position() + Vector3(3, 0.3f, 0),
                                             eng::Quaternion::identity());
  ASSERT_TRUE(rock);
  auto* hitbox = rock->getComponent<game::attack>();
  auto* body = rock->getComponent<eng::Rigidbody>();
  ASSERT_TRUE(hitbox && body && !body->isKinematic());
  struct Row {
    const char* what;
    float speed;
    bool intoPlayer;
    float hpLost;
  };
  const std::vector<Row> rows = {
      {"a rock at 5 m/s", 5, false, 50},
      {"a rock at 3 m/s", 3, false, 0},
      {"a rock into the player", 5, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Character& target = row.intoPlayer ? *t.player : *t.victim;
    ready(target);
    // The trigger is called with no frame in between, so gravity and drag cannot alter the speed
    // before the hitbox reads it.
    body->setVelocity({0, 0, row.speed});
    run.log.clear();
    hitbox->onTriggerEnter(part(target, "Spine"));
    EXPECT_NEAR(kHp - target.hp, row.hpLost, 1e-3f) << "no part factor, no text";
    EXPECT_EQ(run.log.contains("Rock v=5"), row.hpLost > 0);
  }
  // A limp body is not struck.
  t.victim->restoreRagDoll(t.victim->no, false, false);
  run.runFrames(2);
  ready(*t.victim);
  // The velocity is set again because the two frames above have moved the rock. At 5 m/s it would
  // cost a standing victim 50 hp.
  body->setVelocity({0, 0, 5});
  hitbox->onTriggerEnter(part(*t.victim, "Spine"));
  EXPECT_EQ(t.victim->hp, kHp);
}

TEST(MeleeHit, WindowsShatter) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  game::attack* bat = t.hold("Bat");
  ASSERT_TRUE(bat);
  auto* sound = dynamic_cast<eng::AudioSource*>(t.m->audioSource.get());
  struct Row {
    const char* window;
    const char* state;
    int layer;
    game::attack* hitbox;
    int shards;  // 0: it stays whole
  };
  // The order matters. The window that must stay whole comes first, while no earlier glass sound
  // can be playing, and a breaking one comes last, so nowSwing is still set for the checks after
  // the loop.
  const std::vector<Row> rows = {
      {"/SCHOOL_ALL/MainBuilding/win1", "Swing", 3, t.foot, 0},
      {"/SCHOOL_ALL/MainBuilding/win", "Swing", 3, bat, 6},
      {"/SCHOOL_ALL/MainBuilding/bigWin", "Kick", 0, t.foot, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.window);
    SceneObject* window = run.find(row.window);
    ASSERT_TRUE(window);
    pose(*t.player, row.state, row.layer);
    t.m->FirstAttack = true;
    t.player->timer4 = 1.5f;  // the swing's cooldown, as the attack input sets it
    t.player->nowSwing = false;
    // Shards of an earlier window may still be lying about, so only the increase is compared.
    const std::size_t before = combat_scene::named(run, "GlassBreak").size();
    row.hitbox->onTriggerEnter(*window->getComponent<eng::Collider>());
    EXPECT_EQ(game_test::isPlaying(sound, t.m->se42), row.shards > 0) << "the glass";
    EXPECT_EQ(t.player->nowSwing, row.shards > 0) << "seen swinging";
    EXPECT_EQ(t.m->FirstAttack, row.shards == 0);
    // Sound and swing flags are checked straight after the trigger call; the shards and the
    // vanished window are checked only after these frames.
    run.runFrames(25);
    EXPECT_EQ(combat_scene::named(run, "GlassBreak").size() - before, static_cast<std::size_t>(row.shards));
    EXPECT_EQ(window->activeSelf(), row.shards == 0);
  }
  EXPECT_TRUE(t.player->nowSwing);
  run.runSeconds(1);
  EXPECT_FALSE(t.player->nowSwing) << "for a second";
}

TEST(MeleeHit, LooseThingsKnockedAwayDuringTheSwing) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  game::attack* bat = t.hold("Bat");
  ASSERT_TRUE(bat);
  // A kama blow leaves the swing on: the bomb it meets next flies, armed.
  pose(*t.player, "kama", 3);
  // One swing meets two targets here: kama leaves FirstAttack on after the person, so the bomb can
  // still be knocked, and the bomb then ends the swing.
  t.m->FirstAttack = true;
  ready(*t.victim);
  bat->onTriggerEnter(part(*t.victim, "Spine"));
  EXPECT_LT(t.victim->hp, kHp);
  SceneObject* bomb = game::instantiateNamed("TimeBomb", t.player->transform().position() + Vector3(1, 0.2f, 0),
                                             eng::Quaternion::identity());
  ASSERT_TRUE(bomb);
  auto* bombBody = bomb->getComponent<eng::Rigidbody>();
  bat->onTriggerEnter(*bomb->getComponent<eng::BoxCollider>());
  EXPECT_FALSE(t.m->FirstAttack);
  EXPECT_TRUE(bomb->getComponent<game::TimeBomb>()->trigger);
  EXPECT_GT(bombBody->velocity().y, 1);

  // Once the swing is over nothing more is knocked.
  bombBody->setVelocity({0, 0, 0});
  bat->onTriggerEnter(*bomb->getComponent<eng::BoxCollider>());
  EXPECT_EQ(bombBody->velocity().y, 0);

  // A figure named like a body but without a record is nobody: knocked like a thing.
  SceneObject* figure = run.scene().createObject("npc");
  figure->transform().setPosition(t.player->transform().position() + Vector3(-1, 0.5f, 0));
  auto* figureBody = figure->addComponent<eng::Rigidbody>();
  auto* figureBox = figure->addComponent<eng::BoxCollider>();
  // The bomb spent the swing, so it is armed again; otherwise the figure would stay put whatever
  // it is taken for.
  t.m->FirstAttack = true;
  bat->onTriggerEnter(*figureBox);
  EXPECT_FALSE(t.m->FirstAttack);
  EXPECT_GT(figureBody->velocity().y, 1);
}

// The expected sizes fit a steady growth of 1 + t / 1.25, capped at 2: 0.625 s gives 1.5, and
// 1.275 s is just past the cap. The tolerance of 0.03 leaves room for whole frames.
TEST(MeleeHit, TheHitboxSwellsDuringASwing) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  ASSERT_TRUE(t.hold("Bat"));
  auto* box = t.player->holdItem->getComponent<eng::BoxCollider>();
  ASSERT_TRUE(box);
  const Vector3 rest = box->size();
  t.m->FirstAttack = true;
  run.runSeconds(0.625);
  EXPECT_NEAR(box->size().x / rest.x, 1.5f, 0.03f);
  run.runSeconds(0.65);
  EXPECT_NEAR(box->size().x / rest.x, 2, 0.03f) << "nearly twice by 1.25 s";
  run.runSeconds(1);
  EXPECT_LE(box->size().x / rest.x, 2.0f) << "and no more";
  t.m->FirstAttack = false;
  run.runFrames(1);
  EXPECT_EQ(box->size(), rest);
  // A swing that never lands gives up after 3.75 s.
  t.m->FirstAttack = true;
  // The two waits bracket the limit: still on at 3.7 s, off at 3.8 s. The box has to be back at
  // its resting size by then too, with no extra frame granted.
  run.runSeconds(3.7);
  EXPECT_TRUE(t.m->FirstAttack);
  run.runSeconds(0.1);
  EXPECT_FALSE(t.m->FirstAttack);
  EXPECT_EQ(box->size(), rest);
}

TEST(MeleeHit, ALooseGunRidesInTheCart) {
  GameRun run;
  Melee t(run);
  ASSERT_TRUE(t.ok());
  // The player pushes the cart; a gun falls into it.
  SceneObject* cart = game::instantiateNamed("cart", t.player->transform().position(), eng::Quaternion::identity());
  ASSERT_TRUE(cart);
  t.player->itemEquipRightHand(cart);
  run.runFrames(1);
  // The point is given in the cart's own space, so the gun starts inside the basket however the
  // hand holds the cart.
  const Vector3 inside = cart->transform().transformPoint({0, 0.8f, -0.05f});
  SceneObject* pistol = game::instantiateNamed("Pistol", inside, eng::Quaternion::identity());
  ASSERT_TRUE(pistol);
  ASSERT_TRUE(run.runUntil([&] { return pistol->transform().parent() != nullptr; }, 1));
  EXPECT_EQ(pistol->transform().parent(), &cart->transform());
  // Kinematic, so the physics no longer drives the gun and it moves with its new parent.
  EXPECT_TRUE(pistol->getComponent<eng::Rigidbody>()->isKinematic());

  // One in a character's hand passes through.
  SceneObject* held = held_items::holdFrom(run, *t.victim, "Pistol");
  ASSERT_TRUE(held);
  // Shifts the whole victim so that the pistol in its hand lies at the very point where the loose
  // one was caught. Ten frames then give the cart time to take it, and its parent must still be
  // the hand.
  t.victim->transform().setPosition(t.victim->transform().position() + inside - held->transform().position());
  run.runFrames(10);
  EXPECT_EQ(held->transform().parent(), &t.victim->playerRightHand->transform());
}

}  // namespace
