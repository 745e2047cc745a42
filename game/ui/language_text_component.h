#pragma once
// LanguageTextComponent: a UI text with a Chinese and an English form, written
// into the text element on the same object when the language is switched and
// isChangLanguage is set (otherwise the text is left alone).
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "game/ui/language.h"

namespace game {

class LanguageTextComponent : public eng::Component {
 public:
  eng::Ref<eng::Text> mText;  // found on first use
  std::string ChineseText;
  std::string EnglishText;
  bool isChangLanguage = false;

  void fields(eng::FieldVisitor& v) override;
  void ChangLanguage(Language language);
};

}  // namespace game
