// The host bridge: calls that never fail towards the game, answers delivered
// by object and method name, and the desktop host's video stand-in.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/window/window_service.h"

namespace {

using namespace eng;

// Counts the answers the host sends it.
class AnswerTaker : public Behaviour {
 public:
  int videos = 0;
  std::string lastText;
  void SkinCallBack() { ++videos; }
  void setText(const std::string& text) { lastText = text; }
};

// Binds the names an answer carries to the members that take it: a method without an argument, and
// a message with a text. SetUp calls this for each test, so the same registration is repeated
// within one run.
void registerAnswerTaker() {
  ComponentRegistry::instance()
      .add<AnswerTaker>("HostAnswerTaker")
      .method("SkinCallBack", &AnswerTaker::SkinCallBack)
      .message("setText", &AnswerTaker::setText);
}

class ThrowingHost : public Host {
 public:
  int tries = 0;

 protected:
  void perform(const HostCall&) override {
    // Counted before the throw, so the test can tell that the call reached this host and its
    // exception was swallowed on the way back.
    ++tries;
    throw std::runtime_error("no activity");
  }
};

// Puts a receiver on an object named "Main", the name that tests give when an answer should
// arrive.
class HostBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAnswerTaker();
    taker = engine.scene().createObject("Main")->addComponent<AnswerTaker>();
  }
  Engine engine;
  // Points at a component that belongs to the engine's scene; the fixture does not free it.
  AnswerTaker* taker = nullptr;
};

TEST_F(HostBridge, WithoutAHostEveryCallDoesNothing) {
  setHost(nullptr);
  // host() still gives a usable object when none is set, so game code can call it without a check.
  EXPECT_NE(dynamic_cast<NullHost*>(&host()), nullptr);
  host().call("VideoAD");
  host().call("SetPolicy", "Main", "setText", "-1");
  // Longer than the three seconds of the desktop video, so a late answer would show up too.
  engine.runSeconds(4);
  EXPECT_EQ(taker->videos, 0);
  EXPECT_EQ(taker->lastText, "");
}

TEST_F(HostBridge, RecordingHostKeepsEveryCallAndUninstallsItselfWhenDestroyed) {
  {
    // The recorder lives in an inner block so that its destructor runs before the last check. If
    // it stayed installed, host() would refer to a destroyed object.
    RecordingHost recorder;
    setHost(&recorder);
    host().call("ShowTips");
    host().call("SetEmail", "Mail", "setEmail", "-1");
    ASSERT_EQ(recorder.calls().size(), 2u);
    EXPECT_EQ(recorder.calls()[0].method, "ShowTips");
    // A call made with the method name alone leaves the object name empty.
    EXPECT_EQ(recorder.calls()[0].objectName, "");
    EXPECT_EQ(recorder.calls()[1].objectName, "Mail");
    EXPECT_EQ(recorder.calls()[1].callbackName, "setEmail");
    EXPECT_EQ(recorder.calls()[1].value, "-1");
    EXPECT_EQ(recorder.count("ShowTips"), 1);
    // answer() goes through to the game: it finds the object and method by name, and here the text
    // reaches taker.
    EXPECT_TRUE(recorder.answer("Main", "setText", "0"));
    EXPECT_EQ(taker->lastText, "0");
  }
  EXPECT_NE(dynamic_cast<NullHost*>(&host()), nullptr);
}

TEST_F(HostBridge, AFailingHostIsSwallowed) {
  ThrowingHost failing;
  setHost(&failing);
  EXPECT_NO_THROW(host().call("ShowYS"));
  EXPECT_NO_THROW(host().call("SetMoreGame", "More", "setMoreGame", "-1"));
  EXPECT_EQ(failing.tries, 2);
  // The failing host is a local variable, so it is uninstalled before it goes out of scope.
  setHost(nullptr);
}

TEST_F(HostBridge, AnswersToMissingObjectsOrMethodsAreLoggedAndDropped) {
  LogCapture log;
  EXPECT_FALSE(deliverToGame("Nobody", "SkinCallBack"));
  EXPECT_TRUE(log.contains("host: no object \"Nobody\" for the answer \"SkinCallBack\""));
  EXPECT_FALSE(deliverToGame("Main", "NoSuchCallBack"));
  EXPECT_TRUE(log.contains("no receiver for \"NoSuchCallBack\""));
  EXPECT_EQ(taker->videos, 0);
}

