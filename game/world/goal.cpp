/*
 * Reacts to a loose ball entering the hoop's trigger with a sound, then with the player's cheer.
 * onStart must have found the manager first, since without it nothing happens.
 */
#include "game/world/goal.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/character/walk_support.h"

namespace game {

void Goal::onStart() {
  if (eng::SceneObject* o = gameObject().scene().find("/Main")) main = o->getComponent<Main>();
}

void Goal::onTriggerEnter(eng::Collider& other) {
  Main* m = main.get();
  eng::SceneObject& ballObject = other.gameObject();
  if (!m || ballObject.name() != "bball" || ballObject.transform().parent()) return;
  // Played before the player is looked up, so a basket is heard even when there is no player or
  // animator to cheer.
  m->playSound(m->se40);
  Character* player = Main::rosterCharacter(2);
  eng::Animator* animator = player ? animatorOf(*player) : nullptr;
  if (!animator) return;
  animator->setTrigger("Jump");
  player->showTalkText(Main::English ? "Yeah!" : "我做到了！");
  player->emotion = std::min(100.0f, player->emotion + 10);
  player->pointText("+10 emotion", eng::Color{1, 0.5f, 0.5f, 1});
  player->wow(false);
}

}  // namespace game
