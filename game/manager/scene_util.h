#pragma once
// Small scene helpers of the game's start-up code.
#include <string>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/data/fields.h"
#include "game/manager/kept_component.h"

namespace eng {
class Renderer;
class SceneObject;
class Transform;
}  // namespace eng

namespace game {

// A position for the log: "(x, y, z)" with one decimal each.
std::string positionText(const eng::Vector3& p);

// The name without a trailing "(Clone)".
std::string withoutClone(const std::string& name);

// A copy of a template, "(Clone)" taken off its name; nullptr when the
// template is missing (the scene logs "template not found").
eng::SceneObject* instantiateNamed(std::string_view templatePath, const eng::Vector3& position,
                                   const eng::Quaternion& rotation, eng::Transform* parent = nullptr);

// The active object at a path, or nullptr with the log line "missing scene object: PATH".
eng::SceneObject* findRequired(std::string_view path);

// Switches of a part held as an object: its renderer, its animator, the
// object's own active flag. Each writes only on a change and does nothing
// for a missing object or component.
void setRendererEnabled(const eng::ObjectRef& object, bool on);
// The same for a part switched every frame, its renderer kept in `kept`.
void setRendererEnabled(const KeptComponent<eng::Renderer>& kept, const eng::ObjectRef& object, bool on);
void setAnimatorEnabled(const eng::ObjectRef& object, bool on);
void setActiveIfChanged(const eng::ObjectRef& object, bool on);

// The first (or the index-th) component of type T on the object, or nullptr.
// The first is found without building a list.
template <class T, class O>
T* componentAt(O* object, std::size_t index = 0) {
  if (!object) return nullptr;
  if (index == 0) return object->template getComponent<T>();
  auto all = object->template getComponents<T>();
  return index < all.size() ? all[index] : nullptr;
}

// The same for the object behind a kept reference (nullptr once it is gone).
template <class T>
T* componentAt(const eng::ObjectRef& object, std::size_t index = 0) {
  return componentAt<T>(object.get(), index);
}

}  // namespace game
