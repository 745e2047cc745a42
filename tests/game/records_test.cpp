// The game manager and character records: defaults, codes, scene data, what a
// scene reload keeps, and the settings copy and save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_record.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

using st = Character::st;

// Checks a character straight from its constructor, with no scene and no manager. The value -1
// stands for "none" in the reference fields because 0 is itself a usable number; a default of 0
// would point a new character at a real entry.
TEST(CharacterRecordTest, DefaultsOfANewCharacter) {
  Character c;
  EXPECT_EQ(c.state, -1);
  EXPECT_EQ(c.nextState, -1);
  EXPECT_EQ(c.playerNo, 2);
  EXPECT_EQ(c.stateStack.size(), 80u);
  EXPECT_EQ(c.stackPoint, 0);
  // ASSERT, not EXPECT: the loop after it would pass without checking anything if the list were
  // empty.
  ASSERT_EQ(c.reputation.size(), 70u);
  for (float opinion : c.reputation) EXPECT_EQ(opinion, 0.0f);
  // The values are copied into one list and checked together, so a failure here shows the wrong
  // number but not which field held it.
  for (int none : {c.lover, c.ridingLover, c.LoveMaxNo, c.HateMaxNo, c.LovedMaxNo, c.HatedMaxNo, c.isItemHave,
                   c.isItemHave2, c.isStraddle, c.pickupItem, c.goalNo, c.talkingNo, c.deadNo, c.murderNo,
                   c.reportNo, c.captureReason})
    EXPECT_EQ(none, -1);
  EXPECT_FLOAT_EQ(c.cameraRotateSpeed, 90.0f);
  EXPECT_FLOAT_EQ(c.ragDrag, 1.0f);
  EXPECT_TRUE(c.existHead);
  EXPECT_TRUE(c.isNoRagDoll);
  EXPECT_FLOAT_EQ(c.power, 100.0f);
  EXPECT_FLOAT_EQ(c.o2, 100.0f);
  EXPECT_FLOAT_EQ(c.timer3, 5.0f);
  // Every character gets its own copy of the word tables.
  EXPECT_EQ(c.foods.size(), 58u);
  EXPECT_EQ(c.clubNameE.size(), 10u);
}

// The numbers matter as much as the names, because Character::state is a plain int that records
// store and other code compares. Inserting an activity in the middle of the enumeration would
// shift the ones after it and make this table fail.
TEST(CharacterRecordTest, ActivityStateNumbers) {
  struct Case {
    st state;
    int number;
    const char* name;
  };
  const Case cases[] = {
      {st::freetime, 0, "freetime"},        {st::escape2, 2, "escape2"},
      {st::gotoClassRoom, 11, "gotoClassRoom"}, {st::gotoSchool, 12, "gotoSchool"},
      {st::finStudy, 14, "finStudy"},       {st::talking, 19, "talking"},
      {st::zombie, 22, "zombie"},           {st::home, 24, "home"},
      {st::cafeMaid, 35, "cafeMaid"},       {st::zombie2, 36, "zombie2"},
      {st::sea, 40, "sea"},                 {st::cleanSchool, 50, "cleanSchool"},
      {st::clothes, 55, "clothes"},         {st::busStop2, 58, "busStop2"},
      {st::idle, 99, "idle"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.state), c.number) << c.name;
    EXPECT_EQ(Character::stName(c.number), c.name);
  }
  // Values outside the enumeration print as their number (the dispatcher's log line).
  EXPECT_EQ(Character::stName(-1), "-1");
  // 59 is one past busStop2 (58) and well below idle (99), so it checks the gap inside the range
  // of the enumeration, where -1 checks below it.
  EXPECT_EQ(Character::stName(59), "59");
  // The manager's school-wide phase uses the same names and numbers.
  EXPECT_EQ(static_cast<int>(Main::st::allSchoolMeetings), 30);
}

// Kinds are also kept as plain ints in Character::type, and scene data and tests write them as
// bare numbers such as 45 for a guard. Renumbering the enumeration would silently change what
// those numbers mean.
TEST(CharacterRecordTest, KindCodes) {
  EXPECT_EQ(static_cast<int>(CharacterType::student), 0);
  EXPECT_EQ(static_cast<int>(CharacterType::lecturer), 5);
  EXPECT_EQ(static_cast<int>(CharacterType::crowd2), 41);
  EXPECT_EQ(static_cast<int>(CharacterType::hairdresser), 44);
  EXPECT_EQ(static_cast<int>(CharacterType::guard), 45);
  EXPECT_EQ(static_cast<int>(CharacterType::shrineMaiden), 49);
  EXPECT_EQ(static_cast<int>(CharacterType::zombie), 50);
  EXPECT_EQ(static_cast<int>(CharacterType::zombieGirl), 54);
  EXPECT_EQ(static_cast<int>(CharacterType::zombieBadGirl), 57);
}

