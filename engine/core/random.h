#pragma once
// Seedable pseudo-random source (xoshiro128**), identical on every machine so
// a headless run with the same seed repeats exactly.
//
// Integer draws include both ends: range(0, 9999) can return 0 and 9999.
// Float draws lie in [a, b] (either order of a and b). The game has one
// generator, eng::gameRandom(); components may own private ones.
#include <cstdint>
#include <vector>

namespace eng {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) { setSeed(seed); }

  void setSeed(std::uint32_t seed);
  std::uint32_t nextU32();
  // Uniform integer in [a, b]; b < a is treated as [b, a].
  int range(int a, int b);
  // Uniform float between a and b, both included.
  float range(float a, float b);
  // Uniform float in [0, 1].
  float value();
  // Uniform index into a container of `size` elements; size must be > 0.
  std::size_t index(std::size_t size);
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[index(items.size())];
  }

 private:
  std::uint32_t s_[4];
};

// The game's one generator. Seeded by the engine at start (command-line seed in
// headless runs) and re-seeded by the game where it asks to.
Random& gameRandom();

// Bytes from the operating system's entropy source, for values that must not be
// predictable from the game's seed (installation tags). Falls back to a
// time-mixed generator, with a warning, when the source is unavailable.
std::uint32_t osEntropyU32();

}  // namespace eng
