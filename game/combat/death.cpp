// Death with and without blood, the dying routines, screams, blood effects,
// the headless zombie body and the burning victim.
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/body/body_parts.h"
#include "game/body/figure_shape.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/hit_effects.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using Kind = CharacterType;

constexpr float kStallKeptMetres = 3;
constexpr float kPassengerBehindMetres = 1.5f;
constexpr float kSpawnedZombieSeconds = 600;
constexpr float kBurstSeconds = 3;
constexpr float kFireSeconds = 15;
constexpr int kBurnJolts = 10;

bool isSpawnedZombie(const Character& c) { return c.isKind(Kind::zombie) || c.isKind(Kind::zombieGirl); }

// Prefers the character's own link and falls back to a lookup. Callers test the result, since
// neither source is certain to give a manager.
Main* managerFor(Character& c) { return c.main ? c.main.get() : managerOf(c); }

// A living roster entry named by a field, or nullptr.
Character* living(int no) {
  Character* c = Main::rosterCharacter(no);
  return c && !c->isDead ? c : nullptr;
}

void setSitDown(Character& c, bool on) {
  if (eng::Animator* animator = animatorOf(c)) animator->setBool("SitDown", on);
}

void unparent(Character& c) { c.transform().setParent(nullptr); }

// The seats and stalls the dying character holds; a stall is kept when it
// dies in it or within 3 m of it.
void freePlaces(Character& c) {
  // The scan runs on after a match, so a character entered in several cells frees them all.
  // FreeSeats and sittingSeat share one index and must be cleared together.
  for (std::size_t i = 0; i < Main::FreeSeats.size(); ++i) {
    if (Main::FreeSeats[i] != c.no) continue;
    Main::FreeSeats[i] = -1;
    Main::sittingSeat[i] = -1;
  }
  // The holder comes in by reference, so writing -1 frees the stall in Main itself. A character
  // whose state is actToilet keeps its stall wherever it stands.
  const auto freeStall = [&c](int& holder, const eng::ObjectRef& stall) {
    if (holder != c.no || c.state == static_cast<int>(Character::st::actToilet)) return;
    // A body 2.9 m away keeps the stall and one at exactly 3 m gives it up. Without a stall object
    // there is no distance to measure, and the stall is freed.
    if (stall && eng::Vector3::distance(c.transform().position(), stall->transform().position()) < kStallKeptMetres)
      return;
    holder = -1;
  };
  freeStall(Main::Toilet01, Main::Toilet01Pos);
  freeStall(Main::Toilet02, Main::Toilet02Pos);
}

// The player dies at the wheel: it lies where the vehicle is, and the lover in
// the passenger seat gets out behind the vehicle. `bloodless` keeps the
// vehicle number and the engine sound and releases only a living human lover
// without touching its `wait`.
void leaveVehicle(Character& player, bool bloodless) {
  // This may be null. The player is then still detached but stays where it is, and the lover gets
  // out without being moved.
  eng::SceneObject* vehicle = player.Mobile.get();
  unparent(player);
  if (vehicle) player.transform().setPosition(vehicle->transform().position());
  player.isMobile = false;
  if (!bloodless) {
    player.mobileNo = -1;
    if (auto* source = componentAt<eng::AudioSource>(player.audioSource)) source->stop();
  }
  Character* lover = living(player.lover);
  // Having a parent is what marks the lover as a passenger. One who is on foot, dead or absent is
  // left alone.
  if (!lover || !lover->transform().parent()) return;
  if (bloodless && lover->type >= static_cast<int>(Kind::zombie)) return;
  unparent(*lover);
  // A vehicle at the origin facing +z puts the lover at (0, 0, -1.5), clear of the player's body,
  // which now lies at the vehicle's own position.
  if (vehicle)
    lover->transform().setPosition(vehicle->transform().position() -
                                   vehicle->transform().forward() * kPassengerBehindMetres);
  setSitDown(*lover, false);
  lover->freeze = false;
  if (!bloodless) lover->wait = false;
  lover->showTalkText(inLanguage("Oh!\nno!!!", "啊，不好！"));
  lover->LookAtNow(player.no);
}

