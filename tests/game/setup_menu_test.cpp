// The setup menu's buttons on the school as the start-up leaves it: the cycle
// of values each button steps through, what is saved at once and what waits
// for the next save, the two game saves, opening and closing the menu from
// the HUD, automatic walking, reviving everybody and the language.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "game/services/save_data.h"

namespace {

using game::Character;
using game::envData;
using game::Main;
using game::SaveData;
using game_test::CanvasSession;
using game_test::GameRun;

using st = Character::st;

// Every test begins with the menu open and the game paused, because SetUp presses the HUD button
// once. That button is a toggle, so a further press(0, 1) closes the menu again. Group 0 is the
// HUD, group 2 the menu's own buttons.
class SetupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.loaded());
    s = game_test::startCanvasSession(run);
    ASSERT_NE(s.player, nullptr);
    press(0, 1);  // the HUD opens the menu
  }
  void press(int group, int b) { s.main->onButtonClick(group, b); }
  std::string caption(int button) {
    eng::Transform* t = run.find("/Canvas/SetupMenu/Button" + std::to_string(button))->transform().find("Text");
    return t->gameObject().getComponent<eng::Text>()->text;
  }
  // The settings as a new start of the game reads them.
  envData stored() {
    // Reopening makes the values come from what was really saved, not from what the running game
    // still holds in memory.
    SaveData::reopen();
    const bool blood = Main::BloodOk;  // a fresh record clears it
    envData env = SaveData::GetClass("env1", envData{});
    // Put back so that looking at the store does not alter the game under test.
    Main::BloodOk = blood;
    return env;
  }

  GameRun run;
  CanvasSession s;
};

