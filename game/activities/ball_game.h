#pragma once
// Who takes part in the ball game of a sport (tennis 1, swimming 2,
// basketball 5): every character present, alive, not gone and not frozen
// whose clubNo or taikuNo is the sport, wherever it stands.
#include "engine/math/vector.h"

namespace game {

class Character;

// The player nearest to the ball, the asking character included; on equal
// distance the lower roster number. -1 when nobody plays.
int nearestToBall(const eng::Vector3& ballAt, int sport);
// The receiver of a pass drawn as k: the k-th (from 0) player other than
// `self` in roster order; -1 when the roster holds fewer than k + 1 of them.
int drawnReceiver(const Character& self, int sport, int k);

}  // namespace game
