/*
 * Carries the exchange between a menu control and the host: askHost sends the request, and the
 * host answers through the named method, which passes its value to hideIfRefused.
 */
#include "game/services/host_control.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"

namespace game {

void HostControl::askHost() { eng::host().call(hostMethod_, gameObject().name(), answerMethod_, TestValue); }

bool HostControl::hideIfRefused(const std::string& value) {
  if (value != "-1") return false;
  eng::logMessage("隐藏" + gameObject().name());
  gameObject().setActive(false);
  return true;
}

void HostPageButton::fields(eng::FieldVisitor& v) {
  v("TestValue", TestValue);
  v("FirstEnable", FirstEnable);
}

void HostPageButton::onEnable() {
  askHost();
  // The host is asked at each enabling, but a second listener would open the page twice per click.
  if (FirstEnable) return;
  FirstEnable = true;
  if (auto* button = gameObject().getComponent<eng::Button>()) {
    const eng::Ref<HostPageButton> self(this);
    button->onClick.addListener([self] {
      if (self) self->openPage();
    });
  }
}

void HostPageButton::openPage() { eng::host().call(pageMethod_); }

}  // namespace game
