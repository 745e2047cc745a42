// Rows 54 and 55 and the head of row 56: the pooled chairs of the library,
// the council room and the beach; the manager's fixed spots (styling chair,
// baths, beds, stove, seats, toilet seat, stalls); the free seats.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/manager/main2.h"
#include "game/manager/scene_util.h"
#include "game/player/look_cycles.h"
#include "game/player/player_support.h"
#include "game/player/resting.h"

namespace game {

namespace {

constexpr float kSpotReach = 1.3f;
constexpr float kStallReach = 1;
constexpr float kFreeSeatReach = 1;
constexpr float kStaleHolder = 3;   // a free-seat holder farther than this has left it
constexpr float kBedLover = 3;
constexpr float kReliefUrine = 20;
constexpr int kCookCents = 100;
constexpr float kCookSeconds = 7;
// Compared with the lover's type in sleepInBed: 49 still joins the player in bed, 50 does not.
constexpr int kLoverKindLimit = 49;

// These values are indexes into Main::points, so they must stay in step with the order of that
// list. The scan in spotNear starts at 2, the lowest of them.
enum Spot { kSeat2 = 2, kBed3 = 3, kTypingSeat = 4, kBath5 = 5, kBath8 = 8, kSeat17 = 17, kBed18 = 18,
            kToiletSeat = 19, kStylingSeat = 24, kStove = 25 };

const Bilingual kStyleHair{"Hair (A)Style (B)Color", "(A)发型(B)发色"};
const Bilingual kSitDownPooled{"(A)Sit Down", "(A)坐下"};
const Bilingual kSleep{"(A)Sleep", "(A)睡觉"};
const Bilingual kCook{"(A)Cook($1)", "(A)料理(100日元)"};

float distanceTo(const Character& p, const eng::SceneObject& o) {
  return eng::Vector3::distance(p.transform().position(), o.transform().position());
}

// The pool matters beside the chair's name because names repeat: "chair01" occurs in both the
// library and the council room, with different seat offsets.
enum class Pool { library, council, sea };

// Where the player sits on a pooled chair, by pool and chair name.
eng::Vector3 poolSeatPosition(Pool pool, const eng::SceneObject& seat) {
  const eng::Transform& t = seat.transform();
  const std::string& name = seat.name();
  switch (pool) {
    case Pool::library:
      // The height is added directly here, without the ground limit that raised() applies to the
      // other offsets.
      if (name == "pianoChair") return t.position() + t.forward() * 0.2f + eng::Vector3::up() * 0.2f;
      // This chair lowers the sitter by half a metre, but not below 0: a chair at height 0.3 gives
      // 0, not -0.2.
      if (name == "chair01") return raised(t.position() + t.forward() * 0.25f, -0.5f);
      return raised(t.position() + t.forward() * 0.3f, 0.1f);
    case Pool::council:
      if (name == "typingChair" || name == "chair01") return raised(t.position() + t.forward() * 0.2f, 0.16f);
      return raised(t.position() + t.forward() * 0.3f, 0.1f);
    case Pool::sea:
      return name == "loungeChair" ? raised(t.position(), 0.2f) : t.position();
  }
  return t.position();
}

// The lover sits beside the player on a beach bench.
void benchLover(Character& p, Main& m, const eng::SceneObject& bench) {
  // The lover is placed relative to the player, so the player must already be on the bench with
  // its rotation; otherwise the 0.4 m to the right would be measured from the old pose.
  const int no = m.getLover(p.no);
  Character* lover = Main::rosterCharacter(no);
  if (!lover) return;
  p.ridingLover = no;
  lover->transform().setPositionAndRotation(
      p.transform().position() + p.transform().right() * 0.4f + eng::Vector3::down() * 0.46f,
      bench.transform().rotation());
  if (eng::Animator* animator = animatorOn(lover->anim)) {
    animator->setBool("SitDown", true);
    animator->setFloat("speed", 0);
    animator->setBool("Crouch", false);
  }
  // The lover's own flags are set even when it has no animator, so its state says seated either
  // way.
  lover->wait = true;
  lover->isCrouch = false;
  lover->isSitdown = true;
}

// The order matters: the shared sitting step comes first, then the player is moved onto the chair,
// and only then come the turns for the lounge chair and the lover's place, since both build on
// that final pose.
void sitOnPoolSeat(Character& p, Main& m, Pool pool, const eng::SceneObject& seat) {
  const std::string& name = seat.name();
  const bool lounge = pool == Pool::sea && name == "loungeChair";
  const bool typing = name == "typingChair" && pool == Pool::council;
  // A lounge chair passes no pose because its lying pose is picked below. Typing is chosen for the
  // council room alone, and the beach seats leave the animator's Sleep bool untouched.
  sitDown(p, m, lounge ? nullptr : typing ? "typing" : "SitDown", pool == Pool::sea);
  eng::Animator* animator = playerAnimator(p);
  if (pool == Pool::library && name == "pianoChair") {
    // The piano chair adds typing on top of the SitDown pose already set, and playMusic is raised
    // with it.
    if (animator) animator->setBool("typing", true);
    m.playMusic = 1;
  }
  p.transform().setPositionAndRotation(poolSeatPosition(pool, seat), seat.transform().rotation());
  if (lounge) {
    // An even chance: 5000 of the 10000 values from 0 to 9999 fall below the limit.
    const bool onBack = eng::gameRandom().range(0, 9999) < 5000;
    if (animator) {
      if (onBack)
        animator->crossFade("Sleep2", 0);
      else
        animator->setBool("Sleep", true);
    }
    // This has to follow the placement above, which would overwrite the turn. Both lying poses get
    // the half turn about the vertical; only the "Sleep" one is tilted a further 15 degrees.
    p.transform().rotate({0, 180, 0}, eng::Space::World);
    if (!onBack) p.transform().rotate({15, 0, 0});
  } else if (pool == Pool::sea && name == "Bench") {
    benchLover(p, m, seat);
  }
}

// The last manager point closer than 1.3 m (the highest index wins), or -1.
int spotNear(const Character& p, const Main& m) {
  // The loop does not stop at the first hit, so later points replace earlier ones: with points 3
  // and 25 both in reach the result is 25. Points 0 and 1 are not looked at, and empty entries are
  // skipped.
  int found = -1;
  for (std::size_t k = 2; k < m.points.size(); ++k)
    if (const eng::SceneObject* o = m.points[k].get(); o && distanceTo(p, *o) < kSpotReach)
      found = static_cast<int>(k);
  return found;
}

RowOutcome styleHair(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  p.showActionText1(tr(kStyleHair));
  // A is tested before B, so pressing both changes the style only. With neither pressed the row
  // leaves before setupHair, and the hair is set up again only after a change.
  if (m.buttonA()) {
    p.playSound(m.se22);
    p.hairNo = nextHairStyle(p.sex, p.hairNo);
  } else if (m.buttonB()) {
    p.playSound(m.se22);
    p.hairColor = nextHairColor(p.sex, p.hairColor);
  } else {
    return RowOutcome::endFrame;
  }
  m.setupHair(p.no, p.hairNo, p.rev, p.hairColor, p.eyeColor, p.megane, p.cosNo);
  return RowOutcome::endFrame;
}

// The player lies down in any case. The lover follows only if it exists, is alive, is of a type up
// to 49 and is near enough; each early return below leaves the player sleeping alone.
void sleepInBed(Character& p, Main& m, const eng::SceneObject& bed) {
  p.gunDrop();
  p.playSound(m.se22);
  const eng::Transform& t = bed.transform();
  p.transform().setPositionAndRotation(t.position(), t.rotation());
  if (eng::Animator* animator = playerAnimator(p)) {
    animator->setFloat("speed", 0);
    animator->setBool("Crouch", false);
    animator->setBool("Sleep", true);
  }
  p.isSleep = true;
  Character* lover = Main::rosterCharacter(p.lover);
  if (!lover || lover->isDead || lover->type > kLoverKindLimit) return;
  // The player has already been moved onto the bed, so this is in effect the lover's distance from
  // the bed.
  const float d = distanceTo(p, lover->gameObject());
  eng::logMessage("dist=" + eng::formatFloat(d));
  if (d > kBedLover) return;
  lover->transform().setPositionAndRotation(t.position() + t.right() * 0.3f, t.rotation());
  if (eng::Animator* animator = animatorOn(lover->anim)) {
    animator->setFloat("speed", 0);
    animator->setBool("Crouch", false);
    animator->setBool("Sleep", true);
  }
  lover->isSleep = true;
  lover->showTalkText("");
}

// Nothing is checked here: managerSpotsRow has already made sure that the money covers the price
// and that no cooking is running.
void cook(Character& p, Main& m) {
  static constexpr std::array<const char*, 6> kDishes = {"foods2/ham",    "foods2/cake",  "foods2/Hambuger",
                                                         "foods2/waffle", "foods/Cheese", "foods/HamEgg"};
  p.money -= kCookCents;
  // The bounds 0 to 5 cover the six dishes and must change together with the array.
  const char* dish = kDishes[static_cast<std::size_t>(eng::gameRandom().range(0, 5))];
  eng::SceneObject* stove = m.gas.get();
  if (!stove) reportPlayerMissing(p, "Main.gas");
  // Without a stove object the food appears half a metre above the player's position instead, and
  // cooking goes on.
  const eng::Vector3 at = (stove ? stove->transform().position() : p.transform().position()) + eng::Vector3::up() * 0.5f;
  m.cookingFood = instantiateNamed(dish, at, eng::Quaternion::identity());
  if (auto* flame = componentAt<eng::ParticleSystem>(m.gas)) flame->play();
  p.playSoundLoop(m.se41);
  // While this timer is above 0, managerSpotsRow does not offer the stove.
  p.timer6 = kCookSeconds;
}

void sitAtSpot(Character& p, Main& m, const eng::SceneObject& spot, const char* pose) {
  sitDown(p, m, pose);
  p.transform().setPositionAndRotation(spot.transform().position(), spot.transform().rotation());
}

// The free stall of the two (the second first), or nullptr.
const eng::SceneObject* freeStall() {
  // An owner of -1 means that the stall is free.
  if (Main::Toilet02 == -1) return Main::Toilet02Pos.get();
  if (Main::Toilet01 == -1) return Main::Toilet01Pos.get();
  return nullptr;
}

// Case 5 of the spot scan: plain seats, the toilet seat and the stalls, for a player on its feet.
RowOutcome seatAtSpot(ActionFrame& f, int k) {
  // k may be -1 or a spot that managerSpotsRow did not take, such as a bath the player is already
  // in. Both cases end up in the stall search below.
  Character& p = f.player;
  Main& m = f.main;
  if (p.isSitdown) return RowOutcome::notApplicable;
  const eng::SceneObject* seat = k >= 0 ? m.points[static_cast<std::size_t>(k)].get() : nullptr;
  // The styling chair counts as a plain seat for a standing player; once the player sits on it,
  // managerSpotsRow offers hair styling instead.
  const bool plain = k == kSeat2 || k == kTypingSeat || k == kSeat17 || k == kStylingSeat;
  if (!plain && k != kToiletSeat) {
    // Stalls are not found through the manager's points, so they need a distance check of their
    // own, at 1 m rather than 1.3 m.
    seat = freeStall();
    if (!seat || distanceTo(p, *seat) >= kStallReach) return RowOutcome::notApplicable;
  }
  p.showActionText1(tr(kSitDownPrompt));
  if (!m.buttonA()) return RowOutcome::endFrame;
  if (plain) p.gunDrop();
  sitAtSpot(p, m, *seat, k == kTypingSeat ? "typing" : "SitDown");
  // Plain seats give no relief. On the toilet seat and in the stalls the level must be above 20;
  // exactly 20 is not enough.
  if (!plain && p.urine > kReliefUrine) relieve(p, m);
  return RowOutcome::endFrame;
}

}  // namespace

const Bilingual kSitDownPrompt{"(A)Sit down", "(A)坐下"};

int freePlace(const std::vector<eng::ObjectRef>& places, const std::vector<int>& owners,
              const eng::SceneObject* trigger) {
  // With 5 places and 3 owners, places 3 and 4 are never offered, which keeps the index valid for
  // both lists. The trigger should not be null, as it would then match an empty place;
  // pooledSeatsRow rules that out first.
  const std::size_t n = std::min(places.size(), owners.size());
  for (std::size_t i = 0; i < n; ++i)
    if (places[i].get() == trigger && owners[i] == -1) return static_cast<int>(i);
  return -1;
}

eng::Vector3 raised(eng::Vector3 at, float h) {
  // For example, height 0.2 lowered by 0.5 gives 0.
  at.y = std::max(0.0f, at.y + h);
  return at;
}

// Sets the pose and flags but does not move the player; the callers place it on the seat
// afterwards. A null pose leaves the choice of animation to the caller.
void sitDown(Character& p, Main& m, const char* pose, bool keepSleep) {
  p.playSound(m.se22);
  if (eng::Animator* animator = playerAnimator(p)) {
    animator->setFloat("speed", 0);
    animator->setBool("Crouch", false);
    if (!keepSleep) animator->setBool("Sleep", false);
    if (pose) animator->setBool(pose, true);
  }
  // Outside the animator check, so the player counts as seated even when the animator is missing.
  p.isCrouch = false;
  p.isSitdown = true;
}

// Row 54: a free chair of the library, the council room or the beach, reported by the pickup sensor.
RowOutcome pooledSeatsRow(ActionFrame& f) {
  Character& p = f.player;
  const eng::SceneObject* trigger = p.pickupItemObj.get();
  // The pools are looked up only when the sensor reports an object and the hands are free.
  Main2* pools = trigger && handsFree(p) ? componentAt<Main2>(p.main2) : nullptr;
  if (!pools) return RowOutcome::notApplicable;
  struct Entry {
    Pool pool;
    // The lists are held by reference, so a claim made through a copied Entry still lands in
    // Main2's own owner list.
    std::vector<eng::ObjectRef>& seats;
    std::vector<int>& owners;
  };
  for (Entry e : {Entry{Pool::library, pools->libChairs, pools->libChairsOwn},
                  Entry{Pool::council, pools->CouncilChairs, pools->CouncilChairsOwn},
                  Entry{Pool::sea, pools->SeaChairs, pools->SeaChairsOwn}}) {
    const int i = freePlace(e.seats, e.owners, trigger);
    if (i < 0) continue;
    p.showActionText1(tr(kSitDownPooled));
    if (f.main.buttonA()) {
      // The chair is claimed under the player's number, after which freePlace no longer reports it
      // as free.
      e.owners[static_cast<std::size_t>(i)] = p.no;
      sitOnPoolSeat(p, f.main, e.pool, *trigger);
    }
    return RowOutcome::endFrame;
  }
  return RowOutcome::notApplicable;
}

// Row 55: the highest-numbered manager point within 1.3 m decides; the bed
// and the stove let the free seats of row 56 act in the same frame.
RowOutcome managerSpotsRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!handsFree(p)) return RowOutcome::notApplicable;
  const int k = spotNear(p, m);
  // spotNear returns only indexes whose point holds an object, so spot is not null for any of the
  // cases compared below.
  const eng::SceneObject* spot = k >= 0 ? m.points[static_cast<std::size_t>(k)].get() : nullptr;
  // The seated check separates the chair's two uses: without it a standing player would be offered
  // styling instead of the seat.
  if (k == kStylingSeat && p.isSitdown) return styleHair(f);
  if ((k == kBath5 || k == kBath8) && !p.isBath) return bathAt(f, *spot);
  if ((k == kBed3 || k == kBed18) && !p.isSleep) {
    p.showActionText1(tr(kSleep));
    if (m.buttonA()) sleepInBed(p, m, *spot);
    return RowOutcome::goOn;
  }
  // When the timer is running or the money is short, the stove is passed over and the stall search
  // in seatAtSpot still gets its turn.
  if (k == kStove && p.timer6 <= 0 && p.money >= kCookCents) {
    p.showActionText1(tr(kCook));
    if (m.buttonA()) cook(p, m);
    return RowOutcome::goOn;
  }
  return seatAtSpot(f, k);
}

