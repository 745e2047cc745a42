// The manager's start-up on the school: what the first and second steps leave
// behind on a first and a later start, and the services they offer.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"
#include "engine/render/light.h"
#include "game/game_fixture.h"
#include "game/manager/manager_tables.h"
#include "game/manager/scene_util.h"
#include "game/services/installation_ids.h"
#include "game/services/save_data.h"

namespace {

using game::Character;
using game::Main;
using game_test::GameRun;

// Index of the first log line containing `part` at or after `from`, or -1.
int lineIndex(const eng::LogCapture& log, const std::string& part, int from = 0) {
  const auto& lines = log.lines();
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<std::size_t>(i)].text.find(part) != std::string::npos) return i;
  return -1;
}

// The panels that shownPanels looks at. Its result keeps this order, so expected lists must be
// written in it too, with "Game" before "LOADING".
const std::vector<std::string> kPanels = {"TopMenu", "SetupMenu", "Move",  "Game",  "Mission", "Kakunin",
                                          "SmartPhone", "Chat", "Ghost", "Kuji", "LOADING", "Talk"};

// A panel that is not found in the scene is passed over and counts as not shown.
std::vector<std::string> shownPanels(GameRun& run) {
  std::vector<std::string> shown;
  for (const std::string& panel : kPanels)
    if (eng::SceneObject* o = run.find("/Canvas/" + panel); o && o->activeSelf()) shown.push_back(panel);
  return shown;
}

TEST(StartUp, FirstRunLogsItsStepsInOrderAndLeavesOnlyTheTopMenu) {
  GameRun run;
  ASSERT_TRUE(run.loaded());
  run.runFrames(1);
  int at = 0;
  for (const char* line : {"unique=", "main awake finished", "UnLock=0", "main start finished"}) {
    // Each search starts at the line of the previous hit, so a step logged ahead of its
    // predecessor is not found.
    at = lineIndex(run.log, line, at);
    EXPECT_GE(at, 0) << line;
  }
  EXPECT_EQ(shownPanels(run), std::vector<std::string>{"TopMenu"});

  Main* main = run.main();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->loadComplete);
  EXPECT_TRUE(main->loadComplete2);
  // The third stage waits for a menu choice; until then only three characters exist.
  EXPECT_FALSE(main->loadComplete3);
  EXPECT_EQ(main->env1.playCount, 1);
  EXPECT_NE(main->env1.kujiTimer2, 0);
  EXPECT_EQ(Main::ch.size(), 3u);
  EXPECT_EQ(main->chIndex, 3);
  // The clock counts seconds since midnight: 25200 / 3600 = 7, so the day begins at 07:00.
  EXPECT_EQ(main->datetime, 25200);
  EXPECT_EQ(main->state, -1);
  ASSERT_NE(run.character(2), nullptr);
  EXPECT_EQ(main->getName(2), Main::lnamesE()[103] + " " + Main::fnamesE()[23]);
  // No character 7 exists yet, and asking for its name gives an empty string.
  EXPECT_EQ(main->getName(7), "");

  // A fresh tag is made and saved at once; the log shows only its length.
  EXPECT_EQ(main->env1.uniqueStr.size(), 3u);
  // Read back from the store, not from memory. The second argument is the value to use when
  // nothing is saved.
  EXPECT_EQ(game::SaveData::GetClass("env1", game::envData{}).uniqueStr, main->env1.uniqueStr);
  EXPECT_FALSE(run.log.contains("unique=" + main->env1.uniqueStr));

  // Not an iPhone: the polling routines exist, unstarted; the gated groups stay.
  EXPECT_TRUE(main->chatRoutine.valid());
  EXPECT_TRUE(main->ghostRoutine.valid());
  EXPECT_TRUE(main->cmdRoutine.valid());
  EXPECT_FALSE(main->chatRoutine.started());
  EXPECT_NE(run.find("/Items"), nullptr);
  EXPECT_FALSE(run.log.contains("setActive:Notfound"));
  EXPECT_FALSE(run.log.contains("template not found"));
}

