// The game clock on the school scene with only the three characters of the
// start-up: its rates, the sun, the rollover, the hourly zombie wave and the
// fading of opinions, the boost line and the pad's shortcut in the top menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/input/input.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "game/manager/scene_util.h"
#include "game_fixture.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using game_test::GameRun;
using st = Character::st;

// Moves the game clock in two ways and checks what follows. The rate, timer and pause tests let
// simulated frames of 1/60 s pass; the sun, sky, hand, wave and opinion tests set datetime and
// call getDatetime themselves, so no frame step blurs the result. Hourly events hang on preHour:
// when it lags the hour in datetime, the call fires them and stores the new hour. setClock keeps
// the two in step, and a test that wants an event sets them apart.
constexpr float kFrame = 1.0f / 60;

// The clock running as in play, without a cast: the world counts as spawned.
class DayClock : public ::testing::Test {
 protected:
  void SetUp() override {
    run.startUp();
    m = run.main();
    ASSERT_NE(m, nullptr);
    // Both the running of the clock and the hourly events wait for this flag, so without it
    // datetime would stand still in the tests below.
    m->loadComplete3 = true;
    Main::isTopMenu = false;
    // Hours that pass during a test then bring no zombies; the wave tests set their own number.
    Main::ZombieSpawn = 0;
  }
  // The clock set without an hourly event due.
  void setClock(int day, float datetime, float step, st phase) {
    m->day = day;
    m->datetime = datetime;
    m->timeSchedule = step;
    m->state = static_cast<int>(phase);
    // Marks the current hour as already handled. For 26000 the division gives 7, the same hour
    // getDatetime will find, so neither a wave nor a fading of opinions fires.
    m->preHour = static_cast<int>(datetime) / 3600;
  }
  GameRun run;
  Main* m = nullptr;
};

TEST_F(DayClock, RatesOfTheClock) {
  // Each row pairs a clock time with the ladder step and phase that belong to it, since the rate
  // depends on day, time, step and phase together. The last column is game seconds per real second
  // at speed 1.
  struct Case {
    const char* what;
    int day;
    float datetime;
    float step;
    st phase;
    float gameSecondsPerSecond;
  };
  const Case cases[] = {
      {"morning, 07:00-08:00 in 360 s", 0, 26000, 1, st::gotoSchool, 10},
      {"lesson", 0, 29000, 2, st::gotoClassRoom, 10.6f},
      {"break", 0, 31000, 2, st::finStudy, 10},
      {"night, 00:00-07:00 in 1008 s", 0, 100, 0, st::afterSchool, 25},
      {"club time, 14:45-18:00 in 468 s", 0, 55000, 9, st::finStudyAll, 25},
      {"evening", 0, 70000, 11, st::afterSchool, 10},
      {"Saturday morning", 5, 30000, 1, st::afterSchool, 10},
      {"Sunday night: no night factor", 6, 100, 0, st::afterSchool, 10},
      {"weekend at step 9: no club factor", 5, 55000, 9, st::finStudyAll, 10},
      {"weekend in the lesson phase: no lesson term", 6, 50000, 6, st::gotoClassRoom, 10},
  };
  // Raised speed keeps the float clock's rounding small against each frame's step.
  constexpr float kSpeed = 10;
  // Thirty frames are 0.5 s, which at speed 10 moves a clock of rate 10 by 50 game seconds. Near
  // 26000 a float resolves about 0.002, small against the 1.67 added per frame but noticeable
  // against the 0.167 of speed 1.
  constexpr int kFrames = 30;
  Main::speed3 = kSpeed;
  for (const Case& c : cases) {
    setClock(c.day, c.datetime, c.step, c.phase);
    run.runFrames(kFrames);
    EXPECT_NEAR((m->datetime - c.datetime) / (kFrames * kFrame * kSpeed), c.gameSecondsPerSecond,
                c.gameSecondsPerSecond * 0.005f)
        << c.what;
    // A ladder step taken inside the window would change the phase and with it the rate being
    // measured, so a row must start well before the next step.
    EXPECT_EQ(m->timeSchedule, c.step) << c.what << ": no ladder row was due";
  }
  // Whole parts of the day at speed 1.
  EXPECT_NEAR(3600 / 10.0f, 360, 1e-3);
  // Seven hours are 25200 game seconds, run through at the night rate of 25.
  EXPECT_NEAR(25200 / 25.0f, 1008, 1e-3);
  // 14:45 is 53100 and 18:00 is 64800, so 11700 game seconds at rate 25 take 468 s.
  EXPECT_NEAR((64800 - 53100) / 25.0f, 468, 1e-3);

  Main::speed3 = 40;
  setClock(0, 29000, 2, st::gotoClassRoom);
  run.runFrames(30);
  // The lesson rate of 10.6 times 40 gives 424. The divisor leaves speed3 out on purpose, so that
  // the factor shows in the result.
  EXPECT_NEAR((m->datetime - 29000) / (30 * kFrame), 424, 1) << "speed3 scales the whole clock";
}

