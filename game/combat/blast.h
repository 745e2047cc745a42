#pragma once
// The one blast of the mines, time bombs and rockets: the explosion and its
// smoke, the bang, and every character of the roster within the radius hit
// with the player as the attacker.
//
// A character counts when its body has the blast's bone (the torso for
// mines, the hips for bombs and rockets) and it stands within `radius` m of
// the centre. A dead one is thrown straight up by an impulse of the push on
// that bone; a living one takes `damage` through getDamage, pushed backwards
// by the whole part of the push. Push: pushAtCentre - 5 x distance. The
// player caught in it ends the game, killed or not: its incident flags
// cleared, every pursuer released, game over and the game-over music.
#include "engine/math/vector.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class Main;

struct BlastKind {
  float radius;
  float damage;
  int pushAtCentre;
  bool hips;               // the bone hit: the hips, else the torso
  float explosionScale;    // of the "Explosion" template, on every axis
  float removeAfter;       // seconds until the explosive itself goes
};

inline constexpr BlastKind kMineBlast{2, 150, 80, false, 4, 0.3f};
inline constexpr BlastKind kBigMineBlast{6, 150, 80, false, 7, 0.3f};
inline constexpr BlastKind kTimeBombBlast{2, 150, 80, true, 4, 0.3f};
inline constexpr BlastKind kBigTimeBombBlast{6, 150, 80, true, 7, 0.3f};
inline constexpr BlastKind kRocketBlast{3, 110, 70, true, 5, 0};

// The push at `distance` m: the whole part of pushAtCentre - 5 x distance.
int blastPush(int pushAtCentre, float distance);

// `explosive` goes off where it is; `main` (may be none) plays the bang.
void blast(eng::SceneObject& explosive, const BlastKind& kind, Main* main);

}  // namespace game
