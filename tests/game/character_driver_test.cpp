// The character's frame step: needs, the roster limit and gone characters,
// the paused game, drowning, spawned zombies cleared away, the landing of a
// limp body, waking up and the cooked dish handed over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/game_fixture.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/walkers.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

// Roster number of the player. Drowning under this number ends the game, where a student's
// drowning may add to the kill count.
constexpr int kPlayer = 2;

// A missing text mesh gives a marker and not an empty string, because the drowning test reads an
// empty text as a balloon that was cleared.
std::string balloonText(const Character& c) {
  auto* mesh = game::componentAt<eng::TextMesh>(c.fukidasi);
  return mesh ? mesh->text : std::string("(no balloon)");
}

// False for a missing renderer as well as for a disabled one, so a true result also proves that
// the renderer exists.
bool rendererOn(const eng::ObjectRef& o) {
  auto* renderer = game::componentAt<eng::Renderer>(o);
  return renderer && renderer->enabled;
}

eng::Animator* animatorOf(const Character& c) { return game::componentAt<eng::Animator>(c.anim); }

// An object without a rigidbody counts as not kinematic, and so does a null one.
bool kinematic(const eng::SceneObject* o) {
  auto* body = o ? o->getComponent<eng::Rigidbody>() : nullptr;
  return body && body->isKinematic();
}

// An item held the way carried items are: on a bone, its body kinematic.
eng::SceneObject* carried(GameRun& run, const char* templatePath, const eng::ObjectRef& bone) {
  eng::SceneObject* item = run.scene().instantiate(templatePath, bone ? &bone->transform() : nullptr);
  if (!item) return nullptr;
  item->setName(game::withoutClone(item->name()));
  // A kinematic body is not pulled down by gravity while it hangs on the bone. Letting an item go
  // turns this off again, which is how the tests below recognise a released item.
  if (auto* body = item->getComponent<eng::Rigidbody>()) body->setKinematic(true);
  return item;
}

// ---- needs ----

struct NeedsRow {
  const char* what;
  int type;
  int state;
  float hungryBefore;
  float power, urine, hungry, mp, emotion;  // after 100 s
};

TEST(CharacterDriver, NeedsAfterAHundredSeconds) {
  const int freetime = static_cast<int>(Character::st::freetime);
  const int afterSchool = static_cast<int>(Character::st::afterSchool);
  const int home = static_cast<int>(Character::st::home);
  // The expected values are rates times 100 s. A student's power goes from 50 to 60 at 0.1 a
  // second, mp from 10 to 40 at 0.3 and urine from 0 to 2 at 0.02. Hunger grows by 0.006 a second
  // in free time and by 0.008 after school or at home. At a hunger of 75 the spirits drop by 0.05
  // a second, hence -5. Clerk, town figure and maid end at hunger 0 although they start at 50.
  const std::vector<NeedsRow> rows = {
      {"student", 0, freetime, 0, 60, 2, 0.6f, 40, 0},
      {"student after school", 0, afterSchool, 0, 60, 0, 0.8f, 40, 0},
      {"student at home", 0, home, 0, 60, 0, 0.8f, 40, 0},
      {"hungry student, in low spirits", 0, freetime, 75, 60, 2, 75.6f, 40, -5},
      {"clerk", 2, freetime, 50, 60, 2, 0, 40, 0},
      {"town figure", 41, freetime, 50, 60, 2, 0, 40, 0},
      {"maid", 47, freetime, 50, 60, 2, 0, 40, 0},
      {"zombie", 51, static_cast<int>(Character::st::zombie), 0, 50, 0, 0.6f, 10, 0},
  };
  GameRun run(1, 10);  // a hundred seconds in a thousand frames
  std::vector<Character*> cs;
  // The zombie stands out of everyone's sight: the slow tick would send the
  // humans who see it fleeing, and running has its own costs.
  const auto spotOf = [&](std::size_t i) {
    return rows[i].type >= static_cast<int>(game::CharacterType::zombie) ? eng::Vector3(-20, 0, -20)
                                                                          : eng::Vector3(3.0f * static_cast<float>(i), 0, 0);
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Numbers start at 10, clear of the player's 2; the zombie in row 7 becomes number 17.
    Character* c = walkers::place(run, 10 + static_cast<int>(i), walkers::kField + spotOf(i), rows[i].type);
    ASSERT_NE(c, nullptr) << rows[i].what;
    cs.push_back(c);
  }
  // Everyone starts at once, after the last one is placed.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Character* c = cs[i];
    // Each value the table depends on is written here, so the results do not hinge on what the
    // constructor or the start-up step left behind.
    c->state = rows[i].state;
    c->power = 50;
    c->urine = 0;
    c->hungry = rows[i].hungryBefore;
    c->mp = 10;
    c->magicLevel = 1;
    c->emotion = 0;
    c->o2 = 50;
    // The zombie stands: what its hunt's walking costs is not the point here.
    if (c->type >= static_cast<int>(game::CharacterType::zombie)) c->stopAllRoutines();
  }
  // Oxygen is looked at early because it fills by 10 a second: 50 has become 70 after 2 s and
  // would reach its ceiling of 100 after 5 s. The exact 100 at the end shows that it stops there.
  run.runSeconds(2);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(cs[i]->o2, 70, 0.2f) << rows[i].what << ": oxygen refills";
  // Together with the 2 s above this makes the 100 s the table is written for.
  run.runSeconds(98);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].what);
    const Character& c = *cs[i];
    EXPECT_NEAR(c.power, rows[i].power, 0.02f);
    EXPECT_NEAR(c.urine, rows[i].urine, 0.01f);
    EXPECT_NEAR(c.hungry, rows[i].hungry, 0.01f);
    EXPECT_NEAR(c.mp, rows[i].mp, 0.05f);
    EXPECT_NEAR(c.emotion, rows[i].emotion, 0.01f);
    EXPECT_EQ(c.o2, 100);
  }
}

