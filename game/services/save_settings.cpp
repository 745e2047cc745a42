/*
 * Turns strings from the project's JSON resource into a save file name and a pair of cipher
 * blocks. loadSaveSettings fills the members through fields(), and a caller checks valid() before
 * using fileName() or cipher(), since neither of those tests its input.
 */
#include "game/services/save_settings.h"

#include <algorithm>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/json_record.h"

namespace game {
namespace {
// The explicit length 3 keeps the NUL character in the search set; built from the bare literal,
// the string would end before it.
bool plainNamePart(const std::string& part) {
  return !part.empty() && part.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

eng::aes::Block blockOf(const std::string& text) {
  eng::aes::Block block{};
  std::copy_n(text.begin(), std::min(text.size(), block.size()), block.begin());
  return block;
}
}  // namespace

void SaveSettings::fields(eng::FieldVisitor& v) {
  v("company", company);
  v("product", product);
  v("saveKey", saveKey);
  v("saveIV", saveIV);
}

bool SaveSettings::valid() const {
  // Both checks run before the return, so one call logs both problems.
  bool ok = true;
  if (!plainNamePart(company) || !plainNamePart(product)) {
    eng::logError("save settings: \"company\" and \"product\" must be non-empty names without path separators");
    ok = false;
  }
  if (saveKey.size() != eng::aes::kBlockSize || saveIV.size() != eng::aes::kBlockSize) {
    eng::logError("save settings: \"saveKey\" and \"saveIV\" must be 16 characters each");
    ok = false;
  }
  return ok;
}

std::string SaveSettings::fileName() const { return company + "." + product + ".savedata.json"; }

SaveCipher SaveSettings::cipher() const { return {blockOf(saveKey), blockOf(saveIV)}; }

SaveSettings loadSaveSettings() {
  SaveSettings settings;
  if (const auto text = eng::readResourceText("project.json")) {
    std::string error;
    if (!eng::fromJsonText(*text, settings, &error)) eng::logError("save settings: project.json: " + error);
  }
  return settings;
}

}  // namespace game
