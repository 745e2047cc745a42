/*
 * Ages a puddle by two clocks: onStart draws its size, place, drift and spreading time, onFrame
 * widens it while timer lasts and destroys it once timer2 is below zero, and a trigger contact can
 * end it sooner.
 */
#include "game/world/blood.h"

#include <cmath>
#include <string>

#include "engine/app/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

namespace {
constexpr float kThickness = 0.001f;
constexpr float kMinSpreadSpeed = 0.2f;
}  // namespace

void Blood::fields(eng::FieldVisitor& v) {
  v("timer2", timer2);
  v("timer", timer);
  v("speed", speed);
  v("vec", vec);
}

void Blood::onStart() {
  eng::Random& random = eng::gameRandom();
  const float driftX = random.range(-0.1f, 0.1f);
  const float driftZ = random.range(-0.1f, 0.1f);
  // At most 0.001 m/s on each axis, so even 7 s of spreading moves it no more than 7 mm along
  // either.
  vec = eng::Vector3(driftX, 0, driftZ) * 0.01f;
  timer = random.range(4.0f, 7.0f);
  const float offsetX = random.range(-0.2f, 0.2f);
  const float offsetZ = random.range(-0.2f, 0.2f);
  transform().translate(eng::Vector3(offsetX, 0, offsetZ), eng::Space::World);
  const float length = random.range(0.02f, 0.04f);
  transform().setLocalScale(eng::Vector3(0.03f, kThickness, length));
}

void Blood::onFrame() {
  if (timer2 < 0) {
    gameObject().scene().destroy(&gameObject());
    return;
  }
  const float dt = eng::engineTime().deltaTime;
  timer2 -= dt;
  if (timer >= 0) timer -= dt;
  if (timer > 0) {
    // From 1 the factor is still 0.3 after 7 s, so the lower limit matters only to a puddle that
    // starts slower.
    speed = std::fmax(speed - 0.1f * dt, kMinSpreadSpeed);
    // Four seconds at a mean factor of 0.8 add about 0.32 to the width and the length.
    transform().setLocalScale(transform().localScale() + eng::Vector3(0.1f, 0, 0.1f) * (dt * speed));
    transform().setPosition(transform().position() + vec * dt);
  }
}

void Blood::onTriggerEnter(eng::Collider& other) {
  const std::string& name = other.gameObject().name();
  if (name == "Broom" || name == "deckbrush") gameObject().scene().destroy(&gameObject());
}

}  // namespace game
