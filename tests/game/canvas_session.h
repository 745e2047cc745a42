#pragma once
// The game as its start-up leaves it, ready for the canvas tests: the
// manager's two steps and the first three characters' first steps taken (the
// canvas, the two audio sources, the player at roster 2 with its HUD lines and
// head-top parts, the missions, the captions and the buttons all bound by the
// game itself) and only the top menu showing.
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
#include "engine/ui/text.h"
#include "game/character/character.h"
#include "game/manager/main.h"
#include "game/world/point.h"
#include "game/game_fixture.h"

namespace game_test {

// The head-top display and head bone of a placed body without a model, bound
// by hand: the rig binding of spawned bodies works from their model.
inline void bindCharacterParts(game::Character& c) {
  eng::SceneObject& body = c.gameObject();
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
  // Without a model there is no hip bone; the carrier stands for it, or the
  // frame step would bind the body's rig anew every frame.
  if (!c.playerHipmaster) c.playerHipmaster = &body;
  c.anim = &body;
  c.reputation.assign(70, 0.0f);
}

struct CanvasSession {
  game::Main* main = nullptr;
  game::Character* player = nullptr;
  eng::AudioSource* sound = nullptr;  // the manager's main source
};

// A body placed in the roster past its first step (GameRun::placeCharacter)
// with its parts bound.
inline game::Character* placeBound(GameRun& run, int no, const std::string& bodyTemplate, const eng::Vector3& at,
                                   int type = 0, int sex = 0) {
  game::Character* c = run.placeCharacter(no, bodyTemplate, at, "", type, sex);
  if (c) bindCharacterParts(*c);
  return c;
}

// `loadComplete` false puts the session back to before the start-up ended.
inline CanvasSession startCanvasSession(GameRun& run, bool loadComplete = true) {
  CanvasSession s;
  run.startUp();
  s.main = run.main();
  if (!s.main) {
    ADD_FAILURE() << "the school has no manager";
    return s;
  }
  s.player = run.character(s.main->playerNo);
  if (!s.player) ADD_FAILURE() << "the start-up made no player";
  s.sound = dynamic_cast<eng::AudioSource*>(s.main->audioSource.get());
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

// The text of a canvas text element.
inline std::string uiText(const eng::ObjectRef& o) { return o->getComponent<eng::Text>()->text; }

// True when the clip is among what the source plays now.
inline bool isPlaying(const eng::AudioSource* source, const std::string& clip) {
  if (!source) return false;
  for (const eng::AudioSource::Voice& voice : source->voices())
    if (voice.clip && voice.clip->name == clip) return true;
  return false;
}

}  // namespace game_test
