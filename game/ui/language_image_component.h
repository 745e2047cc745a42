#pragma once
// LanguageImageComponent: a UI image with a Chinese and an English sprite,
// chosen for the image element on the same object when the language is
// switched.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "game/ui/language.h"

namespace game {

class LanguageImageComponent : public eng::Component {
 public:
  eng::Ref<eng::Image> mImage;  // found on first use
  std::string ChineseSprite;
  std::string EnglishSprite;

  void fields(eng::FieldVisitor& v) override;
  void ChangLanguage(Language language);
};

}  // namespace game
