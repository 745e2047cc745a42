/*
 * Loads the caption tables on the first settingsCaptions() call and keeps that one copy for the
 * process, so caption pointers taken from it stay valid between calls.
 */
#include "game/ui/settings_captions.h"

#include "game/manager/table_file.h"

namespace game {

const ToggleCaption* SettingsCaptions::toggle(int button) const {
  for (const ToggleCaption& t : toggles)
    if (t.button == button) return &t;
  return nullptr;
}

const SettingsCaptions& settingsCaptions() {
  static const SettingsCaptions tables = [] {
    constexpr const char* file = "tables/settings_captions.json";
    auto t = readTableFile<SettingsCaptions>(file);
    expectTableLength(file, "carCaptions", t.carCaptions, t.carCounts.size());
    expectTableLength(file, "musicCaptions", t.musicCaptions, t.volumes.size());
    expectTableLength(file, "effectCaptions", t.effectCaptions, t.volumes.size());
    // Button 54 steps env1.uniform through 0 to 10 and button 55 steps env1.uniform2 through 0 to
    // 7, hence 11 and 8 captions.
    expectTableLength(file, "girlsUniformEnglish", t.girlsUniformEnglish, 11);
    expectTableLength(file, "girlsUniformChinese", t.girlsUniformChinese, 11);
    expectTableLength(file, "boysUniformEnglish", t.boysUniformEnglish, 8);
    expectTableLength(file, "boysUniformChinese", t.boysUniformChinese, 8);
    return t;
  }();
  return tables;
}

}  // namespace game
