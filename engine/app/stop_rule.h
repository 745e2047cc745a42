#pragma once
// How a run of the executable stops: one rule for a window run, a --headless
// run and the no-display fallback alike.
//
//  - A stop is asked for by Engine::requestQuit (game code, and the window's
//    close button through SDL's quit event) or, once installStopSignals() has
//    run, by SIGINT, SIGTERM or SIGHUP (Ctrl+C, `timeout`, a closed terminal).
//    Engine::quitRequested() holds from then on.
//  - It takes effect at the end of the current frame: the main loop does not
//    start another one, and the run ends as it does when the player closes the
//    window (the behaviours' onQuit, the "stopped after" line, then the
//    executable's final save). A stop that comes while the scene is still
//    loading takes effect before the first frame.
//  - A signal's stop is logged once, as "campus: stopped by signal N after T s"
//    (T in game seconds, three decimals), just before the "stopped after" line.
//  - The first signal only notes its number (the handler does nothing else).
//    A second one of the three while stopping, the final save included, ends
//    the process at once by that signal's default action: a stuck or slow
//    save never holds a player who insists.
//  - Exit status: see exitStatusAfterStop.
//
// SDL's own handlers, which would turn these signals into quit events that
// only a window run reads, are kept out: installStopSignals() tells SDL not
// to install any, and SDL never replaces a handler that is already set.
// Without installStopSignals() (the tests) the signals keep their default
// actions and SDL does as it likes.

namespace eng {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP for the process. Call
// it once, first thing in main, before any library starts.
void installStopSignals();

// The number of the first stop signal received, 0 while none came.
int stopSignal();

// The process's exit status once the run and its final save are over. A run
// a signal stopped exits 0 when the final save succeeded and 1 when it did
// not, whatever else the run's end judged (a click still due, a screenshot
// not yet taken: the player cut the run short). Any other run keeps its own
// status, and a failed final save turns a status of 0 into 1.
int exitStatusAfterStop(int runStatus, bool finalSaveSucceeded);

}  // namespace eng
