#pragma once
// The characters the UI can show, for the window's font atlas: every
// character of every Text (inactive ones included) and of every InputField's
// text and placeholder in the scene, plus those of `extra` (texts that only
// appear later: translations, template rows, messages). Sorted, each once,
// control characters left out.
#include <string>
#include <vector>

namespace eng {

class Scene;

std::vector<char32_t> collectUiCharacters(const Scene& scene, const std::vector<std::string>& extra = {});

}  // namespace eng
