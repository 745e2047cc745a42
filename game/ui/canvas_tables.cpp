/*
 * Loads the canvas tables on the first call and checks their lengths before anyone sees them.
 */
#include "game/ui/canvas_tables.h"

#include "game/manager/table_file.h"

namespace game {

const CanvasTables& canvasTables() {
  static const CanvasTables tables = [] {
    constexpr const char* file = "tables/canvas.json";
    auto t = readTableFile<CanvasTables>(file);
    expectTableLength(file, "accessoryButtons", t.accessoryButtons, 63);
    // Captions are paired with their paths by index, so both languages must match the path list's
    // length.
    expectTableLength(file, "chineseCaptions", t.chineseCaptions, t.captionPaths.size());
    expectTableLength(file, "englishCaptions", t.englishCaptions, t.captionPaths.size());
    return t;
  }();
  return tables;
}

}  // namespace game
