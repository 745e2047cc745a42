#pragma once
// Resumable routines on C++20 coroutines.
//
// A function returning Routine is a routine. Calling it creates the routine
// and runs none of its steps; Behaviour::startRoutine (or RoutineRunner::start)
// runs its first step at once, in the caller's frame and call stack, up to its
// first wait. A member routine of a Behaviour belongs to that behaviour; any
// other routine belongs to the behaviour that starts it.
//
// Waits (co_await one of them):
//   nextFrame()          resumes in the routine phase of the next frame
//   frames(n)            ... n frames later (n <= 0 acts as 1)
//   seconds(s)           after s seconds of scaled time (never while timeScale is 0)
//   realSeconds(s)       after s seconds of unscaled time
//   until(pred)          in the first routine phase where pred() holds (checked once a frame;
//                        pred runs first in the frame after the wait began)
//   endOfFrame()         at the end of the current frame (after drawing)
//   nextPhysicsStep()    after the next physics step
//   co_await routine     runs another routine to its end as a nested step; the outer one
//                        resumes in the same frame and call chain the inner one ends,
//                        seeing what it wrote. An inner routine that ends without waiting
//                        lets the outer one go on without a pause. When the inner routine
//                        can no longer end because its owner is destroyed (it may belong
//                        to another object), the outer one goes on as if it had ended, in
//                        the routine phase of the next frame: no routine waits for ever on
//                        something that is gone. (Stopping the inner routine is not an
//                        end: the outer one waits until it is started again and ends.)
//
// Stopping. stop() and Behaviour::stopAllRoutines() mark routines stopped and
// may be called from anywhere, the stopped routine itself included: a running
// step continues to its next wait and is then not resumed. Stopping an outer
// routine stops the inner one it waits on. The runner lets go of stopped and
// finished routines at a safe point between steps; a routine's frame (and so
// its locals' destructors, scope guards included) is destroyed when the last
// Routine handle to it is gone, never while it runs. A stopped routine whose
// handle is still held can be started again: it resumes at once after the
// wait it stopped in. Starting a routine that is running or waiting (not
// stopped) does nothing: its wait stands. Deactivating the owner's object stops its routines;
// destroying it also destroys their frames at once, held or not.
//
// Stop cleanup. onStop(cleanup), called inside a routine's step, registers a
// cleanup on that routine (the innermost one whose step is running) and
// returns its guard. The cleanup runs once if the routine is stopped before
// its end, whatever Routine handles are still held: by stop(), by
// stopAllRoutines() of its owner (from inside or outside), by stopping an outer
// routine that awaits it, by deactivating or destroying the owner's object,
// or by a scene unload. It runs at the runner's next safe point, collect()
// (at the end of the frame that stopped it, destruction phase included), or
// at once when the routine's owner is destroyed, while the owner still exists. A stopped routine started
// again before then runs its cleanup first. Several cleanups due at one point
// run innermost routine first, each routine's in reverse order of
// registration. A cleanup never runs when the routine ends (normally or by an
// exception), after guard.disarm(), or after its guard is destroyed. A stopped
// routine started again resumes where it stopped with its cleanup already run
// and consumed (register again to be covered again). Called outside any
// routine's step, onStop logs an error and returns a guard that does nothing.
// A cleanup may stop or start routines; it must not destroy the object that
// owns the routine it belongs to.
//
// g++ 12 faults to avoid in routine bodies (they corrupt memory):
//   - no coroutine lambdas with captures (write a member routine with value parameters);
//   - no co_await inside a braced initialiser, an initializer list, a ternary or a
//     structured binding: await into a named local first;
//   - routine parameters are copied into the frame: pass by value, never by reference.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/handle.h"

namespace eng {

class Behaviour;
class RoutineRunner;

enum class WaitKind { None, Frames, Seconds, RealSeconds, Until, EndOfFrame, PhysicsStep, Child };

class Routine;

namespace detail {
struct RoutinePromise;

struct RoutineState {
  std::coroutine_handle<RoutinePromise> handle;
  Ref<Behaviour> owner;
  bool hasOwner = false;  // an owner was set (even if it is gone now)
  std::string name;
  WaitKind wait = WaitKind::None;
  std::int64_t targetFrame = 0;
  double targetTime = 0;
  std::function<bool()> predicate;
  std::weak_ptr<RoutineState> parent;  // the outer routine waiting on this one
  std::weak_ptr<RoutineState> child;   // the inner routine this one waits on
  bool started = false;
  bool stopped = false;
  bool finished = false;
  bool running = false;
  bool scheduled = false;  // held by the runner's active list
  RoutineRunner* runner = nullptr;
  std::vector<std::shared_ptr<struct StopCleanup>> stopCleanups;  // in order of registration

  RoutineState() = default;
  RoutineState(const RoutineState&) = delete;
  RoutineState& operator=(const RoutineState&) = delete;
  ~RoutineState();
};

Behaviour* asBehaviour(Behaviour& b);

struct StopCleanup {
  std::function<void()> run;  // empty once run or disarmed
};
// Runs and consumes the armed stop cleanups of `state`, newest first.
void runStopCleanups(RoutineState& state);

struct RoutinePromise {
  RoutineState* state = nullptr;
  std::weak_ptr<RoutineState> self;
  Behaviour* creator = nullptr;