// ---- switched off: past the roster limit, or gone from the world ----

struct SwitchRow {
  const char* what;
  int limit;
  int no;
  bool gone;
  bool switchedOff;
};

TEST(CharacterDriver, StudentsPastTheLimitAndGoneCharactersAreSwitchedOff) {
  const SwitchRow rows[] = {
      {"student 21 with a limit of 20", 20, 21, false, true},
      {"student 20 with a limit of 20", 20, 20, false, false},
      {"student 21 with no limit", -1, 21, false, false},
      {"a character gone from the world", -1, 20, true, true},
  };
  for (const SwitchRow& row : rows) {
    SCOPED_TRACE(row.what);
    GameRun run;
    Character* c = walkers::place(run, row.no, walkers::kField);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->skinRender && c->Baloon && c->playerRightHand && c->playerTorso);
    walkers::cameraNear(*c);  // a living body is drawn in full
    run.main()->env1.studentMax = row.limit;
    // The three belongings meet different ends. The item in the hand is let go and lives on in the
    // world, while the bag and the umbrella are destroyed.
    eng::SceneObject* inHand = carried(run, "bag2", c->playerRightHand);
    eng::SceneObject* bag = carried(run, "bag", c->playerTorso);
    eng::SceneObject* umbrella = run.scene().createObject("kasa", &c->transform());
    ASSERT_TRUE(inHand && bag);
    c->holdItem = inHand;
    c->isItemHave = 7;
    c->myBag = bag;
    c->kasa = umbrella;
    c->isExit = row.gone;
    // Known values for telling a running character from a stopped one. One second of running gives
    // 50.1 and about 4, a switched-off character keeps 50 and 5 exactly.
    c->power = 50;
    c->timerFast = 5;
    // References are kept because they turn empty once their object is destroyed; the plain
    // pointers would then dangle and could not be asked.
    const eng::ObjectRef bagRef = bag;
    const eng::ObjectRef umbrellaRef = umbrella;
    run.runSeconds(1);

    EXPECT_EQ(!c->holdItem, row.switchedOff);
    EXPECT_EQ(c->isItemHave, row.switchedOff ? -1 : 7);
    EXPECT_EQ(inHand->transform().parent() == nullptr, row.switchedOff) << "a let-go item leaves the body";
    EXPECT_EQ(kinematic(inHand), !row.switchedOff) << "and falls";
    EXPECT_EQ(!bagRef, row.switchedOff);
    EXPECT_EQ(!umbrellaRef, row.switchedOff);
    EXPECT_EQ(rendererOn(c->skinRender), !row.switchedOff);
    EXPECT_EQ(c->Baloon->activeSelf(), !row.switchedOff);
    if (row.switchedOff) {
      EXPECT_FALSE(animatorOf(*c)->enabled());
      EXPECT_EQ(c->power, 50) << "nothing runs";
      EXPECT_EQ(c->timerFast, 5);
    } else {
      EXPECT_NEAR(c->power, 50.1f, 0.002f);
      EXPECT_NEAR(c->timerFast, 4, 0.02f);
    }
  }
}

