/*
 * Finds where a held item sits by narrowing a table that is loaded once: body model to column,
 * item name to row, holder's sex to position. Every lookup ends in a usable row, because a missing
 * name or column falls back to a default.
 */
#include "game/body/hand_attach_table.h"

#include <algorithm>

#include "game/manager/table_file.h"

namespace game {

eng::Vector3 HandAttachRow::positionFor(int sex) const {
  // A male position counts only with exactly three numbers; any other length uses the shared one.
  if (sex == 1 && malePosition.size() == 3) return {malePosition[0], malePosition[1], malePosition[2]};
  return position;
}

const HandAttachRow& HandAttachColumn::row(std::string_view name) const {
  for (const HandAttachRow& r : rows)
    if (std::find(r.names.begin(), r.names.end(), name) != r.names.end()) return r;
  return fallback;
}

const HandAttachColumn& HandAttachTable::column(int model) const { return attachColumnFor(columns, model); }

const HandAttachColumn& attachColumnFor(const std::vector<HandAttachColumn>& columns, int model) {
  // Static because callers receive a reference to it.
  static const HandAttachColumn empty = [] {
    HandAttachColumn c;
    c.fallback.bone = "rightHand";
    return c;
  }();
  const std::size_t index = model == 2 || model == 3 ? 1 : 0;
  return index < columns.size() ? columns[index] : empty;
}

const HandAttachTable& handAttachTable() {
  static const HandAttachTable table = [] {
    const char* file = "tables/hand_attach.json";
    auto t = readTableFile<HandAttachTable>(file);
    expectTableLength(file, "columns", t.columns, 2);
    return t;
  }();
  return table;
}

}  // namespace game
