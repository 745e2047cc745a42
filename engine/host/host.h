#pragma once
// The host application the game may run inside (a phone app that shows
// advertisements, videos and web pages). The game calls the host's methods by
// name; the host answers later by calling a method of a named scene object.
//
//   host().call("ShowTips");                                   // no arguments
//   host().call("SetPolicy", "Privacy", "setPolicy", "-1");   // answer expected
//
// Contract:
//   - Calls are synchronous, on the main loop, and never fail towards the
//     game: anything a host throws is caught and dropped. A platform without
//     a host (NullHost, the default) does nothing at all.
//   - Answers arrive on the main loop through deliverToGame: a message to the
//     first active object of that name in the current scene
//     (SceneObject::sendMessage, text argument). A missing object, or an
//     object without a receiver for the method, is logged and the answer is
//     dropped.
//   - host() is never null. setHost does not take ownership; setHost(nullptr)
//     puts NullHost back. A host that is destroyed while installed uninstalls
//     itself.
//
//   - openLink(url) opens an outside page (a web or app-store link): every
//     host logs "host: open link <url>" first. Only "http://", "https://"
//     and "market://" links are opened; any other is logged and refused.
//     NullHost and RecordingHost only log (RecordingHost also records a call
//     "openLink" with the url as its value); DesktopHost hands the link to
//     the system browser (xdg-open, the url one argument, no shell) when the
//     game runs in a window, and only logs headless.
//
// DesktopHost (installed by the campus executable) stands in for a phone host
// on the desktop:
//   "VideoAD", "RVideo"   show "Rewarded video (desktop stand-in)" full screen
//                         (in the window only; headless runs just wait) for
//                         kVideoSeconds of unscaled time, then answer
//                         "SkinCallBack" to "Main" or "RVideo_CallBack" to
//                         "RButtonSettings". A second video asked for while one
//                         shows is ignored.
//   "Policy", "MoreGame"  log "host: no page on this platform"
//   anything else         logs "host: nothing for <method> on this platform",
//                         once per method per scene load (some screens call
//                         every frame)
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/service.h"

namespace eng {

class Engine;
class WindowService;

struct HostCall {
  std::string method;
  // Empty for calls without arguments.
  std::string objectName;
  std::string callbackName;
  std::string value;
};

class Host {
 public:
  virtual ~Host();

  void call(std::string_view method) noexcept;
  void call(std::string_view method, std::string_view objectName, std::string_view callbackName,
            std::string_view value) noexcept;
  void openLink(std::string_view url) noexcept;

 protected:
  // May throw; call() swallows it.
  virtual void perform(const HostCall& call) = 0;
  // A checked link; may throw, openLink() swallows it.
  virtual void launchLink(const std::string&) {}
};

// The host of this process (NullHost unless one was installed).
Host& host();
void setHost(Host* host);

// Calls `method` (text argument `value`) on the first active scene object
// named `objectName`; false (logged) when nothing received it.
bool deliverToGame(std::string_view objectName, std::string_view method, const std::string& value = {});

class NullHost : public Host {
 protected:
  void perform(const HostCall&) override {}
};

// For tests: records every call; answer() plays the host's reply.
class RecordingHost : public Host {
 public:
  const std::vector<HostCall>& calls() const { return calls_; }
  // Calls of this method so far.
  int count(std::string_view method) const;
  void clear() { calls_.clear(); }
  bool answer(std::string_view objectName, std::string_view method, const std::string& value = {}) {
    return deliverToGame(objectName, method, value);
  }

 protected:
  void perform(const HostCall& call) override { calls_.push_back(call); }
  void launchLink(const std::string& url) override { calls_.push_back({"openLink", {}, {}, url}); }

 private:
  std::vector<HostCall> calls_;
};

class DesktopHost : public Host, public EngineService {
 public:
  static constexpr double kVideoSeconds = 3.0;
  static constexpr const char* kVideoText = "Rewarded video (desktop stand-in)";

  // `window` may be null (headless): the video then only waits.
  DesktopHost(Engine& engine, WindowService* window);
  const char* serviceName() const override { return "desktop host"; }
  // Ends a video whose time is up (start of the frame, like any input).
  void pollInput() override;
  // A new scene: each unanswered method is logged once more.
  void sceneLoaded(Scene&) override { loggedSinceLoad_.clear(); }
  bool videoShowing() const { return !pendingObject_.empty(); }

 protected:
  void perform(const HostCall& call) override;
  void launchLink(const std::string& url) override;

 private:
  void showVideo(std::string answerObject, std::string answerMethod);

  Engine& engine_;
  WindowService* window_;
  double videoEndsAt_ = 0;  // unscaled seconds
  std::string pendingObject_;
  std::string pendingMethod_;
  std::vector<std::string> loggedSinceLoad_;
};

// Adds a DesktopHost to the engine (drawing in its window when it has one)
// and makes it the process's host until the engine goes.
DesktopHost& installDesktopHost(Engine& engine);

}  // namespace eng
