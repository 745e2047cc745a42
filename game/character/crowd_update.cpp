// The town crowd's own frame (kinds 40 and 41), cheaper than the school
// cast's: a look-and-detail tick once a second and only near the camera, a
// reaction to the player's vehicle alone, and a straight corner-to-corner
// walk that never re-plans. Also the riders of the rotating ride getting off.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/scene/object.h"
#include "game/activities/routine_steps.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kTickSeconds = 1;
constexpr float kDetailMetres = 10;
constexpr float kNearMissSpeed = 2;
constexpr float kNearMissMetres = 1.3f;
constexpr float kOpinionDrop = -10;
// Wider than kCornerMetres, so when the last corner lies on the goal the walk ends as an arrival
// before the corner test can matter.
constexpr float kArrivedMetres = 0.4f;
constexpr float kCornerMetres = 0.3f;
constexpr float kSameLevelMetres = 1.5f;
constexpr float kRideReachMetres = 5;

// Gestures and seats a crowd member finishes before it walks on.
constexpr std::array<std::string_view, 7> kHoldingStates = {"SitDown", "Greet", "Greet2", "Surprised",
                                                            "Joy",     "damage", "Sad"};
// Poses it drops at once to walk.
constexpr std::array<std::string_view, 6> kDroppedPoses = {"Dance", "Dance2", "Dance3", "Dance4", "Dance5", "Hug"};

template <std::size_t N>
bool isAny(std::string_view name, const std::array<std::string_view, N>& names) {
  return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

// `from` with its height replaced by `target`'s when the two are on one level.
eng::Vector3 onLevelOf(eng::Vector3 from, const eng::Vector3& target) {
  // Heights 0.2 and 1.0 differ by 0.8, so the gap is dropped and only ground distance counts. A
  // goal 3 m overhead keeps its full gap, so standing beneath it is not an arrival.
  if (std::fabs(from.y - target.y) < kSameLevelMetres) from.y = target.y;
  return from;
}

}  // namespace

void Character::Mob() {
  if (freeze) return;
  // The distance is refreshed before the detail test, so that test uses this tick's value; without
  // a camera transform the previous distance stays in force.
  if (timerFast <= 0) {
    updateKasa();
    if (cameraTransform)
      distCamera = eng::Vector3::distance(cameraTransform->transform().position(), transform().position());
    timerFast = kTickSeconds;
    lookableNearestNo = GetNearest0(0);
    if (distCamera < kDetailMetres) {
      LookNearestCharacter();
      BaloonUpdate();
      LOD();
    }
  }

  // Being in escape2 already blocks this branch, so a near miss brings the line and the opinion
  // change once instead of on every frame the vehicle stays close.
  if (const Character* player = Main::rosterCharacter(playerNo);
      player && player != this && player->isMobile && state != static_cast<int>(st::escape2) &&
      player->speed > kNearMissSpeed && getDistance(playerNo) < kNearMissMetres) {
    targetNo = playerNo;
    sayLine(*this, "Be carefull!", "小心");
    setReputation(no, playerNo, kOpinionDrop);
    state = static_cast<int>(st::escape2);
    newGoal();
    return;
  }

  eng::Transform& self = transform();
  // The seat's rotation is copied every frame, so a sitter keeps facing with a seat that turns.
  if (isGoal && goal && isAnime("SitDown")) {
    self.setRotation(goal->transform().rotation());
    return;
  }
  eng::Animator* animator = animatorOf(*this);
  const bool animated = animator && animator->enabled();
  // The animated speed starts at zero and is raised again only past the returns below; otherwise a
  // held or arrived member would keep walking on the spot.
  if (animated) animator->setFloat("speed", 0);
  if (isGoal || isCommunicate) return;
  if (animated && (animator->getBool("SitDown") || isAny(_stateInfo.name, kHoldingStates) ||
                   isAnimeTransit("SitDown -> idle")))
    return;
  // With an enabled animator the flag is already false here, because the test above would have
  // returned. This clears it for a disabled one.
  if (animator) animator->setBool("SitDown", false);
  if (wait) return;
  const float walkSpeed = speed * Main::speed2 * Main::speed4;
  if (animated) {
    animator->setBool("Crouch", isCrouch);
    for (std::string_view pose : {"Sleep", "SitDown", "SitDown2", "SitDown3"}) animator->setBool(pose, false);
    animator->setFloat("speed", walkSpeed);
  }

  const eng::Vector3 here = self.position();
  // Tested before the path, so coming close to the goal ends the walk even with corners left.
  if (eng::Vector3::distance(onLevelOf(here, goalPos), goalPos) < kArrivedMetres) {
    self.setPosition(goalPos);
    isGoal = true;
    return;
  }
  if (!path.empty()) {
    // The index may be left over from a longer path; clamping keeps the read below inside the
    // present one.
    index = std::clamp(index, 0, static_cast<int>(path.size()) - 1);
    const eng::Vector3 corner = path[static_cast<std::size_t>(index)];
    if (eng::Vector3::distance(onLevelOf(here, corner), corner) > kCornerMetres) {
      if (animator && isAny(_stateInfo.name, kDroppedPoses)) animator->crossFade("idle", 0);
      self.setRotation(yawFacing(here, corner, self.rotation()));
      // The direction keeps its height part, so the walker climbs or sinks along the line to the
      // corner. At walkSpeed 1.5 and a 0.02 s frame the step is 0.03 m.
      self.setPosition(here + (corner - here).normalized() * (eng::engineTime().deltaTime * walkSpeed));
      return;
    }
    self.setPosition(corner);
    if (index < static_cast<int>(path.size()) - 1) {
      ++index;
      return;
    }
  }
  // Reached with an empty path, or at the last corner while the goal was still out of range at the
  // start of this frame. isGoal stays false in both cases.
  isGoal2 = true;
  if (animator) animator->setFloat("speed", 0);
}

void Character::getoffNearHuman(eng::SceneObject* ride) {
  const eng::SceneObject* player = Main::rosterBody(playerNo);
  const Character* carrier = Main::rosterCharacter(playerNo);
  if (!ride || !player) return;
  // Slot i of ch and chcc belongs to the same character, and the loop stops at the shorter list.
  for (std::size_t i = 0; i < Main::ch.size() && i < Main::chcc.size(); ++i) {
    Character* c = Main::chcc[i].get();
    eng::SceneObject* body = Main::ch[i].get();
    if (!c || !body || static_cast<int>(i) == playerNo) continue;
    if (c->isDead || c->isExit || c->isSleep || !c->isNoRagDoll || !c->wait) continue;
    // The one whose number the player's isDakko holds stays attached.
    if (carrier && carrier->isDakko == static_cast<int>(i)) continue;
    if (body->transform().parent() != &ride->transform()) continue;
    if (eng::Vector3::distance(body->transform().position(), player->transform().position()) >= kRideReachMetres)
      continue;
    // Mob() returns early while wait is set, so clearing it lets the rider walk again. Detaching
    // keeps the ride's motion from carrying the rider along.
    c->wait = false;
    body->transform().setParent(nullptr);
  }
}

}  // namespace game
