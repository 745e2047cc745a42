#pragma once
// Finding an object's components by the type name the data files give them,
// whether their type is built yet (a registered component) or still pending
// (kept as its data until the behaviour exists): the tests check the data
// before every behaviour is written.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace component_lookup {

// Empty for a component of a type the registry does not know.
inline std::string typeName(const eng::Component& c) {
  if (auto* pending = dynamic_cast<const eng::PendingComponent*>(&c)) return pending->pendingType;
  const auto* entry = eng::ComponentRegistry::instance().find(typeid(c));
  return entry ? entry->name : std::string();
}

inline std::vector<eng::Component*> componentsOf(const eng::SceneObject& o, std::string_view type) {
  std::vector<eng::Component*> out;
  for (eng::Component* c : o.getComponents<eng::Component>())
    if (typeName(*c) == type) out.push_back(c);
  return out;
}

inline eng::Component* componentOf(const eng::SceneObject& o, std::string_view type) {
  auto all = componentsOf(o, type);
  return all.empty() ? nullptr : all.front();
}

inline bool has(const eng::SceneObject& o, std::string_view type) { return componentOf(o, type) != nullptr; }

}  // namespace component_lookup