TEST_F(DayClock, TheNightPassesIn1008SecondsAndEndsAtTheMorningLadderStep) {
  // A whole night at speed 50: 20.2 s of game time.
  constexpr float kSpeed = 50;
  Main::speed3 = kSpeed;
  // Day 1 is a weekday, so the night factor applies; on day 6 the same hours would run at rate 10
  // and take far longer.
  setClock(1, 0, 0, st::afterSchool);
  const double start = run.engine().time().unscaledTime;
  ASSERT_TRUE(run.runUntil([&] { return m->timeSchedule == 1; }, 60));
  // The engine's unscaled time is not stretched by speed3, so the elapsed seconds are multiplied
  // back to what the night would take at speed 1.
  const double atSpeedOne = (run.engine().time().unscaledTime - start) * kSpeed;
  // The ladder step can only be seen at the end of a frame. One frame at speed 50 is worth 0.83 s,
  // and the tolerance allows two of them.
  EXPECT_NEAR(atSpeedOne, 1008, 2 * kSpeed * kFrame);
  EXPECT_TRUE(run.log.contains("main Goto School"));
  EXPECT_EQ(m->state, static_cast<int>(st::gotoSchool));
}

TEST_F(DayClock, TheSunFollowsTheClock) {
  struct Case {
    float datetime;
    float sun;
    float tolerance;
  };
  // The last four rows straddle two jumps. In the evening the light falls to about a quarter, from
  // 0.6503 to 0.1625 within 20 game seconds, and in the morning it rises again by the same factor.
  const Case cases[] = {
      {43200, 1, 0},          // 1.08 clamped
      {25200, 0.7675f, 0.001f},
      {64800, 0.69f, 0.001f},
      {68400, 0.151875f, 0.001f},
      {0, 0.03f, 0.001f},
      {66560, 0.6503f, 0.001f},  // just before the drop at about 18:29:31
      {66580, 0.1625f, 0.001f},  // just after it
      {19800, 0.1623f, 0.001f},  // 05:30, before the rise at about 05:30:29
      {19860, 0.6508f, 0.001f},
  };
  auto* sun = game::componentAt<eng::Light>(m->sun);
  ASSERT_NE(sun, nullptr);
  for (const Case& c : cases) {
    m->datetime = c.datetime;
    // The light is set inside this call, so no frame has to run between the new time and the
    // check.
    m->getDatetime();
    // The clamped row has tolerance 0; the added 1e-5 leaves room for float rounding only.
    EXPECT_NEAR(sun->intensity, c.sun, c.tolerance + 1e-5f) << c.datetime;
    EXPECT_EQ(sun->bounceIntensity, sun->intensity) << c.datetime;
  }
}

TEST_F(DayClock, TheSkyByHourAndWeather) {
  eng::RenderSettings* settings = eng::RenderSettings::current();
  ASSERT_NE(settings, nullptr);
  struct Case {
    int hour;
    int whether;
    // Points at the member of Main that holds the material's name, so the expectation follows
    // whatever name is configured there.
    const std::string* sky;
  };
  // The rain row has to stay last: the check after the loop relies on its sky still being set. It
  // also shows that weather 1 overrides the hour, as noon would otherwise give the day sky.
  const Case cases[] = {
      {3, 0, &m->skyboxNight},   {6, 0, &m->skyboxMorning}, {7, 0, &m->skyboxDay},
      {16, 0, &m->skyboxDay},    {17, 0, &m->skyboxEvening}, {18, 0, &m->skyboxEvening},
      {19, 0, &m->skyboxNight},  {12, 1, &m->rainSkyBox},
  };
  for (const Case& c : cases) {
    m->whether = c.whether;
    m->datetime = static_cast<float>(c.hour * 3600 + 60);
    m->getDatetime();
    EXPECT_EQ(settings->skyMaterial, eng::findMaterial(*c.sky)) << c.hour << " " << c.whether;
  }
  // Another weather value leaves the sky as it is.
  m->whether = 2;
  // At three o'clock weather 0 would choose the night sky, so finding the rain sky still in place
  // shows that nothing was assigned.
  m->datetime = 3 * 3600;
  m->getDatetime();
  EXPECT_EQ(settings->skyMaterial, eng::findMaterial(m->rainSkyBox));
}

