// Saving the world into a game slot and loading it back, on the populated
// school: who is restored, who is left alone, the clock, the money floor, head
// wear, and what the player is told when a slot is empty or a save fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/files.h"
#include "engine/scene/object.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "game/services/save_data.h"

namespace {

using game::Character;
using game::Main;
using game::SaveData;
using game_test::GameRun;
using game_test::uiText;

using st = Character::st;

// Writes fail as on a full disk while it lives.
struct FullDisk {
  FullDisk() { eng::failWritesAfter(0); }
  // Lifts the limit when the scope ends, also when a failed assertion leaves it early; otherwise
  // later saves would go on failing.
  ~FullDisk() { eng::failWritesAfter(std::nullopt); }
};

// Each test gets a new fixture and so its own GameRun. main and player point into that run and are
// valid once SetUp has passed.
class WorldSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use main and
    // player without checking them again.
    ASSERT_TRUE(run.enterPlay());
    main = run.main();
    player = run.character(main->playerNo);
    ASSERT_NE(player, nullptr);
  }
  // The number must name an existing character, since the pointer is dereferenced at once.
  Character& at(int no) { return *run.character(no); }
  std::string hudMessage() { return uiText(player->gameMessage); }
  // A child of the character's head bone with that name.
  bool wears(int no, const std::string& name) {
    eng::SceneObject* head = at(no).playerHead.get();
    if (!head) return false;
    // Looks at direct children of the head with exactly this name; something hung deeper is not
    // found.
    for (eng::Transform* child : head->transform().children())
      if (child->gameObject().name() == name) return true;
    return false;
  }

  GameRun run;
  Main* main = nullptr;
  Character* player = nullptr;
};

// Numbers of characters, not kinds. The first test checks that 50 is of type 1 and 69 of type 45,
// and turns 60 into type 50 itself.
constexpr int kStudent = 10, kStudent2 = 11, kDeadStudent = 20, kTeacher = 50, kZombie = 60, kGuard = 69;

