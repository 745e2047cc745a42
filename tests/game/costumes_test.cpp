// Costumes, uniforms and the painted figures.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/body/bug_fix.h"
#include "game/body/figure_shape.h"
#include "game_fixture.h"

namespace {

using game::Character;

// Dresses whole characters placed in a game run and reads the result back as mesh and material
// names, colours of the marked shapes, or the stored costume number. Each test builds its own run,
// sets flags and settings directly on the characters or on Main, and then asks for a costume. The
// small readers return an empty string when a renderer, mesh or material is missing, so a wrong
// setup shows up as a failed comparison. Within a test the steps build on each other: flags, clubs
// and settings stay as the step before left them.
eng::SkinnedMeshRenderer* skinOf(const Character& c) {
  return c.skinRender ? c.skinRender->getComponent<eng::SkinnedMeshRenderer>() : nullptr;
}

// The index is checked before the material pointer, so a slot past the end and an empty slot both
// give an empty string.
std::string slot(const Character& c, std::size_t i) {
  auto* s = skinOf(c);
  return s && i < s->materials.size() && s->materials[i] ? s->materials[i]->name : std::string();
}

std::string mesh(const Character& c) {
  auto* s = skinOf(c);
  return s && s->sharedMesh() ? s->sharedMesh()->name : std::string();
}

// The pointer to Main is taken from the run held in the same struct, so it must not be used after
// the struct is gone.
struct CostumeRun {
  game_test::GameRun run;
  game::Main* main = nullptr;
  CostumeRun() { main = run.main(); }
  Character* body(int no, const char* model, int sex, int modelNo, int type = 0) {
    // The number picks a place on a grid 2 units wide, ten to a row, so bodies with different
    // numbers do not overlap: number 14 stands at x = -16 + 8 = -8 and z = -125 + 2 = -123.
    const eng::Vector3 at{-16.0f + 2.0f * static_cast<float>(no % 10), 0, -125.0f + 2.0f * static_cast<float>(no / 10)};
    Character* c = run.placeCharacter(no, "Tavinel/npc", at, model, type, sex, modelNo);
    // A failed placement skips the setup and comes back as null, which callers have to check
    // before use.
    if (c) c->setupNPC(no, true);
    return c;
  }
};

TEST(Costumes, MeshesAndSlotsByNumber) {
  CostumeRun r;
  ASSERT_NE(r.main, nullptr);
  Character* girl = r.body(5, "Tavinel/f02_h_noRag", 0, 0);
  Character* boy = r.body(6, "Tavinel/m01_h_noRag", 1, 0);
  Character* girl1 = r.body(7, "Tavinel/f05_h_noRag", 0, 1);
  ASSERT_TRUE(girl && boy && girl1);

  // Costume numbers and material names do not run in step: a request for 60 is stored as costume
  // 48 and shows costume_53. The last argument ends up as the face material's number.
  r.main->costumeEyeChange2(girl, 60, 3);
  EXPECT_EQ(girl->cosNo, 48);
  EXPECT_EQ(mesh(*girl), "looks/female0_00");
  EXPECT_EQ(slot(*girl, 0), "looks/costume_53");
  EXPECT_EQ(slot(*girl, 1), "looks/face_03");

  // Set before the costume change, because the hair and face material takes its number from it: 2
  // gives maleHairFace_2.
  boy->hairColor = 2;
  r.main->costumeEyeChange2(boy, 14, 0);
  EXPECT_EQ(boy->cosNo, 11);
  EXPECT_EQ(mesh(*boy), "looks/male_7");
  EXPECT_EQ(slot(*boy, 0), "looks/maleHairFace_2");
  EXPECT_EQ(slot(*boy, 1), "looks/maleCos_11");
  // The slot order changes with the costume. With costume 11 the hair comes first and the cloth
  // second; with 3 the cloth moves to slot 0.
  r.main->costumeEyeChange2(boy, 3, 0);
  EXPECT_EQ(slot(*boy, 0), "looks/maleCos_03");
  EXPECT_EQ(mesh(*boy), "looks/male_3");

  // Long skirts: costume 25, or 14..24 with the flag; 30 clears the flag.
  r.main->costumeEyeChange2(girl, 25, 0);
  EXPECT_EQ(mesh(*girl), "looks/female0_10");
  girl->isLongSkirt = true;
  r.main->costumeEyeChange2(girl, 20, 0);
  EXPECT_EQ(mesh(*girl), "looks/female0_10");
  EXPECT_TRUE(girl->isLongSkirt);
  r.main->costumeEyeChange2(girl, 30, 0);
  EXPECT_FALSE(girl->isLongSkirt);
  EXPECT_EQ(mesh(*girl), "looks/female0_11");
  EXPECT_EQ(slot(*girl, 0), "looks/costume_30");

  // Model 1 in costume 8 keeps everything but the blood.
  r.main->costumeEyeChange2(girl1, 2, 0);
  // The names are taken before costume 8 is asked for. Costume 2 on model 1 is costume_27, and
  // pinning that name proves the comparison below is not between two empty strings.
  const std::string keptMesh = mesh(*girl1), kept0 = slot(*girl1, 0), kept1 = slot(*girl1, 1);
  EXPECT_EQ(kept0, "looks/costume_27");
  girl1->bloody = 4;
  // Eye 5 goes along with the request, so a face that was changed after all would show in slot 1.
  r.main->costumeEyeChange2(girl1, 8, 5);
  EXPECT_EQ(girl1->bloody, 0);
  EXPECT_EQ(mesh(*girl1), keptMesh);
  EXPECT_EQ(slot(*girl1, 0), kept0);
  EXPECT_EQ(slot(*girl1, 1), kept1);

  // Ice beats stone.
  girl->isRocked = true;
  r.main->costumeEyeChange2(girl, 3, 0);
  EXPECT_EQ(slot(*girl, 0), "looks/petrify");
  EXPECT_EQ(slot(*girl, 1), "looks/petrify");
  girl->isIced = true;
  // The stone flag is still set here, so both conditions hold at once and the result shows which
  // one wins.
  r.main->costumeEyeChange2(girl, 3, 0);
  EXPECT_EQ(slot(*girl, 0), "looks/iced");
  EXPECT_EQ(slot(*girl, 1), "looks/iced");
}

TEST(Costumes, BadBoysOwnColourIsKeptInRange) {
  CostumeRun r;
  Character* badBoy = r.body(5, "Tavinel/furyo_norag", 1, 0, 48);
  ASSERT_NE(badBoy, nullptr);
  badBoy->hairColor = 9;
  // Costume 0 on this type 48 body shows cloth 12, and hair colour 9 is brought down to 4, the
  // last of 0..4, with a line in the log.
  r.main->costumeEyeChange2(badBoy, 0, 0);
  EXPECT_EQ(slot(*badBoy, 0), "looks/maleCos_12");
  EXPECT_EQ(slot(*badBoy, 1), "looks/maleHairFace_4");
  EXPECT_TRUE(r.run.log.contains("maleHairFace index 9 outside 0..4"));
}

TEST(Costumes, WhatCountsAsUniform) {
  CostumeRun r;
  // Whether a costume counts depends on the whole row: 33 is a uniform for model 1 but not for
  // model 0, and for model 0 the answer turns between 24 and 25.
  const struct {
    int type, sex, model, cosNo;
    bool uniform;
  } rows[] = {{0, 1, 0, 3, false}, {0, 1, 0, 6, true},   {45, 0, 0, 3, true},  {1, 1, 0, 2, true},
              {4, 0, 0, 12, true}, {5, 0, 0, 2, false},  {46, 0, 0, 41, true}, {40, 0, 0, 7, true},
              {0, 0, 0, 24, false}, {0, 0, 0, 25, true}, {0, 0, 1, 33, true},  {0, 0, 0, 33, false},
              {0, 0, 2, 0, false}};
  Character* c = r.run.placeCharacter(5, "Tavinel/npc", {-16, 0, -125}, "", 0, 0, 0);
  ASSERT_NE(c, nullptr);
  for (const auto& row : rows) {
    // One body serves every row. Its fields are overwritten directly, without dressing it, so only
    // the rule itself is under test.
    c->type = row.type;
    c->sex = row.sex;
    c->model = row.model;
    c->cosNo = row.cosNo;
    EXPECT_EQ(c->isUniform(5), row.uniform) << row.type << " " << row.sex << " " << row.model << " " << row.cosNo;
  }
}

TEST(Costumes, SchoolUniformRules) {
  CostumeRun r;
  Character* girl = r.body(5, "Tavinel/f02_h_noRag", 0, 0);
  Character* girl1 = r.body(13, "Tavinel/f05_h_noRag", 0, 1);
  Character* boy = r.body(14, "Tavinel/m01_h_noRag", 1, 0);
  ASSERT_TRUE(girl && girl1 && boy);
  // The same setting can give different costumes by club: with setting 5 the girl gets 36 in club
  // 103 and 45 in club 104. Setting 0 gives each of the three bodies its own default: 19, 1 and 6.
  const struct {
    Character* who;
    int setting, club, expected;
  } rows[] = {
      {girl, 0, 0, 19},  // roster 5: the class default
      {girl, 1, 0, 0},    {girl, 2, 0, 30},   {girl, 5, 103, 36}, {girl, 5, 104, 45}, {girl, 8, 104, 42},
      {girl1, 0, 0, 1},   {girl1, 7, 0, 35},  {girl1, 3, 100, 46}, {girl1, 10, 0, 41},
      {boy, 0, 0, 6},     {boy, 3, 0, 7},     {boy, 7, 0, 10},    {boy, 9, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.who->no) + " setting " + std::to_string(row.setting));
    r.main->env1.uniform = row.setting;
    // Both settings get the same value, so a row holds whichever of the two the body goes by.
    r.main->env1.uniform2 = row.setting;
    row.who->clubNo = row.club;
    row.who->setSchoolUniform();
    EXPECT_EQ(row.who->cosNo, row.expected);
  }
  // Setting 9 from the last row is still in force, yet a type 4 body gets costume 12.
  Character* nurse = r.body(6, "Tavinel/f02_h_noRag", 0, 0, 4);
  nurse->setSchoolUniform();
  EXPECT_EQ(nurse->cosNo, 12);
  EXPECT_EQ(skinOf(*nurse)->quality, eng::SkinQuality::Bone2);