// ---- paused ----

TEST(CharacterDriver, APausedGameHoldsEveryTimerNeedAndStepWithTheAnimationAtRest) {
  GameRun run;
  Character* c = walkers::place(run, 10, walkers::kField);
  ASSERT_NE(c, nullptr);
  c->speed = 1;
  // The goal is set before calcPath, which takes no argument, and lies 20 m off so that the
  // character is still on its way at the end of the test.
  c->goalPos = walkers::kField + eng::Vector3(0, 0, 20);
  c->calcPath();
  c->isGoal = c->isGoal2 = false;
  run.runSeconds(0.5);
  // Without this, an animation speed of 0 during the pause would prove nothing, since the
  // character might never have started walking.
  ASSERT_GT(animatorOf(*c)->getFloat("speed"), 0) << "walking before the pause";
  // Every timer gets 5 s, more than the test runs afterwards, so a timer that counted would read
  // less than 5 without having run out.
  for (float* timer : {&c->timer, &c->timer2, &c->timer3, &c->timer4, &c->timerFast, &c->timerFast2, &c->kissTimer,
                       &c->talkTimer, &c->ballonTalkTimer, &c->pointTimer})
    *timer = 5;
  c->power = c->hungry = c->urine = c->mp = 50;
  Main::pause = true;
  // Taken after the pause is set and before another frame runs, which is why the position can be
  // compared exactly.
  const eng::Vector3 at = c->transform().position();
  run.runSeconds(1);
  EXPECT_EQ(c->transform().position(), at);
  EXPECT_EQ(animatorOf(*c)->getFloat("speed"), 0);
  for (float value : {c->timer, c->timer2, c->timer3, c->timer4, c->timerFast, c->timerFast2, c->kissTimer,
                      c->talkTimer, c->ballonTalkTimer, c->pointTimer})
    EXPECT_EQ(value, 5);
  for (float value : {c->power, c->hungry, c->urine, c->mp}) EXPECT_EQ(value, 50);

  Main::pause = false;
  // The path is not calculated again: the one from before the pause must still carry the character
  // on.
  run.runSeconds(0.5);
  EXPECT_GT(eng::Vector3::distance(c->transform().position(), at), 0.3f) << "walks on once the game goes on";
  EXPECT_LT(c->timer, 5);
}

// ---- the player in autopilot ----

TEST(CharacterDriver, TheAutopilotWalksThePlayerUnlessItWaits) {
  for (const bool waiting : {true, false}) {
    SCOPED_TRACE(waiting ? "waiting" : "not waiting");
    GameRun run;
    Character* p = walkers::place(run, kPlayer, walkers::kField);
    ASSERT_TRUE(p && animatorOf(*p));
    Main::Auto = true;
    p->wait = waiting;
    // Stick values other than zero, so that their being zeroed for a waiting player can be seen.
    p->ax = p->ay = 0.5f;
    p->speed = 1;
    p->goalPos = walkers::kField + eng::Vector3(0, 0, 20);
    p->calcPath();
    p->isGoal = p->isGoal2 = false;
    const eng::Vector3 at = p->transform().position();
    run.runSeconds(1);
    // Straight distance between start and end, not the length of the way walked.
    const float walked = eng::Vector3::distance(p->transform().position(), at);
    if (waiting) {
      EXPECT_EQ(p->ax, 0);
      EXPECT_EQ(p->ay, 0);
      EXPECT_LT(walked, 0.01f);
      EXPECT_EQ(animatorOf(*p)->getFloat("speed"), 0);
    } else {
      EXPECT_GT(walked, 0.5f);
    }
  }
}

