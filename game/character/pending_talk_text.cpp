// pending: the speech balloon's own step replaces this; it only puts the line
// into the balloon text.
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "game/character/character.h"

namespace game {

void Character::showTalkText(const std::string& text) {
  if (type == 50 || !fukidasi) return;
  if (auto* balloon = fukidasi->getComponent<eng::TextMesh>()) balloon->text = text;
}

}  // namespace game
