#pragma once
// The school after a new game without zombies, headless: the title menu's
// choice clicked and the population run to its end, so the whole cast
// (roster 0-70) is in the world where it puts them. Each benchmark gets a data
// folder of its own under the temporary folder.
#include <filesystem>
#include <memory>

#include "engine/app/engine.h"
#include "engine/app/engine_setup.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"
#include "game/manager/game_setup.h"
#include "game/manager/main.h"
#include "game/services/save_data.h"

namespace bench_support {

struct NewGameSchool {
  std::unique_ptr<eng::Engine> engine;
  game::Main* main = nullptr;

  explicit NewGameSchool(const char* folderName) {
    namespace fs = std::filesystem;
    eng::setLogEcho(false);
    const fs::path folder = fs::temp_directory_path() / folderName;
    fs::remove_all(folder);
    fs::create_directories(folder);
    eng::setDataFolder(folder);
    game::SaveData::reopen();
    game::Main::ch.clear();
    game::Main::chcc.clear();
    game::Main::isTopMenu = true;
    game::Main::speed3 = 1;
    eng::EngineConfig config;
    config.headless = true;
    engine = std::make_unique<eng::Engine>(config);
    eng::registerEngineComponents();
    eng::installEngineServices(*engine);
    game::setupGame(*engine);
    engine->loadSceneNow("School");
    engine->frame();
    eng::ui().click("/Canvas/TopMenu/Button12");
    eng::SceneObject* manager = engine->scene().find("/Main");
    main = manager ? manager->getComponent<game::Main>() : nullptr;
    for (int frame = 0; main && !main->loadComplete3 && frame < 600; ++frame) engine->frame();
  }
  ~NewGameSchool() {
    engine.reset();
    game::Main::ch.clear();
    game::Main::chcc.clear();
    game::Main::studentChair.clear();
  }
  NewGameSchool(const NewGameSchool&) = delete;
  NewGameSchool& operator=(const NewGameSchool&) = delete;

  bool populated() const { return main && main->loadComplete3; }
};

}  // namespace bench_support
