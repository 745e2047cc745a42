// The manager's small effects: the fireworks show and its onlookers, the
// shower of glass from a broken window, floating texts at a point, the
// search for a partner nearby, poses and dances, and the phone camera.
#include <array>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/combat/hit_effects.h"
#include "game/manager/main.h"
#include "game/manager/scene_util.h"
#include "game/world/point.h"

namespace game {

namespace {

constexpr std::array<const char*, 5> kShells = {"Eff_FireWorks_00_oneShot", "Eff_FireWorks_01_oneShot",
                                                "Eff_FireWorks_02_oneShot", "Eff_FireWorks_26_oneShot",
                                                "Eff_FireWorks_27_oneShot"};
constexpr float kShellSeconds = 15;
// People are released from one metre farther out than they are called, so someone who cheered at
// 14.5 m and has since shifted to 15.5 m is still let go.
constexpr float kCheerDistance = 15;    // nearer than this
constexpr float kReleaseDistance = 16;  // nearer than this
constexpr float kLoverReach = 4;        // up to this
constexpr std::array<std::string_view, 13> kPoseBands = {"Joy",   "Peace", "UsaPeace", "Pose2",  "Pose3",
                                                          "Pose4", "Pose5", "Pose6",    "Dance",  "Dance2",
                                                          "Dance3", "Dance4", "Dance5"};

// Someone who watches a fireworks show: a living, present, awake person
// other than the player, not frozen in ice or stone, not carried by the player.
bool isOnlooker(const Character& c, const Character* player) {
  if (c.no == c.playerNo || !isHumanKind(c.type)) return false;
  if (c.isDead || c.isExit || c.isRocked || c.isSleep || c.sleep || c.isIced) return false;
  // When the lookup gives nullptr it matches nobody, so a player carrying no one excludes no one.
  return !player || Main::rosterCharacter(player->isDakko) != &c;
}

float distanceTo(const Character& c, eng::Vector3 pos) { return (c.transform().position() - pos).magnitude(); }

}  // namespace

// Launches two shells per unit of type, 2 to 3 seconds apart: type 3 runs i from 0 to 5, six
// shells. After the last one it waits another 3 to 5 seconds, then clears the wait flag that held
// the onlookers in place. A type of 0 launches nothing but still goes through that ending.
eng::Routine Main::doFireWorks(int type, eng::Vector3 pos) {
  eng::Random& random = eng::gameRandom();
  for (int i = 0; i <= 2 * type - 1; ++i) {
    // The upper bound 4 is the last index of kShells and must change with the size of that array.
    doFireWorks(kShells[static_cast<std::size_t>(random.range(0, 4))], pos);
    // Looked up afresh for each shell, so no plain pointer is kept across the wait below.
    const Character* player = rosterCharacter(playerNo);
    for (const eng::Ref<Character>& entry : chcc) {
      Character* c = entry.get();
      if (!c || !isOnlooker(*c, player) || distanceTo(*c, pos) >= kCheerDistance) continue;
      c->LookAtNow(pos);
      c->showTalkText(inLanguage("Tamaya!", "祠堂"));
      c->wait = true;
    }
    co_await eng::seconds(random.range(2.0f, 3.0f));
  }
  co_await eng::seconds(random.range(3.0f, 5.0f));
  const Character* player = rosterCharacter(playerNo);
  for (const eng::Ref<Character>& entry : chcc) {
    Character* c = entry.get();
    if (c && c->wait && isOnlooker(*c, player) && distanceTo(*c, pos) < kReleaseDistance) c->wait = false;
  }
}

void Main::doFireWorks(const std::string& name, eng::Vector3 pos) {
  std::string path = "FireWorks/";
  path += name;
  // The removal is scheduled at launch, so a shell goes after 15 seconds whether or not the show
  // is still running.
  if (eng::SceneObject* shell = instantiateNamed(path, pos, eng::Quaternion::identity()))
    shell->scene().destroy(shell, kShellSeconds);
}

// Creates one shard per frame, so max is both the number of shards and the length of the shower in
// frames.
eng::Routine Main::GlassBreak(eng::Vector3 pos, int max) {
  eng::Random& random = eng::gameRandom();
  // Larger showers start from a wider area: max 20 scatters shards up to 2 units along each axis,
  // max 5 up to 0.5.
  const float spread = static_cast<float>(max) / 10;
  for (int i = 0; i < max; ++i) {
    const float size = random.range(0.5f, 1.3f);
    const eng::Vector3 offset(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f));
    eng::SceneObject* shard = instantiateNamed("GlassBreak", pos + offset * spread, eng::Quaternion::identity());
    // A shard that cannot be created ends the whole shower.
    if (!shard) co_return;
    shard->transform().setLocalScale(eng::Vector3(0.3f, 0.3f, 0.03f) * size);
    shard->transform().rotate(eng::Vector3(random.range(-20.0f, 20.0f), 0, 0));
    // The vertical part is at least 0.5, so each shard is thrown upwards: after the factor 0.3 it
    // gets 0.15 to 0.45 up and at most 0.3 to either side.
    const eng::Vector3 push(random.range(-1.0f, 1.0f), random.range(0.5f, 1.5f), random.range(-1.0f, 1.0f));
    if (auto* body = shard->getComponent<eng::Rigidbody>()) body->addForce(push * 0.3f, eng::ForceMode::Impulse);
    co_await eng::nextFrame();
  }
}

