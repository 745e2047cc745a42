// campus: the game's executable.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "engine/app/cli.h"
#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/app/stop_rule.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"

int main(int argc, char** argv) {
  // Ctrl+C and the like stop every kind of run at the end of a frame, saved.
  eng::installStopSignals();
  eng::CommandLine cli;
  std::string error;
  if (!eng::parseCommandLine(argc, argv, cli, error)) {
    std::cerr << "campus: " << error << "\n" << eng::commandLineHelp();
    return 2;
  }
  if (cli.help) {
    std::cout << eng::commandLineHelp();
    return 0;
  }
  // The game opens on the school; the engine's own demo stays one --scene away.
  if (cli.scene.empty()) cli.scene = "School";
  if (!cli.dataDir.empty()) eng::setDataFolder(cli.dataDir);
  if (!cli.assetsDir.empty()) eng::setAssetsFolder(cli.assetsDir);
  if (!cli.webServer.empty()) game::Main::overrideWebServer(cli.webServer);
  // On the desktop the phone host's videos and pages have a stand-in.
  const int status = eng::runEngine(cli, [](eng::Engine& engine) {
    eng::installDesktopHost(engine);
    game::setupGame(engine);
  });
  // A final save that wrote nothing fails the run (the log says why).
  const bool saved = game::saveOnQuit();
  return eng::exitStatusAfterStop(status, saved);
}
