/*
 * Turns each press of a key into a single push on a bound body; holding the key adds nothing, and
 * an unset body is skipped.
 */
#include "game/testscenes/impulse_test.h"

#include "engine/app/engine.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"

namespace game::testscene {

void RagdollTest::fields(eng::FieldVisitor& v) {
  v("rb", rb);
  v("force", force);
}

void RagdollTest::onFrame() {
  if (!eng::input().getKeyDown("space")) return;
  if (eng::Rigidbody* body = rb.get()) body->addForce(eng::Vector3::up() * force, eng::ForceMode::Impulse);
}

}  // namespace game::testscene
