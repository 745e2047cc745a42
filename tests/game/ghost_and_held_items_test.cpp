// A food handed to another online player's ghost, and the X action of the
// held items that have one.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/http_client.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/input_field.h"
#include "game/character/character.h"
#include "game/combat/magic.h"
#include "game/held_items.h"
#include "game/manager/main.h"
#include "game/player/action_rows.h"
#include "game/player_rows.h"
#include "game/talk_scene.h"
#include "game/walkers.h"
#include "game/world/ball2.h"
#include "net/web_test_server.h"

namespace {

using game::Character;
using game::Main;
using game::RowOutcome;
using reaction_scene::Field;
using namespace player_rows;

// Tests the rows for giving food to a ghost and for using a held item with X, with a local web
// server standing in for the online one. The constructor points Main at that server and empties
// the ghost slots, so a test decides which ghosts exist. A gift test then holds a food, places
// ghosts, sets the panels, presses A and runs the row. Requests are answered only as frames pass,
// so settleRequests has to come before the server's record is read.
struct Ghosts {
  Field f{0};
  nettest::WebTestServer server;
  Main& m() { return *f.m; }
  Character& player() { return *f.player; }

  Ghosts() {
    Main::overrideWebServer(server.baseUrl());
    f.putPlayer({0, 0, 0});
    talk_scene::freeToTalk(player());
    m().env1.ghostMax = 5;
    m().env1.uniqueStr = "tg1";
    // The four arrays are parallel and share the slot index, so they are cleared together; -1
    // stands for empty hands.
    for (std::size_t i = 0; i < m().netGhost.size(); ++i) {
      m().netGhost[i] = {};
      m().netGhostName[i] = {};
      m().netGhostLabel[i].clear();
      m().netGhostIsItemHave[i] = -1;
    }
  }
  // The destructor body runs before the members are destroyed, so the address is changed while the
  // server still exists.
  ~Ghosts() { Main::overrideWebServer(""); }