// ---- drowning ----

struct DrownRow {
  const char* what;
  int no;
  bool english;
  bool zombieMode;
  const char* cannotBreathe;
  const char* help;
  int killsAdded;
};

// The refill of 10 and the loss of 15 leave a net loss of 5 a second, so 20 s use up an oxygen of
// 100. The stages follow from that: the old line is cleared at 12 s with 40 left, the first
// complaint comes at 14 s with 30 left and the call for help at 18 s with 10 left.
TEST(CharacterDriver, CrouchingInWaterDrownsInTwentySeconds) {
  const DrownRow rows[] = {
      {"a student, English", 10, true, false, "(I can’ｔ\nbreathe)", "(Help Me!)", 1},
      {"a student, Chinese", 10, false, false, "(我不能呼吸)", "(帮助我!)", 1},
      {"a student in zombie mode", 10, true, true, "(I can’ｔ\nbreathe)", "(Help Me!)", 0},
      {"the player", kPlayer, true, false, "(I can’ｔ\nbreathe)", "(Help Me!)", 0},
  };
  for (const DrownRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Thirty frames a second, which makes the tolerance of 0.2 s below about six frames.
    GameRun run(1, 30);
    Character* c = walkers::place(run, row.no, walkers::kField);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->fukidasi);
    Main::English = row.english;
    // Zombie mode lasts while a living zombie is near the player, whose own
    // frame looks for one every 0.3 s.
    if (row.zombieMode) {
      const Character* player = run.character(kPlayer);
      ASSERT_NE(player, nullptr);
      // The zombie stands 5 m from the player and not from the drowning student, because the mode
      // depends on the player's surroundings.
      ASSERT_NE(walkers::place(run, 60, player->transform().position() + eng::Vector3(5, 0, 0), 50), nullptr);
    }
    c->inWater = true;
    c->isCrouch = true;
    // Gives the balloon a text to begin with, so that the moment it turns empty can be timed.
    c->showTalkText("Splash!");
    const double start = run.engine().time().time;
    // -1 stands for a moment not yet seen. Each time is written once, at the first sighting, and a
    // line that never appears leaves -1 and fails its check.
    double cleared = -1, cannotBreathe = -1, help = -1;
    // Gives up after 21 s, one second past the expected death, so a character that survives fails
    // the test and does not hang it.
    ASSERT_TRUE(run.runUntil(
        [&] {
          const double t = run.engine().time().time - start;
          const std::string text = balloonText(*c);
          if (cleared < 0 && text.empty()) cleared = t;
          if (cannotBreathe < 0 && text == row.cannotBreathe) cannotBreathe = t;
          if (help < 0 && text == row.help) help = t;
          return c->isDead;
        },
        21));
    const double died = run.engine().time().time - start;
    // The player's own lines last 8 s, so only others show the clearing.
    if (row.no != kPlayer) {
      EXPECT_NEAR(cleared, 12, 0.2);
    }
    // Within a few frames: a line is tested after the frame's refill of 10 a
    // second and before the loss of 15.
    EXPECT_NEAR(cannotBreathe, 14, 0.2);
    EXPECT_NEAR(help, 18, 0.2);
    EXPECT_NEAR(died, 20, 0.2);
    EXPECT_EQ(c->o2, 0);
    EXPECT_EQ(run.main()->isZombie, row.zombieMode);
    // Compared as a plain total: the first two rows both expect 1, so the static count has to
    // start from 0 in each new run.
    EXPECT_EQ(Main::humanKillerCount, row.killsAdded);
    EXPECT_EQ(Main::isGameOver, row.no == kPlayer);
  }
}

// ---- spawned zombies cleared away ----

struct ClearRow {
  const char* what;
  int type;
  const char* model;
  bool removed;
};

