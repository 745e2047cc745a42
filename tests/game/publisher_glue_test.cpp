// The publisher's host-app glue on the school: when the host is called, what
// its answers change, and that none of it sits in the school scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/host/host.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/game_fixture.h"
#include "game/services/ad_mob.h"
#include "game/services/advertising_component.h"
#include "game/services/email_manager.h"
#include "game/services/first.h"
#include "game/services/host_control.h"
#include "game/services/r_button_settings.h"

namespace {

using game_test::GameRun;

// Lines that are exactly "AD": the announcement before an advertisement.
int adLines(const eng::LogCapture& log) {
  int n = 0;
  for (const eng::LogLine& line : log.lines())
    if (line.text == "AD") ++n;
  return n;
}

// A school run with a recording host installed for its whole life.
struct GlueRun {
  // The run is fully built before the body installs the host, so the recorder does not see host
  // calls made while the run itself is being constructed.
  explicit GlueRun(float fps = 60) : run(1, fps) { eng::setHost(&host); }
  // The engine holds a plain pointer to the host member. It is cleared here, before the members
  // are destroyed, because `host` goes before `run` and would otherwise be left dangling while the
  // run shuts down.
  ~GlueRun() { eng::setHost(nullptr); }

  // An object under the scene root that starts hidden.
  eng::SceneObject* hiddenObject(const std::string& name) {
    eng::SceneObject* o = run.scene().createObject(name);
    o->setActive(false);
    return o;
  }
  // RButtonSettings with its video button and tips panel.
  game::RButtonSettings* videoSettings() {
    eng::SceneObject* holder = run.scene().createObject("RButtonSettings");
    // The holder stays inactive while the component is added and its references are filled. On an
    // active object a component can start inside addComponent, before the caller has had a chance
    // to set its fields.
    holder->setActive(false);
    auto* settings = holder->addComponent<game::RButtonSettings>();
    settings->VideoButton = run.scene().createObject("VideoButton");
    settings->TipsPanel = hiddenObject("TipsPanel");
    // Activating last means the settings start with their button and panel already in place.
    holder->setActive(true);
    return settings;
  }

