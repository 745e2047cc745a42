/*
 * Adds a fixed angle to the object's local rotation each frame, without scaling by frame time.
 */
#include "game/testscenes/frame_spinner.h"

#include "engine/data/fields.h"
#include "engine/scene/object.h"

namespace game::testscene {

void Rotate::fields(eng::FieldVisitor& v) { v("speed", speed); }

void Rotate::onFrame() { transform().rotate(eng::Vector3::forward(), speed, eng::Space::Self); }

}  // namespace game::testscene
