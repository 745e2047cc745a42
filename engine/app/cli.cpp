/*
 * Walks the arguments from left to right, storing each in a CommandLine and stopping at the first
 * one it cannot accept. Options with a value take the next argument through a shared lambda, and
 * numbers go through parseNumber, which accepts a text just when the whole of it is a number.
 * Range checks follow per option.
 */
#include "engine/app/cli.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace eng {
namespace {
// The ptr == end test refuses trailing text such as 60x. Integers that don't fit T fail through
// ec, as 4294967296 does for the seed; -1 fails there too, since an unsigned T takes no minus
// sign. from_chars also reads inf and nan, hence isfinite.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars for floats is in libstdc++ 11+.
    auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end && std::isfinite(out);
  } else {
    auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end;
  }
}
}  // namespace

// On false, error says why and out may already hold the options before the bad one. A repeated
// option overwrites its earlier value, except --click, which adds an entry.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves i onto the value, so the loop goes on behind it. The next argument is taken whatever
    // it looks like, even if it begins with --.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a bad argument after --help still fails.
      out.help = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      if (!parseNumber(v, out.seed)) return error = "--seed takes a whole number 0..4294967295", false;
      out.seedGiven = true;
    } else if (arg == "--fps") {
      if (!value(v)) return false;
      if (!parseNumber(v, out.fps) || out.fps < 1 || out.fps > 1000) return error = "--fps takes 1..1000", false;
    } else if (arg == "--seconds") {
      if (!value(v)) return false;
      if (!parseNumber(v, out.seconds) || out.seconds <= 0) return error = "--seconds takes a positive number", false;
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      if (!parseNumber(v, out.frames) || out.frames <= 0) return error = "--frames takes a positive whole number", false;
    } else if (arg == "--scene") {
      if (!value(v)) return false;
      out.scene = v;
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = v;
    } else if (arg == "--assets") {
      if (!value(v)) return false;
      out.assetsDir = v;
    } else if (arg == "--click") {
      if (!value(v)) return false;
      const std::size_t at = v.rfind('@');
      ScheduledClick click;
      if (at == std::string_view::npos || at == 0 || !parseNumber(v.substr(at + 1), click.seconds) || click.seconds < 0)
        return error = "--click takes PATH@SECONDS (a UI path, then 0 or more seconds of game time)", false;
      click.path = v.substr(0, at);
      out.clicks.push_back(std::move(click));
    } else if (arg == "--web-server") {
      if (!value(v)) return false;
      // rfind from position 0 can match just at the start, which makes this a prefix test.
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
        return error = "--web-server takes an http:// or https:// address", false;
      out.webServer = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      out.screenshot = v;
    } else {
      error = "unknown argument " + std::string(arg);
      return false;
    }
  }
  return true;
}

std::string commandLineHelp() {
  return "usage: campus [options]\n"
         "  --headless          run the world without a window\n"
         "  --seed N            seed of the game's random source (headless default 1)\n"
         "  --fps F             simulated frames per second when headless (default 60)\n"
         "  --seconds S         stop after S seconds of game time\n"
         "  --frames N          stop after N frames\n"
         "  --scene NAME        scene to load (assets/scenes/NAME.json)\n"
         "  --data-dir DIR      folder for saves and preferences\n"
         "  --assets DIR        folder of the game's data\n"
         "  --click PATH@S      click the UI element at PATH after S seconds of game time\n"
         "                      (repeatable; clicks due together go in command-line order)\n"
         "  --screenshot FILE   write a PNG of the last frame (window build)\n"
         "  --web-server URL    the game's web server (http:// or https://)\n"
         "  --help              this text\n";
}

}  // namespace eng
