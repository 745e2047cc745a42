/*
 * Loads the manager's constant tables from JSON, one accessor per file. Each accessor fills a
 * function-local static through a lambda on its first call: it reads the file into the struct,
 * passes every list with its expected length to expectTableLength, and keeps the result. Later
 * calls return the same const reference without touching the file. The accessors share no state,
 * so they can be called in any order.
 */
#include "game/manager/manager_tables.h"

#include "game/manager/table_file.h"

namespace game {

const VocabularyTables& vocabularyTables() {
  // The language runs this initialiser once, even when threads race to the first call. If it exits
  // with an exception, the static stays unset and the next call reads the file again.
  static const VocabularyTables tables = [] {
    constexpr const char* file = "tables/vocabulary.json";
    auto t = readTableFile<VocabularyTables>(file);
    expectTableLength(file, "foods", t.foods, 15);
    expectTableLength(file, "weapons", t.weapons, 26);
    expectTableLength(file, "items", t.items, 3);
    expectTableLength(file, "hats", t.hats, 15);
    expectTableLength(file, "weekly", t.weekly, 7);
    expectTableLength(file, "weeklyE", t.weeklyE, 7);
    return t;
  }();
  return tables;
}

const HelpTipTables& helpTipTables() {
  static const HelpTipTables tables = [] {
    constexpr const char* file = "tables/help_tips.json";
    auto t = readTableFile<HelpTipTables>(file);
    expectTableLength(file, "help", t.help, 81);
    // The tip lists differ in length, so an index drawn for one need not exist in another: 70 is
    // inside help (81) but past the end of helpE (60). Bound each index by the list it is used on.
    expectTableLength(file, "helpE", t.helpE, 60);
    expectTableLength(file, "HelpSpa", t.HelpSpa, 59);
    expectTableLength(file, "help_iOS", t.help_iOS, 37);
    expectTableLength(file, "helpE_iOS", t.helpE_iOS, 41);
    expectTableLength(file, "HelpSpa_iOS", t.HelpSpa_iOS, 54);
    return t;
  }();
  return tables;
}

const RosterTables& rosterTables() {
  static const RosterTables tables = [] {
    constexpr const char* file = "tables/roster.json";
    auto t = readTableFile<RosterTables>(file);
    // The lengths follow from 59 roster numbers: 59 * 2 = 118 for pairs and 59 * 3 = 177 for
    // triples. Adding a roster number means changing these counts with the data.
    expectTableLength(file, "nameNo", t.nameNo, 118);
    expectTableLength(file, "hairEyeColor", t.hairEyeColor, 118);
    expectTableLength(file, "revMeganeClubNo", t.revMeganeClubNo, 177);
    expectTableLength(file, "hairNo", t.hairNo, 63);
    expectTableLength(file, "sincho", t.sincho, 48);
    return t;
  }();
  return tables;
}

const SurnameTables& surnameTables() {
  static const SurnameTables tables = [] {
    constexpr const char* file = "tables/surnames.json";
    auto t = readTableFile<SurnameTables>(file);
    expectTableLength(file, "lnamesE", t.lnamesE, 303);
    expectTableLength(file, "fnamesE", t.fnamesE, 303);
    return t;
  }();
  return tables;
}

const MissionTables& missionTables() {
  static const MissionTables tables = [] {
    constexpr const char* file = "tables/missions.json";
    auto t = readTableFile<MissionTables>(file);
    expectTableLength(file, "missionJ", t.missionJ, 75);
    expectTableLength(file, "missionE", t.missionE, 75);
    return t;
  }();
  return tables;
}

}  // namespace game
