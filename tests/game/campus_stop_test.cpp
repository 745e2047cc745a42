// Stopping the executable from outside, as Ctrl+C in a terminal, `timeout`
// or a closed session does, in each kind of run: the real binary on the
// school, a fresh data folder, a click into a new game, then the signal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "case_names.h"
#include "game/campus_process.h"
#include "game/game_fixture.h"
#include "game/services/env_data.h"
#include "game/services/save_data.h"

namespace {

namespace fs = std::filesystem;
using game_test::CampusProcess;
using game_test::countOf;
using game_test::describeStatus;
using game_test::EnvironmentChange;

// A run of the sanitizer build loads the school in seconds; a loaded machine
// takes longer, which is no fault of the stop.
constexpr double kStartSeconds = 120;
constexpr const char* kNewGame = "/Canvas/TopMenu/Button12@1";
// Window runs go by the wall clock: the click lands on the first frame from 1 s on.
constexpr const char* kClicked = " -> /Canvas/TopMenu/Button12\n";
constexpr const char* kFallback = "campus: no display found; running headless";

struct Mode {
  const char* name;
  std::vector<EnvironmentChange> environment;
  std::vector<std::string> arguments;
};

const std::vector<Mode>& modes() {
  static const std::vector<Mode> all = {
      {"Headless", {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}, {"--headless"}},
      // Nothing named: no display, no video driver, no audio driver, no
      // runtime folder (whose absence a started video complains about).
      {"NoDisplay",
       {{"SDL_VIDEODRIVER", std::nullopt},
        {"DISPLAY", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"XDG_RUNTIME_DIR", std::nullopt},
        {"SDL_AUDIODRIVER", std::nullopt}},
       {}},
      {"OffscreenWindow", {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}, {}},
  };
  return all;
}

std::string signalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal" + std::to_string(signal);
  }
}

std::vector<std::string> withData(std::vector<std::string> arguments, const fs::path& data,
                                  const std::vector<std::string>& more) {
  arguments.push_back("--data-dir");
  arguments.push_back(data.string());
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The store of `folder` as the game reads it (its own reader); the test
// process's own data folder is back afterwards.
struct StoredGame {
  std::vector<std::string> keys;
  std::optional<game::envData> settings;
};
StoredGame readStore(const fs::path& folder) {
  const fs::path previous = eng::dataFolder();
  eng::setDataFolder(folder);
  game::SaveData::reopen();
  StoredGame stored;
  stored.keys = game::SaveData::Keys();
  if (game::SaveData::ContainsKey("env1")) stored.settings = game::SaveData::GetClass("env1", game::envData());
  game::SaveData::reopen();
  eng::setDataFolder(previous);
  return stored;
}

fs::path storeFile(const fs::path& folder) {
  const fs::path previous = eng::dataFolder();
  eng::setDataFolder(folder);
  fs::path file = game::SaveData::filePath();
  eng::setDataFolder(previous);
  return file;
}

// Names in `folder` that hold `part`.
std::vector<std::string> namesWith(const fs::path& folder, const std::string& part) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().find(part) != std::string::npos)
      found.push_back(entry.path().filename().string());
  return found;
}

struct StopCase {
  std::size_t mode;  // in modes()
  int signal;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << modes()[c.mode].name << " " << signalName(c.signal); }

std::vector<StopCase> everyModeAndSignal() {
  std::vector<StopCase> cases;
  for (std::size_t mode = 0; mode < modes().size(); ++mode)
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({mode, signal});
  return cases;
}

class StopBySignal : public testing::TestWithParam<StopCase> {};

TEST_P(StopBySignal, EndsAtTheEndOfAFrameWithTheFinalSaveAndStatusZero) {
  const Mode& mode = modes()[GetParam().mode];
  const int signal = GetParam().signal;
  const fs::path data = game_test::freshDataFolder();
  CampusProcess game(mode.environment, withData(mode.arguments, data, {"--seed", "3", "--click", kNewGame}),
                     data / "campus.log");
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.waitForOutput(kClicked, kStartSeconds)) << game.output();
  // A second of the new game: the cast is coming in, the settings were saved.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const fs::path store = storeFile(data);
  ASSERT_TRUE(fs::exists(store)) << "the new game saves its settings at once";
  const auto savedAtTheClick = fs::last_write_time(store);

  game.send(signal);
  const std::optional<int> status = game.waitForEnd(5);
  const std::string output = game.output();
  ASSERT_TRUE(status) << "still running 5 s after " << signalName(signal) << "\n" << output;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describeStatus(status) << "\n" << output;
  EXPECT_EQ(countOf(output, "campus: stopped by signal " + std::to_string(signal) + " after "), 1) << output;
  EXPECT_EQ(countOf(output, "campus: stopped after "), 1) << output;

  // The final save rewrote the store and wrote the preferences (nothing
  // else writes them in this run), and the store reads back.
  EXPECT_GT(fs::last_write_time(store), savedAtTheClick);
  EXPECT_TRUE(fs::exists(data / "prefs.json"));
  EXPECT_TRUE(namesWith(data, ".tmp-").empty());
  const StoredGame stored = readStore(data);
  ASSERT_TRUE(stored.settings) << "no settings record in " << store;
  EXPECT_EQ(stored.settings->playCount, 1);

  if (std::string(mode.name) == "NoDisplay") {
    EXPECT_EQ(countOf(output, kFallback), 1) << output;
    EXPECT_EQ(countOf(output, "XDG_RUNTIME_DIR"), 0) << output;
    // Headless: no audio device was looked for, so neither ALSA nor the game says anything of one.
    EXPECT_EQ(countOf(output, "ALSA lib"), 0) << output;
    EXPECT_EQ(countOf(output, "audio: "), 0) << output;
  } else {
    EXPECT_EQ(countOf(output, kFallback), 0) << output;
  }
  EXPECT_EQ(countOf(output, "window: OpenGL"), std::string(mode.name) == "OffscreenWindow" ? 1 : 0) << output;
}