TEST_F(HostBridge, DesktopVideoAnswersAfterThreeSecondsOfUnscaledTime) {
  DesktopHost& desktop = installDesktopHost(engine);
  EXPECT_EQ(&host(), static_cast<Host*>(&desktop));
  engine.time().timeScale = 0.001f;  // a frozen game still gets its answer
  host().call("VideoAD");
  host().call("VideoAD");  // while one shows: ignored
  EXPECT_TRUE(desktop.videoShowing());
  // Three seconds at 60 frames a second are 180 frames, so the answer is due on the next one. In
  // scaled time only about 0.003 seconds will have passed by then.
  engine.runFrames(179);
  EXPECT_EQ(taker->videos, 0);
  engine.runFrames(1);
  EXPECT_EQ(taker->videos, 1);
  EXPECT_FALSE(desktop.videoShowing());
  // Long enough for a second video to end, which shows that the ignored call was not queued
  // either.
  engine.runSeconds(4);
  EXPECT_EQ(taker->videos, 1);
}

TEST_F(HostBridge, DesktopPagesAreMissingAndOtherCallsAreLoggedOncePerSceneLoad) {
  installDesktopHost(engine);
  LogCapture log;
  host().call("Policy");
  host().call("MoreGame");
  for (int frame = 0; frame < 3; ++frame) {
    host().call("ShowTips");
    host().call("ADShowNative");
  }
  EXPECT_EQ(log.count("host: no page on this platform"), 2);
  EXPECT_EQ(log.count("host: nothing for ShowTips on this platform"), 1);
  EXPECT_EQ(log.count("host: nothing for ADShowNative on this platform"), 1);
  // Eight calls give four lines: one for each of the two page calls, and one for each of the two
  // names repeated in the loop.
  EXPECT_EQ(log.lines().size(), 4u);
  // A scene load clears the memory of what was already logged, so the same call is reported again.
  engine.loadSceneNow("Next");
  host().call("ADShowNative");
  EXPECT_EQ(log.count("host: nothing for ADShowNative on this platform"), 2);
}

TEST_F(HostBridge, RewardedVideoAnswersTheVideoButtonsObject) {
  installDesktopHost(engine);
  LogCapture log;
  host().call("RVideo");
  engine.runSeconds(3.1);
  // This answer goes to a fixed object name that the scene lacks, so the log line is what shows
  // where it was sent.
  EXPECT_TRUE(log.contains("host: no object \"RButtonSettings\" for the answer \"RVideo_CallBack\""));
  EXPECT_EQ(taker->videos, 0);
}

TEST(HostBridgeWindow, DesktopVideoCoversTheWindowWhileItShows) {
  Engine engine;
  WindowOptions options;
  options.width = 160;
  options.height = 120;
  options.vsync = false;
  std::string error;
  // The window is installed before the desktop host and the video call, which then shows its text
  // there at once, before a frame has run.
  WindowService* window = installWindow(engine, options, error);
  ASSERT_NE(window, nullptr) << error;
  installDesktopHost(engine);
  host().call("VideoAD");
  EXPECT_EQ(window->fullScreenMessage(), DesktopHost::kVideoText);
  // The capture has to be requested before the frame it should record.
  window->captureNextFrame();
  engine.frame();
  // The shift drops the lowest byte of the packed pixel; the remaining bytes must all be zero.
  EXPECT_EQ(window->capture().at(2, 2) >> 8, 0u);  // black, whatever the sky
  engine.runSeconds(3);
  EXPECT_EQ(window->fullScreenMessage(), "");
}

}  // namespace

namespace {

TEST_F(HostBridge, LinksAreLoggedAndOnlyWebAndStoreLinksGoOn) {
  RecordingHost recording;
  setHost(&recording);
  LogCapture log;
  const struct {
    const char* url;
    bool opened;
  } rows[] = {{"https://campusworks.example/", true},
              {"market://details?id=example.campus", true},
              {"http://campusworks.example/a b", true},
              {"file:///etc/passwd", false},
              {"-n https://x", false}};
  for (const auto& r : rows) {
    // Cleared for each row so that the count below belongs to this link alone. The log is kept, as
    // the links all differ.
    recording.clear();
    host().openLink(r.url);
    EXPECT_EQ(log.count(std::string("host: open link ") + r.url), 1) << r.url;
    EXPECT_EQ(recording.count("openLink"), r.opened ? 1 : 0) << r.url;
    if (r.opened) {
      EXPECT_EQ(recording.calls().front().value, r.url);
    }
  }
  setHost(nullptr);
}

TEST_F(HostBridge, HeadlessDesktopLinksOnlyLog) {
  installDesktopHost(engine);
  LogCapture log;
  host().openLink("https://campusworks.example/");
  EXPECT_EQ(log.count("host: open link https://campusworks.example/"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
