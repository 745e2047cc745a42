/*
 * Overwrites the whole world rotation each frame, so a turn inherited from a parent does not last.
 */
#include "game/world/face_to_camera.h"

#include "engine/data/fields.h"
#include "engine/scene/object.h"

namespace game {

void FaceToCamera::fields(eng::FieldVisitor& v) { v("rotY", rotY); }

void FaceToCamera::onFrame() { transform().setEulerAngles(eng::Vector3(0, static_cast<float>(rotY), 0)); }

}  // namespace game