// The tag must survive from one run to the next while the play count goes up. The first run saves,
// marks its data to be kept and is destroyed before the second starts; the second run's last
// argument, false, makes it start on that data.
TEST(StartUp, SecondRunCountsThePlayAndKeepsTheSavedTag) {
  std::string tag;
  {
    GameRun first;
    first.runFrames(1);
    tag = first.main()->env1.uniqueStr;
    first.main()->envSave();
    first.keepData();
  }
  GameRun second(1, 60, "School", false);
  second.runFrames(1);
  EXPECT_TRUE(second.log.contains("unique=***"));
  EXPECT_EQ(second.main()->env1.uniqueStr, tag);
  EXPECT_EQ(second.main()->env1.playCount, 2);
}

// Both runs use seed 7, so a tag drawn from the game's seeded random numbers would come out the
// same twice.
TEST(StartUp, TheInstallationTagDoesNotFollowTheSeed) {
  auto tag = [] {
    GameRun run(7);
    run.runFrames(1);
    return run.main()->env1.uniqueStr;
  };
  const std::string first = tag();
  const std::string second = tag();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first, second);  // equal by chance once in 238,328 pairs
}

// Three values drawn at start-up are joined into one string: equal seeds must match in all of
// them, different seeds must differ in at least one.
TEST(StartUp, TheSameSeedGivesTheSameFirstCast) {
  auto names = [](std::uint32_t seed) {
    GameRun run(seed);
    run.runFrames(1);
    return std::to_string(run.character(0)->lname) + "/" + std::to_string(run.character(1)->fname) + "/" +
           std::to_string(run.main()->weatherTimer);
  };
  EXPECT_EQ(names(4), names(4));
  EXPECT_NE(names(4), names(5));
}

TEST(StartUp, AnIPhoneRunHasNoPollingNoGatedGroupsAndNoGuards) {
  GameRun run;
  // The first step found no iPhone; the platform flag is set before the second.
  Main::iOS = true;
  run.runFrames(1);
  Main* main = run.main();
  EXPECT_FALSE(main->chatRoutine.valid());
  EXPECT_FALSE(main->ghostRoutine.valid());
  EXPECT_FALSE(main->cmdRoutine.valid());
  EXPECT_FALSE(main->env1.chatOnOff);
  EXPECT_FALSE(Main::BloodOk);
  EXPECT_FALSE(main->env1.BloodOK2);
  // The two groups are gone from the scene altogether, while the two buttons below still exist and
  // are merely inactive.
  EXPECT_EQ(run.scene().find("/Items"), nullptr);
  EXPECT_EQ(run.scene().find("/ShopItems"), nullptr);
  EXPECT_FALSE(run.find("/Canvas/Game/Button8")->activeSelf());
  EXPECT_FALSE(run.find("/Canvas/SetupMenu/Button49")->activeSelf());
  // The Chinese mission texts keep their words.
  EXPECT_EQ(main->missionJ, game::missionTables().missionJ);
  run.click("/Canvas/TopMenu/Button12");
  ASSERT_TRUE(run.runUntil([&] { return main->loadComplete3; }, 3));
  EXPECT_EQ(Main::ch.size(), 69u);
}

// Button12 would set mode 1 and noZombie, so the values checked here differ from what a working
// click leaves. Checking again after a frame shows that the early click is dropped, not queued
// until the second step is done.
TEST(StartUp, AClickBeforeTheSecondStepDoesNothing) {
  GameRun run;
  run.click("/Canvas/TopMenu/Button12");
  Main* main = run.main();
  EXPECT_FALSE(main->loadComplete);
  EXPECT_EQ(main->loadGameMode, 0);
  EXPECT_TRUE(Main::isTopMenu);
  run.runFrames(1);
  EXPECT_EQ(main->loadGameMode, 0);
  EXPECT_FALSE(main->noZombie);
}