  GameRun run;
  eng::RecordingHost host;
};

TEST(HostBridge, ShowAdCallsTheMenuButtonAdvertFromItsFifthCallAndShowAd222EveryFifth) {
  GlueRun glue;
  auto* ads = glue.run.scene().createObject("Ads")->addComponent<game::AdvertisingComponent>();
  std::vector<int> menuAfterCall;
  for (int call = 1; call <= 7; ++call) {
    ads->ShowAD();
    menuAfterCall.push_back(glue.host.count("ShowMenuButton"));
  }
  // These are running totals: calls one to four leave the count at 0, then the fifth, sixth and
  // seventh add one each. The three "AD" lines below match those three adverts.
  EXPECT_EQ(menuAfterCall, (std::vector<int>{0, 0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(adLines(glue.run.log), 3);

  std::vector<int> ysCalls;
  for (int call = 1; call <= 16; ++call) {
    // The total before and after the call tells whether this very call reached the host, so the
    // list holds call numbers and not just a sum.
    const int before = glue.host.count("ShowYS");
    ads->ShowAD222();
    if (glue.host.count("ShowYS") > before) ysCalls.push_back(call);
  }
  EXPECT_EQ(ysCalls, (std::vector<int>{5, 10, 15}));
  // The fifteenth call showed an advert and restarted the count, so the sixteenth leaves it at 1.
  // The ShowAD calls above do not shift this rhythm.
  EXPECT_EQ(ads->chanum, 1);
}

TEST(HostBridge, SixtySecondsOfPlayFreezeTheGameForTheTips) {
  // Ten frames a second make a step 0.1 s long, so 59.5 s ends five steps before the minute and
  // the next 0.6 s ends one step after it.
  GlueRun glue(10);
  game::RButtonSettings* settings = glue.videoSettings();
  eng::SceneObject* panel = settings->TipsPanel.get();
  glue.run.runSeconds(59.5);
  EXPECT_EQ(glue.host.count("ShowTips"), 0);
  EXPECT_FALSE(panel->activeSelf());
  glue.run.runSeconds(0.6);
  EXPECT_EQ(glue.host.count("ShowTips"), 1);
  EXPECT_FLOAT_EQ(glue.run.engine().time().timeScale, game::RButtonSettings::kTipsTimeScale);
  EXPECT_EQ(adLines(glue.run.log), 1);
  EXPECT_TRUE(panel->activeSelf());
  // Frozen: the next tips are a thousand times further away.
  glue.run.runSeconds(5);
  EXPECT_EQ(glue.host.count("ShowTips"), 1);
  // Closing has to undo both effects of the tips: the visible panel and the slowed clock. If the
  // time scale stayed where it was, the game would remain frozen behind a closed panel.
  settings->CloseTipsPanel();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(glue.run.engine().time().timeScale, 1.0f);
}

TEST(HostBridge, AWatchedRewardedVideoHidesItsButtonForGood) {
  GlueRun glue;
  game::RButtonSettings* settings = glue.videoSettings();
  glue.run.runFrames(1);
  settings->VideoClick();
  EXPECT_EQ(glue.host.count("RVideo"), 1);
  EXPECT_EQ(adLines(glue.run.log), 1);
  EXPECT_TRUE(settings->VideoButton->activeSelf());  // nothing until the host answers

  // The recording host answers nothing by itself. The test plays the reply, addressed by the
  // object's name and the callback's name, so the holder must be called exactly "RButtonSettings".
  EXPECT_TRUE(glue.host.answer("RButtonSettings", "RVideo_CallBack"));
  EXPECT_FALSE(settings->VideoButton->activeSelf());

  // Reread from disk and a fresh school: the button stays away.
  eng::prefs::reload();
  // The default is 0, so reading 1 after the reload shows that the callback saved the flag and did
  // not just change it in memory.
  EXPECT_EQ(eng::prefs::getInt("isRLock", 0), 1);
  glue.run.engine().requestSceneReload();
  glue.run.runFrames(1);
  // The reload replaces the scene that `settings` belonged to, so that pointer must not be used
  // from here on. The second set gets a new, visible button, and the stored flag alone has to hide
  // it.
  game::RButtonSettings* again = glue.videoSettings();
  glue.run.runFrames(1);
  EXPECT_FALSE(again->VideoButton->activeSelf());
}

TEST(HostBridge, DesktopHostAnswersTheRewardedVideoAfterThreeSeconds) {
  // A plain GameRun, because GlueRun would install the recording host, which waits for the test to
  // answer.
  GameRun run;
  eng::installDesktopHost(run.engine());
  eng::SceneObject* holder = run.scene().createObject("RButtonSettings");
  auto* settings = holder->addComponent<game::RButtonSettings>();
  // The holder is active here, so the button is assigned after the component was added. That is
  // early enough for this test, since the button matters from the click onwards.
  settings->VideoButton = run.scene().createObject("VideoButton");
  settings->VideoClick();
  // The two runs add up to the three seconds: at 2.9 s the answer is still out, and the last 0.1 s
  // brings it.
  run.runSeconds(2.9);
  EXPECT_TRUE(settings->VideoButton->activeSelf());
  run.runSeconds(0.1);
  EXPECT_FALSE(settings->VideoButton->activeSelf());
  EXPECT_EQ(eng::prefs::getInt("isRLock", 0), 1);
}

struct PageCase {
  // One row for a kind of page button: the component to add, the host method it asks with, the
  // callback it expects, and the host method a click calls. The request and its callback differ
  // just in the case of the first letter.
  const char* kind;
  const char* setMethod;
  const char* answer;
  const char* page;
};

TEST(HostBridge, PageButtonsAskTheHostAndOnlyMinusOneHidesThem) {
  const PageCase cases[] = {{"PolicyManager", "SetPolicy", "setPolicy", "Policy"},
                            {"MoreGameManager", "SetMoreGame", "setMoreGame", "MoreGame"}};
  for (const PageCase& c : cases) {
    // "0" stands for an answer that keeps the button, "-1" for the one that hides it. Both run in
    // a fresh GlueRun, so call counts start from nothing.
    for (const std::string value : {"0", "-1"}) {
      SCOPED_TRACE(std::string(c.kind) + " answered " + value);
      GlueRun glue;
      eng::SceneObject* o = glue.run.scene().createObject("PageButton");
      auto* button = o->addComponent<eng::Button>();
      eng::Behaviour* page = nullptr;
      if (std::string(c.kind) == "PolicyManager")
        page = o->addComponent<game::PolicyManager>();
      else
        page = o->addComponent<game::MoreGameManager>();
      // The object is active, so adding the component already sent the request. This is an ASSERT
      // because the next line reads the first entry.
      ASSERT_EQ(glue.host.calls().size(), 1u);
      const eng::HostCall& asked = glue.host.calls()[0];
      EXPECT_EQ(asked.method, c.setMethod);
      EXPECT_EQ(asked.objectName, "PageButton");
      EXPECT_EQ(asked.callbackName, c.answer);
      EXPECT_EQ(asked.value, "-1");
      // Enabled again: asked again, but one click still opens one page.
      page->setEnabled(false);
      // Enabling a second time must not add a second click listener, or the single click below
      // would count two pages.
      page->setEnabled(true);
      EXPECT_EQ(glue.host.count(c.setMethod), 2);
      button->onClick.invoke();
      EXPECT_EQ(glue.host.count(c.page), 1);

      glue.host.answer("PageButton", c.answer, value);
      // Both directions are checked: "-1" hides the object and logs it, while "0" leaves it active
      // and logs nothing.
      EXPECT_EQ(o->activeSelf(), value != "-1");
      EXPECT_EQ(glue.run.log.contains("隐藏PageButton"), value == "-1");
    }
  }
}

TEST(PublisherGlue, NativeAdvertButtonsAreSevenToTwentySeven) {
  GlueRun glue;
  std::vector<eng::Button*> buttons;
  // The buttons are wired when the holder is activated, so it stays hidden until all thirty are in
  // the list.
  eng::SceneObject* holder = glue.hiddenObject("Ads");
  auto* ads = holder->addComponent<game::AdvertisingComponent>();
  ads->TipsPanel = glue.hiddenObject("Tips");
  for (int k = 0; k < 30; ++k) {
    buttons.push_back(glue.run.scene().createObject("Ad" + std::to_string(k))->addComponent<eng::Button>());
    ads->btns.emplace_back(buttons.back());
  }
  holder->setActive(true);
  std::vector<int> wired;
  for (int k = 0; k < 30; ++k) {
    const int before = glue.host.count("ADShowNative");
    // The panel is hidden before every click, so its state afterwards belongs to this button and
    // not to an earlier one.
    ads->TipsPanel->setActive(false);
    buttons[static_cast<std::size_t>(k)]->onClick.invoke();
    if (glue.host.count("ADShowNative") > before) {
      wired.push_back(k);
      EXPECT_TRUE(ads->TipsPanel->activeSelf()) << k;
    } else {
      EXPECT_FALSE(ads->TipsPanel->activeSelf()) << k;
    }
  }
  std::vector<int> expected;
  // Both ends count: 7 to 27 makes 21 wired buttons, and 0 to 6, 28 and 29 must do nothing.
  for (int k = 7; k <= 27; ++k) expected.push_back(k);
  EXPECT_EQ(wired, expected);
  EXPECT_EQ(adLines(glue.run.log), 0);  // native adverts and the pause advert go unannounced
  ads->ShowPause();
  ads->Close();
  EXPECT_FALSE(ads->TipsPanel->activeSelf());
  EXPECT_EQ(glue.host.count("ShowPause"), 1);
  EXPECT_EQ(adLines(glue.run.log), 0);
}

TEST(PublisherGlue, ShortButtonListsAndDestroyedAdvertisingAreSafe) {
  GlueRun glue;
  eng::SceneObject* holder = glue.hiddenObject("Ads");
  auto* ads = holder->addComponent<game::AdvertisingComponent>();
  auto* ninth = glue.run.scene().createObject("Ad8")->addComponent<eng::Button>();
  // Entries 0 to 7 stay empty and the list ends at 8, well before 27. The wiring has to pass over
  // the empty entry 7 and stop at the end of the list.
  ads->btns.resize(9);
  ads->btns[8] = ninth;
  holder->setActive(true);
  glue.run.scene().destroy(holder);
  glue.run.runFrames(1);
  // The component is gone but its listener is still on the button, which lives on its own object.
  // The click must still reach the host without using the destroyed component.
  ninth->onClick.invoke();
  EXPECT_EQ(glue.host.count("ADShowNative"), 1);
}

TEST(PublisherGlue, SupportAddressIsTheHostsMailboxAtTheProductsDomain) {
  for (const std::string value : {"kefu", "-1"}) {
    SCOPED_TRACE(value);
    GlueRun glue;
    eng::SceneObject* o = glue.run.scene().createObject("Mail");
    auto* button = o->addComponent<eng::Button>();
    auto* label = o->addComponent<eng::Text>();
    auto* mail = o->addComponent<game::EmailManager>();
    // The request went out when the component was added, before the label was known. This works
    // because the address is written when the answer arrives.
    mail->EmailNum = label;
    ASSERT_EQ(glue.host.count("SetEmail"), 1);
    EXPECT_EQ(glue.host.calls()[0].callbackName, "setEmail");
    // The button is already disabled before any answer has come.
    EXPECT_FALSE(button->enabled());
    glue.host.answer("Mail", "setEmail", value);
    if (value == "-1") {
      EXPECT_FALSE(o->activeSelf());
      EXPECT_TRUE(glue.run.log.contains("隐藏Mail"));
    } else {
      EXPECT_TRUE(o->activeSelf());
      EXPECT_EQ(label->text, "客服邮箱：kefu@campusworks.example");
    }
  }
}

TEST(PublisherGlue, FirstPlaysTheSchoolAfterItsAdvert) {
  GlueRun glue;
  auto* first = glue.run.scene().createObject("First")->addComponent<game::First>();
  first->Zhuxiao();
  EXPECT_EQ(glue.host.count("CleanPackageData"), 1);
  first->Play();
  EXPECT_EQ(glue.host.count("ShowYS"), 1);
  // Play calls the advert at once, but the scene changes during the next frame. After it the First
  // object is gone, so `first` must not be used any more.
  glue.run.runFrames(1);
  EXPECT_EQ(glue.run.scene().name(), "School");
  EXPECT_EQ(glue.run.find("/First"), nullptr);
}

TEST(PublisherGlue, NoneOfItIsInTheSchool) {
  GameRun run;
  EXPECT_TRUE(run.scene().findAllComponents<game::RButtonSettings>(true).empty());
  EXPECT_TRUE(run.scene().findAllComponents<game::AdvertisingComponent>(true).empty());
  EXPECT_TRUE(run.scene().findAllComponents<game::HostControl>(true).empty());
  EXPECT_TRUE(run.scene().findAllComponents<game::First>(true).empty());
  EXPECT_TRUE(run.scene().findAllComponents<game::AdMob>(true).empty());
}

}  // namespace
