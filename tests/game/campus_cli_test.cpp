// The campus executable's --click option, run as a player would run it: the
// built binary on the school, headless, in a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/cli.h"
#include "game/campus_process.h"
#include "game/game_fixture.h"
#include "net/web_test_server.h"

namespace {

struct Finished {
  int exitCode = -1;
  std::string output;  // stdout and stderr
  // Position of the first line holding `part`, npos when none.
  std::size_t at(const std::string& part) const { return output.find(part); }
};

Finished runCampus(const std::vector<std::string>& args) {
  const std::filesystem::path data = game_test::freshDataFolder();
  std::vector<std::string> words = {"--headless", "--data-dir", data.string()};
  words.insert(words.end(), args.begin(), args.end());
  game_test::CampusProcess game({{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}, words,
                                data / "campus.log");
  const std::optional<int> status = game.waitForEnd(300);
  Finished done;
  done.exitCode = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  done.output = game.output();
  return done;
}

TEST(CampusCli, AClickOnTheTitleMenuIsLoggedWithWhatItHit) {
  const Finished run = runCampus({"--seconds", "1.5", "--click", "/Canvas/TopMenu/Button12@1"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.at("campus: click /Canvas/TopMenu/Button12 at 1.000 s -> /Canvas/TopMenu/Button12"),
            std::string::npos)
      << run.output;
}

TEST(CampusCli, UnknownPathsAndClicksThatNeverCameFailTheRun) {
  const Finished run = runCampus({"--seconds", "1", "--click", "/Canvas/TopMenu/Button12@5", "--click",
                                  "/NoSuchPanel@0.25", "--click", "/Canvas/TopMenu/Button12@0.25"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::size_t unknown = run.at("campus: click /NoSuchPanel at 0.250 s: no element to click there");
  const std::size_t clicked = run.at("campus: click /Canvas/TopMenu/Button12 at 0.250 s ->");
  ASSERT_NE(unknown, std::string::npos) << run.output;
  ASSERT_NE(clicked, std::string::npos) << run.output;
  EXPECT_LT(unknown, clicked);  // due together: command-line order
  EXPECT_NE(run.at("campus: click /Canvas/TopMenu/Button12 at 5.000 s never came"), std::string::npos) << run.output;
}

TEST(CampusCli, MalformedClicksPrintTheUsage) {
  for (const std::string bad : {"/Canvas/TopMenu/Button12", "@1", "/Canvas@", "/Canvas@-1", "/Canvas@soon"}) {
    SCOPED_TRACE(bad);
    const Finished run = runCampus({"--click", bad});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.at("--click takes PATH@SECONDS"), std::string::npos) << run.output;
    EXPECT_NE(run.at("usage: campus"), std::string::npos);
  }
}

TEST(CampusCli, ClickTextsSplitAtTheirLastAt) {
  std::vector<std::string> words = {"campus", "--click", "/Canvas/Mail@home@2.5", "--click", "/Canvas/A@0"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  eng::CommandLine cli;
  std::string error;
  ASSERT_TRUE(eng::parseCommandLine(static_cast<int>(argv.size()), argv.data(), cli, error)) << error;
  ASSERT_EQ(cli.clicks.size(), 2u);
  EXPECT_EQ(cli.clicks[0].path, "/Canvas/Mail@home");
  EXPECT_DOUBLE_EQ(cli.clicks[0].seconds, 2.5);
  EXPECT_EQ(cli.clicks[1].path, "/Canvas/A");
  EXPECT_DOUBLE_EQ(cli.clicks[1].seconds, 0);
}

// The game's web server comes from --web-server (the offline game: WebClient tests).
TEST(CampusCli, TheWebServerFlagReachesTheGame) {
  nettest::WebTestServer server;
  const Finished online = runCampus({"--seconds", "2.5", "--web-server", server.baseUrl(), "--click",
                                     "/Canvas/TopMenu/Button12@0.5", "--click", "/Canvas/Game/Button9@1.5", "--click",
                                     "/Canvas/Ghost/Button@2"});
  EXPECT_EQ(online.exitCode, 0) << online.output;
  EXPECT_NE(online.at("share.cgi?act=pos&no=0&val="), std::string::npos) << online.output;
  EXPECT_NE(online.at("webApi success:ok"), std::string::npos);
  EXPECT_TRUE(server.received("act=pos&no=0"));

  const Finished bad = runCampus({"--web-server", "ftp://127.0.0.1/"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.at("--web-server takes an http:// or https:// address"), std::string::npos);
}

}  // namespace
