// The live world into a game slot and back: the day, the zombie switches and
// every saved character's fate, money, marks, lover, opinions and head wear.
//
// Saved characters are roster numbers 0-69 with a body and a record, guards
// and the two never-cured zombie kinds (50, 54) excepted; every other entry of
// a slot keeps what it held.
#include <cstddef>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/object.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/services/save_data.h"

namespace game {

namespace {

// Applied on loading only; saving stores the true amount.
constexpr int kMoneyFloor = 1500;

// Row i holds what i thinks of the others. With 70 slots, the opinion of 2 about 5 is entry 2 x 70
// + 5 = 145.
std::size_t opinionIndex(std::size_t i, std::size_t j) { return i * kRosterSlots + j; }

// The record of a saved character at roster number i, else nullptr.
Character* savedCharacter(std::size_t i) {
  // Bodies and records sit in two separate lists that may be shorter than the roster, so both
  // lengths are checked before either is indexed.
  if (i >= kRosterSlots || i >= Main::ch.size() || i >= Main::chcc.size() || !Main::ch[i]) return nullptr;
  Character* c = Main::chcc[i].get();
  if (!c) return nullptr;
  const int kind = c->type;
  if (kind == static_cast<int>(CharacterType::guard) || kind == static_cast<int>(CharacterType::zombie) ||
      kind == static_cast<int>(CharacterType::zombieGirl))
    return nullptr;
  return c;
}

// Types 1 to 5; copyUser2chcc uses this to ignore a stored death or exit.
bool isStaff(int kind) { return kind >= 1 && kind <= 5; }

// A loaded template worn on the head; a missing one is logged and skipped.
void wear(Character& c, const std::string& templatePath) {
  eng::SceneObject* o = instantiateNamed(templatePath, eng::Vector3::zero(), eng::Quaternion::identity());
  if (!o) {
    eng::logWarning("load: #" + std::to_string(c.no) + " keeps no " + templatePath + ": the template is missing");
    return;
  }
  c.AcceEquip(o);
}

// A body that was dead in the slot lies limp and counts as gone.
void layDown(Character& c, int i) {
  // Each of the three components may be absent or already off, so each is looked up and tested on
  // its own.
  if (auto* controller = c.cc ? c.cc->getComponent<eng::CharacterController>() : nullptr;
      controller && controller->enabled())
    controller->setEnabled(false);
  if (auto* animator = c.anim ? c.anim->getComponent<eng::Animator>() : nullptr; animator && animator->enabled())
    animator->setEnabled(false);
  if (auto* agent = c.agent ? c.agent->getComponent<eng::NavMeshAgent>() : nullptr; agent && agent->enabled()) {
    // Stopped and cut off from the transform while still enabled, and only then switched off.
    agent->isStopped = true;
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->setEnabled(false);
  }
  // Comes last, when controller, animator and agent no longer drive the body.
  c.restoreRagDoll(i, false, false);
  // Set even if the slot held only the death.
  c.isExit = true;
}

}  // namespace

// Fills p1 and p1b whichever slot is being written; playSave chooses the key they are stored
// under.
void Main::copyChcc2user() {
  // Created only when absent. An existing slot is written over in place, so entries skipped below
  // keep their earlier values.
  if (!p1) p1 = user{};
  if (!p1b) p1b = user2{};
  user& slot = *p1;
  user2& heads = *p1b;
  slot.day = day;
  slot.ZombieSpawn = ZombieSpawn;
  slot.noZombie = noZombie;
  // Without a player record the look already in the slot stays.
  if (const Character* player = rosterCharacter(playerNo)) {
    slot.sex = player->sex;
    slot.hairNo = player->hairNo;
    slot.rev = player->rev;
    slot.hairColor = player->hairColor;
    slot.megane = player->megane;
    slot.eyeColor = player->eyeColor;
    slot.cosNo = player->cosNo;
    slot.clubNo = player->clubNo;
    slot.model = player->model;
  }
  for (std::size_t i = 0; i < kRosterSlots && i < chcc.size(); ++i) {
    const Character* c = savedCharacter(i);
    if (!c) continue;
    slot.isDead[i] = c->isDead;
    slot.isExit[i] = c->isExit;
    slot.money[i] = c->money;
    slot.inteli[i] = c->inteli;
    slot.lover[i] = c->lover;
    // A reputation list shorter than the roster fills only the start of its row; the rest of the
    // row is left alone.
    for (std::size_t j = 0; j < kRosterSlots && j < c->reputation.size(); ++j)
      slot.reputation[opinionIndex(i, j)] = c->reputation[j];
    heads.hatNo[i] = c->hatNo;
    heads.nekoMimi[i] = c->nekoMimi;
  }
}

// Applies p1 and p1b to the characters that already exist; it creates none. loadComplete is false
// for the whole run and becomes true only after the last character, so it must stay the final
// step.
void Main::copyUser2chcc() {
  loadComplete = false;
  // With nothing loaded, a default slot is applied: day 0, no lovers and opinions of 0.
  if (!p1) p1 = user{};
  if (!p1b) p1b = user2{};
  const user& slot = *p1;
  const user2& heads = *p1b;
  day = slot.day;
  ZombieSpawn = slot.ZombieSpawn;
  noZombie = slot.noZombie;
  if (Character* player = rosterCharacter(playerNo)) player->clubNo = slot.clubNo;

  eng::Random& random = eng::gameRandom();
  for (std::size_t i = 0; i < kRosterSlots && i < chcc.size(); ++i) {
    Character* cp = savedCharacter(i);
    if (!cp) continue;
    Character& c = *cp;
    const int no = static_cast<int>(i);
    // The shopkeeper and nurse numbers are not in the slot, so they are found again from the
    // roster; if several match, the highest number wins.
    if (c.isKind(CharacterType::clerk)) shopperNo = no;
    if (c.isKind(CharacterType::nurse)) nurseNo = no;
    // The player's own fate and head wear are not taken from the slot.
    if (no != playerNo) {
      // Staff are never gone for good.
      c.isDead = slot.isDead[i] && !isStaff(c.type);
      c.isExit = slot.isExit[i] && !isStaff(c.type);
      c.hatNo = heads.hatNo[i];
      c.nekoMimi = heads.nekoMimi[i];
      // Hat numbers start at 1 and the list at 0, so number 3 wears hats[2]. The upper bound is
      // the real length of the list, which guards the index below.
      if (c.hatNo >= 1 && c.hatNo <= static_cast<int>(hats.size()))
        wear(c, "hats/" + hats[static_cast<std::size_t>(c.hatNo - 1)]);
      else if (c.hatNo != 0)
        eng::logWarning("load: #" + std::to_string(no) + " has hat number " + std::to_string(c.hatNo) +
                        ", which names no hat; none is worn");
      if (c.nekoMimi > 0) wear(c, c.nekoMimi == 1 ? "Neko01" : c.nekoMimi == 2 ? "Neko02" : "Neko03");
    }
    // A stored 900 is raised to 1500, while 2000 stays 2000.
    c.money = slot.money[i] < kMoneyFloor ? kMoneyFloor : slot.money[i];
    c.inteli = slot.inteli[i];
    c.lover = slot.lover[i];
    for (std::size_t j = 0; j < kRosterSlots && j < c.reputation.size(); ++j)
      c.reputation[j] = slot.reputation[opinionIndex(i, j)];
    c.UpdateStatusName();
    // These needs are not stored, so each load draws or resets them, for the player too.
    c.hungry = random.range(0.0f, 30.0f);
    c.urine = random.range(0.0f, 75.0f);
    c.power = 100;
    c.emotion = 0;
    c.o2 = 100;
    c.hp = c.hpMax;
    // The dead are laid down where they are. The living who have not left begin again at a start
    // position, heading for the gate; the player and those who have left are not moved here.
    if (c.isDead) {
      layDown(c, no);
    } else if (no != playerNo && !c.isExit) {
      setStartPos(c.type, no);
      c.state = static_cast<int>(Character::st::gotoGate);
      c.newGoal();
    }
  }
  loadComplete = true;
}

// Any number other than 1 means the second slot. The settings, the slot and its head wear are
// saved in turn, and success is reported only if all three were written.
void Main::playSave(int no) {
  const std::string slotKey = no == 1 ? "p1" : "p2";
  bool written = envSave();
  // Must precede the dereferences below, because it creates p1 and p1b when they are absent.
  copyChcc2user();
  SaveData::SetClass(slotKey, *p1);
  // Save() stands on the left so that it still runs after an earlier failure; the other way round,
  // && would skip it.
  written = SaveData::Save() && written;
  SaveData::SetClass(slotKey + "b", *p1b);
  written = SaveData::Save() && written;
  Character* player = rosterCharacter(playerNo);
  if (!written) eng::logWarning("playSave: slot " + slotKey + " is not in the save file; the game was not saved");
  // Without a player there is nobody to show the message, but a failure has been logged by then.
  if (!player) return;
  if (written)
    player->showMessage(English ? "SAVE GAME" : "保存游戏");
  else
    player->showMessage(English ? "SAVE FAILED" : "保存失败");
}

}  // namespace game