// Row 56: the nearest free seat within 1 m (a holder gone farther than 3 m
// loses it), else the locker, the posture cycle and the items.
RowOutcome freeSeatOrRestRow(ActionFrame& f) {
  Character& p = f.player;
  Main& m = f.main;
  if (!handsFree(p)) return RowOutcome::notApplicable;
  int found = -1;
  // Starting at the reach itself makes one comparison serve both tests: seats at 1.2, 0.6 and 0.4
  // m leave the third as the choice, and a seat at exactly 1 m does not count.
  float nearest = kFreeSeatReach;
  // FreeSeats holds the holders' numbers and freeSeat the seat objects. They share one index, as
  // does sittingSeat below, so the three lists must line up.
  for (std::size_t i = 0; i < Main::FreeSeats.size(); ++i)
    if (const eng::SceneObject* seat = Main::freeSeat[i].get())
      if (const float d = distanceTo(p, *seat); d < nearest) {
        nearest = d;
        found = static_cast<int>(i);
      }
  if (found < 0) return lockerPostureOrItems(f);
  const auto i = static_cast<std::size_t>(found);
  const eng::SceneObject& seat = *Main::freeSeat[i];
  if (const int holder = Main::FreeSeats[i]; holder >= 0 && holder != p.no) {
    Character* c = Main::rosterCharacter(holder);
    // A holder number with no character behind it is cleared at once.
    if (!c) {
      Main::FreeSeats[i] = -1;
    } else if (distanceTo(*c, seat) > kStaleHolder) {
      // The absent holder is reset and given a new goal in the same step as it loses the seat.
      c->state = 0;
      c->newGoal();
      Main::FreeSeats[i] = -1;
    }
  }
  p.showActionText1(tr(kSitDownPrompt));
  if (!m.buttonA()) return RowOutcome::endFrame;
  p.gunDrop();
  // The last argument leaves the animator's Sleep bool as it is.
  sitDown(p, m, "SitDown", true);
  if (eng::Animator* animator = playerAnimator(p)) {
    // The other two sitting poses are switched off so that only "SitDown" stays on.
    animator->setBool("SitDown2", false);
    animator->setBool("SitDown3", false);
  }
  p.transform().setPositionAndRotation(seat.transform().position(), seat.transform().rotation());
  // The seat is recorded under the player's number before updateSeat runs, so that call already
  // finds the new holder in the list.
  Main::FreeSeats[i] = p.no;
  Main::sittingSeat[i] = -1;
  p.updateSeat();
  return RowOutcome::endFrame;
}

}  // namespace game
