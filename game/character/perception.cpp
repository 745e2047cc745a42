// What a character notices: distances, who stands in front, the sight line
// and the nearest visible character of a kind.
//
// Sight line: every bone of a body carries a trigger collider and the player
// has a controller capsule, so a line from head to head always ends in the
// target's own body. The line is cast past triggers, and a first hit inside
// the target's own object counts as clear; walls, furniture and a third
// body still block.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "game/character/character.h"
#include "game/character/walk_support.h"
#include "game/manager/main.h"

namespace game {

namespace {

constexpr float kMissingDistance = 9999;
// The nearest search's best before any candidate: one must be nearer than this.
constexpr float kNoneNearer = 999;
constexpr int kPlayerNo = 2;

eng::Vector3 positionOf(const eng::SceneObject& o) { return o.transform().position(); }

// Whether the line between the two heads is clear; the hit goes to viewer.hit.
bool sightLineClear(Character& viewer, const Character& target, const eng::SceneObject& targetObject) {
  eng::PhysicsWorld* physics = physicsWorld();
  if (!physics) return true;
  viewer.hit = physics->linecast(positionOf(*viewer.playerHead), positionOf(*target.playerHead),
                                 1u << eng::kDefaultLayer, eng::TriggerInteraction::Ignore);
  return !viewer.hit || isWithin(viewer.hit->object.get(), &targetObject);
}

bool isAuthority(int kind) { return (kind >= 1 && kind <= 5) || kind == 45; }

bool kindMatches(int kind, const Character& c) {
  switch (kind) {
    case 1:
      return c.isDead;
    case 2:
      return !c.isDead && isAuthority(c.type);
    case 3:
      return !c.isDead && isHumanKind(c.type);
    case 4:
      return !c.isDead && c.type >= 50;
    case 5:
      return !c.isDead && c.isMobile;
    case 6:
      return c.isDead && isHumanKind(c.type);
    case 7:
      return true;
    default:
      return !c.isDead;
  }
}

}  // namespace

float Character::getDistance(int no2) {
  const eng::SceneObject* other = rosterObject(no2);
  return other ? eng::Vector3::distance(transform().position(), positionOf(*other)) : kMissingDistance;
}

float Character::getDistance(int no2, int no3) {
  const eng::SceneObject* a = rosterObject(no2);
  const eng::SceneObject* b = rosterObject(no3);
  return a && b ? eng::Vector3::distance(positionOf(*a), positionOf(*b)) : kMissingDistance;
}

float Character::getDot(int no2) {
  const eng::SceneObject* other = rosterObject(no2);
  return other ? eng::Vector3::dot(positionOf(*other) - transform().position(), transform().forward()) : 0;
}

float Character::getDot(int no2, int no3) {
  const eng::SceneObject* a = rosterObject(no2);
  const eng::SceneObject* b = rosterObject(no3);
  return a && b ? eng::Vector3::dot(positionOf(*b) - positionOf(*a), a->transform().forward()) : 0;
}

bool Character::lookable(int no2, float maxDis) {
  Character* other = rosterCharacter(no2);
  if (!other || !other->playerHead || !playerHead) return false;
  const eng::SceneObject& otherObject = *Main::ch[static_cast<std::size_t>(no2)];
  const float d = eng::Vector3::distance(transform().position(), positionOf(otherObject));
  if (d < 0.5f) return true;
  if (d < maxDis && getDot(no2) > -0.15f) return sightLineClear(*this, *other, otherObject);
  return false;
}

int Character::GetNearest0(int kind) {
  if (no != kPlayerNo && kind >= 2 && kind <= 4 && lookableNearestNo != -1) {
    // The last look choice answers at once; it is not checked for liveness.
    const int cached = lookableNearestNo;
    if (cached >= 0 && cached < static_cast<int>(Main::chcc.size()))
      if (const Character* c = Main::chcc[static_cast<std::size_t>(cached)].get()) {
        const bool matches = kind == 2 ? isAuthority(c->type) : kind == 3 ? isHumanKind(c->type) : !isHumanKind(c->type);
        if (matches) return cached;
      }
  }
  const Character* player =
      static_cast<int>(Main::chcc.size()) > kPlayerNo ? Main::chcc[kPlayerNo].get() : nullptr;
  const eng::Vector3 here = transform().position();
  const eng::Vector3 facing = transform().forward();

  // The choice is the one a walk through the roster makes: a candidate nearer
  // than the best so far (by its true distance) that is in sight becomes the
  // best, at its eye-drawing distance. Sight lines are the cost, so they are
  // cast nearest first and only as far as the walk's answer needs them.
  struct Candidate {
    int no;
    float distance;  // true
    float drawn;     // 5 % less for a walker
    const Character* character;
    const eng::SceneObject* object;
    int seen;    // -1 not cast yet, 0 blocked, 1 in sight
    bool tried;  // taken in the nearest-first rounds
  };
  static std::vector<Candidate> candidates;  // roster order; reused, the search allocates once
  candidates.clear();
  const std::size_t count = std::min(Main::ch.size(), Main::chcc.size());
  for (std::size_t n = 0; n < count; ++n) {
    const int i = static_cast<int>(n);
    // The record's own flags first: most of the roster is of another kind.
    const Character* c = Main::chcc[n].get();
    if (i == no || !c || c->isExit || !kindMatches(kind, *c)) continue;
    if (player && (i == player->isDakko || i == player->isDrag || i == player->isDrag2)) continue;
    const eng::SceneObject* object = Main::ch[n].get();
    if (!object || !c->playerHead) continue;
    const eng::Vector3 offset = positionOf(*object) - here;
    const float d = offset.magnitude();
    // Never nearer than the walk's first best (this also drops a distance that is no number).
    if (!(d < kNoneNearer)) continue;
    // A walking character draws the eye: it counts as 5 % nearer.
    const float drawn = c->isGoal ? d : d * 0.95f;
    const float a = eng::Vector3::dot(offset, facing);
    if (a < -0.2f && drawn > 3) continue;
    if (a < -0.4f && drawn > 0.2f && drawn < 3) continue;
    candidates.push_back({i, d, drawn, c, object, -1, false});
  }
  const auto inSight = [this](Candidate& k) {
    if (k.drawn < 1.5f) return true;
    if (!playerHead) return false;
    if (k.seen < 0) k.seen = sightLineClear(*this, *k.character, *k.object) ? 1 : 0;
    return k.seen == 1;
  };

  // Nearest first (by drawn distance, then roster number): each round takes the
  // nearest candidate not yet tried, until one is in sight.
  const Candidate* first = nullptr;
  for (std::size_t round = 0; round < candidates.size() && !first; ++round) {
    Candidate* next = nullptr;
    for (Candidate& k : candidates)
      if (!k.tried && (!next || k.drawn < next->drawn)) next = &k;
    next->tried = true;
    if (inSight(*next)) first = next;
  }
  if (!first) return -1;
  // The walk takes `first` unless its best on reaching it is no farther than
  // `first`'s true distance, and only a candidate in sight that comes before
  // it in the roster and is that near can have made it so. Once `first` is
  // taken nothing after it can be: all in sight are drawn at least as far.
  bool takesOver = true;
  for (Candidate& k : candidates) {
    if (k.no >= first->no) break;
    if (k.drawn <= first->distance && inSight(k)) {
      takesOver = false;
      break;
    }
  }
  if (takesOver) return first->no;
  // The walk itself, with the sight lines already cast.
  float best = kNoneNearer;
  int result = -1;
  for (Candidate& k : candidates) {
    if (!(k.distance < best) || !inSight(k)) continue;
    result = k.no;
    best = k.drawn;
  }
  return result;
}

int Character::GetNearest() { return GetNearest0(0); }
int Character::GetNearestDead() { return GetNearest0(1); }
int Character::GetNearestTeacher() { return GetNearest0(2); }
int Character::GetNearestHuman() { return GetNearest0(3); }
int Character::GetNearestZombie() { return GetNearest0(4); }
int Character::GetNearestMobile() { return GetNearest0(5); }
int Character::GetNearestHumanDead() { return GetNearest0(6); }
int Character::GetNearestAll() { return GetNearest0(7); }

eng::Vector3 Character::getZombieNextPos(float dis) {
  const eng::Vector3 here = transform().position();
  return randomReachablePoint(*this, here, transform().forward(), transform().right(), dis, dis, here);
}

}  // namespace game
