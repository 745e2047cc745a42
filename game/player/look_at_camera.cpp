/*
 * Both entry points end in LookCam; lookOnlyOnAwake decides which one calls it, onCreate when set
 * and onFrame when not.
 */
#include "game/player/look_at_camera.h"

#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"

namespace game {

void LookAtCamera::fields(eng::FieldVisitor& v) {
  v("lookAtCamera", lookAtCamera);
  v("lookOnlyOnAwake", lookOnlyOnAwake);
}

void LookAtCamera::onCreate() {
  // A camera already set is kept; the main camera of this object's own scene is only the fallback,
  // looked up once here.
  if (!lookAtCamera) lookAtCamera = eng::Camera::main(gameObject().scene());
  if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::onFrame() {
  if (!lookOnlyOnAwake) LookCam();
}

void LookAtCamera::LookCam() {
  if (eng::Camera* camera = lookAtCamera.get()) transform().lookAt(camera->transform().position());
}

}  // namespace game
