// The executable on a machine without a display: it says so in one line and
// runs the world headless instead of drawing into an invisible window.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#ifndef CAMPUS_BINARY
#define CAMPUS_BINARY "campus"
#endif

namespace {

struct CampusRun {
  int exitCode = -1;
  std::string output;
};

// Runs the game with `environment` prefixed (as `env` arguments), stdout and
// stderr together.
CampusRun runCampus(const std::string& environment, const std::string& arguments) {
  const std::string command = "env " + environment + " '" CAMPUS_BINARY "' " + arguments + " 2>&1";
  CampusRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class NoDisplay : public testing::Test {
 protected:
  void SetUp() override {
    // ctest runs these tests side by side: each takes a folder of its own.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    data_ = std::filesystem::path(testing::TempDir()) /
            ("campus_no_display_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(data_);
  }
  void TearDown() override { std::filesystem::remove_all(data_); }
  std::string arguments(const std::string& more) const {
    return "--scene demo --data-dir '" + data_.string() + "' " + more;
  }
  // No driver named and no display to find: SDL falls back to its offscreen driver.
  static constexpr const char* kNoDisplay =
      "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy";
  std::filesystem::path data_;
};

TEST_F(NoDisplay, RunsHeadlessAndSaysSoOnce) {
  const CampusRun run = runCampus(kNoDisplay, arguments("--seconds 1"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(countOf(run.output, "no display found; running headless"), 1) << run.output;
  EXPECT_EQ(countOf(run.output, "--headless chooses this"), 1) << run.output;
  // Decided from the environment: no video was started to find that out.
  EXPECT_EQ(countOf(run.output, "XDG_RUNTIME_DIR"), 0) << run.output;
  // The headless loop's fixed step: exactly one second of game time at 60 fps.
  EXPECT_NE(run.output.find("stopped after 60 frames"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("window: OpenGL"), std::string::npos) << run.output;
}

TEST_F(NoDisplay, AskedForHeadlessSaysNothingAboutTheDisplay) {
  const CampusRun run = runCampus(kNoDisplay, arguments("--headless --frames 3"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("no display found"), std::string::npos) << run.output;
}

TEST_F(NoDisplay, TheOffscreenDriverNamedStillOpensTheWindow) {
  const CampusRun run = runCampus("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", arguments("--frames 3"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("no display found"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("window: OpenGL"), std::string::npos) << run.output;
}

}  // namespace
