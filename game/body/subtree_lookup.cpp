// Look-ups by child name over a body's subtree, and the manager's operations
// on whole body objects (tear-down and pose copy).
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

// Matches names by containment, whereas FindDeep2 needs the whole name to be equal; both give null
// for a null root.
eng::SceneObject* Character::FindDeep(eng::SceneObject* self, const std::string& name) {
  return self ? self->findDeep(name) : nullptr;
}

eng::SceneObject* Character::FindDeep2(eng::SceneObject* self, const std::string& name) {
  return self ? self->findDeepExact(name) : nullptr;
}

// Same lookup as Character's, but a miss is logged, and a null root counts as a miss.
eng::SceneObject* Main::FindDeep(eng::SceneObject* self, const std::string& name) const {
  eng::SceneObject* found = Character::FindDeep(self, name);
  if (!found) eng::logWarning("finddeep:Notfound name=" + name);
  return found;
}

eng::SceneObject* Main::FindDeep2(eng::SceneObject* self, const std::string& name) const {
  eng::SceneObject* found = Character::FindDeep2(self, name);
  if (!found) eng::logWarning("finddeep:Notfound name=" + name);
  return found;
}

void Main::AllDestroy(eng::SceneObject* o) {
  if (!o) return;
  for (eng::Transform* child : o->transform().children()) o->scene().destroy(&child->gameObject());
  o->scene().destroy(o);
}

// Keeps the object itself and those direct children named exactly "gravel".
void Main::AllDestroy2(eng::SceneObject* o) {
  if (!o) return;
  for (eng::Transform* child : o->transform().children())
    if (child->gameObject().name() != "gravel") o->scene().destroy(&child->gameObject());
}

// Copies local position and rotation, not scale. The two roots are paired without comparing names;
// below them children are paired by equal name, and a source child with no namesake is skipped
// with its whole subtree.
void Main::CopyTransformRecursively(eng::Transform& src, eng::Transform& dst) {
  dst.setLocalPosition(src.localPosition());
  dst.setLocalRotation(src.localRotation());
  for (eng::Transform* from : src.children()) {
    for (eng::Transform* to : dst.children()) {
      if (to->gameObject().name() != from->gameObject().name()) continue;
      CopyTransformRecursively(*from, *to);
      // The first namesake wins, so two source children both named "a" write to the same target
      // and the later one's pose remains.
      break;
    }
  }
}

}  // namespace game
