/*
 * Turns lookups that may miss into results the body code can use: a null pointer for an absent
 * object, the nearest entry for an index out of range. The helpers work alone, and the one state
 * kept is the manager reference stored on the character.
 */
#include "game/body/body_parts.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

eng::SceneObject* placeTemplate(eng::Scene& scene, const std::string& path, eng::Transform* parent) {
  eng::SceneObject* o = scene.instantiate(path, parent);
  if (!o) return nullptr;
  o->setName(withoutClone(o->name()));
  o->transform().setLocalPosition({0, 0, 0});
  o->transform().setLocalRotation(eng::Quaternion::identity());
  return o;
}

const std::string& clampedEntry(const std::vector<std::string>& entries, int index, std::string_view what) {
  static const std::string none;
  if (entries.empty()) {
    eng::logWarning(std::string(what) + " has no entries; index " + std::to_string(index) + " left empty");
    return none;
  }
  const int last = static_cast<int>(entries.size()) - 1;
  if (index < 0 || index > last) {
    // With five entries, index 7 reads entry 4 and index -3 reads entry 0.
    const int used = index < 0 ? 0 : last;
    eng::logWarning(std::string(what) + " index " + std::to_string(index) + " outside 0.." + std::to_string(last) +
                    ", using " + std::to_string(used));
    return entries[static_cast<std::size_t>(used)];
  }
  return entries[static_cast<std::size_t>(index)];
}

Main* managerOf(Character& character) {
  // The search runs while the reference is empty, so a call made before "/Main" exists returns
  // null and a later call tries again.
  if (!character.main)
    if (eng::SceneObject* o = character.gameObject().scene().findAnyPath("/Main")) character.main = o->getComponent<Main>();
  return character.main.get();
}

eng::SceneObject* carrierBone(const Character& c, std::string_view bone) {
  if (bone == "head") return c.playerHead.get();
  if (bone == "torso") return c.playerTorso.get();
  if (bone == "leftHand") return c.playerLeftHand.get();
  return c.playerRightHand.get();
}

}  // namespace game