  // Setting 4: a seeded draw per dressing, about half and half.
  girl->clubNo = 0;
  girl1->clubNo = 0;
  r.main->env1.uniform = 4;
  r.main->env1.uniform2 = 4;
  std::map<int, int> girls, boys;
  for (int i = 0; i < 40; ++i) {
    girl->setSchoolUniform();
    boy->setSchoolUniform();
    ++girls[girl->cosNo];
    ++boys[boy->cosNo];
  }
  // The size is read before the lookups below, because operator[] would add a missing costume to
  // the map and change the count.
  EXPECT_EQ(girls.size(), 2u);
  // With 40 draws an even split would be 20 each; more than 8 leaves room for chance but fails if
  // one side is hardly ever drawn.
  EXPECT_GT(girls[19], 8);
  EXPECT_GT(girls[0], 8);
  EXPECT_GT(boys[6], 8);
  EXPECT_GT(boys[0], 8);

  // The manager's loops leave the player and those out of uniform alone.
  r.main->env1.uniform = 2;
  girl->cosNo = 30;
  girl1->cosNo = 5;  // not a uniform of model 1
  // The girl already wears 30, the costume setting 2 gives her, while model 1 must keep her 5.
  r.main->setupAllUniform();
  EXPECT_EQ(girl->cosNo, 30);
  EXPECT_EQ(girl1->cosNo, 5);
  // The forced variant also dresses someone who is out of uniform, so 5 becomes 30.
  r.main->setupAllUniformForce();
  EXPECT_EQ(girl1->cosNo, 30);
}

