// Save records and the encrypted save store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/crypto/aes.h"
#include "engine/data/json_record.h"
#include "game/services/crypt.h"
#include "game/services/env_data.h"
#include "game/services/installation_ids.h"
#include "game/services/mission_data.h"
#include "game/services/save_data.h"
#include "game/services/save_settings.h"
#include "game/services/user.h"
#include "game/services/user2.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Key and IV are exactly 16 characters, the size of one AES block, as `block` below needs. They
// hold no quotes or backslashes, so `SetUp` can paste them into the JSON unescaped.
const std::string kKey = "TestKey012345678";
const std::string kIv = "IvForTests000001";
// Company, product and a fixed ending joined by dots. It has to agree with the project.json that
// `SetUp` writes, or the tests would look at a file the store never touches.
const std::string kFileName = "TestWorks.SaveTest.savedata.json";

// Joins `n` copies with commas and no brackets: "0" three times gives 0,0,0, and zero times gives
// an empty text.
std::string repeated(const std::string& item, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

// Escapes quotes and backslashes alone, so a"b\c becomes a\"b\\c. Control characters pass through
// unchanged, so callers must not hand it any.
std::string jsonEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Copies 16 characters whatever the length of the text, so a shorter text would be read past its
// end.
eng::aes::Block block(const std::string& text) {
  eng::aes::Block b{};
  std::copy_n(text.begin(), 16, b.begin());
  return b;
}

// Builds save files without going through the store, so the tests check the format independently.
// Passing another `key` makes a well-formed file that the store's own key cannot open.
eng::Bytes encryptWith(const std::string& text, const std::string& key = kKey) {
  return *eng::aes::encryptCbcZeroPadded({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, block(key),
                                         block(kIv));
}

// The zero padding stays on the end of the result, so callers compare the document and the padding
// separately. The file must exist and have a length that is a multiple of 16, as both results are
// dereferenced unchecked.
std::string decryptFile(const fs::path& path) {
  const auto bytes = eng::readFileBytes(path);
  const auto plain = eng::aes::decryptCbc(*bytes, block(kKey), block(kIv));
  return std::string(plain->begin(), plain->end());
}

// Every test gets a fresh data folder and an assets folder whose project.json
// names the save file and holds the test cipher settings.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders are process-wide settings, so the old values are kept here for `TearDown` to put
    // back.
    previousData_ = eng::dataFolder();
    previousAssets_ = eng::assetsFolder();
    // `mkdtemp` writes the chosen name over the X characters, which is why this is a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/save-test-XXXXXX";
    root_ = ::mkdtemp(pattern);
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "assets");
    writeProject(R"({"company":"TestWorks","product":"SaveTest","saveKey":")" + kKey + R"(","saveIV":")" + kIv +
                 R"("})");
    eng::setDataFolder(root_ / "data");
    eng::setAssetsFolder(root_ / "assets");
    // Comes after both folders are set. The store is static and loads on its first use after a
    // reopen, so a test may still write a save file now and have it read without reopening again.
    SaveData::reopen();
  }
  void TearDown() override {
    // Drops this test's session first, so that its values cannot show up in the next test, and
    // removes the folder only once nothing points to it.
    SaveData::reopen();
    eng::setDataFolder(previousData_);
    eng::setAssetsFolder(previousAssets_);
    fs::remove_all(root_);
  }
  void writeProject(const std::string& text) {
    ASSERT_TRUE(eng::writeFileAtomic(root_ / "assets" / "project.json", text));
  }
  fs::path file() const { return root_ / "data" / kFileName; }
  void writeSaveFile(const eng::Bytes& bytes) { ASSERT_TRUE(eng::writeFileAtomic(file(), bytes)); }

  fs::path root_;
  fs::path previousData_;
  fs::path previousAssets_;
};

// ---------------------------------------------------------------- records

TEST(SaveRecords, EnvDataStartsWithItsDefaults) {
  envData env;
  // The pattern is that of a random (version 4) UUID: the third group starts with 4 and the fourth
  // with 8, 9, a or b. The next check shows that each new record draws its own.
  EXPECT_TRUE(
      std::regex_match(env.uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << env.uuid;
  EXPECT_NE(env.uuid, envData().uuid);
  EXPECT_EQ(env.ZombieSpawn, 1);
  EXPECT_EQ(env.hairNo, 1);
  EXPECT_EQ(env.cosNo, 1);
  EXPECT_EQ(env.polMax, 2);
  EXPECT_EQ(env.ghostMax, 5);
  EXPECT_EQ(env.cars, 5);
  EXPECT_EQ(env.studentMax, -1);
  EXPECT_TRUE(env.hairPsysics);
  EXPECT_TRUE(env.landScape);
  EXPECT_EQ(env.vol1, 1.0f);
  EXPECT_EQ(env.email.size(), 70u);
  EXPECT_EQ(env.lockItem.size(), 100u);
}

TEST(SaveRecords, EnvDataTextHasEveryFieldInOrder) {
  envData env;
  const std::string text = eng::toJsonText(env);
  // The uuid is taken from the record because it differs on every run; the rest of the text is
  // fixed.
  const std::string start =
      R"({"uuid":")" + env.uuid +
      R"(","axis":0,"BloodOK":false,"ZombieSpawn":1,"playCount":0,"rotateSpeed":1,)"
      R"("cameraSpeed":1,"autoCameraSpeed":0,"sex":0,"hairNo":1,"rev":false,"hairColor":0,)"
      R"("megane":0,"eyeColor":0,"cosNo":1,"clubNo":0,"Fps":false,"zombieKillerCount":0,"email":[)" +
      repeated("0", 70) + R"(],"lockItem":[)" + repeated("0", 100) + R"(],"userName":"",)";
  EXPECT_EQ(text.substr(0, start.size()), start);
  const std::string end =
      R"("userName":"","greenTimer":0,"BloodOK2":false,"autoTalk":false,"quality":0,"autoCam":false,"shadow":false,)"
      R"("polMax":2,"chatUserName":"","chatRoomNo":0,"uniqueStr":"","ghostMax":5,"loverName":"","chatOnOff":false,)"
      R"("model":0,"vol1":1,"vol2":1,"outline":false,"uniform":0,"uniform2":0,"cars":5,"kujiTimer":0,"kujiTimer2":0,)"
      R"("hatNo":0,"nekoMimi":0,"hairPsysics":true,"studentMax":-1,"flyMode":0,"fpsMode":0,"landScape":true})";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  // Both expected pieces contain the empty `userName` member, so it is subtracted once. With the
  // matching start and end, the equal length proves that no further member sits between them.
  EXPECT_EQ(text.size(), start.size() - std::string(R"("userName":"",)").size() + end.size());
}

