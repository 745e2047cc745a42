#pragma once
// Built-in tables kept as JSON data files under assets/tables/.
//
// A table file is one JSON object whose members are the table record's
// declared fields. A missing or unreadable file, or one that does not parse,
// is logged and leaves the record at its defaults (empty tables): the game
// runs on without that content instead of stopping. A list whose length
// differs from the one the game is built around is logged as a warning and
// kept as read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "engine/data/json_record.h"

namespace game {

void logTableProblem(std::string_view resource, std::string_view problem);

template <eng::FieldRecord T>
T readTableFile(std::string_view resource) {
  T table;
  const auto text = eng::readResourceText(resource);
  if (!text) {
    logTableProblem(resource, "missing; its tables stay empty");
    return table;
  }
  std::string error;
  if (!eng::fromJsonText(*text, table, &error)) {
    table = T{};
    logTableProblem(resource, "unreadable (" + error + "); its tables stay empty");
  }
  return table;
}

template <class Item>
void expectTableLength(std::string_view resource, std::string_view list, const std::vector<Item>& items,
                       std::size_t expected) {
  if (items.size() != expected)
    logTableProblem(resource, std::string(list) + " has " + std::to_string(items.size()) + " entries, expected " +
                                  std::to_string(expected));
}

}  // namespace game
