/*
 * Turns pointer events on one pad into polled flags and plays the pad's visual feedback. Creation
 * records the resting colour and scale, then connects the click, press and release listeners to
 * their handlers. The handlers set the flags at once, while the click pulse runs as a routine over
 * the following frames and writes the same image colour and scale as the press and release
 * handlers.
 */
#include "game/player/joypad.h"

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"

namespace game {

void Joypad::fields(eng::FieldVisitor& v) {
  v("clickNum", clickNum);
  v("onClicked", onClicked);
  v("onDown", onDown);
  v("onUp", onUp);
}

void Joypad::onCreate() {
  im = gameObject().getComponent<eng::Image>();
  if (eng::Image* image = im.get())
    cc = image->color;
  else
    eng::logWarning("Joypad: no Image on " + gameObject().name());
  sc = transform().localScale();
  auto* trigger = gameObject().getComponent<eng::EventTrigger>();
  if (!trigger) {
    eng::logWarning("Joypad: no EventTrigger on " + gameObject().name());
    return;
  }
  trigger->addListener(eng::PointerEventType::PointerClick, [this](const eng::PointerEventData&) { Clicked(); });
  trigger->addListener(eng::PointerEventType::PointerDown, [this](const eng::PointerEventData&) { Down(); });
  trigger->addListener(eng::PointerEventType::PointerUp, [this](const eng::PointerEventData&) { Up(); });
}

void Joypad::setColor(const eng::Color& c) {
  if (eng::Image* image = im.get()) image->color = c;
}

void Joypad::Down() {
  onDown = true;
  onUp = false;
  transform().setLocalScale(transform().localScale() * 1.5f);
  if (eng::Image* image = im.get()) image->color.a = 1;
}

void Joypad::Up() {
  onDown = false;
  onUp = true;
  setColor(cc);
  // Sets the recorded scale outright instead of dividing by 1.5, so release returns to rest
  // whatever the scale was.
  transform().setLocalScale(sc);
}

void Joypad::Clicked() {
  eng::logMessage("click");
  if (++clickNum >= kClicksPerHostCall) {
    // Reset before the host call, so the next call again needs five clicks.
    clickNum = 0;
    eng::logMessage("AD");
    eng::host().call("ShowControlClick");
  }
  onClicked = true;
  clickFrame_ = eng::engineTime().frameCount;
  startRoutine(clickButton());
}

void Joypad::onPhysicsStep() {
  // A physics step in the click's own frame keeps the flag; a step in a later frame clears it if
  // it still stands.
  if (eng::engineTime().frameCount != clickFrame_) onClicked = false;
}

eng::Routine Joypad::clickButton() {
  const eng::Color restore = im ? im->color : cc;
  // The working alpha climbs far past 1 (to +4.5); only drawing clamps it.
  eng::Color working = restore;
  const eng::Vector3 s = transform().localScale();
  // The steps 0, 0.1 to 0.9 add 4.5 to the alpha, while the scale climbs from s to 1.45 s.
  for (int i = 0; i < kPulseSteps; ++i) {
    working.a += static_cast<float>(i) / 10;
    setColor(working);
    transform().setLocalScale(s * (1 + 0.05f * static_cast<float>(i)));
    co_await eng::nextFrame();
  }
  // Takes the same 4.5 off again and shrinks from 1.5 s to 1.05 s; the lines after the loop
  // restore the exact start values.
  for (int j = 0; j < kPulseSteps; ++j) {
    working.a -= static_cast<float>(j) / 10;
    setColor(working);
    transform().setLocalScale(s * (1.5f - 0.05f * static_cast<float>(j)));
    co_await eng::nextFrame();
  }
  setColor(restore);
  transform().setLocalScale(s);
  co_await eng::nextFrame();
}

void registerJoypad(eng::ComponentRegistry& registry) {
  registry.add<Joypad>("Joypad").method("Clicked", &Joypad::Clicked).method("Down", &Joypad::Down).method("Up", &Joypad::Up);
}

}  // namespace game
