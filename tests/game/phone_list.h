#pragma once
// The rows the phone's list holds now (those being destroyed left out), their
// texts and the (group, number) pairs their buttons report.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/manager/main.h"
#include "game/ui/button_click_binding.h"

namespace phone_list {

inline std::vector<eng::SceneObject*> rows(const game::Main& m) {
  std::vector<eng::SceneObject*> out;
  if (!m.MobileView) return out;
  for (eng::Transform* t : m.MobileView->transform().children())
    if (!t->gameObject().destroyPending()) out.push_back(&t->gameObject());
  return out;
}

inline std::string rowText(const eng::SceneObject& row) {
  const auto* label = row.getComponentInChildren<eng::Text>(true);
  return label ? label->text : "<no text>";
}

inline std::vector<std::pair<int, int>> bindings(const eng::SceneObject& row) {
  std::vector<std::pair<int, int>> bound;
  for (eng::Transform* t : row.transform().children())
    if (const auto* b = t->gameObject().getComponent<game::buttonClickBinding>()) bound.emplace_back(b->group, b->number);
  return bound;
}

}  // namespace phone_list
