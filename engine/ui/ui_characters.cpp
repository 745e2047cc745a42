/*
 * Gathers the code points of all texts and input fields in a scene, plus the extra strings, into
 * one sorted list without duplicates.
 */
#include "engine/ui/ui_characters.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace eng {

std::vector<char32_t> collectUiCharacters(const Scene& scene, const std::vector<std::string>& extra) {
  std::vector<char32_t> out;
  const auto add = [&out](const std::string& s) {
    for (char32_t c : decodeUtf8(s))
      if (c >= 0x20 && c != 0x7F) out.push_back(c);
  };
  for (const Text* t : scene.findAllComponents<Text>(true)) add(t->text);
  for (const InputField* f : scene.findAllComponents<InputField>(true)) {
    add(f->text);
    add(f->placeholder);
  }
  for (const std::string& s : extra) add(s);
  std::sort(out.begin(), out.end());
  // unique drops only neighbouring duplicates, so the sort must come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace eng
