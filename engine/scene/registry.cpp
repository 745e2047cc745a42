/*
 * Keeps a process-wide table of component types, from which components are created and their
 * methods reached. The name map owns each entry; the type map only points into it, so both
 * look-ups meet in one place.
 */
#include "engine/scene/registry.h"

namespace eng {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry r;
  return r;
}

ComponentRegistry::Entry& ComponentRegistry::addEntry(const std::string& name, const std::type_info& type,
                                                      Factory factory) {
  auto entry = std::make_unique<Entry>();
  entry->name = name;
  entry->create = std::move(factory);
  // The entry lives on the heap, so this reference survives the move into the map.
  Entry& ref = *entry;
  byName_[name] = std::move(entry);
  byType_[std::type_index(type)] = &ref;
  return ref;
}

ComponentRegistry::Entry* ComponentRegistry::findMutable(const std::string& name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

// Matches the exact type: a registered base does not answer for its derived class.
const ComponentRegistry::Entry* ComponentRegistry::find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  const Entry* e = find(name);
  return e ? e->create() : nullptr;
}

}  // namespace eng
