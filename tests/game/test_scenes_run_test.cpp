// Every test scene runs headless in the built binary and exits cleanly, its
// behaviours all known.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game/campus_process.h"
#include "game/game_fixture.h"

namespace {

// Starts the game once per test scene as a separate process, without a real display or sound
// device, and judges it by exit status and log.
TEST(TestScenes, EachRunsHeadlessAndExitsCleanly) {
  for (const char* scene : {"TestCharacter", "TestFrameRate", "TestLoad", "TestBehaviours"}) {
    SCOPED_TRACE(scene);
    const std::filesystem::path data = game_test::freshDataFolder();
    game_test::CampusProcess game({{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}},
                                  {"--headless", "--seed", "3", "--scene", scene, "--seconds", "1", "--data-dir",
                                   data.string()},
                                  data / "campus.log");
    const std::optional<int> status = game.waitForEnd(300);
    // The wait can return no status, so that is checked first. WEXITSTATUS has meaning only after
    // a normal exit, so death by a signal must fail here.
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const std::string log = game.output();
    EXPECT_NE(log.find(std::string("scene loaded: ") + scene), std::string::npos) << log;
    EXPECT_EQ(log.find("is not registered"), std::string::npos) << log;
    // One lowercase "warning" anywhere in the log fails the scene, even with exit code 0.
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
  }
}

}  // namespace
