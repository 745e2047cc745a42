// Names, balloon and HUD lines, as far as start-up needs them.
#include <string>

#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"

namespace game {
namespace {

// A missing object or one without a text component is passed over silently.
void setUiText(eng::SceneObject* o, const std::string& text) {
  if (auto* line = o ? o->getComponent<eng::Text>() : nullptr) line->text = text;
}

}  // namespace

void Character::UpdateStatusName() {
  if (auto* plate = StatusText ? StatusText->getComponent<eng::TextMesh>() : nullptr) plate->text = getName(no);
}

std::string Character::getName(int n) {
  // Without this check an unknown number would give a lone space, since both halves come back
  // empty.
  if (n < 0 || n >= static_cast<int>(Main::chcc.size()) || !Main::chcc[static_cast<std::size_t>(n)]) return {};
  return getLname(n) + " " + getFname(n);
}

std::string Character::getLname(int n) {
  if (n < 0 || n >= static_cast<int>(Main::chcc.size()) || !Main::chcc[static_cast<std::size_t>(n)]) return {};
  // Two look-ups: n picks the character, whose lname then picks the entry in the name table. An
  // index outside the table gives an empty name.
  const int index = Main::chcc[static_cast<std::size_t>(n)]->lname;
  const auto& table = Main::lnamesE();
  return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : std::string();
}

std::string Character::getFname(int n) {
  if (n < 0 || n >= static_cast<int>(Main::chcc.size()) || !Main::chcc[static_cast<std::size_t>(n)]) return {};
  const int index = Main::chcc[static_cast<std::size_t>(n)]->fname;
  const auto& table = Main::fnamesE();
  return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : std::string();
}

void Character::showTalkText(const std::string& text) {
  // Empty text zeroes the timer; otherwise the player's own line gets 8 and anyone else's 40. This
  // happens even when there is no balloon to write to.
  ballonTalkTimer = text.empty() ? 0 : (no == playerNo ? 8.0f : 40.0f);
  if (auto* balloon = fukidasi ? fukidasi->getComponent<eng::TextMesh>() : nullptr) balloon->text = Main::TL(text);
}

void Character::showMessage(const std::string& text) {
  setUiText(gameMessage.get(), Main::TL(text));
  // Empty text clears the message and its timer together.
  mesTimer = text.empty() ? 0 : 11.0f;
}

// These four lines show the text as given, without Main::TL, and start no timer.
void Character::showActionText(const std::string& text) { setUiText(ActionText.get(), text); }
void Character::showActionText1(const std::string& text) { setUiText(ActionText1.get(), text); }
void Character::showActionText2(const std::string& text) { setUiText(ActionText2.get(), text); }
void Character::showActionStatic(const std::string& text) { setUiText(ActionStatic.get(), text); }

void Character::SetActive(eng::SceneObject* parent, const std::string& name, bool b) {
  if (!parent) return;
  // Only direct children are searched, and the first with the name is switched; later siblings of
  // the same name keep their state.
  for (eng::Transform* child : parent->transform().children())
    if (child->gameObject().name() == name) {
      child->gameObject().setActive(b);
      return;
    }
}

}  // namespace game
