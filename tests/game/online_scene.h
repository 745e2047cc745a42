#pragma once
// The school as its start-up leaves it (canvas_session.h), talking to a local
// web server (tests/net/web_test_server.h) on 127.0.0.1.
//
//   OnlineScene o;                       // the server's address is the game's
//   o.s.main->onButtonClick(0, 9);       // the other-players panel
//   o.run(5.5);                          // the polls reach the server
//   EXPECT_TRUE(o.server.received("act=user&no=0"));
//
// Headless frames take no wall time: after each frame with a request in
// flight, run() waits up to `wait` seconds of wall time for the network.
#include <string>

#include "engine/net/http_client.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/input_field.h"
#include "game/canvas_session.h"
#include "game/game_fixture.h"
#include "net/web_test_server.h"

namespace game_test {

struct OnlineScene {
  explicit OnlineScene(bool online = true) {
    if (online) game::Main::overrideWebServer(server.baseUrl());
    s = startCanvasSession(game);
  }

  eng::HttpClient* http() { return game.engine().service<eng::HttpClient>(); }

  void run(double seconds, double wait = 2) {
    const double end = game.engine().time().time + seconds;
    while (game.engine().time().time < end - 1e-6) {
      game.runFrames(1);
      if (wait > 0 && http()->activeTransfers() > 0) http()->settle(wait);
    }
  }

  void setField(const eng::ObjectRef& field, const std::string& text) {
    field->getComponent<eng::InputField>()->text = text;
  }
  std::string label(int slot) {
    eng::SceneObject* o = s.main->netGhostName[static_cast<std::size_t>(slot)].get();
    return o ? o->getComponent<eng::TextMesh>()->text : std::string();
  }

  nettest::WebTestServer server;
  GameRun game;
  CanvasSession s;
};

}  // namespace game_test