void stopHeart(Character& c) {
  if (auto* hearts = componentAt<eng::ParticleSystem>(c.heart)) hearts->stop();
  c.isHeartMoving = false;
}

void clearIncidentNumbers(Character& c) {
  c.goalNo = c.murderNo = c.deadNo = c.reportNo = c.badRumorNo = c.goodRumorNo = -1;
}

// First steps of both dying routines: the mood, the walk and the incident
// numbers forgotten, both carried items let go.
void beginDying(Character& c) {
  c.emotion -= 100;
  c.isGoal = true;
  c.goal = {};
  clearIncidentNumbers(c);
  c.ItemDrop();
  c.ItemDrop2();
}

void placeBlood(const eng::Vector3& at) { eng::currentScene().instantiate("Blood", at, eng::Quaternion::identity()); }

// The upward part is half the forward one, so the body is lifted as well as thrown: forward (0, 0,
// 1) with power 10 gives (0, 5, 10).
eng::Vector3 pushOf(eng::Vector3 forward, float attackpower) {
  return forward * attackpower + eng::Vector3::up() * (attackpower * 0.5f);
}

}  // namespace

void bloodBurst(Character& c, eng::Vector3 pos, eng::Quaternion rot) {
  eng::Scene& scene = eng::currentScene();
  // The burst is scheduled for removal as soon as it exists, so callers need not keep track of it.
  // If nothing was created there is nothing to schedule.
  if (eng::SceneObject* burst = scene.instantiate(c.ps, pos, rot)) scene.destroy(burst, kBurstSeconds);
}

void pushBones(Character& c, eng::Vector3 impulse) {
  // Each of the two bones gets the whole impulse, not a share of it. A bone without a Rigidbody is
  // passed over, which is why the dying routines call restoreRagDoll and wait a frame first.
  for (const eng::ObjectRef* bone : {&c.playerHipmaster, &c.playerTorso})
    if (auto* body = componentAt<eng::Rigidbody>(*bone)) body->addForce(impulse, eng::ForceMode::Impulse);
}

const char* inLanguage(const char* english, const char* chinese) { return Main::English ? english : chinese; }

void Character::kill(eng::Vector3 forward, float attackpower, float delay) {
  // isDead also guards noBloodkill, so whichever of the two comes first decides how the character
  // dies, and later blows change nothing.
  if (isDead) return;
  // This must run before state is set to freetime below, because freePlaces reads state to tell
  // whether the character died in the stall.
  freePlaces(*this);
  Character* player = Main::rosterCharacter(playerNo);
  const bool isPlayer = no == playerNo;
  if (isPlayer) {
    if (isSki) {
      unparent(*this);
      isSki = false;
      skiRb = {};
    }
    // isStraddle holds the roster number of the one riding on the player. A dead or missing rider
    // is not touched, but the number is cleared either way.
    if (Character* rider = living(isStraddle)) {
      unparent(*rider);
      rider->wait = false;
      setSitDown(*rider, false);
    }
    isStraddle = -1;
  }
  // The reverse case: the dying character is the one riding on the player, so the link to clear is
  // in the player's record, not its own.
  if (!isPlayer && player && player->isStraddle == no) {
    unparent(*this);
    wait = false;
    setSitDown(*this, false);
    player->isStraddle = -1;
  }
  // mobileNo indexes two tables, the player's vehicle objects and the manager's driver numbers,
  // and each is checked against its own size. The vehicle is detached so that it no longer moves
  // with the body, and its driver entry goes back to -1.
  if (!isPlayer && isMobile && player && mobileNo >= 0 && mobileNo < static_cast<int>(player->mobiles.size())) {
    const auto cell = static_cast<std::size_t>(mobileNo);
    if (eng::SceneObject* vehicle = player->mobiles[cell].get()) vehicle->transform().setParent(nullptr);
    isMobile = false;
    if (Main* m = managerFor(*this); m && cell < m->mobiles.size()) m->mobiles[cell] = -1;
    mobileNo = -1;
  }
  if (isPlayer && isMobile) leaveVehicle(*this, false);
  if (!isPlayer && player && player->isDakko == no) {
    unparent(*this);
    player->isDakko = -1;
  }
  // Covers any parent not dealt with above, so that the body does not go on moving with something
  // else.
  if (!isPlayer) unparent(*this);
  if (isCommunicate) stopTaklingEachOther();
  stopHeart(*this);

  isDead = true;
  badRumorNo = goodRumorNo = reportNo = targetNo = deadNo = murderNo = -1;
  state = static_cast<int>(st::freetime);
  // The order matters: stopping the routines after starting stateBlood would end the dying routine
  // as well.
  stopAllRoutines();
  startRoutine(stateBlood(forward, attackpower, delay).named("stateBlood"));
  if (isSpawnedZombie(*this)) ztimer = kSpawnedZombieSeconds;
}