TEST(CharacterDriver, ADeadSpawnedZombieIsClearedAwayAndFreesTheDraggingPlayer) {
  const ClearRow rows[] = {
      {"zombie girl", 54, "Tavinel/zgirl_noRag", true},
      {"zombie", 50, "Tavinel/zomOyaji", true},
      {"a student's body stays", 0, "Tavinel/f02_h_noRag", false},
  };
  for (const ClearRow& row : rows) {
    SCOPED_TRACE(row.what);
    GameRun run;
    walkers::startUp(run);
    Character* player = walkers::place(run, kPlayer, walkers::kField + eng::Vector3(0, 0, 1));
    Character* z = run.placeCharacter(60, "Tavinel/npc", walkers::kField, row.model, row.type, 0, 0);
    // A limp body carried by the player looks over the roster every frame,
    // and the cleared place must be skipped there.
    Character* carriedOne = walkers::place(run, 11, walkers::kField + eng::Vector3(2, 0, 0));
    ASSERT_TRUE(player && z && carriedOne);
    carriedOne->freeze = true;
    player->isDakko = 11;
    z->noBloodkill(z->transform().forward(), 10, 0);
    ASSERT_TRUE(z->isDead);
    // Written after the kill, so the kill cannot put its own longer time over it.
    z->ztimer = 1;  // in place of 600 s
    player->isDrag = 60;
    const eng::ObjectRef body = &z->gameObject();
    // The two runs enclose the moment of clearing: at 0.9 s the timer of 1 s is still running, at
    // 1.2 s it is over.
    run.runSeconds(0.9);
    EXPECT_TRUE(body);
    EXPECT_EQ(player->isDrag, 60);
    run.runSeconds(0.3);
    EXPECT_EQ(!body, row.removed);
    // Both static tables must give up the place, as either would otherwise keep pointing to a
    // destroyed character.
    EXPECT_EQ(!Main::ch[60], row.removed);
    EXPECT_EQ(!Main::chcc[60], row.removed);
    EXPECT_EQ(player->isDrag, row.removed ? -1 : 60);
    // Half a second of frames with place 60 empty, during which the carried body keeps going over
    // the roster. It must still be limp afterwards.
    run.runSeconds(0.5);
    EXPECT_TRUE(carriedOne->freeze);
  }
}

// ---- landing ----

struct LandingRow {
  const char* what;
  bool recorded;
  float dropMetres;
  int damage;
};

// A limp body at rest on a floor 50 m down: only a drop height the carrying
// code wrote counts, so a body never lifted takes nothing.
TEST(CharacterDriver, ALimpBodyLandsTakesFallDamageFromTwoMetresAndGetsUp) {
  const LandingRow rows[] = {
      {"dropped from 2.9 m", true, 2.9f, 8},
      {"dropped from 1.9 m", true, 1.9f, 0},
      {"never lifted", false, 0, 0},
  };
  const eng::Vector3 floorTop = walkers::kField + eng::Vector3(0, -50, 0);
  for (const LandingRow& row : rows) {
    SCOPED_TRACE(row.what);
    GameRun run;
    Character* c = walkers::place(run, 10, floorTop);
    ASSERT_NE(c, nullptr);
    eng::SceneObject* floor = run.scene().createObject("floor");
    floor->addComponent<eng::BoxCollider>()->setSize({10, 1, 10});
    // The box is 1 m thick and placed by its centre, so half a metre down brings its upper face
    // level with floorTop.
    floor->transform().setPosition(floorTop - eng::Vector3(0, 0.5f, 0));
    auto* body = game::componentAt<eng::Rigidbody>(c->rb);
    ASSERT_NE(body, nullptr);
    // No gravity and no speed: the body lies still on the floor, and the height of its fall comes
    // from the recorded number alone.
    body->setUseGravity(false);
    body->setKinematic(false);
    body->setVelocity({0, 0, 0});
    c->freeze = true;
    c->hp = 100;
    c->timer3 = 0;  // the hit guard of a fresh character run out
    // Anything but freetime, so that the return to freetime after landing is a visible change.
    c->state = static_cast<int>(Character::st::gotoGate);
    // The field holds a world height and not a distance, hence the floor's height plus the drop.
    if (row.recorded) c->dropPositionY = floorTop.y + row.dropMetres;
    ASSERT_TRUE(run.runUntil([&] { return !c->freeze; }, 1));
    EXPECT_TRUE(run.log.contains("#10 fell "));
    EXPECT_TRUE(run.log.contains(", damage " + std::to_string(row.damage)));
    // The fall lands on the trunk ("Spine"): x 1.3 x 1.5.
    EXPECT_NEAR(c->hp, 100 - static_cast<float>(row.damage) * 1.3f * 1.5f, 1e-3f);
    EXPECT_FALSE(c->dropHeightRecorded()) << "a drop height is read once";
    EXPECT_EQ(c->state, static_cast<int>(Character::st::freetime));
    eng::Animator* a = animatorOf(*c);
    ASSERT_NE(a, nullptr);
    // The damage animation may be requested, blending in or already playing at this frame,
    // depending on how far the animator has come, so any of the three counts.
    EXPECT_TRUE(a->getBool("damage") || a->getCurrentState(0).isName("damage") || a->getNextState(0).isName("damage"));
  }
}

