// The fixed captions of the top menu, the setup menu, the warp menu and the
// confirm dialog, in Chinese or in English (translated to Spanish where the
// translation table has them).
#include <algorithm>
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/manager/main.h"
#include "game/ui/canvas_tables.h"

namespace game {

namespace {

eng::Text* captionText(eng::Scene& scene, const std::string& path) {
  eng::SceneObject* element = scene.find("/Canvas/" + path);
  if (!element) return nullptr;
  if (auto* text = element->getComponent<eng::Text>()) return text;
  eng::Transform* label = element->transform().find("Text");
  return label ? label->gameObject().getComponent<eng::Text>() : nullptr;
}

void writeCaptions(Main& main, bool english) {
  const CanvasTables& tables = canvasTables();
  eng::Scene& scene = main.gameObject().scene();
  Main::SetActive(Main::canvas, "Move", true);
  Main::SetActive(Main::canvas, "SetupMenu", true);
  const std::vector<std::string>& captions = english ? tables.englishCaptions : tables.chineseCaptions;
  for (std::size_t i = 0; i < tables.captionPaths.size() && i < captions.size(); ++i) {
    const std::string& path = tables.captionPaths[i];
    const std::string& caption = captions[i];
    if (caption.empty()) continue;
    // A panel that is not showing keeps its captions.
    if (!scene.find("/Canvas/" + path.substr(0, path.find('/')))) continue;
    eng::Text* text = captionText(scene, path);
    if (!text) continue;
    const auto& untranslated = tables.untranslatedCaptions;
    const bool translate = english && std::find(untranslated.begin(), untranslated.end(), path) == untranslated.end();
    text->text = translate ? Main::TL(caption) : caption;
  }
  Main::SetActive(Main::canvas, "SetupMenu", false);
  Main::SetActive(Main::canvas, "Move", false);
}

}  // namespace

void Main::setupJapanese() { writeCaptions(*this, false); }

void Main::setupEnglish() { writeCaptions(*this, true); }

}  // namespace game
