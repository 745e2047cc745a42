#include "engine/app/stop_rule.h"

#include <SDL_hints.h>

#include <csignal>

namespace eng {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t firstStopSignal = 0;

extern "C" void onStopSignal(int signal) {
  if (firstStopSignal == 0) {
    firstStopSignal = signal;
    return;
  }
  // Asked twice: end now, as the signal does without a handler. The signal is
  // blocked inside its own handler, so it lands as soon as this returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

}  // namespace

void installStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  // The three wait for each other, so two at once count as first and second.
  sigemptyset(&action.sa_mask);
  for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  // Reads and writes the signal lands in go on (the final save among them).
  action.sa_flags = SA_RESTART;
  for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

int stopSignal() { return firstStopSignal; }

int exitStatusAfterStop(int runStatus, bool finalSaveSucceeded) {
  if (stopSignal() != 0) return finalSaveSucceeded ? 0 : 1;
  return runStatus != 0 || finalSaveSucceeded ? runStatus : 1;
}

}  // namespace eng
