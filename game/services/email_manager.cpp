/*
 * Fills in or hides the support address line once the host has answered. Enabling sends the
 * request, and setEmail takes the answer and joins it to the domain from the project settings.
 */
#include "game/services/email_manager.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/json_record.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"

namespace game {
namespace {
struct SupportSettings {
  std::string supportMailDomain;
  void fields(eng::FieldVisitor& v) { v("supportMailDomain", supportMailDomain); }
};
}  // namespace

const std::string& EmailManager::supportMailDomain() {
  // The static runs its initialiser on the first call only, so the warning appears at most once
  // and a changed setting needs a restart.
  static const std::string domain = [] {
    SupportSettings settings;
    if (const auto text = eng::readResourceText("project.json")) eng::fromJsonText(*text, settings);
    if (settings.supportMailDomain.empty()) eng::logWarning("project.json: no \"supportMailDomain\"; the support address has no domain");
    return settings.supportMailDomain;
  }();
  return domain;
}

void EmailManager::fields(eng::FieldVisitor& v) {
  v("EmailNum", EmailNum);
  v("TestValue", TestValue);
}

void EmailManager::onEnable() {
  askHost();
  if (auto* button = gameObject().getComponent<eng::Button>()) button->setEnabled(false);
}

void EmailManager::setEmail(const std::string& value) {
  // Tested first, so a refused line is hidden even when EmailNum is not set.
  if (hideIfRefused(value)) return;
  if (!EmailNum) {
    eng::logWarning("EmailManager: no text for the support address on \"" + gameObject().name() + "\"");
    return;
  }
  const std::string& domain = supportMailDomain();
  // With no domain the "@" is dropped too: "abc" gives "客服邮箱：abc".
  EmailNum->text = "客服邮箱：" + value + (domain.empty() ? "" : "@" + domain);
}

}  // namespace game
