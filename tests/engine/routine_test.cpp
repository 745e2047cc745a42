// Resumable routines: start, waits, nesting, stopping and restarting.
#include <gtest/gtest.h>

#include <algorithm>

#include "case_names.h"
#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"

using namespace eng;

namespace {

// Runs code when it goes out of scope: stands in for a routine releasing a
// frozen victim when it is stopped.
struct ScopeGuard {
  // Points at a counter that must outlive the guard, because the destructor writes through it when
  // the coroutine frame holding the guard is destroyed.
  int* counter;
  ~ScopeGuard() { ++*counter; }
};

// Each method returning Routine is a coroutine whose steps append to `steps`, so a test can read
// off what ran and in which order. The tests drive these with startRoutine and engine.frame.
class Actor : public Behaviour {
 public:
  std::vector<std::string> steps;
  int released = 0;
  int shared = 0;
  Routine nested;

  Routine firstStepIsSynchronous() {
    steps.push_back("first");
    co_await nextFrame();
    steps.push_back("second");
  }
  Routine inner(int frames) {
    // With `frames` at 0 the loop body is skipped, so the routine ends within its first step
    // without suspending once.
    for (int i = 0; i < frames; ++i) co_await nextFrame();
    // Written before the routine ends, so an outer routine resumed by that end already reads 42.
    shared = 42;
    steps.push_back("inner done@" + std::to_string(engineTime().frameCount));
  }
  Routine outer(int frames) {
    steps.push_back("outer begins");
    // The inner routine is created unstarted, and awaiting it is what runs it. This routine goes
    // on once the inner one has ended.
    co_await inner(frames);
    steps.push_back("outer sees " + std::to_string(shared) + "@" + std::to_string(engineTime().frameCount));
  }
  Routine guarded() {
    // Lives in the coroutine frame. The loop below has no exit, so `released` goes up only when
    // that frame is destroyed, not when the routine is merely stopped.
    ScopeGuard g{&released};
    for (;;) co_await nextFrame();
  }
  Routine stopsEverythingFromInside() {
    steps.push_back("before");
    // A coroutine can't be cut off in the middle of a step, so the stop shows its effect at the
    // next co_await: the line after this still runs and the one after the wait does not.
    stopAllRoutines();
    steps.push_back("rest of the step still runs");
    co_await nextFrame();
    steps.push_back("never");
  }
  Routine counter() {
    // The counter is kept in the coroutine frame, so a routine stopped after "tick 2" and started
    // again goes on with "tick 3", not "tick 0".
    for (int i = 0;; ++i) {
      steps.push_back("tick " + std::to_string(i));
      co_await nextFrame();
    }
  }
  Routine waitScaled(double s) {
    co_await seconds(s);
    steps.push_back("scaled");
  }
  Routine waitUnscaled(double s) {
    co_await realSeconds(s);
    steps.push_back("unscaled");
  }
  Routine waitFor(int* flag) {
    // The predicate copies the pointer, not the int, so the caller's flag has to stay alive for as
    // long as the wait lasts.
    co_await until([flag] { return *flag != 0; });
    steps.push_back("condition");
  }
  Routine awaitsAnother(Actor* other) {
    steps.push_back("waits");
    // 100 frames is far more than the test runs, so this routine can't go on because the inner one
    // reached its end. What resumes it is the destruction of `other`.
    Routine theirs = other->inner(100);
    co_await theirs;
    steps.push_back("goes on@" + std::to_string(engineTime().frameCount));
  }
  // Registers a stop cleanup that logs `tag` into *log (which outlives the
  // actor), then ticks; after `disarmAfter` frames it disarms the cleanup, and
  // after `endAfter` frames it ends.
  Routine cleansUpOnStop(std::vector<std::string>* log, std::string tag, int disarmAfter, int endAfter) {
    // Counts the destruction of the coroutine frame, separately from the cleanup below. This lets
    // a test show that the cleanup has run while the frame is still held.
    ScopeGuard frameGone{&released};
    // The guard has to be a named local that lives across the waits. The lambda copies `tag` and
    // the log pointer, so it doesn't rely on the routine's parameters when it runs.
    StopGuard guard = onStop([log, tag] { log->push_back(tag); });
    for (int i = 0; i < endAfter; ++i) {
      // Passing -1 for `disarmAfter` leaves the cleanup armed throughout, since `i` starts at 0
      // and counts up.
      if (i == disarmAfter) guard.disarm();
      steps.push_back("tick " + std::to_string(i));
      co_await nextFrame();
    }
  }
  Routine outerWithCleanup(std::vector<std::string>* log) {
    StopGuard guard = onStop([log] { log->push_back("outer"); });
    // The inner routine has its own cleanup, so stopping this one has two to run; the test expects
    // "inner" before "outer".
    Routine theirs = cleansUpOnStop(log, "inner", -1, 1000);
    co_await theirs;
  }
  // The cleanup reads its owner: under the sanitizer this shows that it runs
  // while the owner still exists.
  Routine cleanUpReadsOwner(std::vector<std::string>* log) {
    StopGuard guard = onStop([this, log] { log->push_back(gameObject().name()); });
    for (;;) co_await nextFrame();
  }
  Routine stopsItselfWithCleanup(std::vector<std::string>* log) {
    StopGuard guard = onStop([log] { log->push_back("self"); });
    // Three frames, because the test first runs two and checks that nothing has been cleaned up.
    // The stop then falls in the third.
    co_await frames(3);
    stopAllRoutines();
    // The routine must suspend after stopping itself; if it ran on to its end here, that would not
    // be a stop before the end.
    co_await nextFrame();
    steps.push_back("never");
  }
  // Takes the handle by value, so this routine's frame holds one of its own while the caller can
  // keep another to inspect.
  Routine awaitsRoutine(Routine theirs) { co_await theirs; }
  Routine endOfFrameThenPhysics() {
    co_await endOfFrame();
    steps.push_back("end of frame");
    co_await nextPhysicsStep();
    steps.push_back("physics");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;
  // Must stay below `engine`, since members are initialised in declaration order and this one uses
  // the scene. The pointer is raw and is valid only until a test destroys the object or unloads
  // the scene.
  Actor* actor = engine.scene().createObject("Actor")->addComponent<Actor>();
};

TEST_F(RoutineTest, CreatedUnstartedThenFirstStepRunsInCallersFrame) {
  // Calling the coroutine only makes the handle; no line of its body runs until startRoutine.
  Routine r = actor->firstStepIsSynchronous();
  EXPECT_TRUE(actor->steps.empty());
  EXPECT_FALSE(r.started());
  actor->startRoutine(r);
  EXPECT_EQ(actor->steps, (std::vector<std::string>{"first"}));
  engine.frame();
  EXPECT_EQ(actor->steps.back(), "second");
  EXPECT_TRUE(r.finished());
}

TEST_F(RoutineTest, OuterResumesInTheFrameTheInnerEndsAndSeesItsWrites) {
  actor->startRoutine(actor->outer(3));
  engine.runFrames(5);
  ASSERT_EQ(actor->steps.size(), 3u);
  EXPECT_EQ(actor->steps[0], "outer begins");
  // Cuts the "@frame" suffix out of the inner step, so the test compares the two frame numbers
  // with each other instead of fixing one.
  const std::string innerFrame = actor->steps[1].substr(actor->steps[1].find('@'));
  EXPECT_EQ(actor->steps[2], "outer sees 42" + innerFrame);
}

TEST_F(RoutineTest, InnerThatNeverWaitsLetsOuterContinueWithoutPause) {
  // All three steps happen inside this call. No frame has run yet, which is why the frame number
  // expected below is 0.
  actor->startRoutine(actor->outer(0));
  EXPECT_EQ(actor->steps.size(), 3u);
  EXPECT_EQ(actor->steps[2], "outer sees 42@0");
}

TEST_F(RoutineTest, StopAllFromInsideFinishesTheStepAndGoesNoFurther) {
  // Started first, so it has logged "tick 0" before the second routine stops everything. A missing
  // "tick 1" shows that the stop reached it too.
  actor->startRoutine(actor->counter());
  Routine r = actor->startRoutine(actor->stopsEverythingFromInside());
  engine.runFrames(3);
  EXPECT_EQ(actor->steps, (std::vector<std::string>{"tick 0", "before", "rest of the step still runs"}));
  EXPECT_TRUE(r.stopped());
  EXPECT_EQ(engine.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, StoppedRoutineRunsItsDestructorsWhenLetGo) {
  {
    Routine r = actor->startRoutine(actor->guarded());
    engine.frame();
    r.stop();
    // Gives the runner a chance to collect the stopped routine, so the check below shows that a
    // held handle keeps the coroutine frame alive.
    engine.frame();
    EXPECT_EQ(actor->released, 0);  // still held here
  }
  // Leaving the block dropped the last handle, which destroyed the frame and the guard in it.
  EXPECT_EQ(actor->released, 1);
  // Fire-and-forget routines release on the runner's next collection.
  actor->startRoutine(actor->guarded());
  actor->stopAllRoutines();
  engine.frame();
  EXPECT_EQ(actor->released, 2);
}

TEST_F(RoutineTest, StoppedRoutineStartedAgainResumesWhereItStopped) {
  Routine poll = actor->counter();
  actor->startRoutine(poll);
  engine.runFrames(2);  // tick 0 at start, tick 1, tick 2
  poll.stop();
  engine.runFrames(3);
  EXPECT_EQ(actor->steps.back(), "tick 2");
  actor->startRoutine(poll);
  EXPECT_EQ(actor->steps.back(), "tick 3");  // the next step runs at once
  engine.frame();
  EXPECT_EQ(actor->steps.back(), "tick 4");
}

TEST_F(RoutineTest, StoppingTheOuterStopsTheInner) {
  Routine r = actor->startRoutine(actor->outer(10));
  engine.runFrames(2);
  r.stop();
  // Twelve frames are more than the ten the inner routine waits for, so had it survived the stop
  // it would have logged "inner done" by now.
  engine.runFrames(12);
  EXPECT_EQ(actor->steps, (std::vector<std::string>{"outer begins"}));
}

struct TimeScaleCase {
  float timeScale;
  double waitSeconds;
  // -1 means that the wait doesn't end within the frames the test runs.
  int scaledFrames;    // frames until the scaled wait ends (60 fps)
  int unscaledFrames;  // frames until the unscaled wait ends
};

// Found by gtest through argument-dependent lookup, so it has to stay in the same namespace as the
// struct.
void PrintTo(const TimeScaleCase& c, std::ostream* os) {
  *os << "time scale " << c.timeScale << ", a " << c.waitSeconds << " s wait";
}

class RoutineTimeScaleTest : public RoutineTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(RoutineTimeScaleTest, ScaledWaitsFollowTimeScaleUnscaledDoNot) {
  const auto c = GetParam();
  engine.time().timeScale = c.timeScale;
  // Both waits start before the first frame, so `f` below counts whole frames of waiting. At scale
  // 0.5 each frame adds 1/120 s of scaled time, so 1 s takes 120 frames, while the unscaled wait
  // still takes 60.
  actor->startRoutine(actor->waitScaled(c.waitSeconds));
  actor->startRoutine(actor->waitUnscaled(c.waitSeconds));
  int scaledAt = -1, unscaledAt = -1;
  // The limit must stay well above the longest finite wait in the table, 120 frames, or a slow
  // wait would look like one that doesn't end.
  for (int f = 1; f <= 400; ++f) {
    engine.frame();
    for (const auto& s : actor->steps) {
      // Steps stay in the list once logged, so the check for a negative value keeps the first
      // frame in which the step was seen.
      if (s == "scaled" && scaledAt < 0) scaledAt = f;
      if (s == "unscaled" && unscaledAt < 0) unscaledAt = f;
    }
  }
  EXPECT_EQ(scaledAt, c.scaledFrames);
  EXPECT_EQ(unscaledAt, c.unscaledFrames);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScaleTest,
                         ::testing::Values(TimeScaleCase{1.0f, 1.0, 60, 60}, TimeScaleCase{0.5f, 1.0, 120, 60},
                                           TimeScaleCase{2.0f, 1.0, 30, 60}, TimeScaleCase{0.0f, 1.0, -1, 60}),
                         test_names::byPrinter);

TEST_F(RoutineTest, PredicateWaitChecksOncePerFrame) {
  int flag = 0;
  actor->startRoutine(actor->waitFor(&flag));
  engine.runFrames(3);
  EXPECT_TRUE(actor->steps.empty());
  flag = 1;
  engine.frame();
  EXPECT_EQ(actor->steps, (std::vector<std::string>{"condition"}));
}

TEST_F(RoutineTest, EndOfFrameAndPhysicsWaits) {
  actor->startRoutine(actor->endOfFrameThenPhysics());
  engine.frame();
  EXPECT_EQ(actor->steps, (std::vector<std::string>{"end of frame"}));
  // Several frames are allowed because a physics step need not fall in the very next one.
  engine.runFrames(3);
  EXPECT_EQ(actor->steps.back(), "physics");
}

TEST_F(RoutineTest, OwnerDestroyedWhileWaitingEndsTheRoutine) {
  Routine r = actor->startRoutine(actor->guarded());
  // Only marks the object; the destruction itself happens during the next frame.
  engine.scene().destroy(&actor->gameObject());
  engine.frame();
  EXPECT_TRUE(r.stopped());
  EXPECT_TRUE(r.finished());  // its frame went with the owner
  // The handle outlives the coroutine it referred to, so starting it again must be refused rather
  // than resume a destroyed frame.
  EXPECT_FALSE(engine.routines().start(r, nullptr));
}

TEST_F(RoutineTest, ListingNamesLiveRoutines) {
  actor->startRoutine(actor->counter()).named("counter");
  const auto listing = engine.routines().list();
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0].name, "counter");
  // The part before the slash is the name the fixture gave the object.
  EXPECT_EQ(listing[0].owner, "Actor/Component");
}

// A routine waiting on another object's routine is not left waiting for ever
// when that object goes: it goes on in the next frame's routine phase.
TEST_F(RoutineTest, OuterGoesOnWhenTheObjectOwningItsInnerRoutineIsDestroyed) {
  Actor* other = engine.scene().createObject("Other")->addComponent<Actor>();
  Routine r = actor->startRoutine(actor->awaitsAnother(other));
  engine.runFrames(3);
  EXPECT_EQ(actor->steps, (std::vector<std::string>{"waits"}));
  engine.scene().destroy(&other->gameObject());
  // Read between frames, this is already the number of the frame about to run. After three frames
  // it is 3, the object goes during frame 3, and the outer routine resumes in frame 4.
  const std::int64_t destroyedIn = engineTime().frameCount;
  engine.frame();
  EXPECT_EQ(actor->steps.size(), 1u);  // not from inside the destruction
  engine.frame();
  ASSERT_EQ(actor->steps.size(), 2u);
  EXPECT_EQ(actor->steps[1], "goes on@" + std::to_string(destroyedIn + 1));
  EXPECT_TRUE(r.finished());
  engine.frame();
  // Neither the finished outer routine nor the inner one of the destroyed object may remain with
  // the runner.
  EXPECT_EQ(engine.routines().activeCount(), 0u);
}

// Starting a routine that is already running does nothing: its wait stands.
TEST_F(RoutineTest, StartingARunningRoutineIsANoOp) {
  Routine scaled = actor->startRoutine(actor->waitScaled(1.0));
  Routine ticks = actor->startRoutine(actor->counter());
  // "tick 0" came at the start, so ten frames end on "tick 10". A second start that ran a step
  // would have logged "tick 11".
  engine.runFrames(10);
  actor->startRoutine(scaled);
  actor->startRoutine(ticks);
  EXPECT_EQ(std::count(actor->steps.begin(), actor->steps.end(), "scaled"), 0);
  EXPECT_EQ(actor->steps.back(), "tick 10");  // no extra step
  engine.runFrames(10);
  EXPECT_EQ(actor->steps.back(), "tick 20");
  EXPECT_FALSE(scaled.finished());
  // 20 of the 60 frames have passed, so another second more than covers the remaining 40. The
  // count of 1 also rules out a second, duplicate wait.
  engine.runSeconds(1.0);
  EXPECT_EQ(std::count(actor->steps.begin(), actor->steps.end(), "scaled"), 1);
}

// Stop cleanup: every way a routine can be stopped before its end runs the
// cleanup once, by the end of that frame (at once when the owner goes), even
// though the test still holds the routine's handle.
enum class StopBy { Stop, StopAllOutside, StopAllInside, OuterStopped, Deactivate, Destroy, SceneUnload };

struct StopCleanupCase {
  const char* name;
  StopBy by;
  std::vector<std::string> expected;  // the cleanups run, in order
};

void PrintTo(const StopCleanupCase& c, std::ostream* os) { *os << c.name; }

class RoutineStopCleanupTest : public RoutineTest, public ::testing::WithParamInterface<StopCleanupCase> {};

TEST_P(RoutineStopCleanupTest, StopCleanupRunsOnceByTheFrameEndWhileHandlesAreHeld) {
  const auto& c = GetParam();
  // Destroyed before the fixture's engine, so a cleanup still pending when the test returns would
  // write to a dead vector. The checks below make sure it has already run.
  std::vector<std::string> log;
  Routine held;
  switch (c.by) {
    case StopBy::StopAllInside:
      held = actor->startRoutine(actor->stopsItselfWithCleanup(&log));
      break;
    case StopBy::OuterStopped:
      held = actor->startRoutine(actor->outerWithCleanup(&log));
      break;
    case StopBy::Destroy:
      held = actor->startRoutine(actor->cleanUpReadsOwner(&log));
      break;
    // Covers Stop, StopAllOutside, Deactivate and SceneUnload, where the routine needs nothing
    // special.
    default:
      held = actor->startRoutine(actor->cleansUpOnStop(&log, "self", -1, 1000));
  }
  engine.runFrames(2);
  EXPECT_TRUE(log.empty());
  switch (c.by) {
    case StopBy::Stop:
    case StopBy::OuterStopped:
      held.stop();
      break;
    case StopBy::StopAllOutside:
      actor->stopAllRoutines();
      break;
    case StopBy::StopAllInside:
      break;  // it stops itself in the next frame
    case StopBy::Deactivate:
      actor->gameObject().setActive(false);
      break;
    case StopBy::Destroy:
      engine.scene().destroy(&actor->gameObject());
      // Runs the pending destruction by hand, so the check below sees the cleanup without a whole
      // frame having passed.
      engine.scene().runDestroys(engine.time().time);
      EXPECT_EQ(log, c.expected);  // at once
      break;
    case StopBy::SceneUnload:
      ASSERT_TRUE(engine.loadSceneNow("demo"));
      EXPECT_EQ(log, c.expected);  // at once, while the old scene still exists
      break;
  }
  // From here on `actor` may be dangling, since two of the cases have destroyed it. Use only
  // `log`, `held` and `engine` below.
  if (c.by == StopBy::Stop || c.by == StopBy::StopAllOutside) {
    EXPECT_TRUE(log.empty()) << "not before the safe point";
  }
  engine.frame();
  EXPECT_EQ(log, c.expected);
  // Extra frames while the handle is still held, to catch a cleanup that runs again.
  engine.runFrames(3);
  EXPECT_EQ(log, c.expected) << "runs once";
  EXPECT_TRUE(held.stopped());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStopCleanupTest,
    ::testing::Values(StopCleanupCase{"Stop", StopBy::Stop, {"self"}},
                      StopCleanupCase{"StopAllOutside", StopBy::StopAllOutside, {"self"}},
                      StopCleanupCase{"StopAllInside", StopBy::StopAllInside, {"self"}},
                      StopCleanupCase{"OuterStopped", StopBy::OuterStopped, {"inner", "outer"}},
                      StopCleanupCase{"Deactivate", StopBy::Deactivate, {"self"}},
                      StopCleanupCase{"Destroy", StopBy::Destroy, {"Actor"}},
                      StopCleanupCase{"SceneUnload", StopBy::SceneUnload, {"self"}}),
    test_names::byPrinter);

TEST_F(RoutineTest, StopCleanupNeverRunsOnANormalEndOrAfterDisarm) {
  std::vector<std::string> log;
  // Ends by itself: "tick 0" at the start, "tick 1" in the first frame, and the loop is left in
  // the second. Its guard is then destroyed without a stop.
  Routine ends = actor->startRoutine(actor->cleansUpOnStop(&log, "ended", -1, 2));
  // Disarms in the first frame, when `i` is 1, and then keeps ticking, so the stop below hits a
  // live routine with no cleanup left.
  Routine disarmed = actor->startRoutine(actor->cleansUpOnStop(&log, "disarmed", 1, 1000));
  engine.runFrames(4);
  EXPECT_TRUE(ends.finished());
  ends.stop();  // stopping what has ended is not a stop before its end
  disarmed.stop();
  engine.runFrames(2);
  // Tries another way of stopping on the same two routines; neither may run its cleanup late.
  actor->gameObject().setActive(false);
  engine.frame();
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, StopCleanupRestartedRoutineResumesWithItsCleanupAlreadyRun) {
  std::vector<std::string> log;
  Routine r = actor->startRoutine(actor->cleansUpOnStop(&log, "self", -1, 1000));
  engine.runFrames(2);  // tick 0, 1, 2
  r.stop();
  engine.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"self"}));
  // The guard is still in the resumed frame, but its cleanup has been used up, so the second stop
  // adds nothing to the log.
  actor->startRoutine(r);
  EXPECT_EQ(actor->steps.back(), "tick 3");  // where it stopped
  r.stop();
  engine.runFrames(2);
  EXPECT_EQ(log.size(), 1u) << "consumed by its first run";
  EXPECT_EQ(actor->released, 0) << "the frame itself is still held";

  // Started again before the safe point: the cleanup runs first, then the step.
  std::vector<std::string> log2;
  Routine quick = actor->startRoutine(actor->cleansUpOnStop(&log2, "quick", -1, 1000));
  quick.stop();
  // No frame has run since the stop, so the cleanup is still pending and the start itself has to
  // run it. Otherwise it could fire later against a routine that is running again.
  actor->startRoutine(quick);
  EXPECT_EQ(log2, (std::vector<std::string>{"quick"}));
  EXPECT_TRUE(quick.alive());
  engine.frame();
  EXPECT_EQ(log2.size(), 1u);
}

