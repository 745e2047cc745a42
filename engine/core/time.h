#pragma once
// Engine clocks, all in seconds.
//
// `time` and `deltaTime` are scaled by `timeScale`; the unscaled and real
// clocks are not. In headless runs every clock, the "real" one included,
// advances by the fixed simulated frame step, so a run repeats exactly; the
// window build advances them from the wall clock. `fixedDeltaTime` is the
// physics step (default 0.02 s); during a physics step `deltaTime` reads as
// the fixed step.
//
// The local calendar date and time (the game shows and stores local time) come
// from a WallClock, which tests replace to pin the date.
#include <cstdint>
#include <functional>

namespace eng {

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // seconds of this frame, ignoring timeScale
  double time = 0;              // scaled seconds since start
  double sceneLoadTime = 0;     // `time` when the current scene was loaded
  double unscaledTime = 0;      // unscaled seconds since start
  double realtimeSinceStartup = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  std::int64_t frameCount = 0;  // frames completed before this one
  bool inPhysicsStep = false;
};

// Local date and time of the machine.
struct LocalDateTime {
  int year, month, day, hour, minute, second, millisecond;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Seconds from 1970-01-01 00:00:00 to now, counted in local time (the local
  // calendar date and time read as if they were UTC).
  virtual std::int64_t localEpochSeconds() const = 0;
  virtual LocalDateTime localNow() const = 0;
};

// The machine's clock.
class SystemWallClock : public WallClock {
 public:
  std::int64_t localEpochSeconds() const override;
  LocalDateTime localNow() const override;
};

// A clock that stands still at a set moment (tests).
class FixedWallClock : public WallClock {
 public:
  explicit FixedWallClock(LocalDateTime at) : at_(at) {}
  std::int64_t localEpochSeconds() const override;
  LocalDateTime localNow() const override { return at_; }
  void set(LocalDateTime at) { at_ = at; }

 private:
  LocalDateTime at_;
};

// Days-from-civil conversion used by both clocks.
std::int64_t epochSecondsOf(const LocalDateTime& t);

// The clock the game reads; defaults to the system clock. Passing nullptr
// restores the system clock. The clock must outlive its use.
void setWallClock(const WallClock* clock);
const WallClock& wallClock();

}  // namespace eng
