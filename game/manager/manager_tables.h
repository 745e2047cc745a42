#pragma once
// The game manager's built-in tables, read from assets/tables/ once per process
// at first use and copied into each manager by its constructor.
//
//   vocabulary.json  manager item names (foods 15, weapons 26, items 3), hat
//                    names (15) and weekday names (weekly, weeklyE: 7 each)
//   help_tips.json   help tips: help 81, helpE 60, HelpSpa 59, help_iOS 37,
//                    helpE_iOS 41, HelpSpa_iOS 54
//   roster.json      looks and names of roster numbers 0-58: nameNo and
//                    hairEyeColor 118 (pairs), revMeganeClubNo 177 (triples),
//                    hairNo 63, sincho 48
//   surnames.json    the 303 surnames, lnamesE in kanji and fnamesE in romaji,
//                    index for index
//   missions.json    missionJ and missionE: 25 missions, three strings each
//                    (text, reward in cents, GP), 75 strings per table
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace game {

struct VocabularyTables {
  std::vector<std::string> foods;
  std::vector<std::string> weapons;
  std::vector<std::string> items;
  std::vector<std::string> hats;
  std::vector<std::string> weekly;
  std::vector<std::string> weeklyE;

  void fields(eng::FieldVisitor& v) {
    v("foods", foods);
    v("weapons", weapons);
    v("items", items);
    v("hats", hats);
    v("weekly", weekly);
    v("weeklyE", weeklyE);
  }
};

struct HelpTipTables {
  std::vector<std::string> help;
  std::vector<std::string> helpE;
  std::vector<std::string> HelpSpa;
  std::vector<std::string> help_iOS;
  std::vector<std::string> helpE_iOS;
  std::vector<std::string> HelpSpa_iOS;

  void fields(eng::FieldVisitor& v) {
    v("help", help);
    v("helpE", helpE);
    v("HelpSpa", HelpSpa);
    v("help_iOS", help_iOS);
    v("helpE_iOS", helpE_iOS);
    v("HelpSpa_iOS", HelpSpa_iOS);
  }
};

struct RosterTables {
  std::vector<int> nameNo;
  std::vector<int> hairEyeColor;
  std::vector<int> revMeganeClubNo;
  std::vector<int> hairNo;
  std::vector<float> sincho;

  void fields(eng::FieldVisitor& v) {
    v("nameNo", nameNo);
    v("hairEyeColor", hairEyeColor);
    v("revMeganeClubNo", revMeganeClubNo);
    v("hairNo", hairNo);
    v("sincho", sincho);
  }
};

struct SurnameTables {
  std::vector<std::string> lnamesE;
  std::vector<std::string> fnamesE;

  void fields(eng::FieldVisitor& v) {
    v("lnamesE", lnamesE);
    v("fnamesE", fnamesE);
  }
};

struct MissionTables {
  std::vector<std::string> missionJ;
  std::vector<std::string> missionE;

  void fields(eng::FieldVisitor& v) {
    v("missionJ", missionJ);
    v("missionE", missionE);
  }
};

const VocabularyTables& vocabularyTables();
const HelpTipTables& helpTipTables();
const RosterTables& rosterTables();
const SurnameTables& surnameTables();
const MissionTables& missionTables();

}  // namespace game
