#pragma once
// The canvas tables, read once per process from assets/tables/canvas.json:
//   accessoryButtons  the top menu's 63 accessory list items in list order;
//                     the first nine unlock accessory numbers 2..10, the
//                     rest 15..68 (11..14 have no button)
//   captionPaths      fixed captions by path under "/Canvas/", with their
//   chineseCaptions   Chinese and English texts (an empty text leaves the
//   englishCaptions   element as it is); a button takes its caption on its
//                     "Text" child
//   untranslatedCaptions  the paths whose English caption is never translated
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace game {

struct CanvasTables {
  std::vector<std::string> accessoryButtons;
  std::vector<std::string> captionPaths;
  std::vector<std::string> chineseCaptions;
  std::vector<std::string> englishCaptions;
  std::vector<std::string> untranslatedCaptions;

  void fields(eng::FieldVisitor& v) {
    v("accessoryButtons", accessoryButtons);
    v("captionPaths", captionPaths);
    v("chineseCaptions", chineseCaptions);
    v("englishCaptions", englishCaptions);
    v("untranslatedCaptions", untranslatedCaptions);
  }
};

const CanvasTables& canvasTables();

// The accessory number of the accessory button at a list position.
inline int accessoryLockItemNo(int listPosition) { return listPosition < 9 ? listPosition + 2 : listPosition + 6; }

}  // namespace game
