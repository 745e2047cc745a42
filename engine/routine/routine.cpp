#include "engine/routine/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
namespace detail {

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

Behaviour* asBehaviour(Behaviour& b) { return &b; }

void runStopCleanups(RoutineState& state) {
  // Taken out first: a cleanup may register, stop or start routines.
  std::vector<std::shared_ptr<StopCleanup>> due = std::move(state.stopCleanups);
  state.stopCleanups.clear();
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    std::function<void()> run = std::move((*it)->run);
    (*it)->run = nullptr;
    if (run) run();
  }
}

Routine RoutinePromise::get_return_object() {
  auto s = std::make_shared<RoutineState>();
  s->handle = std::coroutine_handle<RoutinePromise>::from_promise(*this);
  state = s.get();
  self = s;
  if (creator) {
    s->owner = creator;
    s->hasOwner = true;
  }
  return Routine(std::move(s));
}

void RoutinePromise::unhandled_exception() {
  // Game code does not throw; a routine that does is ended and reported
  // instead of taking the frame down.
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  logError("routine " + (state ? state->name : std::string()) + " ended by an exception: " + what);
}

}  // namespace detail

using detail::RoutineState;

namespace {
RoutineRunner*& currentRunner() {
  static RoutineRunner* runner = nullptr;
  return runner;
}

// The routine whose step runs now (the innermost one), for onStop.
RoutineState*& steppingRoutine() {
  static RoutineState* stepping = nullptr;
  return stepping;
}

bool stopCleanupDue(const RoutineState& s) {
  return s.stopped && !s.finished && !s.running && !s.stopCleanups.empty();
}

void stopChain(RoutineState& s) {
  RoutineState* cur = &s;
  while (cur) {
    cur->stopped = true;
    auto child = cur->child.lock();
    cur = child.get();
  }
}
}  // namespace

RoutineRunner& routineRunner() {
  if (!currentRunner()) {
    static RoutineRunner fallback;
    currentRunner() = &fallback;
  }
  return *currentRunner();
}

void setRoutineRunner(RoutineRunner* runner) { currentRunner() = runner; }

StopGuard onStop(std::function<void()> cleanup) {
  RoutineState* s = steppingRoutine();
  if (!s) {
    logError("onStop called outside a routine's step: the cleanup is ignored");
    return StopGuard();
  }
  auto entry = std::make_shared<detail::StopCleanup>();
  entry->run = std::move(cleanup);
  s->stopCleanups.erase(std::remove_if(s->stopCleanups.begin(), s->stopCleanups.end(),
                                       [](const auto& e) { return !e->run; }),
                        s->stopCleanups.end());
  s->stopCleanups.push_back(entry);
  return StopGuard(std::move(entry));
}

void Routine::stop() {
  if (state_) stopChain(*state_);
}

Routine& Routine::named(std::string name) {
  if (state_) state_->name = std::move(name);
  return *this;
}

const std::string& Routine::name() const {
  static const std::string empty;
  return state_ ? state_->name : empty;
}

bool Routine::ChildAwaiter::await_ready() const noexcept { return !child || child->finished; }

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<detail::RoutinePromise> outer) {
  RoutineState* outerState = outer.promise().state;
  RoutineRunner& runner = outerState->runner ? *outerState->runner : routineRunner();
  // A stopped routine goes no further, and so starts nothing.
  if (outerState->stopped) {
    outerState->wait = WaitKind::Child;
    return true;
  }
  outerState->wait = WaitKind::Child;
  outerState->child = child;
  if (!child->started || child->stopped) {
    Behaviour* owner = child->hasOwner ? child->owner.get() : outerState->owner.get();
    // The inner routine learns its outer one before its first step, so that an
    // inner routine that waits hands control back correctly when it ends.
    child->parent = outer.promise().self.lock();
    runner.start(Routine(child), owner);
  } else {
    child->parent = outer.promise().self.lock();
  }
  if (child->finished) {
    outerState->wait = WaitKind::None;
    outerState->child.reset();
    child->parent.reset();
    return false;  // go on without a pause
  }
  return true;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
  RoutineState* s = h.promise().state;
  const RoutineRunner& runner = s->runner ? *s->runner : routineRunner();
  s->wait = kind;
  s->predicate = nullptr;
  switch (kind) {
    case WaitKind::Frames:
      s->targetFrame = runner.frameIndex() + std::max<std::int64_t>(1, frames);
      break;
    case WaitKind::Seconds:
      s->targetTime = runner.time() + seconds;
      break;
    case WaitKind::RealSeconds:
      s->targetTime = runner.unscaledTime() + seconds;
      break;
    case WaitKind::Until:
      s->predicate = std::move(predicate);
      s->targetFrame = runner.frameIndex() + 1;
      break;
    case WaitKind::EndOfFrame:
      s->targetFrame = runner.frameIndex();
      break;
    case WaitKind::PhysicsStep:
      s->targetFrame = runner.physicsPassCount() + 1;
      break;
    case WaitKind::None:
    case WaitKind::Child:
      break;
  }
}