TEST_F(DayClock, ClockTextHandsAndTheRollover) {
  // The 59 seconds must vanish from both text and hands: at 6 degrees a minute they would
  // otherwise push the long hand from 30 to almost 36 degrees.
  m->datetime = 7 * 3600 + 5 * 60 + 59;
  EXPECT_EQ(m->getDatetime(), "07:05");
  ASSERT_TRUE(m->ClockShort && m->ClockLong);
  // The short hand moves 30 degrees an hour and creeps with the minutes: 7 + 5/60 hours give 212.5
  // degrees.
  EXPECT_NEAR(m->ClockShort->transform().localEulerAngles().z, (7 + 5 / 60.0f) * 30, 0.01f);
  EXPECT_NEAR(m->ClockLong->transform().localEulerAngles().z, 30, 0.01f);
  // One index addresses both lists, so ClockShort2 needs at least as many entries as ClockLong2.
  for (std::size_t i = 0; i < m->ClockLong2.size(); ++i) {
    ASSERT_TRUE(m->ClockLong2[i] && m->ClockShort2[i]) << i;
    EXPECT_NEAR(m->ClockShort2[i]->transform().localEulerAngles().z, (7 + 5 / 60.0f) * 30, 0.01f) << i;
    EXPECT_NEAR(m->ClockLong2[i]->transform().localEulerAngles().z, 30, 0.01f) << i;
  }

  m->day = 3;
  // The rollover needs a time strictly past 86400; the exact value still belongs to the old day
  // and reads 24:00.
  m->datetime = 86400;
  EXPECT_EQ(m->getDatetime(), "24:00");
  EXPECT_EQ(m->day, 3);

  // Past midnight: the next day, and the settings stored (the zombie setting travels in them).
  Main::ZombieSpawn = 3;
  m->datetime = 86400.5f;
  EXPECT_EQ(m->getDatetime(), "00:00");
  EXPECT_EQ(m->day, 4);
  // The day's length is subtracted rather than the clock zeroed, so the half second past midnight
  // is kept.
  EXPECT_NEAR(m->datetime, 0.5f, 1e-3);
  EXPECT_EQ(game::SaveData::GetClass("env1", game::envData{}).ZombieSpawn, 3);
}

TEST(DayClockNames, NumberName) {
  const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21th"},
                                               {22, "22th"}, {23, "23th"}, {101, "101th"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Main::numberName(n), text) << n;
}

// Roster numbers 3.. hold `alive` living and `dead` dead zombies of kind 50.
void addZombies(GameRun& run, Main& m, int alive, int dead) {
  // Numbers 0 to 2 belong to the start-up characters. The living come first: with 4 alive and 3
  // dead, 3 to 6 live and 7 to 9 are dead.
  for (int i = 0; i < alive + dead; ++i) {
    Character* z = run.placeCharacter(3 + i, "Tavinel/npc", game_test::kOpenGround, "Tavinel/zomOyaji",
                                      static_cast<int>(CharacterType::zombie));
    // A fatal assertion leaves only this helper; the calling test goes on after it.
    ASSERT_NE(z, nullptr);
    z->isDead = i >= alive;
  }
  // Arrivals take their numbers from chIndex upwards, so it has to stand behind the zombies placed
  // here.
  m.chIndex = static_cast<int>(Main::ch.size());
}

// One wave: zombieSpawn is the number asked for, alive and dead are zombies already on the roster,
// and arrivals is the number expected to join them.
struct WaveCase {
  const char* what;
  int zombieSpawn;
  int day;
  int alive;
  int dead;
  bool noZombie;
  int arrivals;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside WaveCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.what; }

