/*
 * Runs a touch stick from the press, drag and release events of a touch surface. Creation finds or
 * builds the knob, shrinks the cursor to nothing and subscribes four handlers, which destruction
 * removes. A press places base and cursor and centres the knob, drags move knob and cursor, and
 * either end event resets and hides the stick. Knob moves go through one setter that also derives
 * the polled deflection, so picture and reading stay in step.
 */
#include "game/player/joystick.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

void FloatingStick::setScale(eng::SceneObject* o, float s) {
  if (o) o->transform().setLocalScale({s, s, s});
}

void FloatingStick::setLocal(eng::SceneObject* o, eng::Vector2 p) {
  if (!o) return;
  if (auto* rect = o->getComponent<eng::RectTransform>()) rect->setLocalPosition(p);
}

// The deflection comes from the position read back from the knob's rect, or from the argument when
// it has none. With a radius of 100, a knob at (50, 0) reads (0.5, 0); a zero radius reads zero
// instead of dividing.
void FloatingStick::setStickPosition(eng::Vector2 local) {
  eng::SceneObject* knob = _stick.get();
  if (!knob) return;
  setLocal(knob, local);
  auto* rect = knob->getComponent<eng::RectTransform>();
  const eng::Vector2 at = rect ? rect->localPosition() : local;
  _position = _radius != 0 ? at / _radius : eng::Vector2::zero();
}

bool FloatingStick::IsInitialized() {
  if (_stick) return true;
  if (eng::Transform* child = transform().find(STICK_NAME)) {
    _stick = &child->gameObject();
    return true;
  }
  return false;
}

void FloatingStick::InitIfNeeded() {
  if (!IsInitialized()) {
    eng::SceneObject* knob = gameObject().scene().createObject(STICK_NAME, &transform());
    knob->transform().setLocalRotation(eng::Quaternion::identity());
    knob->addComponent<eng::RectTransform>();
    knob->addComponent<eng::Image>();
    _stick = knob;
    setStickPosition(eng::Vector2::zero());
  }
  // Both paths above leave _stick set. The knob lies under the finger, so it must not catch the
  // pointer itself.
  if (auto* image = _stick->getComponent<eng::Image>()) image->raycastTarget = false;
}

void FloatingStick::onCreate() {
  InitIfNeeded();
  if (_cursor)
    setScale(_cursor.get(), 0);
  else
    eng::logWarning(typeName() + ": no cursor on " + gameObject().name());
  TouchSurface* s = surface();
  if (!s) {
    eng::logWarning(typeName() + ": no touch surface on " + gameObject().name());
    return;
  }
  s->onBeginPress.subscribe(this, [this] { OnBeginPress(); });
  s->onEndPress.subscribe(this, [this] { OnEndPress(); });
  s->onDrag.subscribe(this, [this](eng::Vector2 movement) { OnDrag(movement); });
  s->onEndDrag.subscribe(this, [this] { OnEndDrag(); });
  // Kept so that onDestroy unsubscribes from this same surface even if surface() returns another
  // by then.
  subscribed_ = s;
}

void FloatingStick::onDestroy() {
  if (TouchSurface* s = subscribed_.get()) {
    s->onBeginPress.unsubscribe(this);
    s->onEndPress.unsubscribe(this);
    s->onDrag.unsubscribe(this);
    s->onEndDrag.unsubscribe(this);
  }
}

eng::Vector2 FloatingStick::GetTouchPointInWorld() const {
  eng::Vector2 local;
  auto* rect = gameObject().getComponent<eng::RectTransform>();
  if (!rect || !rect->screenPointToLocalPoint(touchPointFor(side_), local)) return eng::Vector2::zero();
  return local;
}

void FloatingStick::OnBeginPress() {
  if (!isTouchOk(side_)) return;
  eng::SceneObject& base = gameObject();
  // Order matters: the finger is measured in the base's own space, so the base is first given a
  // real scale and put back at its origin. The cursor's point is measured again after the base has
  // moved.
  setScale(&base, 1);
  setLocal(&base, eng::Vector2::zero());
  setLocal(&base, GetTouchPointInWorld());
  setScale(_cursor.get(), 0.5f);
  setLocal(_cursor.get(), eng::Vector2::zero());
  setLocal(_cursor.get(), GetTouchPointInWorld());
  setStickPosition(eng::Vector2::zero());
}

void FloatingStick::OnDrag(eng::Vector2) {
  if (!isTouchOk(side_)) return;
  const eng::Vector2 finger = GetTouchPointInWorld();
  setStickPosition(finger);
  setLocal(_cursor.get(), finger);
  // Replaces the unclamped position set above: with a radius of 100, a finger at (300, 400) is 500
  // away, so the knob lands on (60, 80). The cursor keeps the finger's place.
  if (finger.magnitude() > _radius) setStickPosition(finger.normalized() * _radius);
}

void FloatingStick::hide() {
  setStickPosition(eng::Vector2::zero());
  setScale(_cursor.get(), 0);
  setScale(&gameObject(), 0);
}

void FloatingStick::OnEndPress() { hide(); }
void FloatingStick::OnEndDrag() { hide(); }

void registerJoysticks(eng::ComponentRegistry& registry) {
  registry.add<Joystick>("Joystick")
      .method("OnBeginPress", &Joystick::OnBeginPress)
      .method("OnEndPress", &Joystick::OnEndPress)
      .method("OnEndDrag", &Joystick::OnEndDrag);
  registry.add<JoystickR>("JoystickR")
      .method("OnBeginPress", &JoystickR::OnBeginPress)
      .method("OnEndPress", &JoystickR::OnEndPress)
      .method("OnEndDrag", &JoystickR::OnEndDrag);
}

}  // namespace game