TEST(SaveRecords, MissionUserAndAccessoryTextsAreExact) {
  missionData mis;
  EXPECT_EQ(eng::toJsonText(mis), R"({"GP":50,"locked":[)" + repeated("0", 50) + "]}");

  user slot;
  const std::string zeros70 = repeated("0", 70);
  const std::string falses70 = repeated("false", 70);
  // `reputation` is a flat table of 70 rows by 70 columns, hence 4900 entries. `lover` starts at
  // -1 because 0 is a valid roster number.
  EXPECT_EQ(eng::toJsonText(slot), R"({"day":0,"ZombieSpawn":1,"noZombie":false,"type":[)" + zeros70 +
                                       R"(],"fname":[)" + zeros70 + R"(],"lname":[)" + zeros70 + R"(],"reputation":[)" +
                                       repeated("0", 4900) + R"(],"isDead":[)" + falses70 + R"(],"isExit":[)" +
                                       falses70 + R"(],"money":[)" + zeros70 + R"(],"inteli":[)" + zeros70 +
                                       R"(],"lover":[)" + repeated("-1", 70) +
                                       R"(],"sex":0,"hairNo":1,"rev":false,"hairColor":0,"megane":0,"eyeColor":0,)"
                                       R"("cosNo":1,"clubNo":0,"model":0})");

  user2 accessories;
  EXPECT_EQ(eng::toJsonText(accessories), R"({"hatNo":[)" + zeros70 + R"(],"nekoMimi":[)" + zeros70 + "]}");
}

TEST(SaveRecords, JsonRoundTripKeepsEveryValue) {
  envData env;
  env.uniqueStr = "aZ9";
  // Mixes text outside ASCII with quotes and a backslash, so both the encoding and the escaping
  // have to survive the round trip.
  env.userName = "名前 \"quoted\" \\ back";
  env.cameraSpeed = 0.2f + 0.1f + 0.1f;  // not a short decimal
  env.vol1 = 0.7f;
  // Too large for 32 bits, so a reader that narrows it on the way would change the value.
  env.kujiTimer2 = 1'900'000'000'123;
  env.email[69] = 1;
  env.lockItem[66] = 1;
  env.landScape = false;
  envData envBack;
  ASSERT_TRUE(eng::fromJsonText(eng::toJsonText(env), envBack));
  // Comparing the two texts covers every member at once; the direct comparisons after it make sure
  // a float or a name was not merely printed alike.
  EXPECT_EQ(eng::toJsonText(envBack), eng::toJsonText(env));
  EXPECT_EQ(envBack.cameraSpeed, env.cameraSpeed);
  EXPECT_EQ(envBack.userName, env.userName);

  user slot;
  slot.day = 12;
  // Row 69, column 3 of the flat table, which is index 4833 and lies in its last row.
  slot.reputation[69 * 70 + 3] = -12.345678f;
  slot.isDead[5] = true;
  slot.lover[2] = 7;
  // So small that a writer with a fixed number of decimals would turn it into 0.
  slot.inteli[0] = 1e-7f;
  user slotBack;
  ASSERT_TRUE(eng::fromJsonText(eng::toJsonText(slot), slotBack));
  EXPECT_EQ(eng::toJsonText(slotBack), eng::toJsonText(slot));
  EXPECT_EQ(slotBack.reputation[69 * 70 + 3], -12.345678f);
}

TEST(SaveRecords, OlderTextWithoutSomeMembersKeepsDefaults) {
  envData env;
  // An older version's text: no landScape, no studentMax, short arrays, and a
  // member this version does not know.
  ASSERT_TRUE(eng::fromJsonText(R"({"uuid":"stored-id","playCount":4,"email":[1,1],"retired":true,"cars":10})", env));
  // Members in the text replace the defaults, absent ones keep them, and the unknown `retired` is
  // ignored. The two entries of `email` fill places 0 and 1, and the array still has its 70
  // places.
  EXPECT_EQ(env.uuid, "stored-id");
  EXPECT_EQ(env.playCount, 4);
  EXPECT_EQ(env.cars, 10);
  EXPECT_TRUE(env.landScape);
  EXPECT_EQ(env.studentMax, -1);
  EXPECT_EQ(env.hairNo, 1);
  EXPECT_EQ(env.email[1], 1);
  EXPECT_EQ(env.email[2], 0);
  EXPECT_EQ(env.email.size(), 70u);
}

// ---------------------------------------------------------------- clamping

template <class Record>
struct ClampCase {
  std::string stored;  // the record's stored text
  // Returns double so that int and float members fit one case type. Both convert to double
  // exactly, so `EXPECT_EQ` is right even for 0.3f.
  std::function<double(const Record&)> field;
  double expected;
};