  // A ghost in slot `slot` at `offset` from the player, its label `name`.
  void ghost(std::size_t slot, const std::string& name, const eng::Vector3& offset, int holds = -1) {
    eng::Scene& scene = f.run.scene();
    eng::SceneObject* figure = scene.createObject("ghost" + std::to_string(slot));
    figure->transform().setPosition(player().transform().position() + offset);
    eng::SceneObject* label = scene.createObject("StatusText");
    label->addComponent<eng::TextMesh>()->text = name;
    m().netGhost[slot] = figure;
    // The name lives both in the label's TextMesh and in netGhostLabel; they get the same text so
    // that the two cannot disagree.
    m().netGhostName[slot] = label;
    m().netGhostLabel[slot] = name;
    m().netGhostIsItemHave[slot] = holds;
  }
  eng::SceneObject* holdFood() {
    // The food comes from the player's own list, so tests read its name from holdItem instead of
    // writing it out.
    return held_items::holdFrom(f.run, player(), "foods/" + player().foods[3]);
  }
  void openPanel(const char* panel, const std::string& name) {
    eng::SceneObject* o = f.run.find(std::string("/Canvas/") + panel);
    // A failed ASSERT returns from this helper only; the calling test is marked failed but carries
    // on.
    ASSERT_TRUE(o);
    o->setActive(true);
    const eng::ObjectRef& field = std::string(panel) == "Ghost" ? m().GhostNameField : m().ChatNameField;
    ASSERT_TRUE(field);
    field->getComponent<eng::InputField>()->text = name;
  }
  void closePanels() {
    for (const char* panel : {"/Canvas/Ghost", "/Canvas/Chat"})
      if (eng::SceneObject* o = f.run.find(panel)) o->setActive(false);
  }
  // Frames until the requests in flight are answered.
  void settleRequests() {
    auto* http = f.run.engine().service<eng::HttpClient>();
    // The loop does not stop at the first idle frame, so a request sent some frames later, for
    // instance after an answer, is still caught.
    for (int i = 0; i < 30; ++i) {
      f.run.runFrames(1);
      if (http->activeTransfers() > 0) http->settle(2);
    }
  }
  int sent() { return server.count("act=set"); }
};

TEST(GhostAndHeldItems, AFoodIsOfferedOnlyToANearGhostWithEmptyHands) {
  Ghosts g;
  ASSERT_TRUE(g.f.ready());
  ASSERT_TRUE(g.holdFood());
  const std::string food = g.player().holdItem->name();
  const struct {
    const char* what;
    const char* name;
    eng::Vector3 at;
    int holds;
  } skipped[] = {
      {"holding something", "Amy", {0, 0, 0.3f}, 5},
      {"0.7 m away", "Amy", {0, 0, 0.701f}, -1},
      {"no name", "", {0, 0, 0.3f}, -1},
  };
  for (const auto& s : skipped) {
    SCOPED_TRACE(s.what);
    g.ghost(0, s.name, s.at, s.holds);
    // Only slot 0 is filled here, so the refusal is due to the case under test. Bob, added next at
    // about 0.36 m (0.2 aside, 0.3 ahead), is inside the 0.7 m reach.
    EXPECT_EQ(run(g.f, game::ghostGiveRow, -1, 0), RowOutcome::notApplicable);
    // The next slot is tried.
    g.ghost(1, "Bob", {0.2f, 0, 0.3f});
    clearPrompts(g.f);
    EXPECT_EQ(run(g.f, game::ghostGiveRow, -1, 0), RowOutcome::endFrame);
    EXPECT_EQ(prompt1(g.f), "(A)Give " + food);
    // Slot 1 is emptied again, or Bob would accept the food in the next case's first check.
    g.m().netGhost[1] = {};
  }
}

TEST(GhostAndHeldItems, WithNeitherPanelOpenTheFoodStaysInHand) {
  Ghosts g;
  ASSERT_TRUE(g.f.ready());
  ASSERT_TRUE(g.holdFood());
  g.ghost(0, "Bob", {0, 0, 0.3f});
  g.closePanels();
  click(g.f, {kA});
  // The press still ends the frame, even though no gift is sent.
  EXPECT_EQ(run(g.f, game::ghostGiveRow, -1, 0), RowOutcome::endFrame);
  g.settleRequests();
  EXPECT_EQ(g.sent(), 0);
  EXPECT_TRUE(g.player().holdItem);
}

TEST(GhostAndHeldItems, TheGiftReachesTheServerWithNoForgedField) {
  Ghosts g;
  ASSERT_TRUE(g.f.ready());
  ASSERT_TRUE(g.server.running());
  ASSERT_TRUE(g.holdFood());
  const std::string food = g.player().holdItem->name();
  g.ghost(0, "Bob<>x", {0, 0, 0.3f});
  g.closePanels();
  // The characters <> separate fields in the message, so they and the line break are dropped from
  // names: "Ann<>give,Cake\n" becomes "Anngive,Cake" and "Bob<>x" becomes "Bobx". Left in, the
  // typed name would read as a gift field of its own.
  g.openPanel("Ghost", "Ann<>give,Cake\n");
  click(g.f, {kA});
  EXPECT_EQ(run(g.f, game::ghostGiveRow, -1, 0), RowOutcome::endFrame);
  // The hand is emptied as the row runs, before the requests are answered.
  EXPECT_FALSE(g.player().holdItem);
  EXPECT_EQ(g.player().isItemHave, -1);
  g.settleRequests();
  EXPECT_TRUE(g.server.received("act=pos"));
  EXPECT_TRUE(g.server.received("val=Anngive,Cake:tg1<>"));
  EXPECT_TRUE(g.server.received("act=set&val=Anngive,Cake:tg1<>Bobx<>give," + food));
  EXPECT_EQ(g.sent(), 1);
  g.closePanels();
}

TEST(GhostAndHeldItems, XActsByTheHeldItem) {
  Ghosts g;
  ASSERT_TRUE(g.f.ready());
  Character& p = g.player();
  // The cases sit on either side of each limit. The Spraycan acts even with timer4 at 5 but not
  // with FireCount at 20; the bow and ThrowingKnife need zansu above 0; the bow also waits while
  // timer4 is 0.5; the Wand needs 10 mp, so 9.9 fails.
  const struct {
    const char* item;
    float timer4;
    int fires, zansu;
    float mp;
    bool acts;
  } cases[] = {
      {"Spraycan", 5, 0, 0, 0, true},     {"Spraycan", 0, 20, 0, 0, false}, {"bow", 0, 0, 0, 0, false},
      {"bow", 0, 0, 3, 0, true},          {"bow", 0.5f, 0, 3, 0, false},    {"ThrowingKnife", 0, 0, 0, 0, false},
      {"ThrowingKnife", 0, 0, 2, 0, true}, {"Wand", 0, 0, 0, 9.9f, false},   {"Wand", 0, 0, 0, 10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.timer4) + " " + std::to_string(c.zansu));
    eng::SceneObject* held = held_items::holdFrom(g.f.run, p, c.item);
    ASSERT_TRUE(held);
    if (auto* stack = held->getComponent<game::ball2>()) stack->zansu = c.zansu;
    g.m().FireCount = c.fires;
    p.mp = c.mp;
    click(g.f, {kX});
    // timer4 is set after the click and right before the row, so nothing done by the press can
    // alter the value under test.
    p.timer4 = c.timer4;
    EXPECT_EQ(run(g.f, game::heldItemRow, -1, 0), c.acts ? RowOutcome::endFrame : RowOutcome::notApplicable);
    // An action by the other items sets timer4 to 1; the Spraycan is left out of this check.
    if (c.acts && std::string(c.item) != "Spraycan") {
      EXPECT_FLOAT_EQ(p.timer4, 1);
    }
    if (std::string(c.item) == "Wand") {
      EXPECT_EQ(p.transform().find("VenomSpell") != nullptr, c.acts);
    }
    // Without X nothing acts.
    g.f.run.runFrames(1);
    // With timer4 at 0 a running wait cannot be the cause of the refusal, which leaves the missing
    // X press.
    p.timer4 = 0;
    EXPECT_EQ(run(g.f, game::heldItemRow, -1, 0), RowOutcome::notApplicable);
    // Routines are stopped before the item is destroyed, so none carries on with an object that is
    // gone.
    p.stopAllRoutines();
    if (p.holdItem) g.f.run.scene().destroy(p.holdItem.get());
    p.holdItem = {};
    g.f.run.runFrames(1);
  }
  g.m().FireCount = 0;
}

}  // namespace