// Writes a changed character to text, reads the text into a fresh one and compares. The values are
// picked away from the defaults, so a field that was skipped on either side would show its default
// and fail.
TEST(CharacterRecordTest, FieldsRoundTripInRecordOrder) {
  Character a;
  a.type = 45;
  a.no = 61;
  a.state = static_cast<int>(st::attack);
  a.goalPos = {1.5f, 0, -2};
  // The last of the 70 slots, so that an array written or read short is noticed; stateStack gets
  // the same treatment with slot 79 of 80.
  a.reputation[69] = 700;
  a.stateStack[79].state = 12;
  a.path = {{0, 0, 0}, {3, 0, 4}};
  a.busName = "bus";
  const std::string text = eng::toJsonText(a);
  // Searching backwards from position 0 can only match at the very start, so this pins the first
  // seven fields and their order. A result of 0 means the text begins this way.
  EXPECT_EQ(text.rfind(R"({"type":45,"no":61,"sex":0,"model":0,"fname":0,"lname":0,"clubNo":0,)", 0), 0u) << text;
  // The quotes are part of the search, so "goal" does not match goalPos and "state" does not match
  // stateStack. If "state" were missing, find would give npos, the largest value, and the
  // comparison would fail.
  EXPECT_LT(text.find("\"state\""), text.find("\"goal\""));
  EXPECT_LT(text.find("\"myChair\""), std::string::npos);

  Character b;
  ASSERT_TRUE(eng::fromJsonText(text, b));
  EXPECT_EQ(b.type, 45);
  EXPECT_EQ(b.no, 61);
  // 28 is the number behind st::attack, set above through the enumeration and read back as a plain
  // int.
  EXPECT_EQ(b.state, 28);
  EXPECT_FLOAT_EQ(b.goalPos.x, 1.5f);
  EXPECT_FLOAT_EQ(b.reputation[69], 700.0f);
  EXPECT_EQ(b.stateStack[79].state, 12);
  ASSERT_EQ(b.path.size(), 2u);
  EXPECT_FLOAT_EQ(b.path[1].z, 4.0f);
  EXPECT_EQ(b.busName, "bus");
  // Writing the copy again and comparing the whole text covers the written fields that are not
  // compared one by one above.
  EXPECT_EQ(eng::toJsonText(b), text);
}

// Reads a manager built on its own, so its values come from construction and not from scene data.
// The members reached through Main:: belong to the class and are shared by all managers; the ones
// reached through m are renewed with each object.
TEST(ManagerRecordTest, DefaultsOfANewManager) {
  auto m = std::make_unique<Main>();
  EXPECT_EQ(m->playerNo, 2);
  EXPECT_EQ(m->kujiPrize, 10000);
  EXPECT_EQ(m->kujiRet, "");
  for (int none : {m->barber, m->barber2, m->clothes, m->clothes2, m->pitcherNo}) EXPECT_EQ(none, -1);
  EXPECT_EQ(m->missionMax, 30);
  EXPECT_EQ(m->cosNoMax, 48);
  EXPECT_EQ(m->cosNoMax1, 50);
  EXPECT_EQ(m->day, 0);
  EXPECT_FLOAT_EQ(m->datetime, 25200.0f);
  EXPECT_EQ(m->state, -1);
  EXPECT_EQ(m->mobiles.size(), 10u);
  for (int rider : m->mobiles) EXPECT_EQ(rider, -1);
  EXPECT_EQ(m->leaders.size(), 10u);
  EXPECT_EQ(m->timeLine.size(), 70u);
  EXPECT_EQ(m->timeLine[69].size(), 20u);
  EXPECT_EQ(m->timeLineIndex.size(), 70u);
  EXPECT_EQ(m->netGhost.size(), 15u);
  EXPECT_EQ(m->netGhostIsItemHave.size(), 15u);
  EXPECT_EQ(Main::freeSeat.size(), 37u);
  EXPECT_EQ(Main::FreeSeats.size(), 37u);
  EXPECT_EQ(Main::sittingSeat.size(), 37u);
  EXPECT_EQ(Main::startStudy.size(), 6u);
  // The per-character tables above, timeLine and timeLineIndex, have this same length of 70, as
  // does a character's reputation list. Changing one of these sizes alone would leave character
  // numbers without a slot.
  EXPECT_EQ(Main::maxPlayer, 70);
  // Six classes of eight give 6 * 8 = 48, the same number as TeacherStartNo below, so these three
  // constants have to be changed together.
  EXPECT_EQ(Main::classMax, 6);
  EXPECT_EQ(Main::classStudentMax, 8);
  EXPECT_EQ(Main::TeacherStartNo, 48);
  EXPECT_FALSE(m->p1.has_value());
  EXPECT_FALSE(m->p2b.has_value());
}

