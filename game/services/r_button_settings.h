#pragma once
// RButtonSettings: the rewarded-video button and the tips break of the
// publisher's host app.
//
// Every 60 s of scaled game time the game almost stops (time scale 0.001),
// logs "AD", asks the host to show its tips and shows TipsPanel; the panel's
// button (CloseTipsPanel) hides it and lets the game run again. Because the
// timer counts scaled time, the next break comes 60 s after the panel closes.
//
// VideoButton asks the host for a rewarded video (VideoClick); the host
// answers RVideo_CallBack once it was watched, which hides the button for
// good: the stored preference "isRLock" = 1, written to disk at once.
//
// Not part of the school scene: the breaks would freeze every run.
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class RButtonSettings : public eng::Behaviour {
 public:
  static constexpr float kTipsEverySeconds = 60;
  static constexpr float kTipsTimeScale = 0.001f;

  eng::ObjectRef VideoButton;
  eng::ObjectRef TipsPanel;
  float timer = 0;  // scaled seconds since the last break

  void fields(eng::FieldVisitor& v) override;
  void onStart() override;
  void onFrame() override;

  void VideoClick();
  void RVideo_CallBack();
  void CloseTipsPanel();
};

}  // namespace game
