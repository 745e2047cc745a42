// Two processes, one seed: a new game with zombies played headless for two
// minutes of game time at 60 fps ends the same in both, to the game random
// source's state and each roster entry's kind, state and position (to a
// millimetre). A second process has its own addresses, so anything that
// orders the game by where objects happen to live in memory shows here.
//
// The test starts this test binary twice with CAMPUS_SAME_SEED_OUT naming a
// file; a run that finds the variable set plays the game and writes its end
// there instead.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/random.h"
#include "game_fixture.h"

extern char** environ;

namespace {

using game::Character;
using game::Main;

constexpr const char* kOutVariable = "CAMPUS_SAME_SEED_OUT";
constexpr double kPlaySeconds = 120;

long millimetres(float metres) { return std::lround(static_cast<double>(metres) * 1000); }

// " name value" (or " value" for an empty name) appended to `out`.
void field(std::string& out, std::string_view name, long value) {
  out += ' ';
  if (!name.empty()) {
    out += name;
    out += ' ';
  }
  out += std::to_string(value);
}

// The end of the run as text: the day, the clock and how many zombies walk,
// four draws of a copy of the game's random source (its state, without moving
// it), then one line per roster entry: its kind, state and position in
// millimetres.
std::string endOfRun(const Main& m) {
  eng::Random probe = eng::gameRandom();
  std::string out;
  field(out, "day", m.day);
  field(out, "clock_ms", millimetres(m.datetime));
  long zombies = 0;
  for (int no = 0; no < static_cast<int>(Main::chcc.size()); ++no)
    if (const Character* c = Main::rosterCharacter(no)) zombies += !game::isHumanKind(c->type);
  field(out, "zombies", zombies);
  out += "\nrandom";
  for (int i = 0; i < 4; ++i) field(out, "", static_cast<long>(probe.nextU32()));
  out += '\n';
  for (int no = 0; no < static_cast<int>(Main::chcc.size()); ++no) {
    out += std::to_string(no);
    if (const Character* c = Main::rosterCharacter(no)) {
      const eng::Vector3 at = c->transform().position();
      field(out, "kind", c->type);
      field(out, "state", c->state);
      field(out, "at", millimetres(at.x));
      field(out, "", millimetres(at.y));
      field(out, "", millimetres(at.z));
    } else {
      out += " gone";
    }
    out += '\n';
  }
  return out;
}

// Plays the game and writes its end to `path`.
void playAndWrite(const std::string& path) {
  game_test::GameRun run(1, 60);
  run.startUp();
  ASSERT_TRUE(run.click("/Canvas/TopMenu/Button1"));
  run.runSeconds(kPlaySeconds);
  Main* m = run.main();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->loadComplete3);
  std::ofstream out(path, std::ios::binary);
  out << endOfRun(*m);
  ASSERT_TRUE(out.good()) << "could not write " << path;
}

// This binary, run for this one test with the output variable set; its own
// output goes to `log`.
pid_t startPlayer(const std::filesystem::path& out, const std::filesystem::path& log) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kOutVariable) + "=" + out.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = self;
  std::string arg1 = filter;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool finishedWell(pid_t pid) {
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string textOf(const std::filesystem::path& path) { return eng::readFileText(path).value_or(""); }

TEST(SameSeed, TwoProcessesEndTheSameNewGameWithZombiesAlike) {
  if (const char* out = std::getenv(kOutVariable)) {
    playAndWrite(out);
    return;
  }
  const std::filesystem::path folder = game_test::freshDataFolder();
  const std::filesystem::path first = folder / "first.txt", second = folder / "second.txt";
  const pid_t a = startPlayer(first, folder / "first.log");
  const pid_t b = startPlayer(second, folder / "second.log");
  ASSERT_TRUE(finishedWell(a)) << textOf(folder / "first.log");
  ASSERT_TRUE(finishedWell(b)) << textOf(folder / "second.log");
  const std::string one = textOf(first), two = textOf(second);
  ASSERT_NE(one.find("\n70 "), std::string::npos) << "the cast did not come:\n" << one;
  EXPECT_EQ(one.find(" zombies 0\n"), std::string::npos) << "no zombie in the game:\n" << one;
  EXPECT_EQ(one, two);
  std::filesystem::remove_all(folder);
}

}  // namespace