// Adds GetParam to the clock fixture, so that every case starts from a fresh DayClock set-up.
class ZombieWave : public DayClock, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(ZombieWave, ArrivalsAreCappedByTheDay) {
  const WaveCase& c = GetParam();
  addZombies(run, *m, c.alive, c.dead);
  Main::ZombieSpawn = c.zombieSpawn;
  m->noZombie = c.noZombie;
  m->day = c.day;
  m->datetime = 10 * 3600;
  // One hour behind the clock, which makes exactly the ten o'clock event due in the call below.
  m->preHour = 9;
  const int before = m->chIndex;
  m->getDatetime();
  EXPECT_EQ(m->preHour, 10);
  ASSERT_EQ(m->chIndex - before, c.arrivals) << c.what;
  for (int no = before; no < m->chIndex; ++no) {
    const Character* z = Main::rosterCharacter(no);
    ASSERT_NE(z, nullptr) << no;
    EXPECT_TRUE(z->type == 50 || z->type == 54) << no;
    EXPECT_GE(z->hungry, 0);
    EXPECT_LE(z->hungry, 30);
    EXPECT_EQ(z->urine, 0);
    EXPECT_GE(z->hp, 50);
    EXPECT_LE(z->hp, 100);
    // The random health is also the maximum, so a zombie arrives unhurt whatever was drawn.
    EXPECT_EQ(z->hpMax, z->hp);
    EXPECT_GE(z->money, 250);
    EXPECT_LE(z->money, 599);
    // Within 1.5 m (each way) of one of the two zombie points.
    bool nearPoint = false;
    for (const eng::ObjectRef& point : {m->SpawnZ, m->SpawnZ2}) {
      ASSERT_TRUE(point);
      const eng::Vector3 d = z->transform().position() - point->transform().position();
      // Tests a square, not a circle: a corner lies about 2.12 m from the point and still passes.
      // Being near either point is enough.
      nearPoint = nearPoint || (std::abs(d.x) <= 1.5f + 1e-3f && std::abs(d.z) <= 1.5f + 1e-3f);
    }
    EXPECT_TRUE(nearPoint) << no;
  }
  // The same hour brings no second wave.
  m->getDatetime();
  EXPECT_EQ(m->chIndex - before, c.arrivals);
}

// The expected number is the smaller of the wave and the cap minus the living, never below zero.
// On day 0, 3 asked with 4 alive under a cap of 5 gives 1; on day 9, 20 asked with 4 alive under a
// cap of 20 gives 16.
INSTANTIATE_TEST_SUITE_P(
    DayClock, ZombieWave,
    ::testing::Values(WaveCase{"day 0 caps at 5: one of three", 3, 0, 4, 0, false, 1},
                      WaveCase{"the dead do not count", 3, 0, 4, 3, false, 1},
                      WaveCase{"below the cap the whole wave", 3, 0, 0, 0, false, 3},
                      WaveCase{"at the cap nobody", 3, 0, 5, 0, false, 0},
                      WaveCase{"above the cap nobody", 3, 0, 6, 0, false, 0},
                      WaveCase{"day 1 caps at 8", 5, 1, 4, 0, false, 4},
                      WaveCase{"from day 5 the cap is 20", 3, 5, 4, 0, false, 3},
                      WaveCase{"day 9 still 20", 20, 9, 4, 0, false, 16},
                      WaveCase{"no zombies in this game", 3, 0, 0, 0, true, 0},
                      WaveCase{"waves switched off", 0, 0, 0, 0, false, 0}),
    test_names::byPrinter);

TEST_F(DayClock, WithoutTheContentGateEveryWaveZombieIsPlain) {
  auto kindsOfWave = [&] {
    std::vector<int> kinds;
    const int before = m->chIndex;
    // No hour equals -1, so each call of the lambda gets a wave although the clock has not moved.
    m->preHour = -1;
    m->getDatetime();
    for (int no = before; no < m->chIndex; ++no) kinds.push_back(Main::rosterCharacter(no)->type);
    return kinds;
  };
  Main::ZombieSpawn = 10;
  // The cap of 20 on this day leaves room for both waves of ten; on day 0 the first would already
  // be cut to five.
  m->day = 5;
  Main::iOS = true;
  m->env1.playCount = 1;
  ASSERT_FALSE(m->caniOS());
  const std::vector<int> gated = kindsOfWave();
  ASSERT_EQ(gated.size(), 10u);
  for (int kind : gated) EXPECT_EQ(kind, static_cast<int>(CharacterType::zombie));

  Main::iOS = false;
  ASSERT_TRUE(m->caniOS());
  const std::vector<int> open = kindsOfWave();
  ASSERT_EQ(open.size(), 10u);
  int girls = 0;
  for (int kind : open) girls += kind == static_cast<int>(CharacterType::zombieGirl);
  EXPECT_GT(girls, 0) << "about three in ten are zombie girls";
  EXPECT_LT(girls, 10);
}