// Puts raw text into the store and reads it back as a record. `SetString` takes the text as it is;
// the repair happens inside `GetClass`, so no file is needed to test it.
template <class Record>
void expectClamped(const std::string& key, const std::vector<ClampCase<Record>>& cases) {
  for (const auto& c : cases) {
    SaveData::SetString(key, c.stored);
    EXPECT_EQ(c.field(SaveData::GetClass(key, Record{})), c.expected) << c.stored;
  }
}

TEST_F(SaveStoreTest, EnvDataValuesAreClampedAfterReading) {
  using C = ClampCase<envData>;
  auto axis = [](const envData& e) { return e.axis; };
  auto zombies = [](const envData& e) { return e.ZombieSpawn; };
  auto sex = [](const envData& e) { return e.sex; };
  auto model = [](const envData& e) { return e.model; };
  auto guards = [](const envData& e) { return e.polMax; };
  auto ghosts = [](const envData& e) { return e.ghostMax; };
  auto music = [](const envData& e) { return e.vol1; };
  auto effects = [](const envData& e) { return e.vol2; };
  auto girls = [](const envData& e) { return e.uniform; };
  auto boys = [](const envData& e) { return e.uniform2; };
  auto cars = [](const envData& e) { return e.cars; };
  auto hat = [](const envData& e) { return e.hatNo; };
  auto students = [](const envData& e) { return e.studentMax; };
  // Two kinds of repair are checked. Choices outside their range fall back to 0, such as `model` 7
  // or `hatNo` 16, since the nearest valid choice would be no better. Amounts move to the nearest
  // end: `polMax` 99 becomes 5 and `ghostMax` 0 becomes 3. Values at or inside the ends, such as
  // `uniform` 10 and `hatNo` 15, must come back unchanged.
  expectClamped<envData>("env1", {
                                     C{R"({"axis":2})", axis, 0},
                                     C{R"({"axis":1})", axis, 1},
                                     C{R"({"ZombieSpawn":9})", zombies, 4},
                                     C{R"({"ZombieSpawn":-3})", zombies, 0},
                                     C{R"({"ZombieSpawn":3})", zombies, 3},
                                     C{R"({"sex":2})", sex, 0},
                                     C{R"({"model":7})", model, 0},
                                     C{R"({"model":-1})", model, 0},
                                     C{R"({"model":3})", model, 3},
                                     C{R"({"polMax":99})", guards, 5},
                                     C{R"({"polMax":-1})", guards, 0},
                                     C{R"({"polMax":4})", guards, 4},
                                     C{R"({"ghostMax":0})", ghosts, 3},
                                     C{R"({"ghostMax":50})", ghosts, 10},
                                     C{R"({"vol1":1.5})", music, 1},
                                     C{R"({"vol2":-0.5})", effects, 0},
                                     C{R"({"vol1":0.3})", music, 0.3f},
                                     C{R"({"uniform":11})", girls, 0},
                                     C{R"({"uniform":10})", girls, 10},
                                     C{R"({"uniform2":8})", boys, 0},
                                     C{R"({"cars":100})", cars, 15},
                                     C{R"({"cars":-2})", cars, 0},
                                     C{R"({"cars":7})", cars, 7},
                                     C{R"({"hatNo":16})", hat, 0},
                                     C{R"({"hatNo":-1})", hat, 0},
                                     C{R"({"hatNo":15})", hat, 15},
                                     C{R"({"studentMax":-9})", students, -1},
                                     C{R"({"studentMax":99})", students, 40},
                                     C{R"({"studentMax":20})", students, 20},
                                 });
}

TEST_F(SaveStoreTest, SlotValuesAreClampedAfterReading) {
  using C = ClampCase<user>;
  // `day` has a lower end of 0, and 40 passes unchanged.
  expectClamped<user>("p1", {
                                C{R"({"day":-5})", [](const user& u) { return u.day; }, 0},
                                C{R"({"day":40})", [](const user& u) { return u.day; }, 40},
                                C{R"({"ZombieSpawn":7})", [](const user& u) { return u.ZombieSpawn; }, 4},
                                C{R"({"sex":5})", [](const user& u) { return u.sex; }, 0},
                                C{R"({"model":4})", [](const user& u) { return u.model; }, 0},
                            });

  // 70 and -2 lie outside -1..69 and are the two entries the log counts. The stored -1 is valid
  // and not counted, and the sixth entry, absent from the text, has its default of -1.
  SaveData::SetString("p1", R"({"lover":[70,-2,5,69,-1]})");
  eng::LogCapture log;
  const user slot = SaveData::GetClass("p1", user{});
  EXPECT_EQ((std::vector<int>(slot.lover.begin(), slot.lover.begin() + 6)), (std::vector<int>{-1, -1, 5, 69, -1, -1}));
  EXPECT_TRUE(log.contains("user.lover: 2 entries outside -1..69 set to -1"));

  // 16 and -1 lie just outside the valid hats 0..15 and become 0, while 15 stays.
  SaveData::SetString("p1b", R"({"hatNo":[16,-1,3,15],"nekoMimi":[5]})");
  const user2 accessories = SaveData::GetClass("p1b", user2{});
  EXPECT_EQ((std::vector<int>(accessories.hatNo.begin(), accessories.hatNo.begin() + 4)),
            (std::vector<int>{0, 0, 3, 15}));
  EXPECT_EQ(accessories.nekoMimi[0], 5);  // any positive value wears the third ears: nothing to repair
}

