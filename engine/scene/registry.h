#pragma once
// Component types by name: the scene loader creates components from the type
// names in data files, the cloner copies them, and delayed calls and messages
// reach methods by name through the same table (there is no reflection).
//
//   registry.add<Door>("door").method("open", &Door::open).message("SetName", &Door::setName);
//
// Registration happens once at start, before a scene loads (engine types in
// registerEngineComponents, game types in the game's own function). Adding a
// name twice replaces the earlier entry.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/component.h"

namespace eng {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Method = std::function<void(Component&)>;
  using Message = std::function<void(Component&, const std::string&)>;

  struct Entry {
    std::string name;
    Factory create;
    std::unordered_map<std::string, Method> methods;
    std::unordered_map<std::string, Message> messages;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(Entry& e) : entry_(e) {}
    template <class U>
    Builder& method(const std::string& name, void (U::*fn)()) {
      entry_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
      return *this;
    }
    template <class U>
    Builder& message(const std::string& name, void (U::*fn)(const std::string&)) {
      entry_.messages[name] = [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); };
      return *this;
    }

   private:
    Entry& entry_;
  };

  static ComponentRegistry& instance();

  template <class T>
  Builder<T> add(const std::string& name) {
    Entry& e = addEntry(name, typeid(T), [] {
      auto c = std::make_unique<T>();
      noteContactHooks(*c);
      return std::unique_ptr<Component>(std::move(c));
    });
    return Builder<T>(e);
  }
  // The entry named `name`, kept with its methods and messages, for more of
  // them; created as add<T>(name) would when absent. An add() of the same
  // name afterwards still replaces it, so extend after the type's add.
  template <class T>
  Builder<T> extend(const std::string& name) {
    if (Entry* e = findMutable(name)) return Builder<T>(*e);
    return add<T>(name);
  }

  // The entry for a type name or a C++ type; nullptr when not registered.
  const Entry* find(std::string_view name) const;
  const Entry* find(const std::type_info& type) const;
  std::unique_ptr<Component> create(std::string_view name) const;

 private:
  Entry& addEntry(const std::string& name, const std::type_info& type, Factory factory);
  Entry* findMutable(const std::string& name);
  std::unordered_map<std::string, std::unique_ptr<Entry>> byName_;
  std::unordered_map<std::type_index, Entry*> byType_;
};

// A component whose type name the registry did not know when its data was
// loaded. It keeps the data so that nothing is lost, and says so once per type.
class PendingComponent : public Component {
 public:
  std::string pendingType;
  std::string pendingData;  // the JSON text of its fields
};

}  // namespace eng
