/*
 * Wraps scene look-ups, template copies and component switches so that start-up code need not
 * repeat the null checks. Look-ups hand back nullptr when nothing is found, and the switches
 * accept references whose object or component is missing. The switches compare before they write,
 * so calling them again with the same value changes nothing.
 */
#include "game/manager/scene_util.h"

#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/app/engine.h"

namespace game {

std::string positionText(const eng::Vector3& p) {
  // snprintf stops at the buffer's end, so extremely large coordinates cut the text short instead
  // of overrunning it.
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

std::string withoutClone(const std::string& name) {
  constexpr std::string_view suffix = "(Clone)";
  // The length test must come first, because the unsigned subtraction would wrap for a shorter
  // name. One suffix is removed per call: "Chair(Clone)" gives "Chair", while
  // "Chair(Clone)(Clone)" keeps one.
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    return name.substr(0, name.size() - suffix.size());
  return name;
}

eng::SceneObject* instantiateNamed(std::string_view templatePath, const eng::Vector3& position,
                                   const eng::Quaternion& rotation, eng::Transform* parent) {
  eng::SceneObject* o = eng::currentScene().instantiate(templatePath, position, rotation, parent);
  // Look-ups by name expect the template's plain name, so the suffix goes before the caller gets
  // the object.
  if (o) o->setName(withoutClone(o->name()));
  return o;
}

eng::SceneObject* findRequired(std::string_view path) {
  eng::SceneObject* o = eng::currentScene().find(path);
  if (!o) eng::logWarning("missing scene object: " + std::string(path));
  return o;
}

void setRendererEnabled(const eng::ObjectRef& object, bool on) {
  if (auto* renderer = componentAt<eng::Renderer>(object); renderer && renderer->enabled != on) renderer->enabled = on;
}

void setRendererEnabled(const KeptComponent<eng::Renderer>& kept, const eng::ObjectRef& object, bool on) {
  // The kept component replaces the fresh look-up that the other overload makes on each call.
  if (eng::Renderer* renderer = kept.of(object); renderer && renderer->enabled != on) renderer->enabled = on;
}

void setAnimatorEnabled(const eng::ObjectRef& object, bool on) {
  if (auto* animator = componentAt<eng::Animator>(object); animator && animator->enabled() != on)
    animator->setEnabled(on);
}

void setActiveIfChanged(const eng::ObjectRef& object, bool on) {
  if (object && object->activeSelf() != on) object->setActive(on);
}

}  // namespace game