TEST_F(SetupMenuTest, EachButtonStepsItsSettingThroughItsCycle) {
  struct Cycle {
    const char* what;
    int button;
    float start;
    std::vector<float> after;  // the value after each press
    // Returns a reference, so the same accessor sets the start value and reads the result.
    std::function<float&(Main&)> live;
    std::function<float(const envData&)> saved;  // what a reopened store holds; none: never saved
    bool savedAtOnce;
  };
  auto envFloat = [](float envData::*field) {
    // The return type has to be written out. Left to deduction, the lambda would return a copy of
    // the float, and setting the start value would not reach env1.
    return std::function<float&(Main&)>([field](Main& m) -> float& { return m.env1.*field; });
  };
  auto storedFloat = [](float envData::*field) {
    return std::function<float(const envData&)>([field](const envData& e) { return e.*field; });
  };
  // The volumes go from 1 through 0.7 and 0.3 to 0 and round again; the camera speed climbs by 0.1
  // and falls from 1.5 to 0.2. Effects gets a fifth press so that it ends at 0.7, away from its
  // start of 1, which lets the store show that the presses were not saved.
  const std::vector<Cycle> floats = {
      {"music", 17, 1, {0.7f, 0.3f, 0, 1}, envFloat(&envData::vol1), storedFloat(&envData::vol1), false},
      {"effects", 52, 1, {0.7f, 0.3f, 0, 1, 0.7f}, envFloat(&envData::vol2), storedFloat(&envData::vol2), false},
      {"camera", 36, 1.4f, {1.5f, 0.2f, 0.3f}, envFloat(&envData::cameraSpeed), storedFloat(&envData::cameraSpeed), true},
  };
  for (const Cycle& c : floats) {
    SCOPED_TRACE(c.what);
    c.live(*s.main) = c.start;
    // Saves the start value, so the store has a known content to compare with after the presses.
    s.main->envSave();
    for (float expected : c.after) {
      press(2, c.button);
      EXPECT_FLOAT_EQ(c.live(*s.main), expected);
    }
    // A setting saved at once has its last value in the store, the others still have their start
    // value.
    EXPECT_FLOAT_EQ(c.saved(stored()), c.savedAtOnce ? c.after.back() : c.start);
  }

  struct IntCycle {
    const char* what;
    int button;
    int start;
    std::vector<int> after;
    int envData::*field;
  };
  // The cycles do not all restart at 0: ghosts go from 10 back to 3. A uniform of 11, already past
  // the end, drops to 0, whereas 4 cars, which is not in the cycle, stays 4.
  const IntCycle ints[] = {
      {"ghosts", 50, 9, {10, 3, 4}, &envData::ghostMax},
      {"guards", 49, 4, {5, 0}, &envData::polMax},
      {"girls' uniform", 54, 9, {10, 0}, &envData::uniform},
      {"girls' uniform past the cycle", 54, 11, {0}, &envData::uniform},
      {"boys' uniform", 55, 6, {7, 0}, &envData::uniform2},
      {"cars", 56, 0, {3, 5, 7, 10, 15, 0}, &envData::cars},
      {"cars off the cycle", 56, 4, {4}, &envData::cars},
      {"quality", 43, 0, {1, 2, 0}, &envData::quality},
  };
  for (const IntCycle& c : ints) {
    SCOPED_TRACE(c.what);
    // Written straight to the live settings and not saved, so a match in the store afterwards is
    // the work of the presses.
    s.main->env1.*c.field = c.start;
    for (int expected : c.after) {
      press(2, c.button);
      EXPECT_EQ(s.main->env1.*c.field, expected);
    }
    // These are all saved at once. Even the press that leaves the cars at 4 saves, since the row
    // before it had left 0 in the store.
    EXPECT_EQ(stored().*c.field, c.after.back());
  }

  // The time scale is not saved; 1.5 is put back to 1 and 7 is the top.
  struct SpeedStep {
    float from;
    int button;
    float to;
  };
  // Button 14 raises and 15 lowers. From 0.5 a raise gives 1, and from 6 it gives 7; at 0.5 and at
  // 7 a further press in the same direction changes nothing.
  for (const SpeedStep& step : {SpeedStep{1, 15, 0.5f}, {0.5f, 15, 0.5f}, {0.5f, 14, 1}, {6, 14, 7}, {7, 14, 7}}) {
    Main::speed4 = step.from;
    press(2, step.button);
    EXPECT_FLOAT_EQ(Main::speed4, step.to) << step.from << " button " << step.button;
  }
  EXPECT_EQ(game_test::uiText(run.find("/Canvas/SetupMenu/Speed")), "系统速度:7");
  Main::speed4 = 1;
  press(2, 15);
  EXPECT_EQ(game_test::uiText(run.find("/Canvas/SetupMenu/Speed")), "系统速度:0.5");
}

TEST_F(SetupMenuTest, VolumeCaptionsFollowTheCycleAndAStrayVolumeIsLeftAlone) {
  press(2, 17);
  EXPECT_EQ(caption(17), "背景音乐:70%");
  // The music's source gets the new volume with the press itself, without waiting for a save.
  EXPECT_FLOAT_EQ(static_cast<eng::AudioSource*>(s.main->audioSource.get())->volume, 0.7f);
  // 0.5 is none of the cycle's values 1, 0.7, 0.3 and 0, so the press finds no next step. The
  // caption is not rewritten either and keeps its 70%.
  s.main->env1.vol1 = 0.5f;
  press(2, 17);
  EXPECT_FLOAT_EQ(s.main->env1.vol1, 0.5f);
  EXPECT_EQ(caption(17), "背景音乐:70%");
  press(2, 52);
  press(2, 52);
  EXPECT_EQ(caption(52), "音效:30%");
}