TEST_F(SaveStoreTest, StoredArraysOfAnotherLengthReadBackAtTheirSizes) {
  // One array is too short and one too long: `reputation` is filled up with zeros to 4900 entries,
  // and `money` loses the last 20 of its 90.
  SaveData::SetString("p1", R"({"reputation":[1,2],"money":[)" + repeated("3", 90) + "]}");
  const user slot = SaveData::GetClass("p1", user{});
  EXPECT_EQ(slot.reputation.size(), 4900u);
  EXPECT_EQ(slot.reputation[1], 2.0f);
  EXPECT_EQ(slot.reputation[2], 0.0f);
  EXPECT_EQ(slot.money[69], 3);
  // Written back at the stated sizes.
  user copy = slot;
  // The closing bracket in the searched text makes this a test for exactly 70 entries, not at
  // least 70.
  EXPECT_NE(eng::toJsonText(copy).find(R"("money":[)" + repeated("3", 70) + "]"), std::string::npos);
}

TEST_F(SaveStoreTest, ClampIsLogged) {
  SaveData::SetString("env1", R"({"polMax":99})");
  // The capture must exist before the read, because the clamp writes its line during `GetClass`.
  eng::LogCapture log;
  SaveData::GetClass("env1", envData{});
  EXPECT_TRUE(log.contains("envData.polMax 99 is outside 0..5; using 5"));
}

// ---------------------------------------------------------------- the store

TEST_F(SaveStoreTest, RecordsSurviveTheFileInKeyOrder) {
  envData env;
  env.playCount = 3;
  env.uniqueStr = "k2P";
  missionData mis;
  mis.locked[24] = 2;
  user slot;
  slot.day = 9;
  user2 accessories;
  accessories.hatNo[2] = 15;
  // The keys go in unsorted, so the later check can tell insertion order from alphabetical order.
  SaveData::SetClass("mis1", mis);
  SaveData::SetClass("env1", env);
  SaveData::SetClass("p1", slot);
  SaveData::SetClass("p1b", accessories);
  SaveData::SetClass("mis1", mis);  // replacing keeps the first position
  ASSERT_TRUE(SaveData::Save());

  // Drops the values held in memory, so everything read below has come from the file.
  SaveData::reopen();
  EXPECT_EQ(SaveData::Keys(), (std::vector<std::string>{"mis1", "env1", "p1", "p1b"}));
  envData envBack = SaveData::GetClass("env1", envData{});
  EXPECT_EQ(eng::toJsonText(envBack), eng::toJsonText(env));
  EXPECT_EQ(SaveData::GetClass("mis1", missionData{}).locked[24], 2);
  EXPECT_EQ(SaveData::GetClass("p1", user{}).day, 9);
  EXPECT_EQ(SaveData::GetClass("p1b", user2{}).hatNo[2], 15);
}

TEST_F(SaveStoreTest, FileIsTheEncryptedKeysValuesDocument) {
  missionData mis;
  SaveData::SetClass("mis1", mis);
  // This text needs escaping, and so does the record, whose own JSON is stored as a string inside
  // the document.
  SaveData::SetString("s", "a\"b\\c");
  ASSERT_TRUE(SaveData::Save());
  EXPECT_EQ(SaveData::filePath(), file());

  const auto bytes = eng::readFileBytes(file());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size() % 16, 0u);
  const std::string plain = decryptFile(file());
  const std::string document = R"({"keys":["mis1","s"],"values":[")" + jsonEscaped(eng::toJsonText(mis)) + R"(",")" +
                               jsonEscaped("a\"b\\c") + R"("]})";
  // Rounds the length up to whole blocks of 16: 33 bytes take 48, while 32 stay 32 because zero
  // padding adds nothing to a full block.
  EXPECT_EQ(bytes->size(), (document.size() + 15) / 16 * 16);
  EXPECT_EQ(plain.substr(0, document.size()), document);
  // The bytes after the document must all be zero, so a reader can tell padding from content.
  EXPECT_EQ(plain.substr(document.size()), std::string(plain.size() - document.size(), '\0'));
}

TEST_F(SaveStoreTest, TwoSavesInARowWriteIdenticalFiles) {
  SaveData::SetClass("p1", user{});
  ASSERT_TRUE(SaveData::Save());
  // Key and IV are fixed, so equal content must give equal bytes; anything that varies per save,
  // such as a time, would show here.
  const auto first = eng::readFileBytes(file());
  ASSERT_TRUE(SaveData::Save());
  EXPECT_EQ(eng::readFileBytes(file()), first);
}

TEST_F(SaveStoreTest, MissingFileGivesBackTheCallersDefault) {
  missionData marked;
  // Differs from the record's own default of 50, so the test can tell the caller's default from a
  // freshly made record.
  marked.GP = 777;
  EXPECT_EQ(SaveData::GetClass("mis1", marked).GP, 777);
  EXPECT_TRUE(SaveData::Keys().empty());
  EXPECT_FALSE(fs::exists(file()));  // reading never writes
}

TEST_F(SaveStoreTest, ShorterValuesArrayLoadsOnlyThePairs) {
  // "c" has no value at its position, so it is dropped and the two complete pairs are kept.
  writeSaveFile(encryptWith(R"({"keys":["a","b","c"],"values":["1","2"]})"));
  EXPECT_EQ(SaveData::Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SaveData::GetInt("b", 0), 2);
}

