/*
 * Settles one language for the whole process and pushes it into the image and text components of a
 * scene. The first manager created sets mLanguage and registers the engine service, whose
 * scene-load call ends in loadedEve. ChangLanguge runs the same pass over the current scene on
 * request.
 */
#include "game/ui/language_manager.h"

#include <memory>

#include "engine/app/engine.h"
#include "engine/core/prefs.h"
#include "engine/data/fields.h"
#include "engine/scene/scene.h"
#include "game/ui/language_image_component.h"
#include "game/ui/language_text_component.h"

namespace game {

void LanguageManager::fields(eng::FieldVisitor& v) {
  int language = static_cast<int>(initLanguage);
  v("initLanguage", language);
  // Only a load writes the member back; a stored 7, like anything but 1, becomes Chinese.
  if (v.loading()) initLanguage = language == static_cast<int>(Language::English) ? Language::English : Language::Chinese;
}

void LanguageManager::onCreate() {
  eng::Scene& scene = gameObject().scene();
  if (isLoad) {
    scene.destroy(&gameObject());
    return;
  }
  isLoad = true;
  if (eng::prefs::hasKey("Language"))
    mLanguage = eng::prefs::getInt("Language", 0) == 1 ? Language::English : Language::Chinese;
  else
    mLanguage = initLanguage;
  eng::Engine& engine = scene.engine();
  // A second hook would run the whole switch twice per scene load.
  if (!engine.service<LanguageSceneHook>()) engine.addService(std::make_unique<LanguageSceneHook>());
}

void LanguageManager::ChangLanguge() {
  if (eng::Engine::exists()) loadedEve(eng::currentScene());
}

void LanguageManager::loadedEve(eng::Scene& scene) {
  for (LanguageImageComponent* image : scene.findAllComponents<LanguageImageComponent>(true))
    image->ChangLanguage(mLanguage);
  for (LanguageTextComponent* text : scene.findAllComponents<LanguageTextComponent>(true))
    text->ChangLanguage(mLanguage);
}

}  // namespace game