WaitAwaiter nextFrame() { return {WaitKind::Frames, 1, 0, nullptr}; }
WaitAwaiter frames(int n) { return {WaitKind::Frames, n, 0, nullptr}; }
WaitAwaiter seconds(double s) { return {WaitKind::Seconds, 0, s, nullptr}; }
WaitAwaiter realSeconds(double s) { return {WaitKind::RealSeconds, 0, s, nullptr}; }
WaitAwaiter until(std::function<bool()> predicate) { return {WaitKind::Until, 0, 0, std::move(predicate)}; }
WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, 0, nullptr}; }
WaitAwaiter nextPhysicsStep() { return {WaitKind::PhysicsStep, 0, 0, nullptr}; }

RoutineRunner::~RoutineRunner() {
  stopEverything();
  collect();
  if (currentRunner() == this) currentRunner() = nullptr;
}

bool RoutineRunner::start(const Routine& routine, Behaviour* owner) {
  const auto& s = routine.state();
  if (!s || s->finished) return false;
  if (!s->hasOwner && owner) {
    s->owner = owner;
    s->hasOwner = true;
  }
  if (s->hasOwner && !s->owner) {
    logWarning("routine " + s->name + " not started: its owner is gone");
    return false;
  }
  // Running or waiting: a second start must not cut its wait short.
  if (s->started && !s->stopped) return true;
  if (!s->started) everStarted_.push_back(s);
  // A stopped routine started again before the safe point cleans up first.
  if (s->stopped && !s->running) detail::runStopCleanups(*s);
  s->runner = this;
  s->stopped = false;
  if (!s->scheduled) {
    s->scheduled = true;
    active_.push_back(s);
  }
  if (s->running) return true;  // restarted from inside itself: it goes on from its next wait
  s->started = true;
  s->wait = WaitKind::None;
  resumeChain(s);
  return true;
}

void RoutineRunner::resumeChain(std::shared_ptr<RoutineState> state) {
  while (state && !state->stopped && !state->finished && !state->running) {
    state->wait = WaitKind::None;
    state->running = true;
    RoutineState* const outerStep = steppingRoutine();
    steppingRoutine() = state.get();
    state->handle.resume();
    steppingRoutine() = outerStep;
    state->running = false;
    if (!state->handle.done()) break;
    state->finished = true;
    state->wait = WaitKind::None;
    // The outer routine resumes in the same frame its inner one ends.
    std::shared_ptr<RoutineState> outer = state->parent.lock();
    state->parent.reset();
    if (!outer || outer->wait != WaitKind::Child || outer->child.lock() != state) break;
    outer->child.reset();
    state = std::move(outer);
  }
}

void RoutineRunner::beginFrame(std::int64_t frameIndex, double time, double unscaledTime) {
  frame_ = frameIndex;
  time_ = time;
  unscaledTime_ = unscaledTime;
}

namespace {
bool frameWaitReady(const RoutineState& s, const RoutineRunner& r) {
  switch (s.wait) {
    case WaitKind::Frames:
      return r.frameIndex() >= s.targetFrame;
    case WaitKind::Seconds:
      return r.time() >= s.targetTime;
    case WaitKind::RealSeconds:
      return r.unscaledTime() >= s.targetTime;
    case WaitKind::Until:
      return r.frameIndex() >= s.targetFrame && (!s.predicate || s.predicate());
    default:
      return false;
  }
}
bool endOfFrameReady(const RoutineState& s, const RoutineRunner& r) {
  return s.wait == WaitKind::EndOfFrame && s.targetFrame <= r.frameIndex();
}
bool physicsReady(const RoutineState& s, const RoutineRunner& r) {
  return s.wait == WaitKind::PhysicsStep && s.targetFrame <= r.physicsPassCount();
}
}  // namespace