TEST_F(DayClock, OpinionsFadeEachHour) {
  Character* a = run.character(0);
  Character* b = run.character(1);
  Character* player = run.character(2);
  ASSERT_TRUE(a && b && player);
  Character* guard = run.placeCharacter(3, "Tavinel/npc", game_test::kOpenGround, "Tavinel/f02_h_noRag",
                                        static_cast<int>(CharacterType::guard));
  Character* gone = run.placeCharacter(4, "Tavinel/npc", game_test::kOpenGround, "Tavinel/f02_h_noRag", 0);
  Character* dead = run.placeCharacter(5, "Tavinel/npc", game_test::kOpenGround, "Tavinel/f02_h_noRag", 0);
  ASSERT_TRUE(guard && gone && dead);
  // Brings the three placed characters inside the roster range, so that they are left out for what
  // they are and not for their number.
  m->chIndex = 6;
  for (Character* c : {a, b, player, guard, gone, dead}) std::fill(c->reputation.begin(), c->reputation.end(), 100.0f);
  gone->isExit = true;
  dead->isDead = true;
  // The player is number 2, so only this character holds its own lover's entry; the other one
  // loves number 0.
  a->lover = 2;
  b->lover = 0;

  m->datetime = 9 * 3600 + 10;
  // With the clock in hour 9 one fading is due: 1 point normally, 4.5 for the player in the
  // lover's list and 5.5 in another's.
  m->preHour = 8;
  m->getDatetime();
  EXPECT_FLOAT_EQ(a->reputation[0], 99) << "one's own entry fades too";
  EXPECT_FLOAT_EQ(a->reputation[1], 99);
  EXPECT_FLOAT_EQ(a->reputation[2], 95.5f) << "the player, held by its lover";
  EXPECT_FLOAT_EQ(b->reputation[2], 94.5f) << "the player, held by anyone else";
  EXPECT_FLOAT_EQ(b->reputation[0], 99) << "a lover other than the player fades as anyone";
  EXPECT_FLOAT_EQ(player->reputation[0], 99);
  // Leaving out works in both directions: nobody's opinion of these three fades, and neither do
  // their own opinions, checked next.
  for (int skipped : {3, 4, 5}) EXPECT_FLOAT_EQ(a->reputation[static_cast<std::size_t>(skipped)], 100) << skipped;
  for (Character* c : {guard, gone, dead}) EXPECT_FLOAT_EQ(c->reputation[0], 100) << c->no;
  EXPECT_FLOAT_EQ(a->reputation[10], 100) << "numbers beyond the roster";

  m->getDatetime();
  EXPECT_FLOAT_EQ(a->reputation[1], 99) << "once per hour";

  // No hourly event before the world is spawned.
  m->loadComplete3 = false;
  m->datetime = 10 * 3600 + 10;
  m->getDatetime();
  EXPECT_FLOAT_EQ(a->reputation[1], 99);
  // The hour is not marked as handled either.
  EXPECT_EQ(m->preHour, 9);
}

TEST_F(DayClock, TheBoostLine) {
  auto* line = game::componentAt<eng::Text>(m->GreenTimerText);
  ASSERT_NE(line, nullptr);
  struct Case {
    bool english;
    float secondsLeft;
    const char* shown;
  };
  // The text is made after the frame's countdown: 60.01 drops to 59.99 and is shown as rounded
  // seconds, while 61 drops to 60.98 and is still shown in whole minutes.
  const Case cases[] = {
      {true, 125, "Boost 2min"}, {false, 125, "Boost 2分"}, {true, 61, "Boost 1min"}, {true, 60.01f, "Boost 60"},
      {true, 42.4f, "Boost 42"}, {true, 0.6f, "Boost 1"},   {true, 0.01f, ""},
      {true, 0, ""},
  };
  setClock(0, 26000, 1, st::gotoSchool);
  for (const Case& c : cases) {
    Main::English = c.english;
    m->env1.greenTimer = c.secondsLeft;
    run.runFrames(1);
    EXPECT_EQ(line->text, c.shown) << c.secondsLeft;
    // The timer may end slightly below zero: 0.01 becomes about -0.0067. One that starts at 0 is
    // left alone.
    EXPECT_NEAR(m->env1.greenTimer, c.secondsLeft > 0 ? c.secondsLeft - kFrame : 0, 1e-4f);
  }
  // Not counted down in the top menu.
  Main::isTopMenu = true;
  m->env1.greenTimer = 100;
  run.runFrames(3);
  EXPECT_EQ(m->env1.greenTimer, 100);
}

