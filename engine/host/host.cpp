/*
 * Routes the game's calls to one process-wide host and brings the answers back to scene objects.
 * The public entry points wrap the virtual ones and stop exceptions there. The desktop host
 * simulates a video by remembering which object and method to answer, then delivers that answer
 * from a later pollInput() once the time is up. Apart from a small thread that waits for the link
 * launcher, nothing here starts work in the background.
 */
#include "engine/host/host.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/window/window_service.h"

namespace eng {
namespace {

// Built on first use, so host() also works while other static objects are still being constructed.
NullHost& nullHost() {
  static NullHost none;
  return none;
}

Host* installed = nullptr;

}  // namespace

// The comparison matters when hosts are swapped: destroying the old one must not remove its
// successor.
Host::~Host() {
  if (installed == this) installed = nullptr;
}

void Host::call(std::string_view method) noexcept { call(method, {}, {}, {}); }

void Host::call(std::string_view method, std::string_view objectName, std::string_view callbackName,
                std::string_view value) noexcept {
  try {
    // The strings are copied inside the try as well, because an allocation failure leaving a
    // noexcept function would end the process.
    perform(HostCall{std::string(method), std::string(objectName), std::string(callbackName), std::string(value)});
  } catch (...) {
    // The game runs on unchanged whatever the host does.
  }
}

void Host::openLink(std::string_view url) noexcept {
  try {
    std::string line = "host: open link ";
    line += url;
    logMessage(line);
    const bool known = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
    if (!known) {
      logWarning("host: not a web or store link; not opened");
      return;
    }
    launchLink(std::string(url));
  } catch (...) {
    // The game runs on unchanged whatever the host does.
  }
}

Host& host() { return installed ? *installed : nullHost(); }

void setHost(Host* h) { installed = h; }

bool deliverToGame(std::string_view objectName, std::string_view method, const std::string& value) {
  if (!Engine::exists()) return false;
  SceneObject* target = Engine::current().scene().find(objectName);
  if (!target) {
    logWarning("host: no object \"" + std::string(objectName) + "\" for the answer \"" + std::string(method) + "\"");
    return false;
  }
  return target->sendMessage(method, value);
}

int RecordingHost::count(std::string_view method) const {
  int n = 0;
  for (const HostCall& c : calls_)
    if (c.method == method) ++n;
  return n;
}

DesktopHost::DesktopHost(Engine& engine, WindowService* window) : engine_(engine), window_(window) {}

void DesktopHost::launchLink(const std::string& url) {
  if (!window_) return;
  // The link is one argument of the browser launcher; no shell reads it.
  char launcher[] = "xdg-open";
  // posix_spawnp wants writable, null-terminated argument strings, hence the copy of the url and
  // the launcher array. It returns an error number directly, with 0 for success.
  std::string link = url;
  char* argv[] = {launcher, link.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, launcher, nullptr, nullptr, argv, environ) != 0) {
    logWarning("host: no browser to open the link");
    return;
  }
  // Reaped when it ends, so no zombie process is left behind.
  std::thread([child] {
    // waitpid blocks until the launcher exits, so it has a thread of its own. The thread captures
    // only the process id and may outlive the host.
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
}

void DesktopHost::perform(const HostCall& call) {
  if (call.method == "VideoAD") {
    showVideo("Main", "SkinCallBack");
  } else if (call.method == "RVideo") {
    showVideo("RButtonSettings", "RVideo_CallBack");
  } else if (call.method == "Policy" || call.method == "MoreGame") {
    logMessage("host: no page on this platform");
  } else if (std::find(loggedSinceLoad_.begin(), loggedSinceLoad_.end(), call.method) == loggedSinceLoad_.end()) {
    loggedSinceLoad_.push_back(call.method);
    logMessage("host: nothing for " + call.method + " on this platform");
  }
}

// A non-empty pendingObject_ is what marks a video as showing, so answerObject must not be empty.
// A video begun at unscaled time 10 ends at 13.
void DesktopHost::showVideo(std::string answerObject, std::string answerMethod) {
  if (videoShowing()) return;
  pendingObject_ = std::move(answerObject);
  pendingMethod_ = std::move(answerMethod);
  videoEndsAt_ = engine_.time().unscaledTime + kVideoSeconds;
  if (window_) window_->setFullScreenMessage(kVideoText);
}

void DesktopHost::pollInput() {
  // A little slack so that 3 s of 1/60 s frames count as 3 s.
  if (!videoShowing() || engine_.time().unscaledTime + 1e-6 < videoEndsAt_) return;
  if (window_) window_->setFullScreenMessage({});
  // The pending names are moved out and cleared before delivery, because the receiver may ask for
  // another video at once; showVideo() would ignore that request while the old name was still set.
  const std::string object = std::move(pendingObject_), method = std::move(pendingMethod_);
  pendingObject_.clear();
  pendingMethod_.clear();
  deliverToGame(object, method);
}

// The engine owns the host and setHost() only borrows it. The window is looked up once here, so a
// WindowService has to be added earlier to be used.
DesktopHost& installDesktopHost(Engine& engine) {
  DesktopHost* desktop = engine.addService(std::make_unique<DesktopHost>(engine, engine.service<WindowService>()));
  setHost(desktop);
  return *desktop;
}

}  // namespace eng
