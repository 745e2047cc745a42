// The shared game fixture: each run loads the school in its own data folder,
// repeats under its seed and leaves no saves behind for the next run.
#include "game/game_fixture.h"

#include <filesystem>

#include "engine/core/random.h"

namespace {

using game_test::GameRun;

TEST(GameFixture, LoadsTheSchoolInAFreshDataFolderWithTheSharedNavCache) {
  std::filesystem::path folder;
  {
    GameRun run;
    ASSERT_TRUE(run.loaded());
    ASSERT_NE(run.main(), nullptr);
    folder = run.dataFolder();
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "navcache"));
    run.runFrames(3);
    EXPECT_NEAR(run.engine().time().unscaledTime, 3.0 / 60.0, 1e-6);
    EXPECT_TRUE(run.runUntil([&] { return run.engine().time().unscaledTime >= 0.5; }, 1));
    EXPECT_FALSE(run.runUntil([] { return false; }, 0.1));
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(GameFixture, TheSameSeedGivesTheSameRandomSource) {
  auto firstDraws = [](std::uint32_t seed) {
    GameRun run(seed);
    return eng::gameRandom().range(0, 9999) * 10000 + eng::gameRandom().range(0, 9999);
  };
  EXPECT_EQ(firstDraws(5), firstDraws(5));
  EXPECT_NE(firstDraws(5), firstDraws(6));
}

TEST(GameFixture, PlacesABodyInTheRosterAsTheSpawnerDoes) {
  GameRun run;
  game::Character* c = run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(run.character(5), c);
  EXPECT_EQ(game::Main::ch.size(), 6u);
  EXPECT_EQ(game::Main::ch[3].get(), nullptr);  // 0-2 are the start-up cast
  EXPECT_EQ(c->gameObject().name(), "npc");
  ASSERT_NE(c->mecanim.get(), nullptr);
  EXPECT_EQ(c->mecanim->name(), "f02_h_noRag");
  EXPECT_EQ(c->mecanim->transform().parent(), &c->gameObject().transform());
}

}  // namespace
