// Small character helpers: a point raised by a height, a character's health,
// the drawing of the current walk and the cherry-blossom hook.
#include <cstddef>

#include "engine/render/line_renderer.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"

namespace game {

eng::Vector3 Character::getPosWithY(eng::Vector3 pos, float y) {
  pos.y += y;
  if (pos.y < 0) pos.y = 0;
  return pos;
}

float Character::getHP(int no2) {
  const Character* other = rosterCharacter(no2);
  return other ? other->hp : 0;
}

void Character::LineRender() {
  eng::LineRenderer* line = LR ? LR->getComponent<eng::LineRenderer>() : nullptr;
  const int corners = static_cast<int>(path.size());
  if (!line || corners == 0 || index < 1 || index > corners - 1) return;
  // Corners already passed are drawn where the character stands.
  const float raise = playerHead ? playerHead->transform().position().y / 2 : 0;
  line->setPositionCount(corners);
  for (int i = 0; i < corners; ++i) {
    eng::Vector3 p = i < index ? transform().position() : path[static_cast<std::size_t>(i)];
    p.y += raise;
    line->setPosition(i, p);
  }
}

void Character::spawnSakura() {}

}  // namespace game