TEST(DayClockPad, PadBInTheTopMenuStartsTheGameWithoutZombies) {
  // Uses a run of its own because the fixture's set-up leaves the top menu, where this shortcut
  // has to begin.
  GameRun run;
  run.startUp();
  Main* m = run.main();
  ASSERT_TRUE(m && Main::isTopMenu);
  // The release gets its own frame, so the second call is a new press and not a button still held.
  auto pressB = [&] {
    eng::input().pressButton("joystick button 1");
    run.runFrames(1);
    eng::input().releaseButton("joystick button 1");
    run.runFrames(1);
  };
  Main::pause = true;
  pressB();
  EXPECT_TRUE(Main::isTopMenu) << "paused: no shortcut";
  Main::pause = false;
  pressB();
  EXPECT_FALSE(Main::isTopMenu);
  EXPECT_EQ(m->loadGameMode, 1);
  EXPECT_TRUE(m->noZombie);
}

TEST_F(DayClock, TheClockStandsStillInTheMenusAndWhileSpawning) {
  setClock(0, 26000, 1, st::gotoSchool);
  Main::pause = true;
  run.runFrames(10);
  // An exact comparison, since even one frame would add about 0.17.
  EXPECT_EQ(m->datetime, 26000);
  Main::pause = false;
  m->loadComplete3 = false;
  run.runFrames(10);
  EXPECT_EQ(m->datetime, 26000);
  m->loadComplete3 = true;
  run.runFrames(10);
  EXPECT_GT(m->datetime, 26000);
}

TEST_F(DayClock, TheOnceASecondTickStreetLightsAndWeatherTimer) {
  // The frame rate line, once a real second.
  auto* fps = game::componentAt<eng::Text>(m->fpsText);
  ASSERT_NE(fps, nullptr);
  m->env1.fpsMode = 1;
  setClock(0, 26000, 1, st::gotoSchool);
  // Just over two seconds of frames, enough for the once-a-second line to be written.
  run.runFrames(130);
  EXPECT_EQ(fps->text, "60.0fps");

  // Street lights from 18:00 to 06:00.
  m->env1.quality = 1;
  for (const auto& [clock, lit] : {std::pair{64800.0f, true}, std::pair{50000.0f, false}, std::pair{21500.0f, true},
                                   std::pair{21600.0f, false}}) {
    setClock(0, clock, 0, st::afterSchool);
    // Gives each time a matching ladder step, so that the single frame has no earlier rows to
    // catch up on.
    m->timeSchedule = clock >= 64800 ? 10 : clock >= 50000 ? 7 : 0;
    run.runFrames(1);
    EXPECT_EQ(m->LightFlag, lit) << clock;
  }

  // The weather timer runs out even while paused: rain then lasts 20-60 s,
  // dry weather 120-300 s or 2400-4800 s.
  Main::pause = true;
  m->whether = 0;
  m->weatherTimer = 0;
  run.runFrames(1);
  EXPECT_GE(m->weatherTimer, 20);
  EXPECT_LE(m->weatherTimer, 60);
  const float left = m->weatherTimer;
  run.runFrames(6);
  // Six frames take off 0.1 s in spite of the pause, which would hold the game clock still.
  EXPECT_NEAR(m->weatherTimer, left - 6 * kFrame, 1e-4f);
  m->whether = 1;
  m->weatherTimer = -0.01f;
  run.runFrames(1);
  const float dry = m->weatherTimer;
  // The two dry ranges are separate: a value between 300 and 2400 must not occur.
  EXPECT_TRUE((dry >= 120 && dry <= 300) || (dry >= 2400 && dry <= 4800)) << dry;
  Main::pause = false;
}

}  // namespace
