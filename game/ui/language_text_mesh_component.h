#pragma once
// LanguageTextMeshComponent: the Chinese and English forms of a 3D text in the
// world. World texts keep the text they were made with in every language:
// the language switch passes them by.
#include <string>

#include "engine/data/fields.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/ui/language.h"

namespace game {

class LanguageTextMeshComponent : public eng::Component {
 public:
  eng::Ref<eng::TextMesh> mText;
  std::string ChineseText;
  std::string EnglishText;

  void fields(eng::FieldVisitor& v) override {
    v("mText", mText);
    v("ChineseText", ChineseText);
    v("EnglishText", EnglishText);
  }
  void ChangLanguage(Language) {}
};

}  // namespace game
