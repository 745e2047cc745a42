#pragma once
// EmailManager: the support address line. The host app sends the mailbox
// name (setEmail); the line then reads "客服邮箱：" + name + "@" + the
// support mail domain, a product setting ("supportMailDomain" in
// assets/project.json). The answer "-1" hides the line. The button on the
// same object is switched off: the address is not clickable.
#include <string>

#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "game/services/host_control.h"

namespace game {

class EmailManager : public HostControl {
 public:
  EmailManager() : HostControl("SetEmail", "setEmail") {}

  eng::Ref<eng::Text> EmailNum;

  void fields(eng::FieldVisitor& v) override;
  void onEnable() override;
  void setEmail(const std::string& value);

  // The product's support mail domain, read once per process; empty (and
  // logged) when the setting is missing.
  static const std::string& supportMailDomain();
};

}  // namespace game
