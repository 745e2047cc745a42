#pragma once
// The animals and the patrol figure draw from random sources of their own,
// seeded from the run's seed and where each one starts, so that a seeded run
// repeats exactly and their endless wandering never shifts the draws of the
// school's day (the cast's choices stay what they are without them).
#include <bit>
#include <cstdint>

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/math/vector.h"

namespace game {

// `kind` tells the creatures apart (two at one spot still differ).
inline void seedCreatureRandom(eng::Random& random, const eng::Vector3& start, std::uint32_t kind) {
  std::uint32_t h = eng::Engine::exists() ? eng::Engine::current().config().seed : 1u;
  for (float f : {start.x, start.y, start.z}) h = (h ^ std::bit_cast<std::uint32_t>(f)) * 16777619u;
  random.setSeed(h ^ (kind * 2654435761u));
}

}  // namespace game
