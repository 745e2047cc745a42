#include "game/body/item_release.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/object.h"

namespace game {

void releaseIntoWorld(eng::SceneObject& item) {
  item.transform().setParent(nullptr);
  if (auto* body = item.getComponent<eng::Rigidbody>()) {
    body->setKinematic(false);
    body->setUseGravity(true);
  }
  for (eng::Collider* collider : item.getComponents<eng::Collider>()) collider->setTrigger(false);
}

void releaseItem(eng::ObjectRef& item, int& itemNo) {
  if (eng::SceneObject* o = item.get()) releaseIntoWorld(*o);
  item = {};
  itemNo = -1;
}

}  // namespace game