void Main::pointText(const std::string& text, eng::Color col, eng::Vector3 pos) {
  eng::Random& random = eng::gameRandom();
  // The small random shift keeps several texts raised at the same point from covering each other
  // exactly.
  const eng::Vector3 offset(random.range(-0.1f, 0.1f), random.range(-0.1f, 0.1f), random.range(-0.1f, 0.1f));
  eng::SceneObject* floating = instantiateNamed("point", pos + offset, eng::Quaternion::identity());
  if (!floating) return;
  if (auto* p = floating->getComponent<point>()) {
    p->text = text;
    p->col = col;
  }
}

// Returns a roster number, or -1 when no2 has no character or nobody qualifies.
int Main::getLover(int no2) const {
  const Character* self = rosterCharacter(no2);
  if (!self) return -1;
  const Character* dragged = rosterCharacter(self->isDrag2);
  const Character* carried = rosterCharacter(self->isDakko);
  const auto qualifies = [&](const Character& c) {
    // Someone being dragged or carried by no2 is always within reach, so they are ruled out by
    // identity.
    if (&c == self || &c == dragged || &c == carried || !isHumanKind(c.type) || c.isDead || c.isExit) return false;
    return (c.transform().position() - self->transform().position()).magnitude() <= kLoverReach;
  };
  // The one no2 loves first, whoever is nearer; then one who loves no2.
  if (const Character* loved = rosterCharacter(self->lover); loved && qualifies(*loved)) return loved->no;
  // The first match in roster order wins, not the nearest one.
  for (const eng::Ref<Character>& entry : chcc) {
    const Character* c = entry.get();
    if (c && c->lover == no2 && qualifies(*c)) return c->no;
  }
  return -1;
}

// Each band covers 1000 draws: 999 gives band 0, "Joy", 8000 gives band 8, "Dance", and 12999
// gives band 12, "Dance5". Draws outside the range are clamped to the first or last band.
std::string_view Main::poseOrDanceBand(int draw) {
  const int band = draw / 1000;
  return kPoseBands[static_cast<std::size_t>(band < 0 ? 0 : band >= 13 ? 12 : band)];
}

void Main::poseOrDance(int no2) {
  Character* c = rosterCharacter(no2);
  eng::Animator* animator = c ? animatorOf(*c) : nullptr;
  if (!animator) return;
  // The upper bound is 13 bands of 1000, less one; adding a pose means changing it together with
  // the clamp in poseOrDanceBand.
  const std::string_view band = poseOrDanceBand(eng::gameRandom().range(0, 12999));
  // The first band is fired as an animator trigger, while the others are state names entered with
  // a fade of 0. Reordering kPoseBands would therefore change which name is used as the trigger.
  if (band == kPoseBands[0])
    animator->setTrigger(band);
  else
    animator->crossFade(band, 0);
}

eng::Routine Main::Capture() { co_await eng::endOfFrame(); }

eng::Routine Main::Share() {
  co_await eng::endOfFrame();
  co_await eng::seconds(1);
}

}  // namespace game
