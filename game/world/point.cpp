/*
 * Sets a floating text up once in onStart, then moves and turns it each frame while timer runs
 * down; when it has run out, one delayed destroy request ends it.
 */
#include "game/world/point.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game {

namespace {
constexpr float kRiseSpeed = 0.15f;  // metres per second
constexpr float kShowSeconds = 3;
constexpr float kFadeSeconds = 0.3f;
constexpr float kOffset = 0.1f;
}  // namespace

void point::fields(eng::FieldVisitor& v) {
  v("text", text);
  v("col", col);
  v("timer", timer);
  v("mainCameraTransform", mainCameraTransform);
}

void point::onStart() {
  eng::Random& random = eng::gameRandom();
  const float x = random.range(-kOffset, kOffset);
  const float y = random.range(-kOffset, kOffset);
  const float z = random.range(-kOffset, kOffset);
  // The offset is up to 0.1 m on each world axis, so texts made at the same spot rarely coincide.
  transform().translate(eng::Vector3(x, y, z), eng::Space::World);
  // Replaces whatever value the timer field was given.
  timer = kShowSeconds;
  if (eng::Camera* camera = eng::Camera::main(gameObject().scene())) mainCameraTransform = &camera->gameObject();
  if (auto* mesh = gameObject().getComponent<eng::TextMesh>()) {
    mesh->text = text;
    mesh->color = col;
  }
}

void point::onFrame() {
  const float dt = eng::engineTime().deltaTime;
  // The rise goes on through the fade delay, so the text climbs about 3.3 s * 0.15 m/s, roughly
  // 0.5 m.
  transform().translate(eng::Vector3::up() * (kRiseSpeed * dt), eng::Space::World);
  // Forward points from the camera to the text, away from the viewer; without a camera the
  // rotation stays as it was.
  if (eng::SceneObject* camera = mainCameraTransform.get())
    transform().setForward(transform().position() - camera->transform().position());
  if (timer > 0) {
    timer -= dt;
  } else if (!destroyRequested_) {
    // One request is enough: the object goes 0.3 s after the time ran out.
    destroyRequested_ = true;
    gameObject().scene().destroy(&gameObject(), kFadeSeconds);
  }
}

}  // namespace game
