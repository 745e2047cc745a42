#pragma once
// The command line of the campus executable.
//
//   campus [--headless] [--seed N] [--fps F] [--seconds S | --frames N]
//          [--scene NAME] [--data-dir DIR] [--assets DIR]
//          [--click PATH@SECONDS]... [--screenshot FILE] [--web-server URL] [--help]
// Numbers must be whole (seed, frames) or decimal (fps, seconds) and positive
// where a count is meant; anything else is an error with a usage line.
//
// --click (repeatable) clicks the UI element at PATH (a scene path, as
// Scene::findAnyPath reads it) once SECONDS (0 or more) of game time have
// passed; the text is split at its last "@", so a path may hold "@" itself.
//
// --web-server gives the game's web server address (http:// or https://), in
// place of the project's setting.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ScheduledClick {
  std::string path;
  double seconds = 0;  // of game time
};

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
  std::string webServer;    // empty: the project's setting
  std::vector<ScheduledClick> clicks;  // command-line order
};

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
std::string commandLineHelp();

}  // namespace eng
