// Hair, glasses and eyes: the look numbers limited by sex and turned into
// objects under the head.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "body_checks.h"
#include "game_fixture.h"

namespace {

using game::Character;

using body_checks::nameOf;

// Asks for the base Renderer, so it serves hair objects and skinned bodies alike. A null
// reference, no renderer or no material gives an empty name.
std::string firstMaterial(const eng::ObjectRef& r) {
  auto* renderer = r ? r->getComponent<eng::Renderer>() : nullptr;
  return renderer && renderer->material() ? renderer->material()->name : std::string();
}

// The school with bound bodies: a girl (5), a boy (6), a bad boy (7) and a
// shrine maiden (8).
struct LooksRun {
  // The pointers below refer into this run and are good only while it lives.
  game_test::GameRun run;
  game::Main* main = nullptr;
  Character* girl = nullptr;
  Character* boy = nullptr;

  // Placing may fail and leave a null pointer, and a constructor cannot use ASSERT, so each test
  // checks the pointers it needs first.
  LooksRun() {
    main = run.main();
    girl = run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 0);
    boy = run.placeCharacter(6, "Tavinel/npc", {-13, 0, -125}, "Tavinel/m01_h_noRag", 0, 1, 0);
    if (girl) girl->setupNPC(5, true);
    if (boy) boy->setupNPC(6, true);
  }
  // The arguments are in a different order from setupHair, which takes the mirror flag straight
  // after the style. Eye colour is fixed at 0, and the body is named by its roster number.
  void hair(Character* c, int style, int colour = 0, int megane = 0, bool reverse = false, int cosNo = 0) {
    main->setupHair(c->no, style, reverse, colour, 0, megane, cosNo);
  }
};

TEST(Looks, StylesAreLimitedBySex) {
  LooksRun r;
  ASSERT_TRUE(r.main && r.girl && r.boy);
  const struct {
    bool girl;
    int style;
    const char* root;  // the hair object made
  } rows[] = {{true, 0, "Hair001"}, {true, 50, "Hair0046"}, {true, 18, "Hair0018"}, {false, 7, "m04_hair"},
              {false, -1, "m01_hair"}, {false, 2, "Hair0018"}};
  // Numbers outside the range still give a hair: 50 ends at Hair0046 for the girl and -1 at
  // m01_hair for the boy. The ranges differ by sex, as Hair0018 is style 18 for her but style 2
  // for him.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.style);
    Character* c = row.girl ? r.girl : r.boy;
    r.hair(c, row.style);
    // Some styles are kept in myHairObj and others directly in myHair, so the first is preferred
    // when it is set.
    const eng::ObjectRef& made = c->myHairObj ? c->myHairObj : c->myHair;
    EXPECT_EQ(nameOf(made), row.root);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transform().parent(), &c->playerHead->transform());
  }
  r.hair(r.girl, 1);
  EXPECT_EQ(nameOf(r.girl->myHair), "Hair001");  // a student keeps style 1
}

TEST(Looks, ThePlayersGirlStylesAndGlasses) {
  game_test::GameRun run;
  Character* player = run.placeCharacter(2, "Tavinel/f02_h_tomoka", {-16, 0, -125}, "", 0, 0, 0);
  ASSERT_NE(player, nullptr);
  game::Main* main = run.main();
  // Style 1 gives the player Hair0018, where a student gets Hair001. Glasses 9 are past the last
  // pair and end at megane5.
  main->setupHair(2, 1, false, 0, 0, 9, 0);
  EXPECT_EQ(nameOf(player->myHairObj), "Hair0018");
  EXPECT_EQ(nameOf(player->myMegane), "megane5");
  // Glasses -2 count as none, and the pair from the call before has to go.
  main->setupHair(2, 17, false, 0, 0, -2, 0);
  EXPECT_EQ(nameOf(player->myHairObj), "Hair0021");
  EXPECT_FALSE(player->myMegane);
  main->setupHair(2, 15, false, 0, 0, 1, 0);
  EXPECT_EQ(nameOf(player->myHairObj), "Hair0020");
  EXPECT_EQ(nameOf(player->myMegane), "megane");
}

TEST(Looks, ColoursFollowTheStyle) {
  LooksRun r;
  ASSERT_TRUE(r.girl && r.boy);
  // The slot that holds the coloured part depends on the style: myHair for 3 and 17, myHair2 for
  // 20, 21 and 30.
  r.hair(r.girl, 3, 4);
  EXPECT_EQ(firstMaterial(r.girl->myHair), "looks/hair_04");
  r.hair(r.girl, 20, 15);  // above 12: the last colour
  EXPECT_EQ(firstMaterial(r.girl->myHair2), "looks/hair02_12");
  r.hair(r.girl, 21, -4);  // below 0: the first, with a line
  EXPECT_EQ(firstMaterial(r.girl->myHair2), "looks/hair07_00");
  EXPECT_TRUE(r.run.log.contains("hair colour -4 of roster number 5 is below 0"));
  r.hair(r.girl, 30, 0);
  const std::string own = firstMaterial(r.girl->myHair2);
  r.hair(r.girl, 30, 9);
  EXPECT_EQ(firstMaterial(r.girl->myHair2), own);  // style 30 keeps its colour
  // The boy's colours end sooner than the girl's: 9 becomes 4 for him, while hers run to 12.
  r.hair(r.boy, 0, 9);
  EXPECT_EQ(firstMaterial(r.boy->myHair), "looks/maleHairFace_4");

  // A colour set shorter than the colours is read up to its end only.
  r.main->hair07.resize(3);
  // Three entries are left, so colour 8, valid for a girl, is cut to index 2 and gives hair07_02.
  r.hair(r.girl, 17, 8);
  EXPECT_EQ(firstMaterial(r.girl->myHair), "looks/hair07_02");
  EXPECT_TRUE(r.run.log.contains("hair colours of style 17 index 8 outside 0..2, using 2"));
  r.main->hair07.clear();
  // With no entry there is no index to fall back on: the hair is still made and the log tells of
  // the empty set.
  r.hair(r.girl, 17, 8);
  EXPECT_TRUE(r.girl->myHair);
  EXPECT_TRUE(r.run.log.contains("hair colours of style 17 has no entries"));
}

