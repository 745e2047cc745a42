#include "game/character/character.h"

#include <algorithm>

#include "game/manager/main.h"

namespace game {
namespace {

struct KindPair {
  CharacterType human;
  CharacterType zombie;
};

// Kinds with a zombie form of their own; every other human kind becomes a zombieHuman.
constexpr KindPair kOwnZombieForms[] = {
    {CharacterType::guard, CharacterType::zombieGuard},   {CharacterType::maid, CharacterType::zombieMaid},
    {CharacterType::badGirl, CharacterType::zombieBadGirl}, {CharacterType::badBoy, CharacterType::zombieBadBoy},
    {CharacterType::shrineMaiden, CharacterType::zombieShrineMaiden},
};

constexpr int code(CharacterType t) { return static_cast<int>(t); }

// The kind of the person who was given roster number `no` at spawning.
int humanKindByRosterNo(int no) {
  const int teachers = Main::TeacherStartNo;
  const int staff = teachers + Main::classMax;  // the clerk, then principal, nurse and the two town figures
  if (no < teachers) return code(CharacterType::student);
  if (no < staff) return code(CharacterType::teacher);
  constexpr CharacterType kStaffKinds[] = {CharacterType::clerk, CharacterType::principal, CharacterType::nurse,
                                           CharacterType::crowd, CharacterType::crowd2};
  if (no - staff < static_cast<int>(std::size(kStaffKinds))) return code(kStaffKinds[no - staff]);
  if (no == 64) return code(CharacterType::lecturer);
  if (no == 67) return code(CharacterType::hairdresser);
  return code(CharacterType::zombieHuman);
}

}  // namespace

int Character::zombieKindOf(int kind) {
  if (!isHumanKind(kind)) return kind;
  for (const KindPair& p : kOwnZombieForms)
    if (kind == code(p.human)) return code(p.zombie);
  return code(CharacterType::zombieHuman);
}

int Character::curedKindOf(int kind, int rosterNo) {
  if (kind == code(CharacterType::zombieHuman)) return humanKindByRosterNo(rosterNo);
  for (const KindPair& p : kOwnZombieForms)
    if (kind == code(p.zombie)) return code(p.human);
  return kind;  // people, and the wave zombies that were never anyone
}

void Character::pushTalk() {
  if (no == playerNo && !Main::Auto) return;
  stackPoint = std::clamp(stackPoint, 0, kStateStackSize - 1);
  stateStack[static_cast<std::size_t>(stackPoint)].state = state;
  stackPoint = std::min(stackPoint + 1, kStateStackSize - 1);
}

void Character::popTalk() {
  if (no == playerNo && !Main::Auto) return;
  stackPoint = std::clamp(stackPoint - 1, 0, kStateStackSize - 1);
  state = stateStack[static_cast<std::size_t>(stackPoint)].state;
}

}  // namespace game
