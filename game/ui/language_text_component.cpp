/*
 * Reads the two forms of a text from the scene data and, at a language switch, writes one of them
 * into the text element of the same object.
 */
#include "game/ui/language_text_component.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"

namespace game {

void LanguageTextComponent::fields(eng::FieldVisitor& v) {
  v("ChineseText", ChineseText);
  v("EnglishText", EnglishText);
  v("isChangLanguage", isChangLanguage);
}

void LanguageTextComponent::ChangLanguage(Language language) {
  if (!mText) mText = gameObject().getComponent<eng::Text>();
  // Tested before the missing-element warning, so a component that opted out stays silent.
  if (!isChangLanguage) return;
  if (!mText) {
    eng::logWarning("LanguageTextComponent: no text element on \"" + gameObject().name() + "\"");
    return;
  }
  mText->text = language == Language::Chinese ? ChineseText : EnglishText;
}

}  // namespace game
