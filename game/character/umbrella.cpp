// The umbrella in the rain: every eligible person in the open carries one
// and puts it away under a roof, when the rain stops, or when what it does
// makes an umbrella unfitting (swimming, sitting, fighting, outdoor sports).
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/day_phase_roster.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using st = Character::st;
using Kind = CharacterType;

// A roof counts only if the upward ray meets it within 30 m and on the default layer; colliders on
// other layers leave the character in the open.
constexpr float kRoofRayMetres = 30;
constexpr std::uint32_t kRoofLayers = 1u << eng::kDefaultLayer;
constexpr int kDry = 0;
constexpr int kRain = 1;

struct Placement {
  eng::Vector3 position;
  eng::Vector3 euler;
};
constexpr Placement kShoulderHeld{{-0.68f, 0.162f, 0.162f}, {-178, 90, -5.7f}};
constexpr Placement kHandHeld{{-0.13f, 0.774f, 0.296f}, {-90, 0, 68.454f}};


// Costumes that go without an umbrella (swimwear and the like).
bool costumeAllows(const Character& c) {
  // The cosNo values are read per sex, and for sex 0 partly per model: cosNo 33 rules the umbrella
  // out for model 0 but not for model 1, while cosNo 3 does so for every model.
  if (c.sex == 0) {
    if (c.cosNo == 3) return false;
    if (c.model == 0 && c.cosNo >= 32 && c.cosNo <= 35) return false;
    if (c.model == 1 && c.cosNo == 32) return false;
    return true;
  }
  return c.cosNo != 1;
}

bool mayCarry(const Character& c) {
  if (inState(c, st::toTennisClub) || inState(c, st::toSwimmingClub) || inState(c, st::sea) ||
      inState(c, st::toBaseBallClub))
    return false;
  if (c.isExit || c.isDead || c.isMobile || c.isSki) return false;
  if (c.sitType > 0 || c.isCrouch || c.isSitdown || c.inPool) return false;
  if (c.type >= static_cast<int>(Kind::zombie) || c.isKind(Kind::guard)) return false;
  // Without a main there is no weather to read, so the answer is no. updateKasa relies on this
  // when it reads main->whether unchecked after this test.
  if (!c.main || c.main->whether == kDry) return false;
  if (const Character* player = Main::rosterCharacter(c.playerNo); player && player->isStraddle == c.no)
    return false;
  if (c.isAimWeapon() || c.isSwingWeapon()) return false;
  return costumeAllows(c);
}

void dropUmbrella(Character& c) {
  // The object goes before the handle is cleared, since the handle is the only way to it here.
  // Calling this with no umbrella is harmless, so updateKasa may do it on every refusal.
  if (eng::SceneObject* umbrella = c.kasa.get()) umbrella->scene().destroy(umbrella);
  c.kasa = {};
}

void openUmbrella(Character& c) {
  // Static flags, shared by all characters: a missing bone or template would otherwise be logged
  // at each update, as kasa stays empty and opening is tried again.
  static bool noTorsoLogged = false;
  static bool noTemplateLogged = false;
  eng::SceneObject* torso = c.playerTorso.get();
  if (!torso) {
    if (!noTorsoLogged) eng::logWarning("umbrella: #" + std::to_string(c.no) + " has no torso bone");
    noTorsoLogged = true;
    return;
  }
  const bool plain = c.sex == 1 || (c.type >= 1 && c.type <= 3);
  const char* name = plain ? "Umbrella" : "Umbrella2";
  if (!torso->scene().templateExists(name)) {
    if (!noTemplateLogged) eng::logWarning(std::string("umbrella: no template ") + name);
    noTemplateLogged = true;
    return;
  }
  // The maid test stands alone; model matters only for sex 0. Both placements are local to the
  // torso bone, so the umbrella follows the body.
  const Placement& at = c.isKind(Kind::maid) || (c.sex == 0 && c.model >= 2) ? kShoulderHeld : kHandHeld;
  eng::SceneObject* umbrella = torso->scene().instantiate(name, &torso->transform());
  if (!umbrella) return;
  umbrella->setName(withoutClone(umbrella->name()));
  umbrella->transform().setLocalPosition(at.position);
  umbrella->transform().setLocalRotation(eng::Quaternion::euler(at.euler.x, at.euler.y, at.euler.z));
  c.kasa = umbrella;
}

}  // namespace

void Character::updateKasa() {
  if (!mayCarry(*this)) {
    dropUmbrella(*this);
    return;
  }
  // Weather that is neither dry nor rain changes nothing: an open umbrella stays open, but none is
  // newly opened.
  if (main->whether != kRain) return;
  // The ray starts inside the body and the umbrella hangs from the torso, so the character's own
  // parts have to be skipped or they would pass for a roof.
  hit = firstHitOutside(&gameObject(), transform().position(), eng::Vector3::up(), kRoofRayMetres, kRoofLayers);
  if (!kasa) {
    if (!hit) openUmbrella(*this);
    return;
  }
  // Somebody else's object named "Umbrella" overhead is no roof, so two carriers side by side
  // don't make each other put theirs away.
  if (hit && hit->object && hit->object->name() != "Umbrella") dropUmbrella(*this);
}

}  // namespace game
