#pragma once
// The first component of type T on a kept object, as getComponent<T> finds
// it, looked up again only when the object is another one or a component was
// added to it or taken from it (SceneObject::componentStamp). For parts that
// are read every frame: a look-up walks the object's components.
#include <cstdint>

#include "engine/scene/handle.h"
#include "engine/scene/object.h"

namespace game {

template <class T>
class KeptComponent {
 public:
  T* of(const eng::ObjectRef& object) const {
    eng::SceneObject* o = object.get();
    if (!o) return nullptr;
    // A gone object reads as none, so a new object where it lived is looked up.
    if (o != object_.get() || stamp_ != o->componentStamp()) {
      object_ = o;
      stamp_ = o->componentStamp();
      found_ = o->getComponent<T>();
    }
    return found_;
  }

 private:
  mutable eng::ObjectRef object_;
  mutable std::uint64_t stamp_ = 0;
  // Attached to object_ while the stamp holds (a removal moves the stamp).
  mutable T* found_ = nullptr;
};

}  // namespace game