void RoutineRunner::resumeWhere(bool (*ready)(const RoutineState&, const RoutineRunner&)) {
  // Routines started during this pass wait for the next one; each routine is
  // visited once per pass.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count && i < active_.size(); ++i) {
    std::shared_ptr<RoutineState> s = active_[i];
    if (s->stopped || s->finished || s->running || !ready(*s, *this)) continue;
    if (s->hasOwner && !s->owner) {
      s->stopped = true;
      continue;
    }
    resumeChain(std::move(s));
  }
}

void RoutineRunner::resumeFrameWaits() { resumeWhere(frameWaitReady); }
void RoutineRunner::resumeEndOfFrame() {
  resumeWhere(endOfFrameReady);
  // Waits issued from here on belong to the next frame's end.
  for (auto& s : active_)
    if (s->wait == WaitKind::EndOfFrame && s->targetFrame <= frame_) s->targetFrame = frame_ + 1;
}
void RoutineRunner::resumePhysicsStep() {
  ++physicsPass_;
  resumeWhere(physicsReady);
}

void RoutineRunner::collect() {
  // Stop cleanups first, innermost routine first (inner routines are started
  // after their outer ones). A cleanup that stops another routine has that
  // one's cleanup run in the next pass, at this same safe point.
  std::vector<std::shared_ptr<RoutineState>> due;
  for (;;) {
    due.clear();
    for (auto it = active_.rbegin(); it != active_.rend(); ++it)
      if (stopCleanupDue(**it)) due.push_back(*it);
    if (due.empty()) break;
    for (auto& s : due) detail::runStopCleanups(*s);
  }
  std::vector<std::shared_ptr<RoutineState>> released;
  auto keep = active_.begin();
  for (auto it = active_.begin(); it != active_.end(); ++it) {
    RoutineState& s = **it;
    if ((s.stopped || s.finished) && !s.running) {
      s.scheduled = false;
      released.push_back(std::move(*it));
    } else {
      if (keep != it) *keep = std::move(*it);
      ++keep;
    }
  }
  active_.erase(keep, active_.end());
  // Frames are destroyed here, after the list is consistent again, since a
  // destructor may stop or start other routines.
  released.clear();
}

void RoutineRunner::stopAll(Behaviour* owner) {
  for (auto& s : active_)
    if (s->hasOwner && s->owner == owner) stopChain(*s);
}

void RoutineRunner::releaseOwner(Behaviour* owner) {
  stopAll(owner);
  std::vector<std::shared_ptr<RoutineState>> doomed;
  for (auto& weak : everStarted_)
    if (auto s = weak.lock(); s && s->hasOwner && s->owner == owner && !s->running && s->handle) doomed.push_back(s);
  // Their cleanups run now, while the owner still exists, innermost first.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    if (stopCleanupDue(**it)) detail::runStopCleanups(**it);
  for (auto& s : doomed) {
    s->stopped = true;
    s->finished = true;
    auto h = s->handle;
    s->handle = nullptr;
    // An outer routine of another owner waiting on this one goes on next
    // frame, as if it had ended (routine.h).
    if (auto outer = s->parent.lock(); outer && outer->wait == WaitKind::Child && outer->child.lock() == s) {
      outer->child.reset();
      outer->wait = WaitKind::Frames;
      outer->targetFrame = frame_ + 1;
    }
    s->parent.reset();
    h.destroy();
  }
  everStarted_.erase(std::remove_if(everStarted_.begin(), everStarted_.end(), [](const auto& w) { return w.expired(); }),
                     everStarted_.end());
}

void RoutineRunner::stopEverything() {
  for (auto& s : active_) s->stopped = true;
}

std::size_t RoutineRunner::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(active_.begin(), active_.end(), [](const auto& s) { return !s->stopped && !s->finished; }));
}

std::vector<RoutineRunner::Listing> RoutineRunner::list() const {
  std::vector<Listing> out;
  for (const auto& s : active_) {
    if (s->stopped || s->finished) continue;
    std::string owner = "-";
    if (Behaviour* b = s->owner.get()) owner = b->gameObject().name() + "/" + b->typeName();
    out.push_back({owner, s->name, s->wait});
  }
  return out;
}

}  // namespace eng