// A scene with the manager and two characters, loaded from data like the game's.
class ManagerSceneTest : public ::testing::Test {
 protected:
  // Registered only where the game's own set-up has not run yet: adding a
  // type again would drop the methods other subsystems extend it with.
  static void SetUpTestSuite() {
    // Each type is looked up and added separately, so the case where only one of them is
    // registered already is handled too.
    eng::ComponentRegistry& registry = eng::ComponentRegistry::instance();
    if (!registry.find("Main")) registerManagerComponents(registry);
    if (!registry.find("Character")) registerCharacterComponents(registry);
  }
  // The process-wide fields outlive the engine of a test, so they are recorded before each test
  // and put back after it. Otherwise the result of one test would depend on which ones ran
  // earlier.
  void SetUp() override { saved_ = Statics::capture(); }
  // Runs while the engine member still exists, so the shared rosters are emptied before the scene
  // objects they refer to go away with the fixture.
  void TearDown() override {
    saved_.restore();
    Main::ch.clear();
    Main::chcc.clear();
  }

  // The manager's data names /Spot1 and /Spot2 before those objects appear in the list, so loading
  // has to resolve references to objects that come later. The result is false if loading failed,
  // and callers must stop then.
  bool load() {
    return engine.scene().loadFromText(R"({ "name": "school", "objects": [
        { "name": "Main", "components": [ { "type": "Main", "fields": {
            "skyboxNight": "sky_night", "se29": "mission_clip", "hair03": ["hair03_a", "hair03_b"],
            "points": ["/Spot1", "/Spot2"], "ClockLong": "/Spot2", "_joypadA": "/Spot1" } } ] },
        { "name": "Spot1" }, { "name": "Spot2" },
        { "name": "Body", "components": [ { "type": "Character", "fields": { "no": 5, "sex": 1, "height": 1.02 } } ] }
      ] })",
                                      "school");
  }
  // Looks the manager up on each call because a reload replaces the object, and a pointer kept
  // from before would be stale. It needs a loaded scene: the result of find is used without a null
  // test.
  Main* main() { return engine.scene().find("/Main")->getComponent<Main>(); }

  // A snapshot of the process-wide settings. A further setting that a test changes has to be added
  // in three places: the members, capture and restore.
  struct Statics {
    float speed2, speed3, speed4;
    bool Auto, English, Spanish;
    int ZombieSpawn;
    static Statics capture() {
      // The values are matched to the members by position, so this order must follow the
      // declarations above. Two swapped floats would compile without complaint.
      return {Main::speed2, Main::speed3, Main::speed4, Main::Auto, Main::English, Main::Spanish, Main::ZombieSpawn};
    }
    void restore() const {
      Main::speed2 = speed2;
      Main::speed3 = speed3;
      Main::speed4 = speed4;
      Main::Auto = Auto;
      Main::English = English;
      Main::Spanish = Spanish;
      Main::ZombieSpawn = ZombieSpawn;
    }
  };

  eng::Engine engine;
  Statics saved_{};
};

// Covers the kinds of field that scene data can fill: text, a list of texts, a list of object
// references, a single reference and numbers.
TEST_F(ManagerSceneTest, SceneDataFillsTheSceneSetFields) {
  ASSERT_TRUE(load());
  Main* m = main();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->skyboxNight, "sky_night");
  EXPECT_EQ(m->se29, "mission_clip");
  EXPECT_EQ(m->hair03, (std::vector<std::string>{"hair03_a", "hair03_b"}));
  ASSERT_EQ(m->points.size(), 2u);
  EXPECT_EQ(m->points[0].get(), engine.scene().find("/Spot1"));
  EXPECT_EQ(m->ClockLong.get(), engine.scene().find("/Spot2"));
  EXPECT_EQ(m->_joypadA.get(), engine.scene().find("/Spot1"));
  // Tables come with the constructor, not with the scene.
  EXPECT_EQ(m->hats.size(), 15u);

  auto* body = engine.scene().find("/Body")->getComponent<Character>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->no, 5);
  EXPECT_EQ(body->sex, 1);
  EXPECT_FLOAT_EQ(body->height, 1.02f);
  EXPECT_EQ(body->state, -1);  // not in the data: the default stays
}

