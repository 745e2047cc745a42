/*
 * Releases characters parented directly to the given object and less than 5 m from the player:
 * each is unparented and its wait flag cleared, so followPath can move it again.
 */
#include <cstddef>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {

void Character::getoffNearHuman(eng::SceneObject* parent) {
  eng::SceneObject* player = Main::rosterBody(playerNo);
  if (!parent || !player) return;
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    Character* c = Main::chcc[i].get();
    // Main::ch may be shorter than Main::chcc, so the index is checked first.
    eng::SceneObject* body = Main::ch.size() > i ? Main::ch[i].get() : nullptr;
    if (!c || !body || c->no == playerNo) continue;
    if (body->transform().parent() != &parent->transform()) continue;
    if (eng::Vector3::distance(body->transform().position(), player->transform().position()) >= 5) continue;
    c->wait = false;
    body->transform().setParent(nullptr);
  }
}

}  // namespace game