TEST_F(SetupMenuTest, ShadowsOrOutlineRaiseLowQualityAndNeverLowerIt) {
  // Button 46 switches the shadow and 53 the outline.
  for (int button : {46, 53}) {
    SCOPED_TRACE(button);
    // Low quality allows neither, so switching one on lifts it from 0 to 1. Switching it off again
    // leaves the quality at 1.
    s.main->env1.quality = 0;
    s.main->env1.shadow = s.main->env1.outline = false;
    press(2, button);
    EXPECT_EQ(s.main->env1.quality, 1);
    EXPECT_TRUE(button == 46 ? s.main->env1.shadow : s.main->env1.outline);
    press(2, button);
    EXPECT_EQ(s.main->env1.quality, 1);
    EXPECT_FALSE(button == 46 ? s.main->env1.shadow : s.main->env1.outline);
  }
  // The shadow is saved at once, the outline waits for the next save.
  s.main->env1.outline = false;
  // Puts both settings into the store as off, the state the two presses below are measured
  // against.
  s.main->envSave();
  press(2, 46);
  // The outline must come second. The settings are stored together as one record, so the shadow's
  // save would otherwise take the outline along.
  press(2, 53);
  const envData env = stored();
  EXPECT_TRUE(env.shadow);
  EXPECT_FALSE(env.outline);
}

TEST_F(SetupMenuTest, SavingAGameWritesItsSlotAndClosesTheMenu) {
  for (int button : {1, 40}) {
    const std::string key = button == 1 ? "p1" : "p2";
    SCOPED_TRACE(key);
    // Saving closes the menu, so it has to be opened again for the second slot. The check keeps
    // the toggle from closing it on the first pass.
    if (!Main::pause) press(0, 1);
    press(2, button);
    EXPECT_FALSE(Main::pause);
    EXPECT_FALSE(run.find("/Canvas/SetupMenu")->activeSelf());
    SaveData::reopen();
    EXPECT_TRUE(SaveData::ContainsKey(key));
    // Each save is made of two records, the second one under the same key with a b added.
    EXPECT_TRUE(SaveData::ContainsKey(key + "b"));
  }
}

TEST_F(SetupMenuTest, TheHudButtonOpensAndClosesTheMenuAndSavesOnClosing) {
  EXPECT_TRUE(Main::pause);
  EXPECT_TRUE(run.find("/Canvas/SetupMenu")->activeSelf());
  EXPECT_EQ(game_test::uiText(run.find("/Canvas/SetupMenu/Speed")), "系统速度:1");
  press(2, 17);  // a volume waits for the next save: closing the menu is one
  // The live volume is already 0.7 here, while the store still has the old 1.
  EXPECT_FLOAT_EQ(stored().vol1, 1);
  press(0, 1);
  EXPECT_FALSE(Main::pause);
  EXPECT_FALSE(run.find("/Canvas/SetupMenu")->activeSelf());
  EXPECT_FLOAT_EQ(stored().vol1, 0.7f);
  press(0, 1);
  EXPECT_TRUE(Main::pause);
  EXPECT_TRUE(run.find("/Canvas/SetupMenu")->activeSelf());
  // Button 39 closes the menu and leaves the game paused.
  press(2, 39);
  EXPECT_FALSE(run.find("/Canvas/SetupMenu")->activeSelf());
  EXPECT_TRUE(Main::pause);
}

TEST_F(SetupMenuTest, AutomaticWalkingHandsThePlayerToItsAgentAndBack) {
  Character& player = *s.player;
  // Both parts hang on references that may be empty; a null then stops the test at the asserts
  // below.
  auto* agent = player.agent ? player.agent->getComponent<eng::NavMeshAgent>() : nullptr;
  auto* controller = player.cc ? player.cc->getComponent<eng::CharacterController>() : nullptr;
  ASSERT_NE(agent, nullptr);
  ASSERT_NE(controller, nullptr);
  // Sets up walking by hand: the controller moves the player and the agent is off. The zombie
  // state is there only so that the change to free time can be seen.
  agent->setEnabled(false);
  controller->setEnabled(true);
  player.state = static_cast<int>(st::zombie);

  press(2, 12);
  EXPECT_TRUE(Main::Auto);
  EXPECT_EQ(caption(12), "自动模式");
  // Agent and controller always swap together, so only one of them moves the player at a time.
  EXPECT_TRUE(agent->enabled());
  EXPECT_FALSE(controller->enabled());
  EXPECT_EQ(player.state, static_cast<int>(st::freetime));

  // Set by hand to show that going back to manual walking clears both; a player left frozen or
  // waiting could not be steered.
  player.freeze = player.wait = true;
  press(2, 12);
  EXPECT_FALSE(Main::Auto);
  EXPECT_EQ(caption(12), "手动模式");
  EXPECT_FALSE(agent->enabled());
  EXPECT_TRUE(controller->enabled());
  EXPECT_FALSE(player.freeze || player.wait);

  // A player turned zombie walks as one.
  player.type = static_cast<int>(game::CharacterType::zombieHuman);
  press(2, 12);
  EXPECT_EQ(player.state, static_cast<int>(st::zombie));
  bool zombieRoutine = false;
  // The state number alone does not prove that anything runs, so the list of routines is searched
  // by name as well.
  for (const auto& routine : run.engine().routines().list()) zombieRoutine |= routine.name == "stateZombie";
  EXPECT_TRUE(zombieRoutine);
  // Main::Auto is static and would stay on for later tests.
  press(2, 12);
}