// The owner of the outer routine goes in the frame's destruction phase: the
// inner routine it awaited, of another owner, cleans up in that same frame.
TEST_F(RoutineTest, StopCleanupOfAnInnerRoutineRunsInTheFrameItsOuterOwnerIsDestroyed) {
  Actor* other = engine.scene().createObject("Other")->addComponent<Actor>();
  std::vector<std::string> log;
  // Belongs to `other`, which stays alive throughout, so the cleanup can't come from the loss of
  // its own owner. It is left unstarted for the outer routine to await.
  Routine inner = other->cleansUpOnStop(&log, "inner", -1, 1000);
  actor->startRoutine(actor->awaitsRoutine(inner));
  engine.runFrames(2);
  engine.scene().destroy(&actor->gameObject());
  // A single frame must do both: destroy the outer owner and run the inner cleanup that follows
  // from it.
  engine.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
  EXPECT_TRUE(inner.stopped());
}

TEST_F(RoutineTest, StopCleanupOutsideARoutineIsIgnoredWithAnError) {
  bool ran = false;
  // Called from plain test code with no routine running, so there is nothing to attach the cleanup
  // to. The guard comes back unarmed and the lambda is not called.
  StopGuard guard = onStop([&ran] { ran = true; });
  EXPECT_FALSE(guard.armed());
  engine.frame();
  EXPECT_FALSE(ran);
}

}  // namespace