INSTANTIATE_TEST_SUITE_P(CampusStop, StopBySignal, testing::ValuesIn(everyModeAndSignal()), test_names::byPrinter);

const std::vector<EnvironmentChange> kHeadlessEnvironment = {{"SDL_VIDEODRIVER", "offscreen"},
                                                             {"SDL_AUDIODRIVER", "dummy"}};

// Three starts on one data folder: a short run that saves; a run whose final
// save is slowed to a crawl and cut by a second signal, which leaves its
// temporary file; a start that clears it.
TEST(CampusStop, ASecondSignalDuringTheFinalSaveEndsAtOnceAndTheNextStartClearsWhatItLeft) {
  const fs::path data = game_test::freshDataFolder();
  const fs::path store = storeFile(data);
  {
    CampusProcess first(kHeadlessEnvironment, withData({"--headless"}, data, {"--frames", "30"}), data / "first.log");
    ASSERT_EQ(describeStatus(first.waitForEnd(kStartSeconds)), "exit status 0") << first.output();
  }
  const auto before = eng::readFileBytes(store);
  ASSERT_TRUE(before) << "the first run saved no store";

  std::vector<EnvironmentChange> slow = kHeadlessEnvironment;
  slow.push_back({"CAMPUS_TEST_SLOW_WRITES_MS", "60000"});
  CampusProcess cut(slow, withData({"--headless"}, data, {}), data / "cut.log");
  ASSERT_TRUE(cut.waitForOutput("main start finished", kStartSeconds)) << cut.output();
  cut.send(SIGTERM);
  ASSERT_TRUE(cut.waitForOutput("campus: stopped by signal 15", 5)) << cut.output();
  // The final save has begun once its temporary file is there.
  const std::string leftover = store.filename().string() + ".tmp-" + std::to_string(cut.pid()) + "-";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (namesWith(data, leftover).empty() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(namesWith(data, leftover).size(), 1u) << cut.output();
  const auto secondSent = std::chrono::steady_clock::now();
  cut.send(SIGINT);
  const std::optional<int> status = cut.waitForEnd(5);
  ASSERT_TRUE(status) << "the slow save held the process";
  EXPECT_LT(std::chrono::steady_clock::now() - secondSent, std::chrono::seconds(2));
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << describeStatus(status);
  EXPECT_EQ(eng::readFileBytes(store), before) << "the store before the cut save is kept whole";
  const std::vector<std::string> left = namesWith(data, leftover);
  ASSERT_EQ(left.size(), 1u);

  CampusProcess next(kHeadlessEnvironment, withData({"--headless"}, data, {"--frames", "30"}), data / "next.log");
  ASSERT_EQ(describeStatus(next.waitForEnd(kStartSeconds)), "exit status 0") << next.output();
  const std::string removed = "file: removed " + (data / left[0]).string() + ", left by a save that was cut short";
  EXPECT_EQ(countOf(next.output(), removed), 1) << next.output();
  EXPECT_TRUE(namesWith(data, ".tmp-").empty());
  EXPECT_TRUE(readStore(data).settings);
}

// A data folder that exists but refuses writes: every message says so, none
// says that something is missing, and the run fails for its final save.
TEST(CampusDataFolder, AFolderThatRefusesWritesIsNamedAsTheCauseInEveryMessage) {
  const fs::path data = game_test::freshDataFolder();
  fs::remove(data / "navcache");  // the mesh is baked and its cache written
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Root writes anywhere: the game then runs as nobody.
  const uid_t runAs = ::geteuid() == 0 ? 65534 : static_cast<uid_t>(-1);
  const fs::path log = fs::path(testing::TempDir()) / ("campus_refused_" + std::to_string(::getpid()) + ".log");
  CampusProcess game(kHeadlessEnvironment, withData({"--headless"}, data, {"--frames", "3"}), log, runAs);
  const std::optional<int> status = game.waitForEnd(kStartSeconds);
  const std::string output = game.output();
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
  fs::remove(log);
  EXPECT_EQ(describeStatus(status), "exit status 1") << output;
  EXPECT_EQ(countOf(output, "No such file or directory"), 0) << output;
  // The navigation cache, the store and the preferences each tried.
  int refused = 0;
  std::size_t lineStart = 0;
  while (lineStart < output.size()) {
    const std::size_t lineEnd = std::min(output.find('\n', lineStart), output.size());
    const std::string line = output.substr(lineStart, lineEnd - lineStart);
    if (line.find(data.string()) != std::string::npos) {
      EXPECT_NE(line.find("Permission denied"), std::string::npos) << line;
      ++refused;
    }
    lineStart = lineEnd + 1;
  }
  EXPECT_GE(refused, 3) << output;
  EXPECT_NE(output.find(data.string() + "/navcache: Permission denied"), std::string::npos) << output;
}

}  // namespace
