// The population routine on the school: the cast it brings in frame by frame,
// the roster layout every other part indexes, and the tables it applies.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game_fixture.h"
#include "game/manager/scene_util.h"

namespace {

using game::Character;
using game::CharacterType;
using game::Main;
using game_test::GameRun;

// A started school with the population run to its end after the no-zombie choice.
struct Populated {
  // A negative quality keeps the value the scene starts with. Otherwise it is written after the
  // first frame has run and before the click that starts the population. A constructor cannot use
  // gtest's ASSERT macros, so a failed click or a wait that runs out is recorded here and the test
  // body still goes on.
  explicit Populated(std::uint32_t seed = 1, int quality = -1) : run(seed) {
    run.runFrames(1);
    if (quality >= 0) run.main()->env1.quality = quality;
    EXPECT_TRUE(run.click("/Canvas/TopMenu/Button12"));
    EXPECT_TRUE(run.runUntil([this] { return run.main()->loadComplete3; }, 3));
  }
  GameRun run;
};

// The ten male numbers among the students. Males outside the student range (61, 64 and 67) are not
// listed, so callers that look past 47 add them themselves.
bool maleRosterNo(int r) { return std::set<int>{7, 14, 22, 30, 34, 36, 38, 40, 44, 45}.count(r) > 0; }

// Maps a roster number to the type expected there: 0 to 47 give 0, 48 to 53 give 1, 54 to 68 read
// the table and anything higher gives 45. Number 61 reads kRest[7], which is 48. The table has
// exactly 15 entries for 54 to 68, so the bound in the next test and the table length must change
// together.
int kindOf(int r) {
  if (r < 48) return 0;
  if (r < 54) return 1;
  static const int kRest[] = {2, 3, 4, 40, 41, 47, 47, 48, 49, 46, 5, 46, 47, 44, 47};
  if (r < 69) return kRest[r - 54];
  return 45;
}

TEST(Population, TakesFortyNineFramesAfterTheClickWithLoadingShown) {
  GameRun run;
  run.runFrames(1);
  Main* main = run.main();
  ASSERT_TRUE(run.click("/Canvas/TopMenu/Button12"));
  EXPECT_TRUE(main->noZombie);
  EXPECT_EQ(main->loadGameMode, 1);
  EXPECT_TRUE(run.find("/Canvas/LOADING")->activeSelf());
  // Three characters stand in the roster before a population frame has run; the first frame then
  // adds one.
  EXPECT_EQ(Main::ch.size(), 3u);
  run.runFrames(1);
  EXPECT_EQ(Main::ch.size(), 4u);
  // 1 + 47 frames make 48 since the click, one short of the end, so the flag must still be down
  // and the loading screen still up. The single frame after this is the forty-ninth.
  run.runFrames(47);
  EXPECT_FALSE(main->loadComplete3);
  EXPECT_TRUE(run.find("/Canvas/LOADING")->activeSelf());
  run.runFrames(1);
  EXPECT_TRUE(main->loadComplete3);
  EXPECT_FALSE(run.find("/Canvas/LOADING")->activeSelf());
  EXPECT_TRUE(run.log.contains("population done: roster 71"));
  EXPECT_FALSE(run.log.contains("studentChairAdd failed"));
  EXPECT_FALSE(run.log.contains("finddeep:Notfound"));
  EXPECT_FALSE(run.log.contains("setActive:Notfound"));
}

TEST(Population, RosterLayoutKindsBodiesAndSexes) {
  Populated p;
  ASSERT_EQ(Main::ch.size(), 71u);
  // A missing character stops the test through ASSERT, because each later line in the loop
  // dereferences the pointer.
  for (int r = 0; r < 71; ++r) {
    Character* c = p.run.character(r);
    ASSERT_NE(c, nullptr) << r;
    EXPECT_EQ(c->no, r);
    EXPECT_EQ(c->type, kindOf(r)) << r;
    const bool male = maleRosterNo(r) || r == 61 || r == 64 || r == 67;
    // Number 2 is the player, whose sex and body this test leaves open. Its number and type are
    // still checked above.
    if (r != 2) {
      EXPECT_EQ(c->sex, male ? 1 : 0) << r;
    }
    // The body's name comes from the mecanim object where there is one. Characters of kind 47 have
    // none, so the fallback to their own object keeps this line from dereferencing null.
    const std::string body = c->mecanim ? c->mecanim->name() : c->gameObject().name();
    if (r == 2) continue;
    // The order of these branches matters. Kinds 45 and 47 go first, then the single numbers with
    // a body of their own, then the general male and female bodies. Number 61 is male but must not
    // reach the male branch, since its body is furyo_norag; 64 and 67 do reach it and expect
    // m01_h_noRag.
    if (kindOf(r) == 45) {
      EXPECT_EQ(body, "Sakura") << r;
      EXPECT_EQ(c->model, 3) << r;
    } else if (kindOf(r) == 47) {
      EXPECT_EQ(c->model, 2) << r;
      EXPECT_EQ(c->mecanim.get(), nullptr) << r;
    } else if (r == 61) {
      EXPECT_EQ(body, "furyo_norag");
    } else if (r == 62) {
      EXPECT_EQ(body, "Reimu_norag");
      EXPECT_EQ(p.run.main()->reimuNo, 62);
    } else if (r == 63) {
      EXPECT_EQ(body, "f02_h_noRag");
    } else if (r == 65) {
      EXPECT_EQ(body, "f05_h_noRag");
      EXPECT_EQ(c->model, 1);
    } else if (male) {
      EXPECT_EQ(body, "m01_h_noRag") << r;
    } else if (r == 31 || r == 37 || r == 41 || r == 47) {
      EXPECT_EQ(body, "f05_h_noRag") << r;
      EXPECT_EQ(c->model, 1) << r;
    } else {
      EXPECT_EQ(body, "f02_h_noRag") << r;
    }
  }
  // These static numbers must agree with the layout: 54 has kind 2, 56 has kind 4 and 58 has kind
  // 41.
  EXPECT_EQ(Main::shopperNo, 54);
  EXPECT_EQ(Main::nurseNo, 56);
  EXPECT_EQ(Main::shopperNo2, 58);
}

TEST(Population, RosterTablesNamesAndFixedLooks) {
  Populated p;
  Main* main = p.run.main();
  // The tables are checked for 0 to 58. Number 2 is left out because the player has a fixed first
  // and last name instead of a table row.
  for (int r = 0; r <= 58; ++r) {
    const Character* c = p.run.character(r);
    if (r == 2) {
      EXPECT_EQ(c->fname, 23);
      EXPECT_EQ(c->lname, 103);
      continue;
    }
    // The tables are flat arrays with a fixed number of entries for each character: two in nameNo
    // and hairEyeColor, three in revMeganeClubNo. Number 10 therefore reads its names from
    // nameNo[20] and nameNo[21], its hair colour from hairEyeColor[20] and its megane from
    // revMeganeClubNo[31].
    const auto i = static_cast<std::size_t>(r);
    EXPECT_EQ(c->fname, main->nameNo[2 * i]) << r;
    EXPECT_EQ(c->lname, main->nameNo[2 * i + 1]) << r;
    EXPECT_EQ(c->hairNo, main->hairNo[i]) << r;
    EXPECT_EQ(c->hairColor, main->hairEyeColor[2 * i]) << r;
    EXPECT_EQ(c->megane, main->revMeganeClubNo[3 * i + 1]) << r;
    EXPECT_EQ(c->hairUndoNo, c->hairNo) << r;
  }
  const Character* lecturer = p.run.character(64);
  EXPECT_EQ(lecturer->fname, 201);
  EXPECT_EQ(lecturer->lname, 1);
  EXPECT_EQ(lecturer->cosNo, 11);
  EXPECT_EQ(lecturer->megane, 2);
  EXPECT_FALSE(lecturer->isArmBand);

  // The list starts with club 1, while main->leaders is indexed by the club number itself and
  // holds -1 at 0. Club 1 is therefore compared with leaders[0] of this list, which is 18, and
  // club 9 with leaders[8], which is 40.
  const std::vector<int> leaders = {18, 7, 22, 21, 46, 12, 35, 16, 40};
  EXPECT_EQ(main->leaders[0], -1);
  for (std::size_t club = 1; club <= 9; ++club) {
    EXPECT_EQ(main->leaders[club], leaders[club - 1]);
    EXPECT_TRUE(p.run.character(leaders[club - 1])->isArmBand) << club;
  }
  EXPECT_EQ(p.run.character(15)->urine, 85);
  EXPECT_EQ(p.run.character(16)->hungry, 85);

  // Students but the player carry a school bag on the torso.
  for (int r = 0; r < 48; ++r) {
    const Character* c = p.run.character(r);
    if (r == 2) {
      EXPECT_EQ(c->myBag.get(), nullptr);
      continue;
    }
    // The bag has to agree in three places: the myBag reference, the second item slot pointing at
    // the same object, and the item number 14 for that slot.
    ASSERT_NE(c->myBag.get(), nullptr) << r;
    EXPECT_EQ(c->isItemHave2, 14);
    EXPECT_EQ(c->holdItem2.get(), c->myBag.get());
  }
}

TEST(Population, FirstActivitiesAndTalkDelaysAfterThePopulation) {
  Populated p;
  // The characters' own first step, without the manager's morning hand-out in the same frame.
  p.run.main()->setEnabled(false);
  // One frame lets the characters take their first step while the manager is switched off. That
  // step also takes one frame's time off each timer2.
  p.run.runFrames(1);
  // The delays as given, before the frame step counted that frame off.
  const float frame = p.run.engine().time().deltaTime;
  p.run.main()->setEnabled(true);
  for (int r = 0; r < 71; ++r) {
    const Character* c = p.run.character(r);
    // timer2 has already lost one frame's time, so adding it back gives the delay as it was handed
    // out, which is what the ranges below describe.
    const float given = c->timer2 + frame;
    // A state of -1 is expected unless a line below names the character. The line for number 2
    // stands last, so nothing after it can replace the player's state.
    int expected = -1;
    if (r == 59 || r == 60 || r == 66) expected = static_cast<int>(Character::st::cafeMaid);
    if (r == 68) expected = static_cast<int>(Character::st::clothes);
    if (r == 57 || r == 58 || r >= 69) expected = static_cast<int>(Character::st::freetime);
    if (r == 2) expected = static_cast<int>(Character::st::freetime);  // the player's own frame holds it there
    EXPECT_EQ(c->state, expected) << r;
    const int kind = kindOf(r);
    if (r <= 3) {
      EXPECT_NEAR(given, 0, 1e-5f) << r;
    } else if (kind >= 1 && kind <= 5) {
      EXPECT_GE(given, 30) << r;
      EXPECT_LE(given, 87) << r;
    } else {
      EXPECT_GE(given, 10) << r;
      EXPECT_LE(given, 29) << r;
    }
  }
}

TEST(Population, GuardsFollowThePoliceCount) {
  for (int polMax : {0, 1, 3}) {
    GameRun run;
    run.runFrames(1);
    // The count has to be set before the click, since the size of the cast depends on it. The
    // fixed cast fills 0 to 68 and the guards follow, so a count of 3 gives 72 entries with guards
    // at 69, 70 and 71.
    run.main()->env1.polMax = polMax;
    run.click("/Canvas/TopMenu/Button1");
    ASSERT_TRUE(run.runUntil([&] { return run.main()->loadComplete3; }, 3));
    ASSERT_EQ(Main::ch.size(), static_cast<std::size_t>(69 + polMax));
    EXPECT_TRUE(run.log.contains("population done: roster " + std::to_string(69 + polMax)));
    // With a count of 0 this loop does not run, and the size and log checks above carry the case
    // alone.
    for (int r = 69; r < 69 + polMax; ++r) {
      const Character* guard = run.character(r);
      EXPECT_EQ(guard->type, 45);
      // The first guard has a fixed hair number, 22. Later guards are held to a range from 18 to
      // 33.
      if (r == 69) {
        EXPECT_EQ(guard->hairNo, 22);
      } else {
        EXPECT_GE(guard->hairNo, 18);
        EXPECT_LE(guard->hairNo, 33);
      }
      EXPECT_GE(guard->hp, 100);
      EXPECT_LE(guard->hp, 200);
    }
  }
}

TEST(Population, PerKindSetUp) {
  Populated p;
  Main* main = p.run.main();
  const Character* player = p.run.character(2);
  // The player keeps a scale of 1 and takes costume and hair from env1, whereas number 7 below is
  // scaled by its entry in the sincho table.
  EXPECT_EQ(player->transform().localScale(), (eng::Vector3{1, 1, 1}));
  EXPECT_EQ(player->cosNo, main->env1.cosNo);
  EXPECT_EQ(player->hairNo, main->env1.hairNo);
  const Character* three = p.run.character(3);
  EXPECT_EQ(three->hairNo, 4);
  EXPECT_TRUE(three->rev);
  const Character* seven = p.run.character(7);
  EXPECT_EQ(seven->hairColor, 1);
  EXPECT_EQ(seven->megane, 1);
  EXPECT_FLOAT_EQ(seven->height, main->sincho[7]);
  EXPECT_FLOAT_EQ(seven->transform().localScale().x, main->sincho[7]);
  for (int r = 48; r < 54; ++r) {
    const Character* teacher = p.run.character(r);
    EXPECT_FLOAT_EQ(teacher->height, 1.05f);
    EXPECT_EQ(teacher->money, 2000);
  }
  EXPECT_EQ(p.run.character(55)->money, 4000);
  EXPECT_FLOAT_EQ(p.run.character(64)->height, 1.1f);
  EXPECT_EQ(p.run.character(63)->hairNo, 26);
  EXPECT_EQ(p.run.character(65)->hairNo, 34);
  EXPECT_EQ(p.run.character(68)->hairNo, 36);
  // These three carry a weapon from the start. It is compared by name with the fourth entry of
  // gameItems, after withoutClone has been applied to that entry.
  for (int r : {61, 63, 65}) {
    const Character* bad = p.run.character(r);
    ASSERT_NE(bad->holdItem.get(), nullptr) << r;
    EXPECT_EQ(bad->holdItem->name(), game::withoutClone(main->gameItems[3]));
  }
  EXPECT_FALSE(p.run.log.contains("studentChairAdd failed"));
  // The maids' head accessories and the guards' helmets sit on their heads,
  // given before the wearers' own first steps.
  const std::pair<int, const char*> worn[] = {
      {59, "Hairband"}, {60, "Hairband"}, {66, "Hairband"}, {68, "Tsuyu_hat"}, {69, "Soldier_helmet"}};
  for (const auto& [r, accessory] : worn) {
    const Character* c = p.run.character(r);
    ASSERT_TRUE(c->playerHead) << r;
    EXPECT_NE(c->playerHead->transform().find(accessory), nullptr) << r << " " << accessory;
  }
  EXPECT_FALSE(p.run.log.contains("has no head to sit on"));
  // A second pass gives nobody a second weapon and leaves the player as it is.
  const eng::SceneObject* weapon = p.run.character(61)->holdItem.get();
  // Running the set-up again must leave the same object in hand, so the pointer taken before the
  // call is compared with the one held after it.
  main->setCharaStatus(3);
  EXPECT_EQ(p.run.character(61)->holdItem.get(), weapon);
  EXPECT_EQ(p.run.character(2)->fname, 23);
}

TEST(Population, ZombiesSpawnedBeforeTheLastStageArePurgedInANoZombieGame) {
  GameRun run;
  run.runFrames(1);
  Main* main = run.main();
  run.click("/Canvas/TopMenu/Button12");
  // The population needs 49 frames, so after 47 it is still running and the two spawned here exist
  // before its last stage.
  run.runFrames(47);
  main->spawn(static_cast<int>(CharacterType::zombie));
  main->spawn(static_cast<int>(CharacterType::zombieGirl));
  // The two spawns moved chIndex on by two, so the first of them sits at chIndex - 2 and the
  // second right after it.
  const int first = main->chIndex - 2;
  ASSERT_TRUE(run.runUntil([&] { return main->loadComplete3; }, 1));
  EXPECT_EQ(run.character(first), nullptr);
  EXPECT_EQ(run.character(first + 1), nullptr);
  // The slot stays in the roster and holds null. Code that walks Main::ch therefore has to expect
  // empty entries.
  EXPECT_EQ(Main::ch[static_cast<std::size_t>(first)].get(), nullptr);
  EXPECT_NE(run.character(first - 1), nullptr);  // the living cast stays
}

TEST(Population, SeaAnimalsOnlyAboveTheLowestQuality) {
  auto animals = [](int quality) {
    Populated p(1, quality);
    int inRange = 0;
    int all = 0;
    for (eng::SceneObject* o : p.run.scene().allObjects()) {
      const std::string& n = o->name();
      // Whole names are compared, so a copy that still ended in "(Clone)" would not be counted.
      if (n != "Tuna" && n != "Shark" && n != "Orca" && n != "Dolphin" && n != "Turtle") continue;
      // A matching object under a parent is not counted; the 17 animals are expected at the top of
      // the scene.
      if (o->transform().parent()) continue;
      ++all;
      const eng::Vector3 at = o->transform().position();
      // Each animal has its own height band: -1.5 to -1.2 for Tuna, -1.0 to -0.85 for Dolphin and
      // -1.3 to -0.9 for Shark, Orca and Turtle.
      const float low = n == "Tuna" ? -1.5f : n == "Dolphin" ? -1.0f : -1.3f;
      const float high = n == "Tuna" ? -1.2f : n == "Dolphin" ? -0.85f : -0.9f;
      if (at.x >= -200 && at.x <= 50 && at.z >= -478 && at.z <= -267 && at.y >= low && at.y <= high) ++inRange;
    }
    return std::pair{all, inRange};
  };
  EXPECT_EQ(animals(0), (std::pair{0, 0}));
  // Both counts must be 17, so a single animal outside the area or its height band shows up as a
  // smaller second number.
  EXPECT_EQ(animals(1), (std::pair{17, 17}));
}

TEST(Population, SameSeedSameCast) {
  auto cast = [](std::uint32_t seed) {
    Populated p(seed);
    std::string out;
    for (int r : {3, 4, 48, 57, 63}) {
      const Character* c = p.run.character(r);
      out += std::to_string(c->hairNo) + "," + std::to_string(c->cosNo) + "," + std::to_string(c->hp) + ";";
    }
    return out;
  };
  // Two complete runs with the same seed must give the same hair, costume and hp for five sampled
  // characters. Nothing is said here about runs with different seeds.
  EXPECT_EQ(cast(3), cast(3));
}

}  // namespace
