// Rows 50 to 53: the L key's own info sheet, the walk between home and the
// school's spawn spot, the one-time zombie trap and the boys' restroom; and
// the relief every toilet seat gives.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/player_support.h"
#include "game/player/resting.h"

namespace game {

namespace {

constexpr float kSpotReach = 1;     // metres to home, the spawn spot or the trap
constexpr int kTrapZombies = 10;
constexpr float kReliefUrine = 20;  // a bladder above this is emptied
constexpr float kReliefEmotion = 10;
constexpr float kSeatBack = 0.2f;
constexpr float kSeatLift = 0.16f;
constexpr float kUrinalStep = 0.2f;
constexpr float kUrinalLift = 0.24f;

const Bilingual kGood{"good", "爽快"};
const Bilingual kGoToSchool{"(A)Go to school", "(A)上学"};
const Bilingual kGoHome{"(A)Go to my home", "(A)回家"};
const Bilingual kPee{"(A)Pee", "(A)帮上忙"};

bool near(const Character& p, const eng::ObjectRef& spot) {
  const eng::SceneObject* o = spot.get();
  return o && eng::Vector3::distance(p.transform().position(), o->transform().position()) < kSpotReach;
}

// The player on a restroom place: its pose turned round, moved `along` its
// forward axis and lifted by `lift` (never below the ground).
void placeAt(Character& p, const eng::SceneObject& place, float along, float lift) {
  const eng::Transform& t = place.transform();
  p.transform().setPositionAndRotation(raised(t.position() + t.forward() * along, lift),
                                       t.rotation() * eng::Quaternion::euler(0, 180, 0));
}

// The first free restroom place with this name, or -1.
int freeRestroomPlace(const Main2& rooms, const eng::SceneObject* trigger, const char* name) {
  return trigger && trigger->name() == name ? freePlace(rooms.mensToilets, rooms.mensToiletsOwn, trigger) : -1;
}

void sitOnToilet(Character& p, Main& m, Main2& rooms, int place) {
  rooms.mensToiletsOwn[static_cast<std::size_t>(place)] = p.no;
  sitDown(p, m, "SitDown");
  placeAt(p, *rooms.mensToilets[static_cast<std::size_t>(place)], -kSeatBack, kSeatLift);
  if (p.urine > kReliefUrine) relieve(p, m);
}

// A urinal: a boy stands, a girl squats over it.
void useUrinal(Character& p, Main& m, Main2& rooms, int place) {
  rooms.mensToiletsOwn[static_cast<std::size_t>(place)] = p.no;
  p.playSound(m.se22);
  if (eng::Animator* animator = playerAnimator(p)) {
    animator->setFloat("speed", 0);
    animator->setBool("Crouch", false);
    animator->setBool("Sleep", false);
  }
  p.isCrouch = false;
  placeAt(p, *rooms.mensToilets[static_cast<std::size_t>(place)], kUrinalStep, kUrinalLift);
  if (p.sex == 1) {
    relieve(p, m);
    return;
  }
  p.isSitdown = true;
  if (eng::Animator* animator = playerAnimator(p)) animator->setBool("APPREHENDED", true);
  if (const eng::SceneObject* hip = p.playerHipmaster.get())
    instantiateNamed("Urine", hip->transform().position(), eng::Quaternion::identity());
  else
    reportPlayerMissing(p, "playerHipmaster");
  p.urine = 0;
  p.wow(false);
  p.showTalkText(tr(kGood));
}

}  // namespace

const std::string& tr(const Bilingual& text) { return Main::English ? text.english : text.chinese; }

bool handsFree(const Character& p) {
  return p.isDrag < 0 && p.isDrag2 < 0 && p.isDakko < 0 && p.isStraddle < 0 && !p.isBus;
}

void relieve(Character& p, Main& m) {
  std::string amount = "-";
  amount += eng::formatFixed(p.urine, 0);
  p.pointText(amount, eng::Color::white());
  p.urine = 0;
  p.playSound(m.se12);
  p.showTalkText(tr(kGood));
  p.emotion += kReliefEmotion;
}

// Row 50: L opens the own sheet, moves an open one over to the player, or
// closes it when it already shows the player.
RowOutcome infoKeyRow(ActionFrame& f) {
  Character& p = f.player;
  if (!handsFree(p) || !f.main.buttonL()) return RowOutcome::notApplicable;
  p.playSound(f.main.se22);
  if (p.informationWindow && p.informationNo == p.no) {
    if (auto* text = componentAt<eng::Text>(p.Text)) text->text.clear();
    p.informationWindow = false;
    p.informationNo = -1;
  } else {
    p.informationWindow = true;
    p.informationNo = p.no;
  }
  return RowOutcome::endFrame;
}

// Row 51: home and the school's spawn spot lead to each other.
RowOutcome homeAndSpawnRow(ActionFrame& f) {
  Character& p = f.player;
  if (!handsFree(p)) return RowOutcome::notApplicable;
  const eng::SceneObject* to = nullptr;
  if (near(p, p.home)) {
    p.showActionText1(tr(kGoToSchool));
    to = p.spawnp.get();
  } else if (near(p, p.spawnp)) {
    p.showActionText1(tr(kGoHome));
    to = p.home.get();
  } else {
    return RowOutcome::notApplicable;
  }
  if (!f.main.buttonA() || !to) return RowOutcome::endFrame;
  p.playSound(f.main.se22);
  if (eng::Animator* animator = playerAnimator(p)) {
    animator->setBool("SitDown", false);
    animator->setBool("Sleep", false);
  }
  const eng::Vector3 at = to->transform().position();
  auto* agent = componentAt<eng::NavMeshAgent>(p.agent);
  if (!(agent && agent->enabled() && agent->warp(at))) p.transform().setPosition(at);
  eng::logMessage("player warped to " + to->name());
  return RowOutcome::endFrame;
}

// Row 52: the first visit to the trap spot after a load lets ten zombies out.
RowOutcome zombieTrapRow(ActionFrame& f) {
  Main& m = f.main;
  if (!handsFree(f.player) || m.noZombie || m.spawnZ3flag || !near(f.player, m.SpawnZ3))
    return RowOutcome::notApplicable;
  m.spawnZ3flag = true;
  m.spawnZombies(kTrapZombies, m.SpawnZ3->transform().position());
  return RowOutcome::goOn;
}

// Row 53: a free seat ("wct") or, with a bladder to empty, a free urinal
// ("toilet02") of the boys' restroom.
RowOutcome toiletsRow(ActionFrame& f) {
  Character& p = f.player;
  const eng::SceneObject* trigger = p.pickupItemObj.get();
  Main2* rooms = trigger && handsFree(p) ? componentAt<Main2>(p.main2) : nullptr;
  if (!rooms) return RowOutcome::notApplicable;
  if (const int seat = freeRestroomPlace(*rooms, trigger, "wct"); seat >= 0) {
    p.showActionText1(tr(kSitDownPrompt));
    if (f.main.buttonA()) sitOnToilet(p, f.main, *rooms, seat);
    return RowOutcome::endFrame;
  }
  const int urinal = p.urine > kReliefUrine ? freeRestroomPlace(*rooms, trigger, "toilet02") : -1;
  if (urinal < 0) return RowOutcome::notApplicable;
  p.showActionText1(tr(kPee));
  if (f.main.buttonA()) useUrinal(p, f.main, *rooms, urinal);
  return RowOutcome::endFrame;
}

}  // namespace game