// Sets two class-wide fields and two fields of the object, then replaces the scene. The first pair
// must survive; the second must return to the constructor's values, 10000 and 0.
TEST_F(ManagerSceneTest, ReloadKeepsProcessWideFieldsAndRenewsTheObject) {
  ASSERT_TRUE(load());
  Main::speed4 = 3.0f;
  Main::Auto = true;
  main()->kujiPrize = 20;
  main()->day = 6;

  // The old scene is emptied first, so the main() calls below can only find the newly loaded
  // manager.
  engine.scene().clear();
  ASSERT_TRUE(load());
  EXPECT_FLOAT_EQ(Main::speed4, 3.0f);
  EXPECT_TRUE(Main::Auto);
  EXPECT_EQ(main()->kujiPrize, 10000);
  EXPECT_EQ(main()->day, 0);
}

// A roster position is itself information, since the players' records are found by index.
// Destroying a character must therefore leave an empty entry in place and not move the later ones
// down.
TEST_F(ManagerSceneTest, RosterEntryOfADestroyedCharacterReadsNullWithoutAGap) {
  ASSERT_TRUE(load());
  eng::SceneObject* body = engine.scene().find("/Body");
  eng::SceneObject* other = engine.scene().createObject("Other");
  Main::ch = {body, other};
  Main::chcc = {body->getComponent<Character>(), other->addComponent<Character>()};
  engine.scene().destroy(body);
  // The entries are read after a full frame has followed the destroy call, so the test makes no
  // demand on what they show in between.
  engine.frame();
  ASSERT_EQ(Main::ch.size(), 2u);
  EXPECT_FALSE(Main::ch[0]);
  EXPECT_FALSE(Main::chcc[0]);
  EXPECT_EQ(Main::chcc[1].get(), other->getComponent<Character>());
}

// Fills the second settings record with values that differ from the defaults, copies it over the
// first and checks both the fields taken and the one left out.
TEST(ManagerSettingsTest, EnvCopyTakesEveryFieldButTheStudentCount) {
  auto m = std::make_unique<Main>();
  m->env2.hairNo = 9;
  m->env2.uniqueStr = "aB3";
  m->env2.lockItem[66] = 1;
  m->env2.email[69] = 1;
  m->env2.studentMax = 20;
  m->env2.kujiTimer2 = 1767225600;
  m->envCopy();
  EXPECT_EQ(m->env1.hairNo, 9);
  EXPECT_EQ(m->env1.uniqueStr, "aB3");
  EXPECT_EQ(m->env1.lockItem[66], 1);
  EXPECT_EQ(m->env1.email[69], 1);
  EXPECT_EQ(m->env1.kujiTimer2, 1767225600);
  EXPECT_EQ(m->env1.uuid, m->env2.uuid);
  // The 20 set in env2 must not arrive: env1 keeps its own value of -1.
  EXPECT_EQ(m->env1.studentMax, -1);
}

// Gives each test a data folder of its own, so that saves never touch the real one, and puts
// folder, settings and roster back afterwards.
class ManagerSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousData_ = eng::dataFolder();
    // A writable array and not a string literal, because mkdtemp replaces the X characters in
    // place and returns a pointer to this same buffer.
    char pattern[] = "/tmp/records-test-XXXXXX";
    root_ = ::mkdtemp(pattern);
    eng::setDataFolder(root_);
    // Comes after the folder change, so that the store starts from the new, empty folder and not
    // from data read before.
    SaveData::reopen();
    saved_ = {Main::uuid, Main::axis, Main::BloodOk, Main::ZombieSpawn};
  }
  void TearDown() override {
    Main::uuid = saved_.uuid;
    Main::axis = saved_.axis;
    Main::BloodOk = saved_.BloodOk;
    Main::ZombieSpawn = saved_.ZombieSpawn;
    // The player records in these tests are local variables, already destroyed by now, so no
    // roster entry may remain for the next test.
    Main::chcc.clear();
    SaveData::reopen();
    eng::setDataFolder(previousData_);
    fs::remove_all(root_);
  }
  struct {
    std::string uuid;
    int axis;
    bool BloodOk;
    int ZombieSpawn;
  } saved_{};
  fs::path root_;
  fs::path previousData_;
};