TEST(Costumes, Tickets) {
  CostumeRun r;
  // The second argument changes the result: ticket 9 gives costume 8 with 0 and 50 with 1. Ticket
  // 0, and ticket 3 with 2, give 0.
  EXPECT_EQ(r.main->getTicket2CosNo(9, 0), 8);
  EXPECT_EQ(r.main->getTicket2CosNo(9, 1), 50);
  EXPECT_EQ(r.main->getTicket2CosNo(1, 0), 39);
  EXPECT_EQ(r.main->getTicket2CosNo(0, 0), 0);
  EXPECT_EQ(r.main->getTicket2CosNo(3, 2), 0);
}

// Colours of the body's marked shapes by role.
std::map<std::string, std::string> shapeColours(const Character& c, const std::string& role) {
  // Keyed by object name, so two bodies of the same model can be compared shape by shape. Shapes
  // that share a name share one entry, and the last one visited stays.
  std::map<std::string, std::string> out;
  for (game::FigureShape* s : c.gameObject().getComponentsInChildren<game::FigureShape>(true)) {
    if (s->role != role) continue;
    auto* renderer = s->gameObject().getComponent<eng::MeshRenderer>();
    const eng::Color col = renderer->material()->color;
    out[s->gameObject().name()] =
        renderer->material()->name + " " + std::to_string(col.r) + "," + std::to_string(col.g) + "," + std::to_string(col.b);
  }
  return out;
}

