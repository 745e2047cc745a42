#pragma once
// The characters' word tables (assets/tables/character_words.json), read once
// per process at first use; every Character copies them when it is made.
//
//   foods 58        names that count as food and that an NPC may ask for
//   good, b_good 5  / bad, b_bad 6      reactions to praise and insults (Chinese;
//                                      b_ for male characters, same texts)
//   goodE 5 / badE 6                    the English reactions
//   good2, b_good2 10 / bad2, b_bad2 12 the player's praise and insults (Chinese)
//   good2E 10 / bad2E 12                the English ones
//   teach, teachJ 6                     blackboard texts of a lesson
//   clubNameJ, clubNameE 10             club names by club number, entry 0 empty
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace game {

struct CharacterWordTables {
  std::vector<std::string> foods;
  std::vector<std::string> good;
  std::vector<std::string> bad;
  std::vector<std::string> b_good;
  std::vector<std::string> b_bad;
  std::vector<std::string> goodE;
  std::vector<std::string> badE;
  std::vector<std::string> good2;
  std::vector<std::string> bad2;
  std::vector<std::string> b_good2;
  std::vector<std::string> b_bad2;
  std::vector<std::string> good2E;
  std::vector<std::string> bad2E;
  std::vector<std::string> teach;
  std::vector<std::string> teachJ;
  std::vector<std::string> clubNameJ;
  std::vector<std::string> clubNameE;

  void fields(eng::FieldVisitor& v) {
    v("foods", foods);
    v("good", good);
    v("bad", bad);
    v("b_good", b_good);
    v("b_bad", b_bad);
    v("goodE", goodE);
    v("badE", badE);
    v("good2", good2);
    v("bad2", bad2);
    v("b_good2", b_good2);
    v("b_bad2", b_bad2);
    v("good2E", good2E);
    v("bad2E", bad2E);
    v("teach", teach);
    v("teachJ", teachJ);
    v("clubNameJ", clubNameJ);
    v("clubNameE", clubNameE);
  }
};

const CharacterWordTables& characterWordTables();

}  // namespace game