// The saved record is put together from three sources: class-wide settings such as axis, the
// player's look, and values held only in env1 such as vol1. One field is set from each and looked
// for in the file.
TEST_F(ManagerSaveTest, EnvSaveStoresTheManagersSettingsAndThePlayersLook) {
  auto m = std::make_unique<Main>();
  Character player;
  player.hairNo = 7;
  player.rev = true;
  player.cosNo = 12;
  player.clubNo = 102;
  player.hatNo = 3;
  player.nekoMimi = 2;
  player.zombieKillCount = 12;
  // Two empty entries put the player at index 2, the default playerNo, which is where a save looks
  // for it.
  Main::chcc = {nullptr, nullptr, &player};
  Main::uuid = "installation";
  Main::axis = 1;
  Main::BloodOk = false;
  Main::ZombieSpawn = 4;
  m->env1.zombieKillerCount = 20;  // the best count never goes down
  m->env1.vol1 = 0.25f;

  m->envSave();
  EXPECT_TRUE(fs::exists(SaveData::filePath()));
  SaveData::reopen();  // read back from the file
  const envData stored = SaveData::GetClass("env1", envData{});
  EXPECT_EQ(stored.uuid, "installation");
  EXPECT_EQ(stored.axis, 1);
  EXPECT_FALSE(stored.BloodOK);
  EXPECT_EQ(stored.ZombieSpawn, 4);
  EXPECT_EQ(stored.hairNo, 7);
  EXPECT_TRUE(stored.rev);
  EXPECT_EQ(stored.cosNo, 12);
  EXPECT_EQ(stored.clubNo, 102);
  EXPECT_EQ(stored.hatNo, 3);
  EXPECT_EQ(stored.nekoMimi, 2);
  // The player's 12 is below the stored 20, so 20 stays. Further down the player reaches 31, which
  // is higher and replaces it.
  EXPECT_EQ(stored.zombieKillerCount, 20);
  EXPECT_FLOAT_EQ(stored.vol1, 0.25f);

  player.zombieKillCount = 31;
  m->envSave();
  EXPECT_EQ(SaveData::GetClass("env1", envData{}).zombieKillerCount, 31);
}

// With an empty roster the look cannot be refreshed, so hairNo keeps the 5 already in env1, while
// the class-wide settings are still gathered and written.
TEST_F(ManagerSaveTest, EnvSaveWithoutAPlayerKeepsTheStoredLookAndStillSaves) {
  auto m = std::make_unique<Main>();
  Main::chcc.clear();
  Main::ZombieSpawn = 3;
  m->env1.hairNo = 5;
  eng::LogCapture log;
  m->envSave();
  EXPECT_TRUE(log.contains("no player record"));
  const envData stored = SaveData::GetClass("env1", envData{});
  EXPECT_EQ(stored.ZombieSpawn, 3);
  EXPECT_EQ(stored.hairNo, 5);
}

// Walks through save, two failures, save, failure. The caller hears of each failure through the
// return value, while the log gets one line per run of failures.
TEST_F(ManagerSaveTest, EnvSavePassesAFailedSaveOnAndLogsItOnce) {
  auto m = std::make_unique<Main>();
  Main::chcc.clear();
  ASSERT_TRUE(m->envSave());
  // The bytes of a good save, kept to show that the failed attempts leave the earlier file exactly
  // as it was.
  const auto written = eng::readFileBytes(SaveData::filePath());
  eng::LogCapture log;
  eng::failWritesAfter(0);  // a full disk
  m->env1.hairNo = 6;
  EXPECT_FALSE(m->envSave());
  EXPECT_FALSE(m->envSave());
  EXPECT_EQ(log.count("save: not saved"), 1);
  // Lifts the write limit, which would otherwise stay in force for the next save and for later
  // tests.
  eng::failWritesAfter(std::nullopt);
  EXPECT_EQ(eng::readFileBytes(SaveData::filePath()), written);
  EXPECT_TRUE(m->envSave());
  // After a save that worked, the next failure is news again.
  eng::failWritesAfter(0);
  EXPECT_FALSE(m->envSave());
  eng::failWritesAfter(std::nullopt);
  // The capture has been running since before the first failure, so this is the total: one line
  // for the first two failures together and one for the last.
  EXPECT_EQ(log.count("save: not saved"), 2);
}

}  // namespace
