#pragma once
// The command line of the campus executable.
//
//   campus [--headless] [--seed N] [--fps F] [--seconds S | --frames N]
//          [--scene NAME] [--data-dir DIR] [--assets DIR] [--help]
// Numbers must be whole (seed, frames) or decimal (fps, seconds) and positive
// where a count is meant; anything else is an error with a usage line.
#include <cstdint>
#include <string>

namespace eng {

struct CommandLine {
  bool help = false;
  bool headless = false;
  std::uint32_t seed = 1;
  bool seedGiven = false;
  float fps = 60;
  double seconds = 0;       // 0: run until quit
  std::int64_t frames = 0;  // 0: not limited by frames
  std::string scene;        // empty: the default scene
  std::string dataDir;
  std::string assetsDir;
  std::string screenshot;   // PNG path (window build)
};

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
std::string commandLineHelp();

}  // namespace eng
