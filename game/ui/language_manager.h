#pragma once
// LanguageManager: picks the language of the scenes' texts and pictures once
// per process and switches every language component to it after each scene
// load.
//
// The first manager of the process reads the stored preference "Language"
// (1 English, any other value Chinese, none: the scene's initLanguage) and
// hooks itself to the engine's scene loads; every later copy destroys its own
// object at creation. What lives on across scenes is the process-wide part
// (mLanguage, isLoad) and the engine hook, so a scene without a manager of its
// own is switched too. The game never writes the preference.
#include "engine/app/service.h"
#include "engine/scene/component.h"
#include "game/ui/language.h"

namespace eng {
class Scene;
}

namespace game {

class LanguageManager : public eng::Behaviour {
 public:
  static inline Language mLanguage = Language::Chinese;
  static inline bool isLoad = false;  // a manager already exists in this process
  Language initLanguage = Language::Chinese;

  void fields(eng::FieldVisitor& v) override;
  void onCreate() override;

  // Every LanguageImageComponent, then every LanguageTextComponent of the
  // current scene, shown or hidden, takes mLanguage.
  static void ChangLanguge();
  // The scene-load handler: switches the scene just loaded.
  static void loadedEve(eng::Scene& scene);
};

// The engine side of LanguageManager's scene-load handler.
class LanguageSceneHook : public eng::EngineService {
 public:
  const char* serviceName() const override { return "language"; }
  void sceneLoaded(eng::Scene& scene) override { LanguageManager::loadedEve(scene); }
};

}  // namespace game