// A choice leaves the top menu, so each button gets a fresh run. The panels are compared right
// after the click, without running a frame, so the loading panel is still up.
TEST(StartUp, TheTopMenuChoicesSetTheModeAndStartPlay) {
  struct Case {
    const char* button;
    int mode;
    bool noZombie;
  };
  for (const Case& c : {Case{"/Canvas/TopMenu/Button1", 0, false}, Case{"/Canvas/TopMenu/Button12", 1, true},
                        Case{"/Canvas/TopMenu/Button2", 2, false}, Case{"/Canvas/TopMenu/Button16", 3, false}}) {
    GameRun run;
    run.runFrames(1);
    ASSERT_TRUE(run.click(c.button)) << c.button;
    Main* main = run.main();
    EXPECT_EQ(main->loadGameMode, c.mode) << c.button;
    EXPECT_EQ(main->noZombie, c.noZombie) << c.button;
    EXPECT_FALSE(Main::isTopMenu);
    EXPECT_EQ(shownPanels(run), (std::vector<std::string>{"Game", "LOADING"})) << c.button;
  }
}

// The help message appears for the first three plays and is empty at 4 and 7. The balloon depends
// on the language: in English only the first play has one, in Chinese the first three each have
// their own.
TEST(StartUp, PlayStartHintsDependOnThePlayCountAndLanguage) {
  struct Case {
    int playCount;
    bool english;
    const char* message;
    const char* balloon;
  };
  const char* kHelpE = "A hint of how to play is displayed when you press HELP";
  const char* kHelpJ = "当你按下HELP时，你会看到一个游戏提示。";
  for (const Case& c : {Case{1, true, kHelpE, "Hello"}, Case{2, true, kHelpE, ""}, Case{3, true, kHelpE, ""},
                        Case{4, true, "", ""}, Case{1, false, kHelpJ, "表扬的话，关系就会变好"},
                        Case{2, false, kHelpJ, "用礼物提高好感度!"},
                        Case{3, false, kHelpJ, "我的教室在2楼\n座位在最前面的右边吗?"}, Case{7, false, "", ""}}) {
    GameRun run;
    run.runFrames(1);
    Main* main = run.main();
    // Start-up has already counted this run as play 1, so the count is replaced afterwards and
    // before the call that reads it.
    main->env1.playCount = c.playCount;
    Main::English = c.english;
    main->afterLookingAd();
    Character* player = run.character(2);
    ASSERT_NE(player, nullptr);
    auto* message = player->gameMessage->getComponent<eng::Text>();
    auto* balloon = player->fukidasi->getComponent<eng::TextMesh>();
    EXPECT_EQ(message->text, c.message) << c.playCount << " " << c.english;
    EXPECT_EQ(balloon->text, c.balloon) << c.playCount << " " << c.english;
    const char* start = c.playCount > 1 ? "/WayPoint/home" : "/WayPoint/SpawnP";
    EXPECT_LT(eng::Vector3::distance(player->transform().position(), run.find(start)->transform().position()), 0.01f);
    // The new count was set only in memory, so finding it in the store shows that afterLookingAd
    // saves.
    EXPECT_EQ(game::SaveData::GetClass("env1", game::envData{}).playCount, c.playCount);
  }
}

// Both limits belong to the lower prop: 50 still gives item 39 and 90 still gives item 40, while
// half a unit more moves on to the next.
TEST(StartUp, DropCoinChoosesThePropByValue) {
  GameRun run;
  run.runFrames(1);
  Main* main = run.main();
  const std::vector<std::pair<float, std::size_t>> cases = {{50, 39}, {50.5f, 40}, {90, 40}, {90.5f, 41}};
  for (const auto& [value, item] : cases) {
    const std::string name = game::withoutClone(main->gameItems[item]);
    // The scene may already hold objects of this name, so they are counted before and after the
    // drop and the last one found is taken as the new one.
    auto named = [&] {
      std::vector<eng::SceneObject*> found;
      for (eng::SceneObject* o : run.scene().allObjects())
        if (o->name() == name) found.push_back(o);
      return found;
    };
    const std::size_t before = named().size();
    const eng::Vector3 at{10, 0, 10};
    main->dropCoin(value, at);
    const std::vector<eng::SceneObject*> found = named();
    ASSERT_EQ(found.size(), before + 1) << value;
    const eng::Vector3 p = found.back()->transform().position();
    // The prop appears up to half a metre to either side and 1 to 2 m above the given point. No
    // frame has run, so it has not started to fall.
    EXPECT_LE(std::abs(p.x - at.x), 0.5f);
    EXPECT_GE(p.y - at.y, 1.0f);
    EXPECT_LE(p.y - at.y, 2.0f);
    EXPECT_LE(std::abs(p.z - at.z), 0.5f);
  }
}