void Character::noBloodkill(eng::Vector3 forward, float attackpower, float delay) {
  if (isDead) return;
  freePlaces(*this);
  if (no == playerNo && isMobile) leaveVehicle(*this, true);
  if (isCommunicate) stopTaklingEachOther();
  stopHeart(*this);
  // As in kill, the old routines have to be stopped before the dying one is started.
  stopAllRoutines();
  startRoutine(stateNoBlood(forward, attackpower, delay).named("stateNoBlood"));
  isDead = true;
  // Here the player's death ends the game at once, without waiting for the dying routine.
  if (no == playerNo) {
    Main::isGameOver = true;
    GameOver0();
  }
  if (isSpawnedZombie(*this)) ztimer = kSpawnedZombieSeconds;
}

eng::Routine Character::stateBlood(eng::Vector3 forward, float attackpower, float) {
  beginDying(*this);
  // Taken before the ragdoll lets the body fall, so both blood marks use the spot where the
  // character was hit. Without a hip bone the root position serves.
  const eng::Vector3 hip = playerHipmaster ? playerHipmaster->transform().position() : transform().position();
  // The controller, the animator and the agent each move the body or its bones. They are switched
  // off before the ragdoll is set up, or they would work against the physics.
  if (auto* controller = componentAt<eng::CharacterController>(cc); controller && controller->enabled())
    controller->setEnabled(false);
  if (eng::Animator* animator = animatorOf(*this); animator && animator->enabled()) animator->setEnabled(false);
  if (auto* navigation = componentAt<eng::NavMeshAgent>(agent); navigation && navigation->enabled()) {
    navigation->updatePosition = false;
    navigation->updateRotation = false;
    navigation->setEnabled(false);
  }
  const bool bleeds = !isSpawnedZombie(*this);
  if (bleeds) showTalkText("");
  if (Main::BloodOk && bleeds && !isIced && !isRocked) placeBlood(hip);
  restoreRagDoll(no, false, false);
  // Gives the ragdoll a frame to come into effect before the impulse is applied to its bones.
  co_await eng::nextFrame();
  pushBones(*this, pushOf(forward, attackpower));
  UpdateStatusName();
  if (bleeds) showTalkText("");
  // Spawned zombies, and everyone when blood is switched off, finish here. For the others a second
  // mark follows one frame after the push.
  if (!Main::BloodOk || !bleeds) co_return;
  co_await eng::nextFrame();
  placeBlood(hip);
}

eng::Routine Character::stateNoBlood(eng::Vector3 forward, float attackpower, float) {
  beginDying(*this);
  restoreRagDoll(no, false, false);
  co_await eng::nextFrame();
  pushBones(*this, pushOf(forward, attackpower));
}

void Character::killedVoice(int no2) {
  if (Character* c = Main::rosterCharacter(no2)) killedVoice(*c);
}

