/*
 * Turns clicks on the object's Button into a message: creation registers a listener, and each
 * click sends `method` to `target`.
 */
#include "game/testscenes/click_message.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"

namespace game::testscene {

void ClickMessage::fields(eng::FieldVisitor& v) {
  v("target", target);
  v("method", method);
}

void ClickMessage::onCreate() {
  auto* button = gameObject().getComponent<eng::Button>();
  if (!button) {
    eng::logWarning("ClickMessage on " + gameObject().name() + ": no Button");
    return;
  }
  // Captures a handle, not a bare pointer, so a click that comes after this component is gone is
  // ignored.
  button->onClick.addListener([self = eng::Ref<ClickMessage>(this)] {
    const ClickMessage* c = self.get();
    if (!c) return;
    if (!c->target) {
      eng::logWarning("ClickMessage on " + c->gameObject().name() + ": no target for " + c->method);
      return;
    }
    c->target->sendMessage(c->method);
  });
}

}  // namespace game::testscene
