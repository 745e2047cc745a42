// The game manager's built-in tables, the characters' word tables and the
// Chinese item names, as read from assets/tables/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/character/character_words.h"
#include "game/manager/main.h"
#include "game/manager/manager_tables.h"
#include "game/manager/table_file.h"
#include "game/ui/language_help.h"
#include "game/world/item_getter.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Checks the game's lookup tables against known sizes, positions and texts, because numbers in one
// table index into another and a shifted row would silently change what they mean.
// ManagerTablesTest gives each test a fresh Main and reads the lists through it; the surname, word
// and item-name tests go through accessors that need no Main object. TableFileTest points the
// assets folder at a temporary one, tries a missing, a cut-off and a short file there, and
// compares the returned table with what was logged.
class ManagerTablesTest : public ::testing::Test {
 protected:
  std::unique_ptr<Main> main_ = std::make_unique<Main>();
};

// A food's number is its position, a weapon's is 100 plus its position and an item's is 200 plus
// its position. With 15 foods, 26 weapons and 3 items the bands end at 14, 125 and 202, where bag,
// notepc and Chair sit. Names must match whole and in case: chair is weapon 101, Chair is item
// 202, and Cola(Clone) is unknown, giving -1.
TEST_F(ManagerTablesTest, ItemNumbersComeFromTheThreeNameBands) {
  struct Case {
    const char* name;
    int itemNo;
  };
  const Case cases[] = {
      {"Cola", 0},        {"medicine", 13},  {"bag", 14},       {"Sword", 100},    {"chair", 101},
      {"Neko01", 111},    {"Neko02", 112},   {"trashbox", 120}, {"notepc", 125},   {"vaulting horse", 200},
      {"item", 201},      {"Chair", 202},    {"trashcan", -1},  {"cola", -1},      {"Cola(Clone)", -1},
      {"", -1},           {"Neko03", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(main_->getItemNo(c.name), c.itemNo) << c.name;
}

// Counting from 1 leaves 0 free to mean "not a hat": Rin_hat, last of the 15, gives 15. The name
// is compared as it stands, so a folder prefix such as hats/ has to be removed before asking.
TEST_F(ManagerTablesTest, HatNumbersAreOneBasedPositions) {
  struct Case {
    const char* name;
    int hatNo;
  };
  const Case cases[] = {
      {"ArmyHat", 1},  {"Hat", 8},          {"Tsuyu_hat", 11},       {"Rin_hat", 15}, {"hats/Tsuyu_hat", 0},
      {"armyhat", 0},  {"witchCap", 0},     {"Soldier_helmet", 0},   {"Headphone", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(main_->hatNo(c.name), c.hatNo) << c.name;
    // isHat has to agree with hatNo for the same name, so that a hat never carries the number 0.
    EXPECT_EQ(main_->isHat(c.name), c.hatNo > 0) << c.name;
  }
}

// Cat ears have a numbering of their own, apart from item numbers: Neko01 is ear 1 here but item
// 111, and Neko03 is ear 3 though getItemNo does not know it.
TEST_F(ManagerTablesTest, CatEarNumbers) {
  EXPECT_EQ(Main::nekoMimiNo("Neko01"), 1);
  EXPECT_EQ(Main::nekoMimiNo("Neko02"), 2);
  EXPECT_EQ(Main::nekoMimiNo("Neko03"), 3);
  EXPECT_EQ(Main::nekoMimiNo("Neko01b"), 0);
  EXPECT_EQ(Main::nekoMimiNo("neko01"), 0);
  EXPECT_TRUE(Main::isNekoMimi("Neko03"));
  EXPECT_FALSE(Main::isNekoMimi("NekoMimi01"));
}

TEST_F(ManagerTablesTest, ListLengths) {
  struct Case {
    const char* list;
    // A reference borrows the list instead of copying it, so main_ has to outlive the table of
    // cases.
    const std::vector<std::string>& items;
    std::size_t size;
  };
  const Case cases[] = {
      {"foods", main_->foods, 15},         {"weapons", main_->weapons, 26},      {"items", main_->items, 3},
      {"hats", main_->hats, 15},           {"weekly", main_->weekly, 7},         {"weeklyE", main_->weeklyE, 7},
      {"help", main_->help, 81},           {"helpE", main_->helpE, 60},          {"HelpSpa", main_->HelpSpa, 59},
      {"help_iOS", main_->help_iOS, 37},   {"helpE_iOS", main_->helpE_iOS, 41},  {"HelpSpa_iOS", main_->HelpSpa_iOS, 54},
      {"missionJ", main_->missionJ, 75},   {"missionE", main_->missionE, 75},
      {"lnamesE", Main::lnamesE(), 303},   {"fnamesE", Main::fnamesE(), 303},
  };
  // Mission lists are flat, three strings to a mission, so 75 entries make 25 missions. Adding one
  // means adding three strings to both languages.
  for (const Case& c : cases) EXPECT_EQ(c.items.size(), c.size) << c.list;
}

// Index 0 is Monday and 6 is Sunday, so a weekday number that counts from Sunday must be shifted
// before it is used here.
TEST_F(ManagerTablesTest, WeekdaysStartOnMonday) {
  EXPECT_EQ(main_->weekly[0], "月");
  EXPECT_EQ(main_->weekly[6], "日");
  EXPECT_EQ(main_->weeklyE[0], "Mon");
  EXPECT_EQ(main_->weeklyE[5], "Sat");
}

TEST_F(ManagerTablesTest, HelpTipsKeepTheirTextsAndOrder) {
  EXPECT_EQ(main_->helpE[2], "'(R)fly' keeps pushing and fly keep raising ");  // trailing blank kept
  EXPECT_EQ(main_->helpE[59], "Give a pistol to a classmate, She/He will attack the zombies");
  // These rows carry a filler text meaning "not needed". They still take up their places, so the
  // tips after them keep their indices; removing them would move row 60.
  for (int row : {37, 38, 40}) EXPECT_EQ(main_->help[row], "不需要") << row;
  EXPECT_EQ(main_->help[60], "把手枪交给同学，他们就会攻击僵尸");
  EXPECT_EQ(main_->HelpSpa[16], "Las balas pueden comprarse  desde $5 en la tienda");  // two blanks as written

  // The iPhone lists are picked rows of the others with two texts of their own.
  EXPECT_EQ(main_->helpE_iOS[5], main_->helpE[5]);
  // The picked rows close up the gaps: row 6 here is row 9 of the full list, so 6 to 8 were left
  // out. An index into one list is therefore no index into the other.
  EXPECT_EQ(main_->helpE_iOS[6], main_->helpE[9]);
  EXPECT_EQ(main_->helpE_iOS[33], main_->helpE[50]);
  EXPECT_EQ(main_->helpE_iOS[34], "Pumpkin gets $0.5 when handed to the shop clerk at the shop");
  EXPECT_EQ(main_->helpE_iOS[35], "The Cauldron gets $1 when given to the clerk at the shop");
  // After the list's own texts at 34 and 35 the picking resumes at row 55 and runs to the last
  // row, 40 here and 59 in the full list.
  EXPECT_EQ(main_->helpE_iOS[36], main_->helpE[55]);
  EXPECT_EQ(main_->helpE_iOS[40], main_->helpE[59]);
  EXPECT_EQ(main_->HelpSpa_iOS[7], main_->HelpSpa[8]);
  EXPECT_EQ(main_->HelpSpa_iOS[47], main_->HelpSpa[52]);
  EXPECT_EQ(main_->HelpSpa_iOS[48], "Si vendes una calabaza, ganas $0.5");
  EXPECT_EQ(main_->HelpSpa_iOS[49], "Si vendes un caldero, ganas $1");
  EXPECT_EQ(main_->HelpSpa_iOS[53], main_->HelpSpa[58]);
  // The last of 37 rows is Japanese, although the rows checked in the full help list are Chinese.
  EXPECT_EQ(main_->help_iOS[36], "ゲームの動きが遅いときは、qualityをLOWにすると改善される");
}

// Despite the similar names, lnamesE holds the kanji and fnamesE the romaji of the same surnames,
// so one index serves both. Romaji is not unique: 8 and 9 are different kanji that both read
// Nakasima, so a romaji spelling cannot be turned back into one index.
TEST(SurnameTablesTest, KanjiAndRomajiLineUpIndexForIndex) {
  const auto& kanji = Main::lnamesE();
  const auto& romaji = Main::fnamesE();
  // The sizes are asserted, not just expected, since indexing a shorter vector below would be
  // undefined behaviour.
  ASSERT_EQ(kanji.size(), 303u);
  ASSERT_EQ(romaji.size(), 303u);
  struct Case {
    std::size_t index;
    const char* kanji;
    const char* romaji;
  };
  const Case cases[] = {
      {0, "三上", "Mikami"},  {6, "中尾", "nakao"},    {8, "中島", "Nakasima"}, {9, "中嶋", "Nakasima"},
      {23, "伊東", "Itoh"},   {103, "小西", "Konishi"}, {290, "飯", "Ii"},       {297, "髙橋", "Takahasi"},
      {302, "齋藤", "Saitoh"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kanji[c.index], c.kanji) << c.index;
    EXPECT_EQ(romaji[c.index], c.romaji) << c.index;
  }
}

// The roster has 59 rows, 0 to 58, stored as flat lists of different widths: two numbers a row in
// nameNo and hairEyeColor (118), three in revMeganeClubNo (177), one in hairNo. Row 3 therefore
// keeps its last three values at 9, 10 and 11, which are 1, 0 and 8. sincho has 48 entries, fewer
// than the roster, so a roster row is not always a valid index into it.
TEST_F(ManagerTablesTest, RosterRows) {
  ASSERT_EQ(main_->nameNo.size(), 118u);
  ASSERT_EQ(main_->hairEyeColor.size(), 118u);
  ASSERT_EQ(main_->revMeganeClubNo.size(), 177u);
  ASSERT_EQ(main_->hairNo.size(), 63u);
  ASSERT_EQ(main_->sincho.size(), 48u);
  struct Row {
    std::size_t r;
    int fname, lname, hairNo, hairColor, eyeColor, rev, megane, clubNo;
    const char* romaji;
    const char* kanji;
  };
  const Row rows[] = {
      {0, 290, 235, 30, 3, 4, 0, 0, 0, "Ii", "竹平"},
      {2, 23, 103, 0, 0, 0, 0, 0, 0, "Itoh", "小西"},
      {3, 210, 216, 4, 2, 2, 1, 0, 8, "Tamura", "白坂"},
      {33, 114, 179, 27, 5, 2, 1, 1, 110, "Yamada", "横山"},
      {43, 4, 143, 15, 2, 3, 0, 0, 100, "Uehara", "星野"},
      {47, 100, 172, 17, 11, 4, 0, 0, 0, "Ogawa", "梅宮"},
      {48, 233, 140, 2, 3, 1, 0, 2, 0, "Inagi", "明石"},
      {56, 300, 104, 2, 4, 0, 0, 1, 0, "Kuroda", "小野"},
      {58, 12, 119, 6, 1, 4, 1, 0, 0, "Nakasawa", "岩井"},
  };
  for (const Row& row : rows) {
    const std::size_t r = row.r;
    EXPECT_EQ(main_->nameNo[2 * r], row.fname) << r;
    EXPECT_EQ(main_->nameNo[2 * r + 1], row.lname) << r;
    EXPECT_EQ(main_->hairNo[r], row.hairNo) << r;
    EXPECT_EQ(main_->hairEyeColor[2 * r], row.hairColor) << r;
    EXPECT_EQ(main_->hairEyeColor[2 * r + 1], row.eyeColor) << r;
    EXPECT_EQ(main_->revMeganeClubNo[3 * r], row.rev) << r;
    EXPECT_EQ(main_->revMeganeClubNo[3 * r + 1], row.megane) << r;
    EXPECT_EQ(main_->revMeganeClubNo[3 * r + 2], row.clubNo) << r;
    // The two name numbers of a row point at different surnames, and each is looked up in just one
    // table. Row 2 has 23 and 103: 23 read as romaji gives Itoh, 103 read as kanji gives 小西, whose
    // own romaji would be Konishi.
    EXPECT_EQ(Main::fnamesE()[static_cast<std::size_t>(row.fname)], row.romaji) << r;
    EXPECT_EQ(Main::lnamesE()[static_cast<std::size_t>(row.lname)], row.kanji) << r;
  }
  // hairNo is four entries longer than the roster; the surplus at 59 to 62 is zero.
  for (std::size_t r = 59; r < 63; ++r) EXPECT_EQ(main_->hairNo[r], 0) << r;
  EXPECT_FLOAT_EQ(main_->sincho[0], 0.9546793f);
  EXPECT_FLOAT_EQ(main_->sincho[2], 1.0f);
  EXPECT_FLOAT_EQ(main_->sincho[47], 1.043385f);
}

TEST_F(ManagerTablesTest, MissionRowsHoldTextRewardAndPoints) {
  // Copies one mission out of the flat list. Mission 12 covers entries 36 to 38; mission 24 covers
  // 72 to 74, and its end iterator is exactly the end of the 75 entries, so 24 is the highest n
  // allowed.
  const auto row = [](const std::vector<std::string>& table, std::size_t n) {
    return std::vector<std::string>(table.begin() + static_cast<long>(3 * n), table.begin() + static_cast<long>(3 * n + 3));
  };
  EXPECT_EQ(row(main_->missionE, 0), (std::vector<std::string>{"Sitdown my seat", "500", "5"}));
  EXPECT_EQ(row(main_->missionJ, 0), (std::vector<std::string>{"坐在自己的座位上", "500", "5"}));
  EXPECT_EQ(row(main_->missionE, 12), (std::vector<std::string>{"Assassin one person", "1000", "10"}));
  EXPECT_EQ(row(main_->missionJ, 12), (std::vector<std::string>{"", "1000", "10"}));
  EXPECT_EQ(row(main_->missionE, 15), (std::vector<std::string>{"", "0", "0"}));
  EXPECT_EQ(row(main_->missionJ, 20), (std::vector<std::string>{"空的", "0", "0"}));
  EXPECT_EQ(row(main_->missionJ, 24), (std::vector<std::string>{"智力超过100", "3000", "30"}));
  // Rewards are read from the Chinese table in either language: both agree.
  for (std::size_t n = 0; n < 25; ++n) {
    EXPECT_EQ(main_->missionJ[3 * n + 1], main_->missionE[3 * n + 1]) << n;
    EXPECT_EQ(main_->missionJ[3 * n + 2], main_->missionE[3 * n + 2]) << n;
  }
}

TEST(CharacterWordTablesTest, ListsAndTexts) {
  const CharacterWordTables& w = characterWordTables();
  // This list has 58 entries and is separate from the manager's 15 foods and the sensor's 56,
  // though medicine stands at 13 in all three.
  EXPECT_EQ(w.foods.size(), 58u);
  EXPECT_EQ(w.foods[0], "可乐");
  EXPECT_EQ(w.foods[13], "药");
  EXPECT_EQ(w.foods[24], "ZomOyaji_head");
  EXPECT_EQ(w.foods[57], "啤酒");
  // Four lists exist twice, plain and with a b_ prefix, and must stay equal: a change to one has
  // to be made in its twin.
  EXPECT_EQ(w.good2, w.b_good2);
  EXPECT_EQ(w.bad2, w.b_bad2);
  EXPECT_EQ(w.good, w.b_good);
  EXPECT_EQ(w.bad, w.b_bad);
  EXPECT_EQ(w.bad2.size(), 12u);
  EXPECT_EQ(w.goodE[1], "Really?\nThank you");  // a real line break
  EXPECT_EQ(w.good2E[6], "You look nice\n today");
  EXPECT_EQ(w.teach[5], "Edison was born\n on 1847 ");
  EXPECT_EQ(w.teachJ[2], "f'=3x^2+x");
  EXPECT_EQ(w.teachJ[3], "栄養は小腸で\n吸収される");
  // Asserted because index 9 is read below; soccer is the last of the ten.
  ASSERT_EQ(w.clubNameE.size(), 10u);
  EXPECT_EQ(w.clubNameE[0], "");
  EXPECT_EQ(w.clubNameE[9], "soccer");
  EXPECT_EQ(w.clubNameJ[4], "空手道");
}

// Keys are matched with their case: chair and Chair are different items, weapon 101 and item 202
// for the manager, and do not share a Chinese name.
TEST(LanguageHelpTest, ChineseItemNames) {
  EXPECT_EQ(LanguageHelp::GetStr("BigTimeBomb"), "大的定时炸弹");
  EXPECT_EQ(LanguageHelp::GetStr("chair"), "椅子");
  EXPECT_EQ(LanguageHelp::GetStr("Chair"), "");
  EXPECT_EQ(LanguageHelp::GetStr("trashcan"), "垃圾桶");
  EXPECT_EQ(LanguageHelp::GetStr("trashbox"), "");
  EXPECT_EQ(LanguageHelp::GetStr("M4_Rifle"), "M4-步枪");
  EXPECT_EQ(LanguageHelp::GetStr("fish"), "鱼罐头");
}

// Table files that are missing or broken leave empty tables and say which file.
class TableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets folder is a global setting, so the old value is kept here for TearDown to put
    // back.
    previousAssets_ = eng::assetsFolder();
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/table-test-XXXXXX";
    root_ = ::mkdtemp(pattern);
    fs::create_directories(root_ / "tables");
    eng::setAssetsFolder(root_);
  }
  void TearDown() override {
    // Put back before the temporary folder is deleted, so the setting never names a folder that is
    // gone.
    eng::setAssetsFolder(previousAssets_);
    fs::remove_all(root_);
  }
  fs::path root_;
  fs::path previousAssets_;
};

TEST_F(TableFileTest, MissingFileGivesEmptyTablesAndALogLine) {
  // The capture has to exist before the read, or the line that names the file would be missed.
  eng::LogCapture log;
  const auto t = readTableFile<VocabularyTables>("tables/vocabulary.json");
  EXPECT_TRUE(t.foods.empty());
  EXPECT_TRUE(log.contains("tables/vocabulary.json"));
}

TEST_F(TableFileTest, UnreadableFileGivesEmptyTablesAndALogLine) {
  // The JSON breaks off after its first entry. Cola has been seen by then, yet foods must come
  // back empty: a broken file gives nothing rather than part of a table. The write is asserted
  // because a failed one would turn this into the missing-file case.
  ASSERT_TRUE(eng::writeFileAtomic(root_ / "tables" / "vocabulary.json", std::string(R"({"foods":["Cola",)")));
  eng::LogCapture log;
  const auto t = readTableFile<VocabularyTables>("tables/vocabulary.json");
  EXPECT_TRUE(t.foods.empty());
  EXPECT_TRUE(log.contains("unreadable"));
}

TEST_F(TableFileTest, ShortListIsKeptAndReported) {
  ASSERT_TRUE(eng::writeFileAtomic(root_ / "tables" / "vocabulary.json", std::string(R"({"hats":["ArmyHat"]})")));
  eng::LogCapture log;
  const auto t = readTableFile<VocabularyTables>("tables/vocabulary.json");
  // The length check reports and does not repair: the single hat stays in the table, and code that
  // indexes up to 15 still has to mind the real size.
  expectTableLength("tables/vocabulary.json", "hats", t.hats, 15);
  EXPECT_EQ(t.hats, std::vector<std::string>{"ArmyHat"});
  EXPECT_TRUE(log.contains("hats has 1 entries, expected 15"));
}

// The sensor keeps fuller tables of its own, built with the object. Sizes are asserted first, as
// the spots reach the last index of three tables: 55, 70 and 49. A name can stand in two tables,
// as fish does at foods 10 and items 33, so a position means nothing without its table.
TEST_F(ManagerTablesTest, ThePickupSensorsFourTablesHoldTheirNamesInOrder) {
  const game::itemGetter sensor;
  ASSERT_EQ(sensor.foods.size(), 56u);
  ASSERT_EQ(sensor.weapons.size(), 71u);
  ASSERT_EQ(sensor.items.size(), 50u);
  EXPECT_EQ(sensor.triggers, (std::vector<std::string>{"gravel", "basement", "basement2", "trashbox2"}));
  const struct {
    const std::vector<std::string>& table;
    std::size_t at;
    const char* name;
  } spots[] = {
      {sensor.foods, 0, "Cola"},           {sensor.foods, 10, "fish"},        {sensor.foods, 13, "medicine"},
      {sensor.foods, 16, "Onigiri"},       {sensor.foods, 49, "pumpkin"},     {sensor.foods, 55, "Beer"},
      {sensor.weapons, 1, "chair"},        {sensor.weapons, 20, "trashcan"},  {sensor.weapons, 24, "cart"},
      {sensor.weapons, 57, "Cat"},         {sensor.weapons, 70, "Earphone"},  {sensor.items, 1, "item"},
      {sensor.items, 2, "Chair"},          {sensor.items, 4, "bag"},          {sensor.items, 33, "fish"},
      {sensor.items, 36, "cheese"},        {sensor.items, 49, "FireWorks"},
  };
  for (const auto& s : spots) EXPECT_EQ(s.table[s.at], s.name) << s.at;
  // The manager's shorter tables agree with the sensor's but for "bag" and weapon 120.
  const Main& m = *main_;
  // The loops run over the manager's shorter lists, so the same index is always inside the
  // sensor's. bag closes the manager's foods at 14, while the sensor files it under items at 4.
  for (std::size_t i = 0; i < m.foods.size(); ++i)
    EXPECT_TRUE(m.foods[i] == "bag" || m.foods[i] == sensor.foods[i]) << m.foods[i];
  // Position 20 is item number 120: trashbox for the manager, trashcan for the sensor.
  for (std::size_t i = 0; i < m.weapons.size(); ++i)
    EXPECT_TRUE(i == 20 || m.weapons[i] == sensor.weapons[i]) << m.weapons[i];
}

}  // namespace