void Character::killedVoice(Character& ch) {
  // The manager holds the clip names, so without one the character dies silently.
  Main* m = managerFor(ch);
  if (!m) return;
  const std::string* clip = &m->se3;
  // Type is tested before sex, so a zombie of either sex gets se5. Among the rest, sex 1 gets se28
  // and the others get se3 or se4 at roughly even odds.
  if (ch.type >= static_cast<int>(Kind::zombie))
    clip = &m->se5;
  else if (ch.sex == 1)
    clip = &m->se28;
  else if (eng::gameRandom().range(0, 999) >= 500)
    clip = &m->se4;
  ch.playSound(*clip);
}

void Character::splash(std::string parts) {
  if (!Main::BloodOk) return;
  // The burst takes its place from the named part but its rotation from the character's root. A
  // name that is not found gives no burst.
  if (eng::SceneObject* part = FindDeep(&gameObject(), parts))
    bloodBurst(*this, part->transform().position(), transform().rotation());
}

void Character::SplashBlood(eng::SceneObject* tr) {
  if (Main::BloodOk && tr) placeBlood(tr->transform().position());
}

// Swaps the model in steps: the old one is destroyed, the headless one is placed under the
// character, setupNPC runs on the new model, and the loose head appears 2 m above the root. The
// pauses keep the steps apart and shrink with game speed: at speed4 = 2 each lasts 0.05 s.
eng::Routine Character::makeHeadAndNoHead() {
  eng::Scene& scene = gameObject().scene();
  if (eng::SceneObject* model = mecanim.get()) scene.destroy(model);
  co_await eng::seconds(0.1f / Main::speed4);
  if (eng::SceneObject* headless = placeTemplate(scene, "Tavinel/ZomOyaji_nohead", &transform())) mecanim = headless;
  co_await eng::seconds(0.1f / Main::speed4);
  setupNPC(no, false);
  co_await eng::seconds(0.1f / Main::speed4);
  if (Main* m = managerFor(*this))
    instantiateNamed(m->zomHead, transform().position() + eng::Vector3::up() * 2, transform().rotation());
}

eng::Routine Character::shake() {
  co_await eng::seconds(0.1f / Main::speed4);
  eng::ObjectRef torso;
  for (int jolts = kBurnJolts; jolts > 0; --jolts) {
    // The torso may have no Rigidbody yet, so each pass looks again until one is found. Keeping
    // the reference also ensures that the fire is placed just once. If no body turns up, the ten
    // waits still pass without a jolt.
    if (!torso && componentAt<eng::Rigidbody>(playerTorso)) {
      torso = playerTorso;
      eng::Scene& scene = gameObject().scene();
      if (eng::SceneObject* fire = placeTemplate(scene, "Eff_Fire_Fix", &torso->transform()))
        scene.destroy(fire, kFireSeconds);
    }
    co_await eng::seconds(1.0f / Main::speed4);
    // Each jolt is an upward impulse of at least 20 and below 40. With speed4 at 1 the ten jolts
    // take about ten seconds.
    if (auto* body = componentAt<eng::Rigidbody>(torso))
      body->addForce(eng::Vector3::up() * static_cast<float>(20 + eng::gameRandom().range(0, 19)),
                     eng::ForceMode::Impulse);
  }
  const int k = type;
  // Only these types have their skin blackened; for the others the routine ends after the jolts.
  const bool chars = k < static_cast<int>(Kind::guard) || k == 46 || k == 48 || k == 49 || k == 50 || k == 56;
  auto* skin = componentAt<eng::SkinnedMeshRenderer>(skinRender);
  Main* m = managerFor(*this);
  if (!chars || !skin || !m) co_return;
  const eng::MaterialHandle black = eng::findMaterial(m->black);
  // Slots 0 and 1 are both written next, so a skin with fewer is enlarged first. A skin with more
  // keeps its further slots as they are.
  if (skin->materials.size() < 2) skin->materials.resize(2);
  skin->materials[0] = black;
  skin->materials[1] = black;
  paintFigure(*this, 0, 1, nullptr);
}

// The routine belongs to this character, so a stopAllRoutines call made after this one would cut
// the burning short.
void Character::shake0() { startRoutine(shake().named("shake")); }

}  // namespace game
