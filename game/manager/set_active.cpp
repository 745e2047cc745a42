/*
 * Looks up scene objects for the manager and the characters: a child by name under a parent, to
 * switch it on or off, and a roster entry by number. Both SetActive methods share one search over
 * direct children, so grandchildren are not found; the manager's logs a miss and the character's
 * stays silent. The roster lookups answer nullptr for a number out of range, so callers test the
 * result.
 */
#include <string>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

namespace {

// The first direct child of `parent` named `name`, hidden children included.
eng::SceneObject* directChildNamed(const eng::ObjectRef& parent, const std::string& name) {
  eng::SceneObject* p = parent.get();
  if (!p) return nullptr;
  for (eng::Transform* child : p->transform().children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}

}  // namespace

void Main::SetActive(const eng::ObjectRef& parent, const std::string& name, bool b) {
  eng::SceneObject* child = directChildNamed(parent, name);
  if (!child) {
    eng::logWarning("setActive:Notfound name=" + name);
    return;
  }
  child->setActive(b);
}

void Character::SetActive(const eng::ObjectRef& parent, const std::string& name, bool b) {
  if (eng::SceneObject* child = directChildNamed(parent, name)) child->setActive(b);
}

// Both lists must reach `no` and the body in ch must still be there, or the answer is nullptr.
Character* Main::rosterCharacter(int no) {
  // A destroyed character leaves its place in both lists empty.
  if (no < 0 || no >= static_cast<int>(chcc.size()) || no >= static_cast<int>(ch.size()) ||
      !ch[static_cast<std::size_t>(no)])
    return nullptr;
  return chcc[static_cast<std::size_t>(no)].get();
}

eng::SceneObject* Main::rosterBody(int no) {
  if (no < 0 || no >= static_cast<int>(ch.size())) return nullptr;
  return ch[static_cast<std::size_t>(no)].get();
}

}  // namespace game
