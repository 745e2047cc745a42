/*
 * Loads the hair, glasses and costume tables on first request and hands out the same constant copy
 * from then on. Each loader checks the lengths of the lists that are indexed by number, while hair
 * rows are searched by style.
 */
#include "game/body/look_tables.h"

#include <algorithm>

#include "game/manager/table_file.h"

namespace game {

const HairFit* HairFitTables::row(const std::vector<HairFit>& rows, int style) {
  // A style listed in two rows takes the first, so row order matters.
  for (const HairFit& r : rows)
    if (std::find(r.styles.begin(), r.styles.end(), style) != r.styles.end()) return &r;
  return nullptr;
}

const HairFitTables& hairFitTables() {
  static const HairFitTables tables = [] {
    const char* file = "tables/hair_fit.json";
    auto t = readTableFile<HairFitTables>(file);
    expectTableLength(file, "glassesMale", t.glassesMale, 2);
    expectTableLength(file, "glassesFemale", t.glassesFemale, 2);
    expectTableLength(file, "glassesFemale23", t.glassesFemale23, 2);
    return t;
  }();
  return tables;
}

const CostumeTables& costumeTables() {
  static const CostumeTables tables = [] {
    const char* file = "tables/costumes.json";
    auto t = readTableFile<CostumeTables>(file);
    // Costumes 0 to 50 make 51 entries.
    expectTableLength(file, "femaleMesh0", t.femaleMesh0, 51);
    expectTableLength(file, "femaleMesh1", t.femaleMesh1, 51);
    expectTableLength(file, "femaleMaterials0", t.femaleMaterials0, 51);
    expectTableLength(file, "femaleMaterials1", t.femaleMaterials1, 51);
    return t;
  }();
  return tables;
}

}  // namespace game
