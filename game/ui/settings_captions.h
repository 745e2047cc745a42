#pragma once
// The setup menu's caption tables, read once per process from
// assets/tables/settings_captions.json (its "about" says what each holds).
// Lists by value run parallel: carCounts to carCaptions, volumes to the music
// and effect captions; the others are indexed by the setting's value.
#include <string>
#include <vector>

#include "engine/data/fields.h"

namespace game {

struct ToggleCaption {
  int button = 0;
  std::string englishOn, englishOff, chineseOn, chineseOff;
  bool translate = false;

  void fields(eng::FieldVisitor& v) {
    v("button", button);
    v("englishOn", englishOn);
    v("englishOff", englishOff);
    v("chineseOn", chineseOn);
    v("chineseOff", chineseOff);
    v("translate", translate);
  }
};

struct SettingsCaptions {
  std::vector<ToggleCaption> toggles;
  std::vector<int> carCounts;
  std::vector<std::string> carCaptions;
  std::vector<float> volumes;
  std::vector<std::string> musicCaptions, effectCaptions;
  std::vector<std::string> uiModeCaptions, zombieCaptions;
  std::vector<std::string> qualityEnglish, qualityChinese;
  std::vector<std::string> girlsUniformEnglish, girlsUniformChinese, boysUniformEnglish, boysUniformChinese;

  void fields(eng::FieldVisitor& v) {
    v("toggles", toggles);
    v("carCounts", carCounts);
    v("carCaptions", carCaptions);
    v("volumes", volumes);
    v("musicCaptions", musicCaptions);
    v("effectCaptions", effectCaptions);
    v("uiModeCaptions", uiModeCaptions);
    v("zombieCaptions", zombieCaptions);
    v("qualityEnglish", qualityEnglish);
    v("qualityChinese", qualityChinese);
    v("girlsUniformEnglish", girlsUniformEnglish);
    v("girlsUniformChinese", girlsUniformChinese);
    v("boysUniformEnglish", boysUniformEnglish);
    v("boysUniformChinese", boysUniformChinese);
  }

  // The toggle of a setup-menu button, or nullptr.
  const ToggleCaption* toggle(int button) const;
  // The caption at the position of `value` in `values` (exact match), or nullptr.
  template <class T>
  static const std::string* byValue(const std::vector<T>& values, const std::vector<std::string>& captions, T value) {
    for (std::size_t i = 0; i < values.size() && i < captions.size(); ++i)
      if (values[i] == value) return &captions[i];
    return nullptr;
  }
  // captions[index], or nullptr outside the list.
  static const std::string* at(const std::vector<std::string>& captions, int index) {
    return index >= 0 && index < static_cast<int>(captions.size()) ? &captions[static_cast<std::size_t>(index)] : nullptr;
  }
};

const SettingsCaptions& settingsCaptions();

}  // namespace game
