/*
 * Reads two sprite names from the scene data and, at a language switch, puts one of them into the
 * image element of the same object.
 */
#include "game/ui/language_image_component.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"

namespace game {

void LanguageImageComponent::fields(eng::FieldVisitor& v) {
  v("ChineseSprite", ChineseSprite);
  v("EnglishSprite", EnglishSprite);
}

void LanguageImageComponent::ChangLanguage(Language language) {
  if (!mImage) mImage = gameObject().getComponent<eng::Image>();
  if (!mImage) {
    eng::logWarning("LanguageImageComponent: no image element on \"" + gameObject().name() + "\"");
    return;
  }
  // Any language other than Chinese takes the English sprite.
  mImage->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}

}  // namespace game
