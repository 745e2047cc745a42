// A zombie's own frame: it stays in its hunting state, takes the hit of a
// fast vehicle, looks about on its one-second tick and walks its path at the
// game's speed factors (three tenths of that while it crawls). Also the
// player's zombie-mode test.
//
// Nothing here allocates or walks the scene: the look-about is the perception
// helpers' once a second, the texts compared are kept once.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/anim/animator.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/missing_part.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kArrivedMetres = 0.4f;
constexpr float kCornerMetres = 0.2f;
constexpr float kSameLevelMetres = 1.5f;
constexpr float kGoalMovedMetres = 1.0f;
constexpr float kReplanSeconds = 1.5f;
constexpr float kCrawlFactor = 0.3f;
constexpr float kTurnRate = 10;
constexpr float kRunOverMetres = 1.5f;
constexpr float kRunOverSpeed = 3;
constexpr float kRunOverPush = 50;
constexpr float kRunOverDamage = 30;
constexpr float kModeMetres = 20;
constexpr float kModeHeightMetres = 3;

// Animator names, kept once so that the per-frame tests build no strings.
struct Names {
  std::string zomAttack = "ZomAttack";
  std::string zomEat = "ZomEat";
  std::string spine = "Spine";
  std::array<std::string, 6> cancelledPoses = {"Dance", "Dance2", "Dance3", "Dance4", "Dance5", "Hug"};
};
const Names& names() {
  static const Names kNames;
  return kNames;
}

// The vehicles that hurt a zombie they run over.
bool runsOver(int mobileNo) { return mobileNo == 1 || mobileNo == 3 || mobileNo == 5 || mobileNo == 6; }

eng::Vector3 onLevelOf(eng::Vector3 p, const eng::Vector3& reference) {
  if (std::fabs(p.y - reference.y) < kSameLevelMetres) p.y = reference.y;
  return p;
}

// True when the player drives over `z` this frame: the hit is taken and the
// zombie's frame ends.
bool runOverHit(Character& z) {
  Character* p = rosterCharacter(z.playerNo);
  if (!p || p == &z || !p->isMobile || !runsOver(p->mobileNo) || p->speed <= kRunOverSpeed) return false;
  const eng::Vector3 driver = p->transform().position();
  if (eng::Vector3::distance(z.transform().position(), driver) >= kRunOverMetres) return false;
  eng::Vector3 at = z.transform().position();
  if (z.playerTorso) {
    at = z.playerTorso->transform().position();
  } else {
    static bool told = false;
    reportMissingPart(told, "zombie run over (hit at its feet)", "torso bone", z.no);
  }
  z.getDamage2(z.playerNo, names().spine, at, p->transform().forward(), kRunOverPush, kRunOverDamage);
  return true;
}

}  // namespace

void Character::Zombie() {
  const float dt = eng::engineTime().deltaTime;
  eng::Animator* animator = animatorOf(*this);
  if (animator) {
    animator->setBool("Zombie", true);
    animator->setBool("ZomEat", false);
    animator->setBool("ZomWalk", false);
    animator->setBool("ZomCrawl", false);
  } else {
    static bool told = false;
    reportMissingPart(told, "zombie", "animator", no);
  }
  if (no == playerNo) {
    playerStatusUpdate();
    speed = 2;
  }
  power = std::clamp(power + speed * dt, 0.0f, 100.0f);
  hungry = std::clamp(hungry, 0.0f, 100.0f);

  const int hunting = static_cast<int>(isKind(CharacterType::zombieGirl) ? st::zombie2 : st::zombie);
  if (state != static_cast<int>(st::zombie) && state != static_cast<int>(st::zombie2)) {
    stopAllRoutines();
    state = hunting;
    newGoal();
    return;
  }
  if (runOverHit(*this)) return;

  if (timerFast <= 0) {
    if (cameraTransform)
      distCamera = eng::Vector3::distance(cameraTransform->transform().position(), transform().position());
    timerFast = 1;
    lookableNearestNo = GetNearest0(0);
    if (distCamera < 10) {
      LookNearestCharacter();
      LOD();
    }
  }

  if (isGoal) return;
  const Names& n = names();
  if (isAnime(n.zomAttack) || isAnime(n.zomEat) || speed == 0) return;

  eng::Transform& self = transform();
  if (timer <= 0) {
    timer = kReplanSeconds;
    if (goal && eng::Vector3::distance(goal->transform().position(), goalPos) >= kGoalMovedMetres) {
      goalPos = goal->transform().position();
      goal = {};
      calcPath();
    }
  }

  const eng::Vector3 here = self.position();
  const eng::Vector3 target = goalNo != -1 && goal ? goal->transform().position() : goalPos;
  if (eng::Vector3::distance(onLevelOf(here, target), target) < kArrivedMetres) {
    self.setPosition(target);
    isGoal = true;
    return;
  }

  if (path.empty()) {
    isGoal2 = true;
    if (animator && animator->enabled()) animator->setFloat("speed", 0);
    return;
  }
  const int count = static_cast<int>(path.size());
  index = std::clamp(index, 0, count - 1);
  const eng::Vector3 corner = path[static_cast<std::size_t>(index)];
  const float toCorner = eng::Vector3::distance(onLevelOf(here, corner), corner);
  if (toCorner < kCornerMetres) {
    self.setPosition(corner);
    if (index < count - 1)
      ++index;
    else
      isGoal2 = true;
    return;
  }

  if (animator) {
    animator->setBool("ZomWalk", !isCrouch);
    animator->setBool("ZomCrawl", isCrouch);
    for (const std::string& pose : n.cancelledPoses)
      if (isAnime(pose)) {
        animator->crossFade("idle", 0);
        break;
      }
  }
  const eng::Quaternion turned =
      eng::Quaternion::slerp(self.rotation(), yawFacing(here, corner, self.rotation()), dt * kTurnRate * Main::speed4);
  const eng::Vector3 forward = turned * eng::Vector3::forward();
  const eng::Vector3 direction = eng::Vector3(forward.x, (corner - here).normalized().y, forward.z).normalized();
  float step = dt * speed * Main::speed2 * Main::speed4;
  if (isCrouch) step *= kCrawlFactor;
  // Never past the corner: at a high game speed one frame's step could jump
  // over the corner's radius and the zombie would circle it.
  step = std::min(step, toCorner);
  self.setPositionAndRotation(here + direction * step, turned);
  power -= speed * dt;
  hungry += speed * dt * 0.1f;
}

void Character::ZombieModeCheck() {
  if (!main) return;
  main->isZombie = false;
  const eng::Vector3 self = transform().position();
  for (std::size_t i = 0; i < Main::chcc.size(); ++i) {
    const Character* c = Main::chcc[i].get();
    if (!c || c == this || c->isDead || isHumanKind(c->type)) continue;
    const eng::Vector3 at = c->transform().position();
    const float across = eng::Vector3::distance({at.x, self.y, at.z}, self);
    if (std::fabs(at.y - self.y) < kModeHeightMetres && across < kModeMetres) {
      main->isZombie = true;
      return;
    }
  }
}

}  // namespace game
