#pragma once
// What the game's start-up step does before play can begin, done here for
// tests until that step exists, in its order: the canvas and the manager's
// two audio sources bound, the player placed at roster 2 with its HUD lines
// and head-top parts bound, every panel shown, the mission list built, the
// Chinese captions written, the buttons bound and loading marked complete.
//
//   GameRun run;
//   CanvasSession session = startCanvasSession(run);
//   session.main->onButtonClick(0, 1);
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/world/point.h"
#include "game/game_fixture.h"

namespace game_test {

// Open ground on the soccer field, where placed bodies stand.
inline const eng::Vector3 kOpenGround{-16, 0, -125};

// The head-top display, head bone, sound source and animator of a placed body.
inline void bindCharacterParts(game::Character& c, game::Main& main) {
  eng::SceneObject& body = c.gameObject();
  c.main = &main;
  auto part = [&body](const char* path) -> eng::SceneObject* {
    eng::Transform* t = body.transform().find(path);
    return t ? &t->gameObject() : nullptr;
  };
  c.Baloon = part("characterUI");
  c.Fukidasi = part("characterUI/FukidasiImage");
  c.FukidasiImage = c.Fukidasi;
  c.fukidasi = part("characterUI/FukidasiImage/FukidasiText");
  c.SmileImage = c.SmileTransform = part("characterUI/SmileImage");
  c.NamidaImage = c.NamidaTransform = part("characterUI/NamidaImage");
  c.WarnImage = c.WarnTransform = part("characterUI/WarnImage");
  c.StatusText = part("characterUI/StatusText");
  c.StatusTextOutline = part("characterUI/StatusTextOutline");
  if (eng::SceneObject* fukidasi = c.Fukidasi.get()) fukidasi->setActive(false);
  c.playerHead = body.findDeepExact("Head");
  c.audioSource = &body;
  c.anim = &body;
  c.reputation.assign(70, 0.0f);
}

// The player's HUD elements under "/Canvas/Game".
inline void bindPlayerHud(GameRun& run, game::Character& player) {
  player.ActionText = run.find("/Canvas/Game/ActionText");
  player.ActionText1 = run.find("/Canvas/Game/ActionText (1)");
  player.ActionText2 = run.find("/Canvas/Game/ActionText (2)");
  player.ActionStatic = run.find("/Canvas/Game/ActionStatic");
  player.Text = run.find("/Canvas/Game/Text");
  player.gameMessage = run.find("/Canvas/Game/Message");
}

struct CanvasSession {
  game::Main* main = nullptr;
  game::Character* player = nullptr;
  eng::AudioSource* sound = nullptr;  // the manager's main source
};

// A body placed in the roster with its parts bound (see GameRun::placeCharacter).
inline game::Character* placeBound(GameRun& run, int no, const std::string& bodyTemplate, const eng::Vector3& at,
                                   int type = 0, int sex = 0) {
  game::Character* c = run.placeCharacter(no, bodyTemplate, at, "", type, sex);
  if (c) bindCharacterParts(*c, *run.main());
  return c;
}

// `loadComplete` false leaves the session as it is before the start-up step ends.
inline CanvasSession startCanvasSession(GameRun& run, bool loadComplete = true) {
  CanvasSession s;
  s.main = run.main();
  if (!s.main) {
    ADD_FAILURE() << "the school has no manager";
    return s;
  }
  game::Main::canvas = run.find("/Canvas");
  if (eng::SceneObject* camera = run.find("/Main Camera")) {
    const std::vector<eng::AudioSource*> sources = camera->getComponents<eng::AudioSource>();
    if (sources.size() >= 2) {
      s.main->audioSource = sources[0];
      s.main->audioSource2 = sources[1];
      s.sound = sources[0];
    }
  }
  s.player = placeBound(run, 2, "Tavinel/f02_h_tomoka", kOpenGround);
  if (s.player) bindPlayerHud(run, *s.player);
  for (const char* panel : {"TopMenu", "SetupMenu", "Move", "Game", "Kakunin", "Mission", "SmartPhone", "Chat", "Ghost",
                            "Kuji", "Talk"})
    game::Main::SetActive(game::Main::canvas, panel, true);
  s.main->loadMission();
  s.main->setupJapanese();
  s.main->bindCanvasButtons();
  s.main->loadComplete = loadComplete;
  return s;
}

// Frames with the characters' speech timers counted, as their frame step will.
inline void runCounting(GameRun& run, double seconds, std::initializer_list<game::Character*> characters) {
  const double end = run.engine().time().unscaledTime + seconds;
  while (run.engine().time().unscaledTime < end - 1e-6) {
    run.runFrames(1);
    for (game::Character* c : characters) c->updateSpeechLifetimes();
  }
}

// The texts of the floating texts shown after one more frame; the texts are
// then removed, so the next call sees only newer ones.
inline std::vector<std::string> takeFloatingTexts(GameRun& run) {
  run.runFrames(1);
  std::vector<std::string> out;
  for (game::point* p : run.scene().findAllComponents<game::point>()) {
    if (p->gameObject().destroyPending()) continue;
    out.push_back(p->text);
    run.scene().destroy(&p->gameObject());
  }
  return out;
}

// True when the clip is among what the source plays now.
inline bool isPlaying(const eng::AudioSource* source, const std::string& clip) {
  if (!source) return false;
  for (const eng::AudioSource::Voice& voice : source->voices())
    if (voice.clip && voice.clip->name == clip) return true;
  return false;
}

}  // namespace game_test
