/*
 * Mixes a caller's number with the run's seed to restart the shared generator, and supplies a
 * clock millisecond that can serve as such a number.
 */
#include "game/manager/reseed.h"

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

void reseedGameRandom(std::uint32_t value) {
  const std::uint32_t runSeed = eng::Engine::current().config().seed;
  // splitmix-style mixing: neighbouring values give unrelated seeds.
  std::uint64_t z = (static_cast<std::uint64_t>(runSeed) << 32 | value) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The upper half is folded into the lower, so all 64 mixed bits influence the 32-bit seed.
  eng::gameRandom().setSeed(static_cast<std::uint32_t>(z ^ (z >> 32)));
}

int currentMillisecond() {
  eng::Engine& engine = eng::Engine::current();
  // At 12.3456 simulated seconds this gives 12345 % 1000 = 345.
  if (engine.config().headless)
    return static_cast<int>(static_cast<std::int64_t>(engine.time().realtimeSinceStartup * 1000.0) % 1000);
  return eng::wallClock().localNow().millisecond;
}

}  // namespace game
