// The character's frame step: the one place where a character's timers and
// needs advance, where a body switched off, dead, asleep or limp is held in
// that condition, and where the frame is handed to the crowd, zombie or player
// update or to the decisions, reactions and walk of everyone else.
//
// Timers and needs run on the engine's frame time, not the game-speed factor.
// Nothing here allocates in a frame that changes nothing; texts shown every
// frame are kept once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/body/item_release.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"

namespace game {

namespace {

using Kind = CharacterType;

constexpr int kLastLongHairKind = 44;
constexpr float kShoreZ = -210;
constexpr float kDeadBodyHideMetres = 20;
constexpr float kCarriedLookNearMetres = 1.5f;
constexpr float kLimpInfoMetres = 10;
constexpr float kLimpInfoSeconds = 0.6f;
constexpr float kFallDamageMetres = 2;
constexpr std::uint32_t kGroundLayers = 1;

// The driver's lines, built once: most are said every frame while their
// condition lasts.
struct Lines {
  std::string helpE = "(Help Me!)";
  std::string helpC = "(帮助我!)";
  std::string breatheE = "(I can’ｔ\nbreathe)";
  std::string breatheC = "(我不能呼吸)";
  std::string sleptE = "I slept well.";
  std::string sleptC = "我睡得很好";
  std::string snoring = "ZZzzz";
  std::string none;
};
const Lines& lines() {
  static const Lines kLines;
  return kLines;
}
const std::string& say(const std::string& english, const std::string& chinese) {
  return Main::English ? english : chinese;
}

void countDown(float& timer, float dt) {
  if (timer >= 0) timer -= dt;
}

void agentOff(Character& c) {
  if (eng::NavMeshAgent* agent = agentOf(c); agent && agent->enabled()) agent->setEnabled(false);
}

// Animator parameters the driver sets every frame.
const eng::AnimParameterKey kSpeed{"speed"};
const eng::AnimParameterKey kZombie{"Zombie"};

void setAnimSpeed(Character& c, float value) {
  if (eng::Animator* animator = animatorOf(c)) animator->setFloat(kSpeed, value);
}

void destroyHeld(eng::ObjectRef& object) {
  if (eng::SceneObject* o = object.get()) o->scene().destroy(o);
  object = {};
}

// Body, hair, glasses and arm band renderers and the balloon, on or off.
void showBody(Character& c, bool shown, bool armBand) {
  for (const eng::ObjectRef* part : {&c.skinRender, &c.myHair, &c.myHair2, &c.myHair3, &c.myMegane})
    setRendererEnabled(*part, shown);
  setRendererEnabled(c.armBand, shown && armBand);
  setActiveIfChanged(c.Baloon, shown);
}

// A student past the roster limit or a character gone from the world: held
// invisible, holding nothing, running nothing, for as long as that lasts.
void switchOff(Character& c) {
  c.setupNPC2(c.no, false);
  releaseItem(c.holdItem, c.isItemHave);
  releaseItem(c.holdItem2, c.isItemHave2);
  destroyHeld(c.myBag);
  if (auto* body = componentAt<eng::Rigidbody>(c.rb); body && !body->isKinematic()) c.restoreRagDoll(c.no, true, true);
  setAnimatorEnabled(c.anim, false);
  agentOff(c);
  showBody(c, false, false);
  destroyHeld(c.kasa);
}

Character* player(const Character& c) { return Main::rosterCharacter(c.playerNo); }

// Lover links, the staff member on its way and, for spawned zombies, the body
// itself 600 s after death.
void deadBodyUpkeep(Character& c, float dt) {
  if (c.targetedTeacher >= 0) {
    const Character* teacher = Main::rosterCharacter(c.targetedTeacher);
    if (!teacher || teacher->isDead) c.targetedTeacher = -1;
  }
  if (c.lover >= 0) {
    if (Character* other = Main::rosterCharacter(c.lover); other && other->lover == c.no) other->lover = -1;
    c.lover = -1;
  }
  if (c.isKind(Kind::zombie) || c.isKind(Kind::zombieGirl)) {
    countDown(c.ztimer, dt);
    if (c.ztimer < 0) {
      if (Character* p = player(c); p && p->isDrag == c.no) {
        p->dragDisConnect(c.no);
        p->isDrag = -1;
      }
      c.stopAllRoutines();
      const auto slot = static_cast<std::size_t>(c.no);
      if (slot < Main::ch.size() && Main::ch[slot].get() == &c.gameObject()) Main::ch[slot] = nullptr;
      if (slot < Main::chcc.size() && Main::chcc[slot].get() == &c) Main::chcc[slot] = nullptr;
      c.gameObject().scene().destroy(&c.gameObject());
      return;
    }
  }
  setAnimatorEnabled(c.anim, false);
  agentOff(c);
  destroyHeld(c.kasa);
  const bool far = !c.isRendere && c.distCamera > kDeadBodyHideMetres;
  showBody(c, !far, c.isArmBand);
}

// The dish the character cooked goes to its right hand; what it held before
// is stowed on the torso when that place is free, let go otherwise.
void cookingHandOver(Character& c) {
  if (auto* source = componentAt<eng::AudioSource>(c.audioSource)) source->stop();
  Main* m = c.main.get();
  if (auto* smoke = m ? componentAt<eng::ParticleSystem>(m->gas) : nullptr) smoke->stop();
  if (c.holdItem) {
    if (!c.holdItem2) {
      c.holdItem2 = c.holdItem;
      c.isItemHave2 = c.isItemHave;
      c.isItemHave = -1;
      c.holdItem = {};
      c.itemEquipTorso(c.holdItem2.get());
    } else {
      releaseItem(c.holdItem, c.isItemHave);
    }
  }
  if (!m) return;
  c.holdItem = m->cookingFood;
  c.itemEquipRightHand(c.holdItem.get());
  m->cookingFood = {};
}

bool underWater(const Character& c) {
  const Character* p = player(c);
  const bool dragged = p && p->isDrag2 == c.no;
  const bool carried = p && p->isDakko == c.no;
  const eng::Vector3 at = c.transform().position();
  if (c.inWater && (c.isCrouch || dragged || carried)) return true;
  if (at.z >= kShoreZ) return false;
  return (at.y <= -0.7f && dragged) || at.y <= -1.972f || (c.isCrouch && at.y <= -1.0f);
}

void needsAndOxygen(Character& c, float dt) {
  const bool human = isHumanKind(c.type);
  const bool offSchool =
      c.state == static_cast<int>(Character::st::afterSchool) || c.state == static_cast<int>(Character::st::home);
  if (human) c.power = std::clamp(c.power + 0.1f * dt, 0.0f, 100.0f);
  if (human && !offSchool) c.urine = std::min(c.urine + 0.02f * dt, 100.0f);
  if (c.isKind(Kind::clerk) || c.isKind(Kind::crowd2) || c.isKind(Kind::maid))
    c.hungry = 0;
  else
    c.hungry = std::clamp(c.hungry + (offSchool ? 0.008f : 0.006f) * dt, 0.0f, 100.0f);
  if (human) c.mp = std::min(c.mp + 0.3f * c.magicLevel * dt, 100.0f);
  c.emotion = std::clamp(c.emotion, -100.0f, 100.0f);

  c.o2 += 10 * dt;
  if (underWater(c)) {
    const Lines& l = lines();
    if (c.o2 < 10)
      c.showTalkText(say(l.helpE, l.helpC));
    else if (c.o2 < 30)
      c.showTalkText(say(l.breatheE, l.breatheC));
    else if (c.o2 < 40)
      c.showTalkText(l.none);
    c.o2 -= 15 * dt;
  }
  c.o2 = std::min(c.o2, 100.0f);
  if (c.o2 > 0) return;
  c.o2 = 0;
  // Drowning the player ends the game inside noBloodkill.
  c.noBloodkill(c.transform().forward(), 10, 0);
  if (c.no != c.playerNo && c.main && !c.main->isZombie) ++Main::humanKillerCount;
}

// The character carried by the player looks at whoever is near and in view.
void carriedHeadTurn(Character& c) {
  eng::PhysicsWorld* physics = physicsWorld();
  int look = -1;
  float best = 999;
  for (int i = 0; i < static_cast<int>(Main::chcc.size()); ++i) {
    if (i == c.no || i == c.playerNo) continue;
    const Character* other = Main::rosterCharacter(i);
    if (!other || other->isExit) continue;
    const float d = c.getDistance(i);
    const float f = c.getDot(i);
    if ((d > 3 && f < -0.2f) || (d > 0.2f && d < 3 && f < -0.4f)) continue;
    if (d >= best) continue;
    if (d < kCarriedLookNearMetres) {
      c.targetNo = i;
      best = d;
    } else if (c.playerHead && other->playerHead && physics &&
               !physics->linecast(c.playerHead->transform().position(), other->playerHead->transform().position(),
                                  kGroundLayers)) {
      look = i;
      best = d;
    }
  }
  if (look >= 0 && look != c.lookTarget) {
    c.lookTarget = look;
    c.lookWeight = 0;
    c.lookCount = 0;
  }
}

// Asleep or frozen: the head turn while carried, the opinion summary near the
// camera, stillness, and for a limp body coming to rest, the landing.
void limpBodyStep(Character& c) {
  const Character* p = player(c);
  if (p && p->isDakko == c.no && c.no != c.playerNo) carriedHeadTurn(c);
  if (!c.isKind(Kind::zombie) && c.timerFast < 0 && c.distCamera < kLimpInfoMetres && c.isRendere) {
    c.timerFast = kLimpInfoSeconds;
    c.informationUpdate();
  }
  c.ax = c.ay = 0;
  setAnimSpeed(c, 0);
  if (c.sleep) c.showTalkText(lines().snoring);

  auto* body = componentAt<eng::Rigidbody>(c.rb);
  if (c.magicFlag || !body || body->isKinematic()) return;
  // Ice and stone hold a body still until they are lifted, never a landing.
  if ((p && p->isDrag2 == c.no) || c.isDead || c.isIced || c.isRocked) return;
  const float rising = body->velocity().y;
  if (rising < 0 || rising > 0.05f) return;
  eng::PhysicsWorld* physics = physicsWorld();
  const eng::Vector3 at = c.transform().position();
  if (!physics || !physics->raycast(at + eng::Vector3::up() * 0.5f, eng::Vector3::down(), 0.6f, kGroundLayers)) return;

  const bool recorded = c.dropHeightRecorded();
  const float fall = recorded ? c.dropPositionY - at.y : 0;
  const int damage = fall >= kFallDamageMetres && c.main && c.main->caniOS() ? 4 * static_cast<int>(fall) : 0;
  // Built by appending: g++ 12 warns wrongly about a literal added to a temporary.
  std::string tag = "#";
  tag += std::to_string(c.no);
  eng::logMessage(tag + " landed, vertical velocity " + eng::formatFloat(rising));
  std::string fell = tag;
  fell += " fell ";
  fell += eng::formatFixed(fall, 2);
  fell += " m";
  fell += recorded ? " from " + eng::formatFixed(c.dropPositionY, 2) : std::string(" (never lifted)");
  fell += " to ";
  fell += eng::formatFixed(at.y, 2);
  fell += ", damage ";
  fell += std::to_string(damage);
  eng::logMessage(fell);
  c.dropPositionY = Character::kNoDropHeight;
  if (damage > 0) c.getDamage2(c.no, "Spine", at, eng::Vector3::up(), 13, static_cast<float>(damage));
  if (c.isDead || c.sleep) return;
  c.restoreRagDoll(c.no, true, true);
  c.timer5 = -1;
  c.freeze = false;
  if (eng::Animator* animator = animatorOf(c)) animator->setTrigger("damage");
  c.state = static_cast<int>(Character::st::freetime);
  c.newGoal();
}

// The player leaves the swings and the rotating ride when it jumps, dies,
// lies down or goes limp.
void leaveRides(Character& c, Main& m) {
  if (!(c.isJump || c.isDead || c.isSleep || !c.isNoRagDoll)) return;
  struct Swing {
    bool& on;
    float& axis;
    eng::ObjectRef& seat;
  };
  for (Swing s : {Swing{m.onSwing, m.swing_axis, m.swing}, Swing{m.onSwing2, m.swing_axis2, m.swing2}}) {
    if (!s.on) continue;
    s.on = false;
    c.transform().setParent(nullptr);
    s.axis = 0;
    if (s.seat) s.seat->transform().setLocalRotation(eng::Quaternion::identity());
    c.transform().setLocalScale({c.height, c.height, c.height});
  }
  if (m.inKrutil) {
    c.transform().setParent(nullptr);
    m.inKrutil = false;
    c.getoffNearHuman(m.krutil.get());
  }
}

}  // namespace

void Character::onFrame() {
  Main* m = main.get();
  if (!m || !m->loadComplete) return;
  if (Main::rosterCharacter(no) != this) return;
  const bool isPlayer = no == playerNo;
  const float dt = eng::engineTime().deltaTime;

  if (isKind(Kind::student) && m->env1.studentMax != -1 && no > m->env1.studentMax) {
    switchOff(*this);
    return;
  }
  if (!isNoRagDoll) agentOff(*this);
  if (!playerHipmaster) setupNPC(no, !sleep && !freeze && !isDead);
  if (magicFlag) return;
  if (!isDead && !sleep && !isExit && useLOD <= 2 && !anim) {
    if (mecanim && mecanim->getComponent<eng::Animator>()) anim = mecanim;
    if (!anim && (no == 45 || no == 47 || no == 2) && gameObject().getComponent<eng::Animator>()) anim = &gameObject();
  }
  if (isPlayer) {
    setupNPC2(no, false);
    leaveRides(*this, *m);
  }
  if (Main::isTopMenu) {
    if (isPlayer) {
      BaloonUpdate();
      return;
    }
    if (!isHumanKind(type)) return;
  }
  if (!m->loadComplete3) return;
  if (Main::pause) {
    setAnimSpeed(*this, 0);
    return;
  }
  if (isPlayer && isDead) {
    BaloonUpdate();
    GameOver2();
    return;
  }
  if (isExit) {
    switchOff(*this);
    return;
  }
  if (sex == 0 && type <= kLastLongHairKind && !myHair && !myHair2 && useLOD <= 2) myHairMeganeSetup();

  countDown(timerFast, dt);
  countDown(timerFast2, dt);
  countDown(timer3, dt);
  // The floating-text throttle, the balloon (cleared at once on a body) and
  // the player's HUD message.
  updateSpeechLifetimes();
  if (isDead) {
    deadBodyUpkeep(*this, dt);
    return;
  }

  const bool boosted = m->env1.greenTimer > 0;
  countDown(talkTimer, dt);
  if (talkTimer < 0) stopTaklingEachOther();
  countDown(kissTimer, boosted ? 2 * dt : dt);
  CacheUpdate();
  if (cameraTransform) distCamera = eng::Vector3::distance(cameraTransform->transform().position(), transform().position());

  if ((!isPlayer || Main::Auto) && !freeze && !sleep && !isBus) {
    agentOff(*this);
    countDown(timer5, dt);
    // A tick that sends the character home ends its frame here.
    if (timer5 < 0 && !decisionTick()) return;
  }

  countDown(timer, dt);
  countDown(timer2, boosted ? 2 * dt : dt);
  if (timer2 <= 0) lastCommunicateNo = -1;
  countDown(timer4, dt);
  if (timer4 < 0) nowMurder = nowSwing = false;
  if (timer6 > 0) {
    timer6 -= dt;
    if (timer6 <= 0) cookingHandOver(*this);
  }

  needsAndOxygen(*this, dt);

  if (sleep) {
    if (sleepTimer > 0) sleepTimer -= dt;
    if (sleepTimer <= 0 && !isDead && !isExit) {
      restoreRagDoll(no, true, true);
      setupNPC(no, true);
      sleep = false;
      showTalkText(say(lines().sleptE, lines().sleptC));
      return;
    }
  }
  if (sleep || freeze) {
    limpBodyStep(*this);
    return;
  }
  if (hungry > 70 || power < 20 || urine > 79) emotion = std::clamp(emotion - 0.05f * dt, -100.0f, 100.0f);

  eng::Animator* animator = animatorOf(*this);
  if (!animator) return;
  if (isKind(Kind::crowd) || isKind(Kind::crowd2)) {
    Mob();
    return;
  }
  if (!isHumanKind(type) && !(isPlayer && !Main::Auto)) {
    Zombie();
    return;
  }
  animator->setBool(kZombie, false);
  if (isPlayer) {
    Player();
    if (!Main::Auto || setupWindow) return;
    if (wait) {
      ax = ay = 0;
      setAnimSpeed(*this, 0);
      return;
    }
  }
  if (!isPlayer && skinRender) LOD();
  if (witnessReactions()) return;
  BaloonUpdate();
  if (timerFast2 < 0) intrusionCheck();
  if (timerFast < 0 && (slowTick() || needErrands())) return;
  setAnimSpeed(*this, 0);
  if (faceTalkPartner()) return;
  followPath();
}

}  // namespace game