// Sets up a world and saves it, changes the same values, then loads. Each check then tells whether
// a value came from the slot, was reset by the load or was left as play had it.
TEST_F(WorldSaveTest, LoadingASlotRestoresTheSavedWorldAtSevenInTheMorning) {
  ASSERT_EQ(at(kTeacher).type, 1);
  ASSERT_EQ(at(kGuard).type, 45);
  Main::English = true;
  // The world as saved.
  main->day = 3;
  // Done before the save, because kind 50 is what keeps this character out of the slot: the 777
  // set below must not come back, and the later 111 must stay.
  at(kZombie).type = 50;
  at(kStudent).reputation[kStudent2] = 42;
  at(kStudent).lover = kStudent2;
  at(kStudent2).lover = kStudent;
  // One amount on each side of the floor of 1500: 1200 comes back as 1500, while 2500 comes back
  // unchanged.
  at(kStudent).money = 1200;
  at(kStudent2).money = 2500;
  at(kStudent).inteli = 17;
  at(kDeadStudent).isDead = true;
  // Gone in both ways when saved, to contrast with the dead student: the load revives the teacher
  // but keeps the student dead.
  at(kTeacher).isDead = at(kTeacher).isExit = true;
  at(kZombie).money = 777;
  at(kGuard).money = 888;
  player->clubNo = 4;
  const int savedHair = player->hairNo;
  main->playSave(1);
  EXPECT_EQ(hudMessage(), "SAVE GAME");
  // Slot 1 is stored under two keys, p1 and p1b; saving it must not create a key for slot 2.
  EXPECT_TRUE(SaveData::ContainsKey("p1"));
  EXPECT_TRUE(SaveData::ContainsKey("p1b"));
  EXPECT_FALSE(SaveData::ContainsKey("p2"));

  // Play goes on and changes it.
  main->day = 5;
  // 50000 is 13:53:20. The load does not return to the hour of the save but sets 25200, which is
  // 07:00.
  main->datetime = 50000;
  main->state = static_cast<int>(st::finStudyAll);
  main->timeSchedule = 8;
  at(kStudent).reputation[kStudent2] = -5;
  at(kStudent).lover = at(kStudent2).lover = -1;
  at(kStudent).money = 9000;
  at(kStudent2).money = 0;
  at(kStudent).inteli = 0;
  at(kZombie).money = 111;
  at(kGuard).money = 222;
  player->clubNo = 7;
  player->hairNo = savedHair + 1;
  player->hungry = 99;
  // Taken after the changes and right before the load, so the comparison below is with the player
  // as play left it.
  const eng::Vector3 playerAt = player->transform().position();
  const int playerState = player->state;

  main->playLoad(1);
  EXPECT_TRUE(main->loadComplete);
  EXPECT_EQ(main->day, 3);
  EXPECT_EQ(main->datetime, 25200);
  EXPECT_EQ(main->state, static_cast<int>(st::gotoSchool));
  EXPECT_EQ(main->timeSchedule, 0);
  EXPECT_EQ(hudMessage(), "Load Game: Time goes back to morning \n but Eval and Money are restored");

  EXPECT_FLOAT_EQ(at(kStudent).reputation[kStudent2], 42);
  EXPECT_EQ(at(kStudent).lover, kStudent2);
  EXPECT_EQ(at(kStudent2).lover, kStudent);
  EXPECT_EQ(at(kStudent).money, 1500) << "raised to the floor";
  EXPECT_EQ(at(kStudent2).money, 2500);
  EXPECT_FLOAT_EQ(at(kStudent).inteli, 17);
  EXPECT_EQ(at(kStudent).state, static_cast<int>(st::gotoGate)) << "the living set off again";

  EXPECT_FALSE(at(kTeacher).isDead) << "staff never stay gone";
  EXPECT_FALSE(at(kTeacher).isExit);
  EXPECT_EQ(at(kTeacher).state, static_cast<int>(st::gotoGate));
  EXPECT_TRUE(at(kDeadStudent).isDead);
  // The test set only isDead on this student, so isExit is the load's doing.
  EXPECT_TRUE(at(kDeadStudent).isExit);
  EXPECT_FALSE(at(kDeadStudent).isNoRagDoll) << "the dead student lies as a ragdoll";

  EXPECT_EQ(at(kZombie).money, 111) << "kind 50 is not in the slot";
  EXPECT_EQ(at(kGuard).money, 222) << "guards are not in the slot";

  EXPECT_EQ(player->clubNo, 4) << "the club comes from the slot";
  EXPECT_EQ(player->hairNo, savedHair + 1) << "the look does not";
  EXPECT_EQ(player->state, playerState);
  EXPECT_EQ(player->transform().position(), playerAt) << "the player is not moved";
  EXPECT_LE(player->hungry, 30) << "the player's needs are reset like everyone's";
  EXPECT_EQ(player->power, 100);
  EXPECT_EQ(Main::shopperNo, 54);
  EXPECT_EQ(Main::nurseNo, 56);
}

// An empty slot does not stop the load: it runs to its end and writes defaults over the live
// world, so lover becomes -1, reputation 0, money 1500 and the dead student lives.
TEST_F(WorldSaveTest, ASlotNeverSavedGivesTheDefaultsAndSaysItWasEmpty) {
  at(kStudent).lover = kStudent2;
  at(kStudent).reputation[3] = 50;
  at(kStudent).money = 100;
  at(kDeadStudent).isDead = true;
  main->day = 4;
  Main::English = true;
  main->playLoad(2);
  EXPECT_TRUE(run.log.contains("playLoad: slot p2 was never saved"));
  EXPECT_EQ(hudMessage(), "Slot 2 is empty: a new game starts");
  EXPECT_TRUE(main->loadComplete);
  EXPECT_EQ(main->day, 0);
  EXPECT_EQ(main->datetime, 25200);
  EXPECT_EQ(at(kStudent).lover, -1);
  EXPECT_EQ(at(kStudent).reputation[3], 0);
  EXPECT_EQ(at(kStudent).money, 1500);
  EXPECT_FALSE(at(kDeadStudent).isDead);
  EXPECT_FALSE(SaveData::ContainsKey("p2")) << "loading writes nothing";
  // Nothing is saved in this test, so slot 1 is empty as well and gives the same message in the
  // other language.
  Main::English = false;
  main->playLoad(1);
  EXPECT_EQ(hudMessage(), "存档1是空的：开始新游戏");
}

