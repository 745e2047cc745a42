#include "game/body/item_release.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"

namespace game {

void releaseItem(eng::ObjectRef& item, int& itemNo) {
  if (eng::SceneObject* o = item.get()) {
    o->transform().setParent(nullptr);
    if (auto* body = o->getComponent<eng::Rigidbody>()) body->setKinematic(false);
  }
  item = {};
  itemNo = -1;
}

}  // namespace game
