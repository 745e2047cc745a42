// The player's per-frame step: housekeeping every 0.3 s, the ground under
// the player, the accident, the context-action handler, then needs,
// swimming and footsteps.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"
#include "game/player/composite_format.h"
#include "game/player/joypad.h"
#include "game/player/missing_once.h"
#include "game/player/player_support.h"

namespace game {

namespace {

constexpr float kHousekeepingInterval = 0.3f;
constexpr float kCarouselReach = 2;
constexpr float kCarouselDegreesPerSecond = 70;
constexpr std::array<std::string_view, 4> kSeaAnimals{"Shark", "Orca", "Dolphin", "Turtle"};
// Speeds up to and including this play the se31 loop, higher ones se14.
constexpr float kWalkLoopTop = 2.5f;

bool isSeaAnimal(std::string_view name) {
  for (std::string_view a : kSeaAnimals)
    if (a == name) return true;
  return false;
}

// The first hit below the player that is not the player's own body, triggers
// included (the bus and the tram are trigger boxes).
std::optional<eng::RaycastHit> groundBelow(const Character& player) {
  return firstHitOutside(&player.gameObject(), player.transform().position(), eng::Vector3::down(), kGroundRayLength,
                         kGroundLayers);
}

void switchOn(const eng::ObjectRef& o) {
  // An unset reference or an object without a renderer is passed over, and the flag is written
  // only when it is off.
  if (auto* r = o ? o->getComponent<eng::Renderer>() : nullptr; r && !r->enabled) r->enabled = true;
}

// Null when the source is unset or of another type; the footstep code then leaves the pitch alone
// but still starts its loops.
eng::AudioSource* footstepSource(const Main& m) { return dynamic_cast<eng::AudioSource*>(m.audioSource2.get()); }

void clearClick(Main& m, const eng::ObjectRef& pad, std::string_view name) {
  if (auto* p = pad ? pad->getComponent<Joypad>() : nullptr)
    p->onClicked = false;
  else
    reportMissingControl(m.missingControls_, name);
}

}  // namespace

// Runs the steps in a fixed order, and each early return drops everything below it. Game over
// stops before the housekeeping, Auto and freeze stop before Player2, and wait or a conversation
// stops before needs, swimming and footsteps. A character other than the player, or one without
// main, does nothing here.
void Character::Player() {
  if (no != playerNo || !main) return;
  Main& m = *main;
  eng::Transform& self = transform();
  for (const eng::ObjectRef* hair : {&myHair, &myHair2, &myHair3}) switchOn(*hair);
  if (!isAimWeapon()) gunLine({}, {});
  BaloonUpdate();
  if (Main::isGameOver) {
    GameOver();
    return;
  }
  // The prompts are emptied each frame, so one stays visible only while some action row shows it
  // again.
  showActionText("");
  showActionText1("");
  showActionText2("");
  showActionStatic("");

  // Under Auto the timer is not rearmed here, so this block stays due on the following frames
  // instead of waiting 0.3 s.
  if (timerFast <= 0) {
    if (!Main::Auto) timerFast = kHousekeepingInterval;
    // When both slots hold the same object, the second one gives it up.
    if (holdItem && holdItem == holdItem2) {
      holdItem2 = {};
      isItemHave2 = -1;
    }
    if (eng::SceneObject* held = holdItem.get(); held && held->name() == "cart") {
      eng::Vector3 local = held->transform().localPosition();
      // The height is local to the cart's parent, and is set again on each housekeeping pass, so
      // it follows the player into and out of the water.
      local.y = inPool && inWater ? -1.79f : -0.019f;
      held->transform().setLocalPosition(local);
    }
    UpdateStatusName();
    if (eng::SceneObject* mirror = mirrorCamera.get())
      mirror->setActive(inWomensToilet);
    else
      reportPlayerMissing(*this, "mirrorCamera");
    updateKasa();
    informationUpdate();
    if (type == static_cast<int>(CharacterType::zombieHuman)) {
      showTalkText("");
      if (eng::SceneObject* balloon = Fukidasi.get())
        balloon->setActive(false);
      else
        reportPlayerMissing(*this, "Fukidasi");
      if (auto* status = StatusText2 ? StatusText2->getComponent<eng::Text>() : nullptr) {
        // The number before the colon picks the argument, not its place in the text: emotion is
        // printed first though passed third, and hp 80 with hpMax 100 reads HP80/100. Keep the
        // indices in step with the argument list below.
        const char* format = Main::Spanish   ? "Emotion{2:f1} HP{1:f0}/{3:f0} Hambre{0:f0} "
                             : Main::English ? "Emotion{2:f1} HP{1:f0}/{3:f0} Hungry{0:f0} "
                                             : "感情{2:f1} HP{1:f0}/{3:f0} 空腹{0:f0} ";
        status->text = compositeFormat(format, {hungry, hp, emotion, hpMax});
      } else {
        reportPlayerMissing(*this, "StatusText2");
      }
    } else if (type == static_cast<int>(CharacterType::student)) {
      lookableNearestNo = GetNearest0(7);
      ZombieModeCheck();
      if (!StatusText2) reportPlayerMissing(*this, "StatusText2");
      playerStatusUpdate();
    }
    if (eng::SceneObject* carousel = m.krutil.get()) {
      eng::SceneObject* body = Main::rosterBody(playerNo);
      // A missing body counts as 9999 away, which is out of reach and so ends a ride in progress.
      const float d =
          body ? eng::Vector3::distance(body->transform().position(), carousel->transform().position()) : 9999;
      // Boarding needs less than 2 and leaving more than 2, so a distance of exactly 2 changes
      // nothing. The inKrutil flag makes each happen once per ride.
      if (d < kCarouselReach && !m.inKrutil && !isJump) {
        // The player must be attached first, because rideNearHuman copies the player's local
        // height to the others, and that height has to be relative to the carousel.
        self.setParent(&carousel->transform());
        rideNearHuman(carousel);
        m.inKrutil = true;
      } else if (d > kCarouselReach && m.inKrutil) {
        self.setParent(nullptr);
        m.inKrutil = false;
        getoffNearHuman(carousel);
      }
    } else {
      reportPlayerMissing(*this, "krutil");
    }
  }

  // Outside the timed block so that the turning is smooth: a frame of 0.02 s adds 1.4 degrees.
  // Whoever is parented to the carousel turns with it.
  if (m.inKrutil) {
    m.stopSound2();
    if (eng::SceneObject* carousel = m.krutil.get())
      carousel->transform().rotate(eng::Vector3{0, 0, 1}, frameTime() * kCarouselDegreesPerSecond);
  }

  // Worked out afresh each frame; either the controller or a close enough ray hit can make it
  // true. With no hit at all, the previous hit and the ride state are left alone.
  isGround = false;
  if (!isMobile && !isSki) {
    if (eng::CharacterController* controller = playerController(*this))
      isGround = controller->enabled() && controller->isGrounded();
    if (std::optional<eng::RaycastHit> below = groundBelow(*this)) {
      hit = below;
      if (eng::SceneObject* blob = m.shadow.get())
        blob->transform().setPosition(below->point + eng::Vector3::up() * 0.01f);
      else
        reportPlayerMissing(*this, "shadow");
      if (below->distance < kGroundedBelow) isGround = true;
      eng::SceneObject* floor = below->object.get();
      const std::string& name = floor->name();
      // Having no parent is the condition for boarding, so a rider is not attached again on each
      // frame. A sea animal that the player is holding is not boarded either.
      const bool free = self.parent() == nullptr;
      const bool held = floor == holdItem.get() || floor == holdItem2.get();
      if (name == "Tram" || name == "bus" || name == "goat" || isSeaAnimal(name)) {
        if (free && !(isSeaAnimal(name) && held)) {
          isBus = true;
          busName = name;
          self.setParent(&floor->transform());
          // Only the animals change the pose; on the tram and the bus the current animation goes
          // on.
          if (name != "Tram" && name != "bus")
            if (eng::Animator* animator = playerAnimator(*this)) animator->crossFade("Seiza", 0);
        }
      } else if (isBus) {
        // Ground of another name ends the ride. The isBus test above protects a parent set for
        // another reason, such as the carousel.
        isBus = false;
        self.setParent(nullptr);
      }
    }
  }

  // Auto ends the frame here, before any context action or need, but still refreshes an open info
  // sheet.
  if (Main::Auto) {
    if (informationWindow && informationNo >= 0) information(informationNo);
    return;
  }
  if (isBus) m.stopSound2();
  if (freeze) {
    m.stopSound2();
    return;
  }
  state = static_cast<int>(st::freetime);
  // At 100 the routine starts and the frame ends, so no context action runs in it. A player who is
  // already waiting is not sent.
  if (!wait && urine >= 100 && isHumanKind(type)) {
    startRoutine(statePee());
    return;
  }

  Player2();

  // The clicks are cleared after Player2, so they last through the whole action handler and are
  // gone by the next frame.
  clearClick(m, m._joypadA, "_joypadA");
  clearClick(m, m._joypadB, "_joypadB");
  clearClick(m, m._joypadY, "_joypadY");
  clearClick(m, m._joypadL, "_joypadL");
  clearClick(m, m._joypadR, "_joypadR");
  // An action run by Player2 may have just set this, as buying a lottery ticket does; the zero
  // speed keeps the walk animation from running on.
  if (wait) {
    if (eng::Animator* animator = playerAnimator(*this)) animator->setFloat("speed", 0);
    m.stopSound2();
    return;
  }
  if (isCommunicate) {
    m.stopSound2();
    return;
  }

  // Needs grow with movement, and standing still costs nothing: speed 4 over 0.5 s adds 0.1 to
  // hungry and takes 0.6 from power.
  const float used = speed * frameTime() * 0.05f;
  power -= speed * frameTime() * 0.3f;
  hungry += used;
  // Inside either time range the same amount is added once more. The ranges do not overlap, so it
  // is at most doubled. The test sees the value after the first addition: 39.95 plus 0.1 already
  // qualifies.
  if (hungry >= 40 && m.datetime >= 39600 && m.datetime <= 43200) hungry += used;
  if (hungry >= 40 && m.datetime >= 64800 && m.datetime <= 68400) hungry += used;

  // Anyone attached to a vehicle, an animal or the carousel skips swimming and footsteps.
  if (isMobile || isSki || self.parent()) return;

  const eng::Vector3 at = self.position();
  const bool deep = at.z < -210 && at.y <= -1.2f;
  eng::Animator* animator = playerAnimator(*this);
  // Fast movement in the water swims, and slow movement in deep water switches to FlyMove 1. A
  // slow player with isSwim set but not deep falls to the last branch, which clears Swim.
  if ((isSwim || deep) && speed >= 2) {
    if (animator) {
      animator->setInteger("FlyMove", 0);
      animator->setBool("Swim", true);
    }
    // Cut before v is read below, so the footstep choice uses the reduced speed: 5 becomes 2 and
    // falls in the walking range.
    speed *= 0.4f;
  } else if (deep) {
    if (animator) {
      animator->setBool("Swim", false);
      animator->setInteger("FlyMove", 1);
    }
  } else if (animator) {
    animator->setBool("Swim", false);
  }

  const float v = speed;
  eng::AudioSource* steps = footstepSource(m);
  // footStep is 0 for silence, 1 for the slow loop and 2 for the fast one. A loop starts only when
  // this changes, so its pitch is fixed by the speed at that moment: 2 gives 1.1 here, and 5 gives
  // 0.9 below.
  if (v > 0 && v <= kWalkLoopTop && Main::footStep != 1) {
    Main::footStep = 1;
    m.stopSound2();
    if (steps) steps->pitch = v / 10 + 0.9f;
    m.playSoundLoop2(m.se31);
  } else if (v > kWalkLoopTop && Main::footStep != 2) {
    Main::footStep = 2;
    m.stopSound2();
    if (steps) steps->pitch = v / 10 + 0.4f;
    m.playSoundLoop2(m.se14);
  }
  // Placed after the starts so that a loop begun above during a jump, off the ground or while
  // swimming is stopped in the same frame.
  if (Main::footStep > 0 && (v <= 0 || isJump || !isGround || isSwim)) {
    m.stopSound2();
    Main::footStep = 0;
  }
  if (at.z < -200 && at.y < -1.5f) upspeed = 1;
}

// Takes the living characters less than 5 from the player along onto parent, and makes them wait
// there.
void Character::rideNearHuman(eng::SceneObject* parent) {
  eng::SceneObject* player = Main::rosterBody(playerNo);
  if (!parent || !player) return;
  const Character* me = Main::rosterCharacter(playerNo);
  const int carried = me ? me->isDakko : -1;
  eng::Random& random = eng::gameRandom();
  // The two lists run in parallel and the index serves as the character's number; the shorter list
  // sets the end.
  for (std::size_t i = 0; i < Main::chcc.size() && i < Main::ch.size(); ++i) {
    Character* c = Main::chcc[i].get();
    eng::SceneObject* body = Main::ch[i].get();
    // The person in the player's arms already hangs on the player's torso, so a new parent here
    // would tear them off it.
    if (!c || !body || static_cast<int>(i) == playerNo || static_cast<int>(i) == carried) continue;
    if (c->isDead || c->isExit || c->isSleep || !c->isNoRagDoll) continue;
    if (eng::Vector3::distance(body->transform().position(), player->transform().position()) >= 5) continue;
    c->wait = true;
    body->transform().setParent(&parent->transform());
    const float x = random.range(-1.0f, 1.0f);
    const float z = random.range(-1.0f, 1.0f);
    // Scatters them within 1 of the parent's origin on x and z, at the player's own local height.
    body->transform().setLocalPosition({x, player->transform().localPosition().y, z});
    c->personalSpace();
  }
}

}  // namespace game