TEST_F(SetupMenuTest, ReviveBringsBackTheDeadAndTheGoneButNoZombie) {
  Character* student = game_test::placeBound(run, 10, "Tavinel/npc", game_test::kOpenGround);
  Character* teacher = game_test::placeBound(run, 50, "Tavinel/npc", game_test::kOpenGround + eng::Vector3{2, 0, 0}, 1);
  Character* zombie = game_test::placeBound(run, 60, "Tavinel/npc", game_test::kOpenGround + eng::Vector3{4, 0, 0}, 50);
  ASSERT_TRUE(student && teacher && zombie);
  // The student is dead, frozen and out of health; the teacher is not dead but only gone. This way
  // both conditions that call for a revival are met once.
  student->isDead = true;
  student->hp = 0;
  student->hpMax = 80;
  student->freeze = true;
  student->state = static_cast<int>(st::gotoClassRoom);
  teacher->isExit = true;
  zombie->isDead = true;
  // Emptied so that the counts below cover this one press.
  run.log.clear();

  press(2, 44);
  EXPECT_FALSE(student->isDead);
  // Health returns to the character's own maximum, 80 here, not to a fixed amount.
  EXPECT_FLOAT_EQ(student->hp, 80);
  EXPECT_FALSE(student->freeze);
  EXPECT_EQ(student->state, static_cast<int>(st::freetime));
  EXPECT_FALSE(teacher->isExit);
  EXPECT_TRUE(zombie->isDead);
  EXPECT_TRUE(Main::pause) << "the menu stays open";
  // Neither placed body has a skin: said once, the rest of both revivals done.
  EXPECT_EQ(run.log.count("revive everybody: character 10 has no skin"), 1);
  // The one line found is the student's, so the teacher's revival adds none.
  EXPECT_EQ(run.log.count("has no skin"), 1);
}

TEST_F(SetupMenuTest, TheLanguageButtonCyclesSpanishEnglishChineseAndRenamesThePlates) {
  ASSERT_TRUE(Main::rosterCharacter(0));
  Character& student = *Main::rosterCharacter(0);
  ASSERT_TRUE(student.StatusText);
  auto plate = [&] { return student.StatusText->getComponent<eng::TextMesh>()->text; };
  // Kept so that the plate can be compared once the cycle is back where it began.
  const std::string chinese = plate();
  struct Step {
    const char* caption;
    bool english, spanish;
  };
  // Spanish has both flags on and English only the first. The last step clears both, which is the
  // Chinese state, although the button then reads Japanese.
  for (const Step& step : {Step{"Spanish", true, true}, {"English", true, false}, {"Japanese", false, false}}) {
    press(2, 23);
    EXPECT_EQ(caption(23), step.caption);
    EXPECT_EQ(Main::English, step.english);
    EXPECT_EQ(Main::Spanish, step.spanish);
    EXPECT_TRUE(run.find("/Canvas/SetupMenu")->activeSelf());
    // The class mark follows the English flag alone, so it is on the plate in the Spanish step
    // too.
    EXPECT_EQ(plate().find("(Class") != std::string::npos, step.english) << plate();
  }
  EXPECT_EQ(plate(), chinese);
}

}  // namespace
