/*
 * Logs a problem with a table file as a warning naming the resource.
 */
#include "game/manager/table_file.h"

#include "engine/core/log.h"

namespace game {

void logTableProblem(std::string_view resource, std::string_view problem) {
  eng::logWarning("table file " + std::string(resource) + ": " + std::string(problem));
}

}  // namespace game