TEST(Costumes, FigureShowsCostume) {
  CostumeRun r;
  Character* a = r.body(5, "Tavinel/f02_h_noRag", 0, 0);
  Character* b = r.body(6, "Tavinel/f02_h_noRag", 0, 0);
  ASSERT_TRUE(a && b);
  r.main->costumeEyeChange2(a, 3, 1);
  r.main->costumeEyeChange2(b, 30, 6);
  for (const char* role : {"cloth", "eye"}) {
    SCOPED_TRACE(role);
    const auto ca = shapeColours(*a, role), cb = shapeColours(*b, role);
    // Without a marked shape the loop below would pass having compared nothing.
    ASSERT_FALSE(ca.empty());
    for (const auto& [name, colour] : ca) EXPECT_NE(colour, cb.at(name)) << name;
  }
  // The first 13 characters are exactly the material name, which cuts off the colour behind it.
  // The girl's skin follows her face material, here eye 1.
  for (const auto& [name, colour] : shapeColours(*a, "skin")) EXPECT_EQ(colour.substr(0, 13), "looks/face_01") << name;
  for (const auto& [name, colour] : shapeColours(*a, "cloth")) EXPECT_EQ(colour.substr(0, 16), "looks/costume_03") << name;

  // A shoe keeps its own colour; ice covers it and every other shape, and
  // it comes back after the thaw.
  eng::SceneObject* shoe = a->gameObject().findDeepExact("Shape_shoe");
  ASSERT_NE(shoe, nullptr);
  const std::string shoeOwn = shoe->getComponent<eng::MeshRenderer>()->material()->name;
  EXPECT_EQ(shoeOwn, "body/ShoeBrown");
  a->isIced = true;
  // The ice arrives through the hair setup for number 5 this time, not through a costume change,
  // and still has to reach the whole figure.
  r.main->setupHair(5, 3, false, 0, 1, 0, 3);
  for (game::FigureShape* s : a->gameObject().getComponentsInChildren<game::FigureShape>(true))
    EXPECT_EQ(s->gameObject().getComponent<eng::MeshRenderer>()->material()->name, "looks/iced") << s->gameObject().name();
  a->isIced = false;
  r.main->costumeEyeChange2(a, 3, 1);
  EXPECT_EQ(shoe->getComponent<eng::MeshRenderer>()->material()->name, shoeOwn);

  // A boy's face material is his hair colour: his skin keeps its own.
  Character* boy = r.body(7, "Tavinel/m01_h_noRag", 1, 0);
  ASSERT_NE(boy, nullptr);
  r.main->costumeEyeChange2(boy, 3, 0);
  // The prefix stops after the first digit, so it accepts maleCos_00 to maleCos_09.
  for (const auto& [name, colour] : shapeColours(*boy, "cloth")) EXPECT_EQ(colour.substr(0, 15), "looks/maleCos_0") << name;
  for (const auto& [name, colour] : shapeColours(*boy, "skin")) EXPECT_EQ(colour.substr(0, 9), "body/Skin") << name;

  // The roles come with the limp model too.
  a->restoreRagDoll(5, false, false);
  r.run.runFrames(3);
  // The second girl still wears 30 with eye 6, so the same request must make both cloth maps equal
  // in shape names, materials and colours.
  r.main->costumeEyeChange2(a, 30, 6);
  EXPECT_EQ(shapeColours(*a, "cloth"), shapeColours(*b, "cloth"));
}

