/*
 * Produces a repeatable number stream from a 32-bit seed. setSeed fills the four state words
 * through splitmix, nextU32 steps them, and the range, value and index draws are built on nextU32,
 * so an extra draw shifts the results of later ones. osEntropyU32 stands apart and leaves that
 * state alone.
 */
#include "engine/core/random.h"

#include <chrono>
#include <fstream>

#include "engine/core/log.h"

namespace eng {
namespace {
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t splitmix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::setSeed(std::uint32_t seed) {
  std::uint64_t st = seed;
  for (auto& s : s_) s = splitmix(st);
  // An all-zero state would stay zero and return 0 forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::nextU32() {
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes; the steps below depend on their order.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::range(int a, int b) {
  if (b < a) std::swap(a, b);
  // 64 bits, because the full int range spans 2^32. With span 10 the limit is 4294967290, so the
  // six highest draws are redrawn.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (0x100000000ull / span) * span;
  std::uint64_t r;
  do {
    r = nextU32();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw give 1.
float Random::value() { return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::range(float a, float b) { return a + (b - a) * value(); }

std::size_t Random::index(std::size_t size) {
  // A size of 1 uses no draw.
  return size <= 1 ? 0 : static_cast<std::size_t>(range(0, static_cast<int>(size) - 1));
}

Random& gameRandom() {
  static Random r(1);
  return r;
}

std::uint32_t osEntropyU32() {
  std::ifstream in("/dev/urandom", std::ios::binary);
  std::uint32_t v = 0;
  if (in.read(reinterpret_cast<char*>(&v), sizeof v)) return v;
  logWarning("entropy: /dev/urandom unavailable, using a time-mixed value");
  std::uint64_t st = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return splitmix(st);
}

}  // namespace eng