// ---- sleep ----

TEST(CharacterDriver, ASleeperSnoresThenWakesWhenItsTimeRunsOut) {
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    GameRun run;
    Character* c = walkers::place(run, 10, walkers::kField);
    ASSERT_NE(c, nullptr);
    Main::English = english;
    c->sleep = true;
    // One second of sleep: the check after 0.5 s must find the character asleep, the one after 1.1
    // s awake.
    c->sleepTimer = 1;
    run.runSeconds(0.5);
    EXPECT_TRUE(c->sleep);
    // The snore is the same in both languages; only the waking line follows Main::English.
    EXPECT_EQ(balloonText(*c), "ZZzzz");
    run.runSeconds(0.6);
    EXPECT_FALSE(c->sleep);
    EXPECT_EQ(balloonText(*c), english ? "I slept well." : "我睡得很好");
  }
}

// ---- the cooked dish ----

TEST(CharacterDriver, TheCookedDishGoesToTheHandAndWhatWasHeldIsStowedOrLetGo) {
  // The dish takes the hand in both cases. What was held moves to the torso when that is free,
  // otherwise it is dropped and the stowed item stays where it is.
  for (const bool torsoTaken : {false, true}) {
    SCOPED_TRACE(torsoTaken ? "torso taken" : "torso free");
    GameRun run;
    Character* c = walkers::place(run, 10, walkers::kField);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->playerRightHand && c->playerTorso);
    eng::SceneObject* held = carried(run, "bag2", c->playerRightHand);
    eng::SceneObject* stowed = torsoTaken ? carried(run, "bag", c->playerTorso) : nullptr;
    // Made 3 m away and outside the character, so being under the hand bone later proves it was
    // handed over.
    eng::SceneObject* dish = run.scene().instantiate("foods/Cake", walkers::kField + eng::Vector3(0, 1, 3),
                                                     eng::Quaternion::identity());
    ASSERT_TRUE(held && dish);
    c->holdItem = held;
    c->isItemHave = 7;
    c->holdItem2 = stowed;
    c->isItemHave2 = torsoTaken ? 14 : -1;
    run.main()->cookingFood = dish;
    // The handover is due after 0.5 s, so at 0.4 s the old item is still held and at 0.6 s the
    // dish has replaced it.
    c->timer6 = 0.5f;
    run.runSeconds(0.4);
    EXPECT_EQ(c->holdItem.get(), held);
    run.runSeconds(0.2);
    EXPECT_EQ(c->holdItem.get(), dish);
    EXPECT_TRUE(dish->transform().isChildOf(c->playerRightHand->transform()));
    EXPECT_FALSE(run.main()->cookingFood);
    if (torsoTaken) {
      EXPECT_EQ(c->holdItem2.get(), stowed);
      EXPECT_EQ(held->transform().parent(), nullptr) << "let go";
      EXPECT_FALSE(kinematic(held)) << "and falls";
    } else {
      EXPECT_EQ(c->holdItem2.get(), held);
      // The item number moves along with the stowed item, and the hand's number becomes -1
      // although the hand now holds the dish.
      EXPECT_EQ(c->isItemHave2, 7);
      EXPECT_EQ(c->isItemHave, -1);
      EXPECT_TRUE(held->transform().isChildOf(c->playerTorso->transform()));
    }
  }
}

}  // namespace
