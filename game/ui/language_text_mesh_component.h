#pragma once
// LanguageTextMeshComponent: the Chinese and English forms of a 3D text in the
// world. World texts keep the text they were made with in every language:
// the language switch passes them by.
#include <string>

#include "engine/data/fields.h"
#include "engine/scene/component.h"

namespace game {

class LanguageTextMeshComponent : public eng::Component {
 public:
  std::string ChineseText;
  std::string EnglishText;

  void fields(eng::FieldVisitor& v) override {
    v("ChineseText", ChineseText);
    v("EnglishText", EnglishText);
  }
};

}  // namespace game
