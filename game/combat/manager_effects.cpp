// Effects the manager shows in the world on behalf of other parts.
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/manager/main.h"
#include "game/world/point.h"

namespace game {

void Main::pointText(const std::string& text, eng::Color col, eng::Vector3 pos) {
  eng::Random& random = eng::gameRandom();
  const float x = random.range(-0.1f, 0.1f);
  const float y = random.range(-0.1f, 0.1f);
  const float z = random.range(-0.1f, 0.1f);
  eng::SceneObject* floating =
      gameObject().scene().instantiate("point", pos + eng::Vector3(x, y, z), eng::Quaternion::identity());
  if (!floating) return;
  if (auto* p = floating->getComponent<point>()) {
    p->text = text;
    p->col = col;
  }
}

}  // namespace game