TEST(StartUp, LightsComeOnOnlyAboveTheLowestQuality) {
  GameRun run;
  run.runFrames(1);
  Main* main = run.main();
  main->gameInit();
  ASSERT_FALSE(main->lights.empty());
  // Counts a light only if it is enabled and has both play values, intensity 4 and range 7; one
  // that is merely switched on does not count.
  auto lit = [&] {
    int on = 0;
    for (const eng::ObjectRef& o : main->lights)
      if (auto* light = o->getComponent<eng::Light>(); light->enabled && light->intensity == 4 && light->range == 7) ++on;
    return on;
  };
  // Off means disabled and with intensity and range at zero, so a light somewhere between the two
  // states fails both helpers.
  auto off = [&] {
    return std::all_of(main->lights.begin(), main->lights.end(), [](const eng::ObjectRef& o) {
      auto* light = o->getComponent<eng::Light>();
      return !light->enabled && light->intensity == 0 && light->range == 0;
    });
  };
  EXPECT_TRUE(off());
  main->env1.quality = 0;
  main->LightOn();
  EXPECT_TRUE(off());
  // At the lowest quality LightOn must not record the lights as lit, or the call after raising the
  // quality could take them for done.
  EXPECT_FALSE(main->LightFlag);
  main->env1.quality = 2;
  // Both calls are made twice to show that repeating them changes nothing.
  main->LightOn();
  main->LightOn();
  EXPECT_EQ(lit(), static_cast<int>(main->lights.size()));
  main->LightOff();
  main->LightOff();
  EXPECT_TRUE(off());
}

TEST(StartUp, MusicRestartsWhileOneShotsPlayOn) {
  GameRun run;
  run.runFrames(1);
  Main* main = run.main();
  auto* source = static_cast<eng::AudioSource*>(main->audioSource.get());
  ASSERT_NE(source, nullptr);
  main->playSound("se22");
  main->playBGM("se");
  EXPECT_TRUE(source->loop);
  EXPECT_EQ(source->clip() ? source->clip()->name : "", "se");
  run.runFrames(3);
  // Three frames have moved the playback position on, so time 0 shows that asking for the same
  // clip starts it again. playBGM makes no check of its own; a caller that wants the music to run
  // on must not call it again.
  main->playBGM("se");
  EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST(StartUp, IsAnimeAsksTheMenuCharactersBaseLayer) {
  GameRun run;
  run.runFrames(2);
  Main* main = run.main();
  // Without a menu character the answer is false instead of a failure.
  EXPECT_FALSE(main->isAnime("idle"));  // no menu character yet
  main->cc = run.character(2);
  auto* animator = main->cc->anim ? main->cc->anim->getComponent<eng::Animator>() : nullptr;
  ASSERT_NE(animator, nullptr);
  // The state's name is copied into a string of its own, so it can be extended below.
  const std::string current(animator->getCurrentState(0).name);
  ASSERT_FALSE(current.empty());
  EXPECT_TRUE(main->isAnime(current));
  // One extra letter must fail: the whole name is compared, not just its beginning.
  EXPECT_FALSE(main->isAnime(current + "x"));
}

// This gives two characters, one fewer than the saved tag. The draw is random, so twenty are
// checked.
TEST(StartUp, GetUniqueStrGivesTwoCharactersOfTheTagAlphabet) {
  GameRun run;
  run.runFrames(1);
  for (int i = 0; i < 20; ++i) {
    const std::string tag = run.main()->getUniqueStr();
    ASSERT_EQ(tag.size(), 2u);
    for (char ch : tag) EXPECT_NE(game::kInstallationTagAlphabet.find(ch), std::string_view::npos);
  }
}

}  // namespace