// Hat numbers count from 1: hatNo 2 is hats[1]. Numbers 1 and 3 are valid when saved and spoiled
// before the load, one by its template and one by the list's length.
TEST_F(WorldSaveTest, HatsAndCatEarsAreWornOnlyWhenTheirTemplateExists) {
  ASSERT_GE(main->hats.size(), 3u);
  // A copy, because the list is edited before the load.
  const std::string secondHat = main->hats[1];
  at(kStudent).hatNo = 2;
  at(kStudent2).nekoMimi = 2;
  at(12).hatNo = 3;
  at(13).hatNo = 1;
  main->playSave(1);
  main->hats.resize(2);    // hat 3 names no hat now
  main->hats[0] = "NoSuchHat";  // and hat 1 a missing template
  main->playLoad(1);
  EXPECT_TRUE(main->loadComplete);
  EXPECT_TRUE(wears(kStudent, secondHat));
  // The ear number becomes a two-digit template name, 2 giving Neko02.
  EXPECT_TRUE(wears(kStudent2, "Neko02"));
  // The number is kept even though no hat could be put on for it.
  EXPECT_EQ(at(12).hatNo, 3);
  EXPECT_TRUE(run.log.contains("load: #12 has hat number 3, which names no hat"));
  EXPECT_TRUE(run.log.contains("load: #13 keeps no hats/NoSuchHat"));
  EXPECT_EQ(at(13).money, 1500) << "the load went on past the missing hat";
  EXPECT_EQ(at(14).state, static_cast<int>(st::gotoGate));
}

TEST_F(WorldSaveTest, AFailedSaveSaysSoInsteadOfSaveGame) {
  Main::English = true;
  {
    // The inner scope ends the full disk before the next playSave, which must then succeed for the
    // same slot: a failed save leaves nothing that blocks a later one.
    FullDisk full;
    main->playSave(1);
  }
  EXPECT_EQ(hudMessage(), "SAVE FAILED");
  EXPECT_TRUE(run.log.contains("playSave: slot p1 is not in the save file"));
  main->playSave(1);
  EXPECT_EQ(hudMessage(), "SAVE GAME");
  Main::English = false;
  {
    FullDisk full;
    main->playSave(2);
  }
  EXPECT_EQ(hudMessage(), "保存失败");
  main->playSave(2);
  EXPECT_EQ(hudMessage(), "保存游戏");
}

TEST_F(WorldSaveTest, TheSlotSurvivesARestartOfTheGame) {
  at(kStudent).reputation[kStudent2] = 33;
  // Above the floor of 1500, so the amount can come back unaltered.
  at(kStudent).money = 4321;
  main->day = 2;
  main->playSave(2);
  const std::filesystem::path saved = SaveData::filePath();
  EXPECT_TRUE(std::filesystem::exists(saved));
  // Reopening before the load makes it depend on the file. The live values were not changed
  // meanwhile, but an empty slot would have set day 0, money 1500 and reputation 0, so the checks
  // still tell the two apart.
  SaveData::reopen();  // what a new start of the game reads
  main->playLoad(2);
  EXPECT_EQ(main->day, 2);
  EXPECT_EQ(at(kStudent).money, 4321);
  EXPECT_FLOAT_EQ(at(kStudent).reputation[kStudent2], 33);
}

}  // namespace
