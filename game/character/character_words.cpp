/*
 * Reads the word lists from one JSON table and passes each list, with the length it is expected to
 * have, to a check before callers receive the shared result.
 */
#include "game/character/character_words.h"

#include "game/manager/table_file.h"

namespace game {

const CharacterWordTables& characterWordTables() {
  // The lambda runs only on the first call. Other threads arriving meanwhile wait for it, and if
  // it throws, the static stays unset and the next call starts the read again.
  static const CharacterWordTables tables = [] {
    constexpr const char* file = "tables/character_words.json";
    auto t = readTableFile<CharacterWordTables>(file);
    expectTableLength(file, "foods", t.foods, 58);
    expectTableLength(file, "good", t.good, 5);
    expectTableLength(file, "bad", t.bad, 6);
    expectTableLength(file, "b_good", t.b_good, 5);
    expectTableLength(file, "b_bad", t.b_bad, 6);
    expectTableLength(file, "goodE", t.goodE, 5);
    expectTableLength(file, "badE", t.badE, 6);
    expectTableLength(file, "good2", t.good2, 10);
    expectTableLength(file, "bad2", t.bad2, 12);
    expectTableLength(file, "b_good2", t.b_good2, 10);
    expectTableLength(file, "b_bad2", t.b_bad2, 12);
    expectTableLength(file, "good2E", t.good2E, 10);
    expectTableLength(file, "bad2E", t.bad2E, 12);
    expectTableLength(file, "teach", t.teach, 6);
    expectTableLength(file, "teachJ", t.teachJ, 6);
    expectTableLength(file, "clubNameJ", t.clubNameJ, 10);
    expectTableLength(file, "clubNameE", t.clubNameE, 10);
    return t;
  }();
  return tables;
}

}  // namespace game
