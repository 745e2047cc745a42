// Same seed, same run: the demo scene's state hash repeats exactly.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

using namespace eng;

namespace {

// The hash runs over the bytes in order, so both the order of allObjects() and the text of each
// line count. Positions go in as default stream text with six significant digits: 1.2345678 is
// hashed as 1.23457, and smaller drifts go unseen.
std::uint64_t hashScene(Scene& scene) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  };
  for (SceneObject* o : scene.allObjects()) {
    const Vector3 p = o->transform().position();
    std::ostringstream line;
    line << o->name() << p.x << ',' << p.y << ',' << p.z;
    mix(line.str());
  }
  return h;
}

std::uint64_t runDemo(std::uint32_t seed) {
  registerEngineComponents();
  setLogEcho(false);
  EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  EXPECT_TRUE(engine.loadSceneNow("demo"));
  engine.runSeconds(7);
  setLogEcho(true);
  // The next draw from the shared generator is mixed in, so two runs that left the objects alike
  // but drew a different number of random values still differ.
  return hashScene(engine.scene()) ^ gameRandom().nextU32();
}

TEST(Determinism, SameSeedSameState) {
  EXPECT_EQ(runDemo(7), runDemo(7));
  EXPECT_NE(runDemo(7), runDemo(8));
}

TEST(Random, IntegerRangesIncludeBothEnds) {
  Random r(3);
  bool low = false, high = false;
  // A fair draw misses one given end 20000 times with probability 0.9^20000, so a missing end
  // means the range leaves it out.
  for (int i = 0; i < 20000; ++i) {
    const int v = r.range(0, 9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    low |= v == 0;
    high |= v == 9;
  }
  EXPECT_TRUE(low && high);
  EXPECT_EQ(r.range(5, 5), 5);
  // Reversed bounds must not give a value below the smaller one; the upper side is left open here.
  EXPECT_GE(r.range(10, 2), 2);
}

}  // namespace
