/*
 * Pins one object to another's position in onFrame, with both settings exposed by name through
 * fields; an empty target moves nothing.
 */
#include "game/player/follow_bone.h"

#include "engine/data/fields.h"
#include "engine/scene/object.h"

namespace game {

void FollowBone::fields(eng::FieldVisitor& v) {
  v("Target", Target);
  v("Follow", Follow);
}

void FollowBone::onFrame() {
  if (!Follow) return;
  if (eng::SceneObject* target = Target.get()) transform().setPosition(target->transform().position());
}

}  // namespace game