TEST_F(SaveStoreTest, UnreadableFileStartsEmptyAndIsKept) {
  struct Case {
    const char* what;
    eng::Bytes bytes;
    const char* reason;
  };
  // Each case fails at a different step: length, decryption, document shape, then keys. The empty
  // file passes the length check, as 0 is a multiple of 16, and fails as JSON. The reasons are
  // fragments of the log line, so the rest of its wording may change.
  const std::vector<Case> cases = {
      {"torn length", eng::Bytes(17, 0x5a), "not a multiple of 16"},
      {"random blocks", eng::Bytes(32, 0x5a), "does not decrypt to a JSON object"},
      {"another key", encryptWith(R"({"keys":[],"values":[]})", "OtherKey00000000"), "does not decrypt"},
      {"plain text", encryptWith("hello"), "does not decrypt"},
      {"other document", encryptWith(R"({"settings":{}})"), "no \"keys\" and \"values\""},
      {"repeated key", encryptWith(R"({"keys":["a","a"],"values":["1","2"]})"), "appears twice"},
      {"empty key", encryptWith(R"({"keys":[""],"values":["1"]})"), "empty key"},
      {"empty file", eng::Bytes{}, "does not decrypt"},
  };
  // The data folder is not emptied between cases, so each bad file must find the next free number
  // and leave the earlier copies alone.
  int copies = 0;
  for (const auto& c : cases) {
    writeSaveFile(c.bytes);
    SaveData::reopen();
    // Starting the capture after `reopen` loses nothing, because the file is read only when `Keys`
    // is called.
    eng::LogCapture log;
    EXPECT_TRUE(SaveData::Keys().empty()) << c.what;
    EXPECT_TRUE(log.contains(c.reason)) << c.what;
    ++copies;
    const fs::path copy = file().string() + ".corrupt-" + std::to_string(copies);
    EXPECT_EQ(eng::readFileBytes(copy), c.bytes) << c.what;
    EXPECT_TRUE(log.contains(copy.string())) << c.what;

    // The store works on: the next save replaces the bad file, the copy stays.
    SaveData::SetInt("n", copies);
    ASSERT_TRUE(SaveData::Save()) << c.what;
    SaveData::reopen();
    EXPECT_EQ(SaveData::GetInt("n", 0), copies) << c.what;
    EXPECT_TRUE(fs::exists(copy));
  }
}

TEST_F(SaveStoreTest, UnreadableFileWithoutACopyIsNeverOverwritten) {
  // A directory in the file's place can neither be read nor copied.
  fs::create_directory(file());
  eng::LogCapture log;
  // The first use of the store, which makes it try to load the file and log its refusal.
  SaveData::SetInt("n", 1);
  EXPECT_TRUE(log.contains("will not be overwritten"));
  EXPECT_FALSE(SaveData::Save());
  // Quitting goes by the same rule as an ordinary save: it reports failure and leaves what is in
  // the file's place alone.
  EXPECT_FALSE(SaveData::saveOnQuit());
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_EQ(SaveData::GetInt("n", 0), 1);  // the session still has its values
}

// ---------------------------------------------------------------- hostile files

// The decrypted save document of the given key and value texts, with an extra
// member first when given.
std::string saveDocument(const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::string& firstMember = "") {
  std::string keys;
  std::string values;
  for (const auto& [key, value] : entries) {
    // `keys` is empty only before the first entry, since even an empty key adds two quotes. That
    // makes it a reliable test for where the comma goes. `firstMember` must bring its own trailing
    // comma.
    keys += (keys.empty() ? "\"" : ",\"") + jsonEscaped(key) + "\"";
    values += (values.empty() ? "\"" : ",\"") + jsonEscaped(value) + "\"";
  }
  return "{" + firstMember + R"("keys":[)" + keys + R"(],"values":[)" + values + "]}";
}

