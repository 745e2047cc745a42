#include "game/manager/scene_util.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/app/engine.h"

namespace game {

std::string withoutClone(const std::string& name) {
  constexpr std::string_view suffix = "(Clone)";
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    return name.substr(0, name.size() - suffix.size());
  return name;
}

eng::SceneObject* instantiateNamed(std::string_view templatePath, const eng::Vector3& position,
                                   const eng::Quaternion& rotation, eng::Transform* parent) {
  eng::SceneObject* o = eng::currentScene().instantiate(templatePath, position, rotation, parent);
  if (o) o->setName(withoutClone(o->name()));
  return o;
}

eng::SceneObject* findRequired(std::string_view path) {
  eng::SceneObject* o = eng::currentScene().find(path);
  if (!o) eng::logWarning("missing scene object: " + std::string(path));
  return o;
}

}  // namespace game