TEST(Costumes, BugFixVisitsTheBodyMeshes) {
  CostumeRun r;
  Character* a = r.body(5, "Tavinel/f02_h_noRag", 0, 0);
  ASSERT_NE(a, nullptr);
  r.main->costumeEyeChange2(a, 3, 1);
  eng::SceneObject* holder = r.run.find("/bugFix");
  ASSERT_NE(holder, nullptr);
  auto* fix = holder->getComponent<game::bugFix>();
  ASSERT_NE(fix, nullptr);
  // The pause callback is called directly, after the body is dressed, and has to refresh at least
  // one mesh.
  fix->onPause(true);
  EXPECT_GE(fix->refreshed, 1);
}

}  // namespace

namespace {

TEST(Costumes, MaidDressAndTheIOSGate) {
  game_test::GameRun run;
  game::Main* main = run.main();
  ASSERT_NE(main, nullptr);
  // Placed directly, because the shared helper always uses the plain npc object.
  Character* maid = run.placeCharacter(5, "Tavinel/naoko", {-16, 0, -125}, "", 47, 0, 2);
  ASSERT_NE(maid, nullptr);
  main->costumeEyeChange2(maid, 9, 0);  // beyond the maid materials: the last one
  ASSERT_TRUE(maid->NaokoSkin);
  // The maid's dress hangs on an object of its own, so the reader for the ordinary skin renderer
  // does not apply.
  auto* dress = maid->NaokoSkin->getComponent<eng::SkinnedMeshRenderer>();
  ASSERT_TRUE(dress && dress->material());
  EXPECT_EQ(dress->material()->name, "looks/maid_3");

  // Off iOS the gate is open with nothing earned. On iOS both counts matter: 7 plays with 2
  // unlocks opens it, while the last two rows each fall short on one count.
  const struct {
    bool iOS;
    int plays, unlocked;
    bool open;
  } gates[] = {{false, 0, 0, true}, {true, 0, 0, false}, {true, 7, 2, true}, {true, 7, 1, false}, {true, 6, 5, false}};
  for (const auto& g : gates) {
    game::Main::iOS = g.iOS;
    main->env1.playCount = g.plays;
    main->unLockCount = g.unlocked;
    EXPECT_EQ(main->caniOS(), g.open) << g.iOS << " " << g.plays << " " << g.unlocked;
  }
  // Behind the gate, costume 4 leaves a girl as she is.
  Character* girl = run.placeCharacter(6, "Tavinel/npc", {-13, 0, -125}, "Tavinel/f02_h_noRag", 0, 0, 0);
  girl->setupNPC(6, true);
  // The last row left iOS on with 6 plays and 5 unlocks, so the gate is closed here. Costume 3
  // goes on all the same and is what the refused 4 has to leave in place.
  main->costumeEyeChange2(girl, 3, 0);
  game::Main::iOS = true;
  main->costumeEyeChange2(girl, 4, 0);
  EXPECT_EQ(slot(*girl, 0), "looks/costume_03");
  // Turning iOS off opens the gate whatever the counts are, so the same request for 4 now works.
  game::Main::iOS = false;
  main->costumeEyeChange2(girl, 4, 0);
  EXPECT_EQ(slot(*girl, 0), "looks/costume_04");
}

}  // namespace