  RoutinePromise() = default;
  // A member routine of a behaviour belongs to it.
  template <class Self, class... Args>
    requires std::is_base_of_v<Behaviour, std::remove_cvref_t<Self>>
  RoutinePromise(Self& self, Args&...) : creator(asBehaviour(self)) {}
  template <class First, class... Args>
  RoutinePromise(First&, Args&...) {}

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};
}  // namespace detail

// A shared handle to a routine. Copies name the same routine.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  explicit Routine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

  bool valid() const { return state_ != nullptr; }
  explicit operator bool() const { return valid(); }
  bool started() const { return state_ && state_->started; }
  bool finished() const { return state_ && state_->finished; }
  bool stopped() const { return state_ && state_->stopped; }
  // Started, not finished and not stopped.
  bool alive() const { return state_ && state_->started && !state_->finished && !state_->stopped; }
  void stop();

  // A label for the live-routine listing.
  Routine& named(std::string name);
  const std::string& name() const;

  friend bool operator==(const Routine& a, const Routine& b) { return a.state_ == b.state_; }

  // co_await on a routine: the nested step.
  struct ChildAwaiter {
    std::shared_ptr<detail::RoutineState> child;
    bool await_ready() const noexcept;
    bool await_suspend(std::coroutine_handle<detail::RoutinePromise> outer);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() const { return ChildAwaiter{state_}; }

  const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<detail::RoutineState> state_;
};

// The guard of one stop cleanup (see "Stop cleanup" above). Move-only;
// destroying it disarms the cleanup.
class StopGuard {
 public:
  StopGuard() = default;
  explicit StopGuard(std::shared_ptr<detail::StopCleanup> entry) : entry_(std::move(entry)) {}
  StopGuard(StopGuard&& other) noexcept = default;
  StopGuard& operator=(StopGuard&& other) noexcept {
    if (this != &other) {
      disarm();
      entry_ = std::move(other.entry_);
    }
    return *this;
  }
  StopGuard(const StopGuard&) = delete;
  StopGuard& operator=(const StopGuard&) = delete;
  ~StopGuard() { disarm(); }

  // The cleanup will not run. Idempotent.
  void disarm() {
    if (entry_) entry_->run = nullptr;
    entry_.reset();
  }
  // Registered, not yet run and not disarmed.
  bool armed() const { return entry_ && entry_->run; }

 private:
  std::shared_ptr<detail::StopCleanup> entry_;
};

StopGuard onStop(std::function<void()> cleanup);

// The wait awaitables.
struct WaitAwaiter {
  WaitKind kind;
  std::int64_t frames = 0;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h);
  void await_resume() const noexcept {}
};

WaitAwaiter nextFrame();
WaitAwaiter frames(int n);
WaitAwaiter seconds(double s);
WaitAwaiter realSeconds(double s);
WaitAwaiter until(std::function<bool()> predicate);
WaitAwaiter endOfFrame();
WaitAwaiter nextPhysicsStep();

// Steps every started routine of one engine. The engine's frame calls the
// resume* functions in its phases; game code uses Behaviour::startRoutine.
class RoutineRunner {
 public:
  RoutineRunner() = default;
  ~RoutineRunner();

  // Starts (or restarts a stopped) routine and runs its first step now.
  // Returns false for an empty, finished or ownerless-and-orphaned routine;
  // true, doing nothing, for one that is already started and not stopped.
  bool start(const Routine& routine, Behaviour* owner);

  // Frame phases.
  void beginFrame(std::int64_t frameIndex, double time, double unscaledTime);
  void resumeFrameWaits();    // frames, seconds, real seconds, predicates
  void resumeEndOfFrame();
  void resumePhysicsStep();
  // Runs the stop cleanups of stopped routines, then lets go of finished and
  // stopped routines. Only between steps.
  void collect();

  // Stops every routine whose owner is `owner`.
  void stopAll(Behaviour* owner);
  // The owner is going away: stops its routines and destroys their frames now,
  // while the owner still exists, even where a handle is still held (such a
  // handle then reads finished).
  void releaseOwner(Behaviour* owner);
  // Stops every routine of this runner (scene unload).
  void stopEverything();

  std::size_t activeCount() const;
  struct Listing {
    std::string owner;
    std::string name;
    WaitKind wait;
  };
  // Debug listing of the live routines.
  std::vector<Listing> list() const;

  std::int64_t frameIndex() const { return frame_; }
  std::int64_t physicsPassCount() const { return physicsPass_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }

  // Internal: resumes `state` and then every outer routine whose inner one ended.
  void resumeChain(std::shared_ptr<detail::RoutineState> state);

 private:
  void resumeWhere(bool (*ready)(const detail::RoutineState&, const RoutineRunner&));

  std::vector<std::shared_ptr<detail::RoutineState>> active_;
  std::vector<std::weak_ptr<detail::RoutineState>> everStarted_;
  std::int64_t frame_ = -1;  // the frame running now, or the last one run; -1 before the first
  double time_ = 0;
  double unscaledTime_ = 0;
  std::int64_t physicsPass_ = 0;
};

// The runner of the current engine (set by Engine).
RoutineRunner& routineRunner();
void setRoutineRunner(RoutineRunner* runner);

}  // namespace eng