// A depth of 2 gives [[]]: valid JSON, so a reader can refuse it for its depth and nothing else.
std::string deepArray(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(SaveStoreTest, HostileFilesNeverStopTheStore) {
  // The moment of the copy follows the damage. A document refused as a whole is copied when read.
  // If one record is damaged, the file is still good and is copied just before a save that would
  // replace that record. Something that is not a regular file is never copied.
  enum class Kept { WhenRead, BeforeTheSave, Never };
  struct Case {
    const char* what;
    eng::Bytes bytes;             // the file, or nothing for a FIFO in its place
    const char* logLine;          // logged once
    Kept kept;                    // when the file is copied aside
    std::string damagedKey;       // the record whose text is damaged, if any
    std::function<void()> check;  // what the store gives
  };
  // Far beyond the limit of 256 levels, and deep enough to exhaust the stack of a reader that
  // recurses without a limit.
  const std::string deep = deepArray(100'000);
  // Returns a check that captures its numbers by value, because it runs long after this call has
  // ended.
  auto envRead = [](float greenTimer, int playCount) {
    return [=] {
      const envData env = SaveData::GetClass("env1", envData{});
      EXPECT_EQ(env.greenTimer, greenTimer);
      EXPECT_EQ(env.playCount, playCount);
    };
  };
  auto slotRead = [](int day) { return [=] { EXPECT_EQ(SaveData::GetClass("p1", user{}).day, day); }; };
  // The number cases differ in how much is lost. 1e39 is valid JSON but above the float maximum of
  // about 3.4e38, so that member alone keeps its default and `playCount` still reads 4. 1e400
  // exceeds even a double and NaN is no JSON, so the whole record falls back to its defaults. The
  // oversized file adds 16 bytes to the limit so that its length remains a multiple of 16 and its
  // size is the reason for refusal.
  const std::vector<Case> cases = {
      {"deep document", encryptWith(saveDocument({{"a", "1"}}, R"("x":)" + deep + ",")),
       "does not decrypt to a JSON object (nested deeper than 256 levels)", Kept::WhenRead, "",
       [] { EXPECT_TRUE(SaveData::Keys().empty()); }},
      {"deep record", encryptWith(saveDocument({{"env1", R"({"x":)" + deep + R"(,"playCount":3})"}, {"n", "5"}})),
       "\"env1\" does not read (nested deeper than 256 levels)", Kept::BeforeTheSave, "env1",
       [&] {
         // A damaged record costs only itself: its members have their defaults, while "n" beside
         // it still reads.
         envRead(0, 0)();
         EXPECT_EQ(SaveData::GetInt("n", 0), 5);
       }},
      {"over the size limit", eng::Bytes(SaveData::kMaxFileBytes + 16, 0x5a), "more than the limit of 4194304",
       Kept::WhenRead, "", [] { EXPECT_TRUE(SaveData::Keys().empty()); }},
      {"value that is no text", encryptWith(R"({"keys":["a","b"],"values":["1",{"GP":3}]})"),
       "its entry values[1] is not a text", Kept::WhenRead, "", [] { EXPECT_TRUE(SaveData::Keys().empty()); }},
      {"torn record", encryptWith(saveDocument({{"mis1", R"({"GP":)"}})), "\"mis1\" does not read (not valid JSON)",
       Kept::BeforeTheSave, "mis1", [] { EXPECT_EQ(SaveData::GetClass("mis1", missionData{}).GP, 50); }},
      {"1e39 in a float", encryptWith(saveDocument({{"env1", R"({"greenTimer":1e39,"playCount":4})"}})),
       "\"env1\" does not read in full (\"greenTimer\" cannot be used)", Kept::BeforeTheSave, "env1", envRead(0, 4)},
      {"NaN in a float", encryptWith(saveDocument({{"env1", R"({"cameraSpeed":NaN,"playCount":4})"}})),
       "\"env1\" does not read (not valid JSON)", Kept::BeforeTheSave, "env1", envRead(0, 0)},
      {"1e400 in a float", encryptWith(saveDocument({{"p1", R"({"day":3,"inteli":[1e400]})"}})),
       "\"p1\" does not read (not valid JSON)", Kept::BeforeTheSave, "p1", slotRead(0)},
      {"opinion beyond the float range", encryptWith(saveDocument({{"p1", R"({"day":3,"reputation":[1,2,-1e39]})"}})),
       "\"p1\" does not read in full (\"reputation[2]\" cannot be used)", Kept::BeforeTheSave, "p1", slotRead(3)},
      {"FIFO", {}, "it is not a regular file; it is left alone", Kept::Never, "",
       [] { EXPECT_TRUE(SaveData::Keys().empty()); }},
  };
  // Always number 1, because the data folder is rebuilt for each case.
  const fs::path copy = file().string() + ".corrupt-1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "data");
    fs::create_directories(root_ / "data");
    if (c.kept == Kept::Never) {
      // Opening a FIFO for reading normally waits for a writer, and none comes here. The store has
      // to look at the file's type first, or this test would hang.
      ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    } else {
      writeSaveFile(c.bytes);
    }
    SaveData::reopen();
    eng::LogCapture log;
    c.check();
    c.check();
    // The check ran twice, so a count of 1 shows that reading a damaged record again does not log
    // it again.
    EXPECT_EQ(log.count(c.logLine), 1);
    if (c.kept == Kept::WhenRead) {
      EXPECT_EQ(eng::readFileBytes(copy), c.bytes);
    } else {
      EXPECT_FALSE(fs::exists(copy));
    }

    // The store works on; its next save replaces the damaged text.
    const std::string key = c.damagedKey.empty() ? "n" : c.damagedKey;
    SaveData::SetInt(key, 7);
    EXPECT_EQ(SaveData::GetInt(key, 0), 7);
    if (c.kept == Kept::Never) {
      EXPECT_FALSE(SaveData::Save());
      EXPECT_TRUE(fs::is_fifo(file()));
      EXPECT_FALSE(fs::exists(copy));
      continue;
    }
    ASSERT_TRUE(SaveData::Save());
    EXPECT_EQ(eng::readFileBytes(copy), c.bytes);  // the damaged text survives in the kept copy
    // One save makes at most one copy, and a file already copied when it was read is not copied
    // again.
    EXPECT_FALSE(fs::exists(file().string() + ".corrupt-2"));
    SaveData::reopen();
    EXPECT_EQ(SaveData::GetInt(key, 0), 7);
  }
}

TEST_F(SaveStoreTest, ManyKeysLoadAndRepeatsAreFoundFarApart) {
  std::vector<std::pair<std::string, std::string>> entries;
  // Enough keys to make a search through all earlier ones per key very slow. The document comes to
  // about 3.58 million bytes, still below the size limit of 4194304.
  for (int k = 0; k < 200'000; ++k) entries.emplace_back(std::string("k").append(std::to_string(k)), std::to_string(k));
  writeSaveFile(encryptWith(saveDocument(entries)));
  EXPECT_EQ(SaveData::Keys().size(), 200'000u);
  EXPECT_EQ(SaveData::Keys().back(), "k199999");
  EXPECT_EQ(SaveData::GetInt("k123456", 0), 123456);

  entries.resize(2'000);
  // Repeats the first key 2000 entries later, so comparing neighbours would not find it.
  entries.emplace_back("k0", "again");
  writeSaveFile(encryptWith(saveDocument(entries)));
  SaveData::reopen();
  eng::LogCapture log;
  EXPECT_TRUE(SaveData::Keys().empty());
  EXPECT_TRUE(log.contains("the key \"k0\" appears twice"));
}

TEST_F(SaveStoreTest, CopyAsideOntoAFullDiskLeavesNothingAndWritesNothing) {
  // 28400 is 1775 blocks of 16, so the length is fine and the content is what fails. It is also
  // larger than the 12288 bytes allowed below, so the copy breaks off partway.
  const eng::Bytes unreadable(28'400, 0x5a);
  writeSaveFile(unreadable);
  // A count of one entry rules out both a partial copy and a leftover temporary file.
  const auto onlyTheFile = [&] {
    return std::distance(fs::directory_iterator(root_ / "data"), fs::directory_iterator()) == 1;
  };
  for (int attempt = 0; attempt < 2; ++attempt) {  // a retry adds no empty copy either
    eng::failWritesAfter(12'288);
    SaveData::reopen();
    eng::LogCapture log;
    SaveData::SetInt("n", 1);
    EXPECT_TRUE(log.contains("so it will not be overwritten"));
    EXPECT_FALSE(SaveData::Save());
    eng::failWritesAfter(std::nullopt);
    // The disk has room again, yet the save still fails: the store decided when it loaded, and
    // only a reopen makes it try the copy again.
    EXPECT_FALSE(SaveData::Save());  // the store stays in memory only
    EXPECT_EQ(eng::readFileBytes(file()), unreadable);
    EXPECT_TRUE(onlyTheFile());
  }
  // With room for the copy, the same file is now set aside and replaced. The copy gets number 1
  // because the failed attempts left nothing behind.
  SaveData::reopen();
  SaveData::SetInt("n", 1);
  EXPECT_TRUE(SaveData::Save());
  EXPECT_EQ(eng::readFileBytes(file().string() + ".corrupt-1"), unreadable);

  // A damaged record: without its copy the save that would replace it fails.
  const eng::Bytes damaged = encryptWith(saveDocument({{"mis1", "{"}, {"n", "1"}}));
  fs::remove_all(root_ / "data");
  writeSaveFile(damaged);
  SaveData::reopen();
  // The damage is found by reading the record, so this call has to come before the `SetClass` that
  // replaces it.
  SaveData::GetClass("mis1", missionData{});
  SaveData::SetClass("mis1", missionData{});
  eng::failWritesAfter(0);
  eng::LogCapture log;
  EXPECT_FALSE(SaveData::Save());
  EXPECT_FALSE(SaveData::Save());
  eng::failWritesAfter(std::nullopt);
  // Two saves failed but the line appears once, so repeated saves do not fill the log.
  EXPECT_EQ(log.count("no copy of " + file().string() + " with its damaged records could be kept"), 1);
  EXPECT_EQ(eng::readFileBytes(file()), damaged);
  EXPECT_TRUE(onlyTheFile());
  // Unlike a file refused as a whole, a damaged record needs no reopen: each save tries the copy
  // again, and this one succeeds.
  EXPECT_TRUE(SaveData::Save());
  EXPECT_EQ(eng::readFileBytes(file().string() + ".corrupt-1"), damaged);
}

TEST_F(SaveStoreTest, RecordTextsThatNeverReachedTheFileNeedNoCopy) {
  // This text is set in memory and replaced before any save, so no file ever held it and there is
  // nothing to keep.
  SaveData::SetString("mis1", "not a record");
  SaveData::GetClass("mis1", missionData{});
  SaveData::SetClass("mis1", missionData{});
  ASSERT_TRUE(SaveData::Save());
  SaveData::SetString("mis1", "not a record");
  ASSERT_TRUE(SaveData::Save());
  SaveData::reopen();
  SaveData::GetClass("mis1", missionData{});  // damaged, but written by this store: the file holds it
  // Nothing has replaced the damaged text since it was read, so this save loses nothing and makes
  // no copy.
  EXPECT_TRUE(SaveData::Save());
  EXPECT_FALSE(fs::exists(file().string() + ".corrupt-1"));
}

TEST_F(SaveStoreTest, InterruptedWriteLeavesTheOldFile) {
  SaveData::SetInt("v", 1);
  ASSERT_TRUE(SaveData::Save());
  const auto saved = eng::readFileBytes(file());

  // A crash between writing the temporary file and the rename leaves it behind.
  const fs::path leftOver = file().string() + ".tmp-1-1";
  ASSERT_TRUE(eng::writeFileAtomic(leftOver, std::string("half a fi")));
  SaveData::reopen();
  // The leftover beside the save file plays no part in loading.
  EXPECT_EQ(SaveData::GetInt("v", 0), 1);
  // Removed so that the count of files further down can show whether the failing save left one of
  // its own.
  fs::remove(leftOver);

  // A write that fails before the rename (a full disk) leaves the old file as
  // it was and no temporary file.
  eng::failWritesAfter(10);
  SaveData::SetInt("v", 2);
  eng::LogCapture log;
  EXPECT_FALSE(SaveData::Save());
  eng::failWritesAfter(std::nullopt);
  EXPECT_TRUE(log.contains("No space left on device"));
  EXPECT_EQ(eng::readFileBytes(file()), saved);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "data"), fs::directory_iterator()), 1);
  // A failed write is not final. The value 2 is still in memory, and the next save with room on
  // the disk stores it.
  EXPECT_TRUE(SaveData::Save());
  SaveData::reopen();
  EXPECT_EQ(SaveData::GetInt("v", 0), 2);
}

TEST_F(SaveStoreTest, WithoutValidSettingsTheStoreStaysInMemory) {
  // The key is shorter than 16 characters and there is no IV, so no cipher can be made from these
  // settings.
  writeProject(R"({"company":"TestWorks","product":"SaveTest","saveKey":"short"})");
  SaveData::reopen();
  eng::LogCapture log;
  SaveData::SetInt("n", 4);
  EXPECT_EQ(SaveData::GetInt("n", 0), 4);
  EXPECT_FALSE(SaveData::Save());
  EXPECT_TRUE(log.contains("saves stay in memory only"));
  // Neither a save file nor a temporary one may appear, since nothing could be encrypted.
  EXPECT_TRUE(fs::is_empty(root_ / "data"));
}

TEST_F(SaveStoreTest, EmptyKeyIsRefused) {
  // Writing, reading, removing and asking must all refuse an empty key in the same way, even those
  // that could simply report it as absent.
  const std::vector<std::function<void()>> calls = {
      [] { SaveData::SetClass("", missionData{}); },
      [] { SaveData::GetClass("", missionData{}); },
      [] { SaveData::SetInt("", 1); },
      [] { SaveData::GetString("", ""); },
      [] { SaveData::Remove(""); },
      [] { SaveData::ContainsKey(""); },
  };
  for (const auto& call : calls) {
    try {
      call();
      // Reached only when the call returned normally. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "no error for an empty key";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "invalid key!!");
    }
  }
  EXPECT_TRUE(SaveData::Keys().empty());
}

TEST_F(SaveStoreTest, TextsNumbersAndLists) {
  SaveData::SetInt("i", -42);
  SaveData::SetFloat("f", 0.7f);
  SaveData::SetString("s", "text");
  // A list is stored inside an object under `target`, as the raw text below shows, so that its
  // stored text is a JSON object like that of a record.
  SaveData::SetList<int>("l", {3, 1, 2});
  EXPECT_EQ(SaveData::GetInt("i", 0), -42);
  EXPECT_EQ(SaveData::GetFloat("f", 0), 0.7f);
  EXPECT_EQ(SaveData::GetString("s", ""), "text");
  EXPECT_EQ(SaveData::GetList<int>("l", {}), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(SaveData::GetString("l", ""), R"({"target":[3,1,2]})");
  // Asking for the wrong type is no error: "text" is no number and 0.7 is not whole, so both give
  // the caller's default and not a rounded or zero value.
  EXPECT_EQ(SaveData::GetInt("s", 5), 5);  // not a number
  EXPECT_EQ(SaveData::GetInt("f", 5), 5);  // not a whole number
  EXPECT_EQ(SaveData::GetFloat("s", 1.5f), 1.5f);
  EXPECT_EQ(SaveData::GetInt("missing", 8), 8);

  EXPECT_TRUE(SaveData::ContainsKey("s"));
  SaveData::Remove("s");
  // Removing an unknown key does nothing, and the remaining keys stay in the order they were
  // added.
  SaveData::Remove("never stored");
  EXPECT_FALSE(SaveData::ContainsKey("s"));
  EXPECT_EQ(SaveData::Keys(), (std::vector<std::string>{"i", "f", "l"}));
  SaveData::Clear();
  EXPECT_TRUE(SaveData::Keys().empty());
  EXPECT_FALSE(fs::exists(file()));  // none of these writes the file
}

TEST_F(SaveStoreTest, StoredTextThatIsNoRecordGivesTheDefault) {
  // Valid JSON, but an array where a record needs an object, so the caller's record comes back
  // with its marked value of 3.
  SaveData::SetString("mis1", "[1,2]");
  missionData marked;
  marked.GP = 3;
  eng::LogCapture log;
  EXPECT_EQ(SaveData::GetClass("mis1", marked).GP, 3);
  EXPECT_TRUE(log.contains("\"mis1\" does not read"));
}

TEST_F(SaveStoreTest, DamagedNameStillSaves) {
  envData env;
  // The byte FF can occur nowhere in UTF-8. It must not stop the save; it comes back as EF BF BD,
  // the replacement character U+FFFD, and the letters before it are unharmed.
  env.userName = "bad\xff";
  SaveData::SetClass("env1", env);
  ASSERT_TRUE(SaveData::Save());
  SaveData::reopen();
  EXPECT_EQ(SaveData::GetClass("env1", envData{}).userName, "bad\xEF\xBF\xBD");
}

TEST_F(SaveStoreTest, QuitSavesOnlyAStoreThatWasUsed) {
  // With nothing stored there is nothing to lose, so quitting reports success without creating a
  // file.
  EXPECT_TRUE(SaveData::saveOnQuit());
  EXPECT_FALSE(fs::exists(file()));
  SaveData::SetInt("n", 1);
  EXPECT_TRUE(SaveData::saveOnQuit());
  SaveData::reopen();
  EXPECT_EQ(SaveData::GetInt("n", 0), 1);
}

TEST_F(SaveStoreTest, CryptMatchesTheFileCipher) {
  // Reads the project.json written by `SetUp`, so the cipher has the same key and IV as
  // `encryptWith`.
  const SaveCipher cipher = loadSaveSettings().cipher();
  const auto bytes = Crypt::EncryptB("{\"keys\":[],\"values\":[]}", cipher);  // 23 bytes
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, encryptWith("{\"keys\":[],\"values\":[]}"));
  // 23 bytes are padded to 32, and decryption hands back the 9 zero bytes along with the text;
  // removing them is left to the caller.
  EXPECT_EQ(Crypt::DecryptB(*bytes, cipher), std::string("{\"keys\":[],\"values\":[]}") + std::string(9, '\0'));
  // 20 bytes are not a whole number of blocks, which gives an empty result and no exception.
  EXPECT_FALSE(Crypt::DecryptB(eng::Bytes(20, 1), cipher));
}

TEST(SaveSettings, TheGameShipsUsableSettings) {
  const fs::path previous = eng::assetsFolder();
  // This test has no fixture, so it switches to the game's real assets itself and switches back
  // before the first expectation.
  eng::setAssetsFolder(CAMPUS_ASSETS_DIR);
  const SaveSettings settings = loadSaveSettings();
  eng::setAssetsFolder(previous);
  EXPECT_TRUE(settings.valid());
  EXPECT_NE(settings.saveKey, settings.saveIV);
  EXPECT_EQ(settings.fileName(), settings.company + "." + settings.product + ".savedata.json");
}

// ---------------------------------------------------------------- installation tag

TEST(InstallationTag, DrawsEveryAlphabetCharacter) {
  // Zero and negative lengths give an empty tag and no error.
  EXPECT_EQ(makeInstallationTag(0), "");
  EXPECT_EQ(makeInstallationTag(-3), "");
  EXPECT_EQ(makeInstallationTag(3).size(), 3u);
  // 6200 draws give each of 62 characters about 100 chances, so with even draws a missing one is
  // practically impossible. Comparing sets also shows that no character outside the alphabet
  // appears.
  const std::string many = makeInstallationTag(62 * 100);
  const std::set<char> seen(many.begin(), many.end());
  EXPECT_EQ(seen, std::set<char>(kInstallationTagAlphabet.begin(), kInstallationTagAlphabet.end()));
}

}  // namespace