TEST(Looks, MirroringFlipsOnce) {
  LooksRun r;
  ASSERT_TRUE(r.girl);
  // This style is mirrored on z of the hair object itself; style 22 below is mirrored on x of the
  // inner Hair object, with the outer one left positive.
  r.hair(r.girl, 5, 0, 0, true);
  EXPECT_LT(r.girl->myHair->transform().localScale().z, 0);
  EXPECT_GT(r.girl->myHair->transform().localScale().x, 0);
  // Twice on purpose: if the second call negated an already mirrored scale, x would be positive
  // again.
  for (int i = 0; i < 2; ++i) r.hair(r.girl, 22, 0, 0, true);
  eng::SceneObject* inner = r.girl->myHairObj->findDeepExact("Hair");
  ASSERT_NE(inner, nullptr);
  EXPECT_LT(inner->transform().localScale().x, 0);
  EXPECT_GT(r.girl->myHairObj->transform().localScale().x, 0);
}

TEST(Looks, NumbersWrittenBackAndBodiesLeftAlone) {
  LooksRun r;
  ASSERT_TRUE(r.girl);
  r.girl->cosNo = -3;
  r.hair(r.girl, 3, 0, 0, false, -3);
  EXPECT_EQ(r.girl->cosNo, 0);

  Character* badBoy = r.run.placeCharacter(7, "Tavinel/npc", {-10, 0, -125}, "Tavinel/furyo_norag", 48, 1, 0);
  Character* miko = r.run.placeCharacter(8, "Tavinel/npc", {-7, 0, -125}, "Tavinel/Reimu_norag", 49, 0, 0);
  ASSERT_TRUE(badBoy && miko);
  badBoy->setupNPC(7, true);
  miko->setupNPC(8, true);
  ASSERT_TRUE(badBoy->skinRender);
  // The bad boy gets neither hair nor glasses from the call, yet his skin must end up with the
  // maleCos_12 material.
  r.hair(badBoy, 3, 2, 2);
  EXPECT_FALSE(badBoy->myHair);
  EXPECT_FALSE(badBoy->myMegane);
  EXPECT_EQ(firstMaterial(badBoy->skinRender), "looks/maleCos_12");

  // Material and child count are read before the call to compare with afterwards. The count also
  // shows an object hung on the head without being recorded in myHair.
  const std::string mikoSkin = firstMaterial(miko->skinRender);
  const std::size_t mikoChildren = miko->playerHead->transform().childCount();
  r.hair(miko, 3, 2, 2);
  EXPECT_FALSE(miko->myHair);
  EXPECT_EQ(miko->playerHead->transform().childCount(), mikoChildren);
  EXPECT_EQ(firstMaterial(miko->skinRender), mikoSkin);
}

TEST(Looks, MalePlayerWithoutMeshGetsHairOnly) {
  game_test::GameRun run;
  Character* player = run.placeCharacter(2, "Tavinel/m01_h_satosi", {-16, 0, -125}, "", 0, 1, 0);
  ASSERT_NE(player, nullptr);
  player->skinRender = nullptr;  // bound by the player's first step
  // A marker: it is still 3 afterwards because the costume stage is skipped without a skin. The
  // hair does not depend on that stage, so style 1 in colour 2 still arrives.
  player->bloody = 3;
  run.main()->setupHair(2, 1, false, 2, 0, 0, 3);
  EXPECT_EQ(nameOf(player->myHair), "m02_hair");
  EXPECT_EQ(player->bloody, 3);  // no costume stage ran
  EXPECT_EQ(firstMaterial(player->myHair), "looks/maleHair02_2");
}

TEST(Looks, DelayedChangeRedrawsByName) {
  LooksRun r;
  ASSERT_TRUE(r.girl);
  // Writing the number changes nothing on the body by itself; the redraw reads it when the delayed
  // call comes due.
  r.girl->hairNo = 27;
  r.girl->invoke("delayedChange", 0.1f);
  r.run.runSeconds(0.3);
  EXPECT_EQ(nameOf(r.girl->myHairObj), "Hair0027");
  // ChangeElements takes its character from cc, so this must be set before the routine starts.
  r.main->cc = r.girl;
  r.girl->hairNo = 26;
  r.main->startRoutine(r.main->ChangeElements(0.2f));
  // Half of the 0.2 s delay: the old hair must still be there. The next wait brings the total to
  // 0.3 s, past the change.
  r.run.runSeconds(0.1);
  EXPECT_EQ(nameOf(r.girl->myHairObj), "Hair0027");
  r.run.runSeconds(0.2);
  EXPECT_EQ(nameOf(r.girl->myHairObj), "Hair0026");
}

}  // namespace

namespace {

TEST(Looks, TheLineUpSceneStandsBoundStudents) {
  game_test::GameRun run(1, 60, "Looks");
  ASSERT_TRUE(run.loaded());
  run.runFrames(2);
  int dressed = 0;
  for (int no = 10; no < 18; ++no) {
    game::Character* c = run.character(no);
    ASSERT_NE(c, nullptr) << no;
    EXPECT_TRUE(c->playerHead) << no;
    // Adds 1 when either hair slot is filled, so the eight students 10 to 17 must add up to 8.
    dressed += c->myHair || c->myHairObj;
  }
  EXPECT_EQ(dressed, 8);
}

}  // namespace
