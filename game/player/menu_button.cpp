/*
 * Joins a click on the object's Button to a scene load request, and the escape key, polled each
 * frame, to a quit request.
 */
#include "game/player/menu_button.h"

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"

namespace game {

void MenuButton::fields(eng::FieldVisitor& v) { v("SceneName", SceneName); }

void MenuButton::onCreate() {
  if (auto* button = gameObject().getComponent<eng::Button>()) {
    // The listener holds a Ref instead of a bare this and tests it on each click, so a click that
    // finds no component behind it does nothing.
    eng::Ref<MenuButton> self(this);
    button->onClick.addListener([self] {
      if (MenuButton* b = self.get()) b->ButtonClick();
    });
  }
}

void MenuButton::onFrame() {
  const bool held = eng::input().getKey("escape");
  if (!held) escapeReleased_ = true;
  if (held && escapeReleased_) eng::Engine::current().requestQuit();
}

void MenuButton::ButtonClick() {
  if (SceneName.empty()) {
    eng::logWarning("MenuButton: no scene to load");
    return;
  }
  eng::Engine::current().requestSceneLoad(SceneName);
}

}  // namespace game
