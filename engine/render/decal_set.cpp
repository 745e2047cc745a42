/*
 * Stores decals relative to their object and turns them back into world matrices on request. Both
 * paint() forms end in the same append, so later decals come later in the list, and decalToWorld()
 * uses the transform as it is at the call.
 */
#include "engine/render/decal_set.h"

#include "engine/data/fields.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {

void Decal::fields(FieldVisitor& v) {
  v("texture", texture);
  v("localPosition", localPosition);
  v("localRotation", localRotation);
  v("size", size);
}

DecalSet& DecalSet::on(SceneObject& object) {
  if (DecalSet* s = object.getComponent<DecalSet>()) return *s;
  return *object.addComponent<DecalSet>();
}

void DecalSet::paint(std::string texture, const Vector3& worldPoint, const Quaternion& worldRotation, float size) {
  const Transform& t = transform();
  // Removing the object's rotation leaves the local one: an object yawed 90 degrees and a decal
  // yawed 120 store 30. Normalizing limits rounding drift.
  decals_.push_back({std::move(texture), t.inverseTransformPoint(worldPoint),
                     (Quaternion::inverse(t.rotation()) * worldRotation).normalized(), size});
}

void DecalSet::paint(std::string texture, const Vector3& worldPoint, const Vector3& worldNormal, float size) {
  // The normal points out of the surface while a decal projects into it, hence the minus.
  paint(std::move(texture), worldPoint, Quaternion::lookRotation(-worldNormal), size);
}

Matrix4x4 DecalSet::decalToWorld(const Decal& decal) const {
  const Transform& t = transform();
  return Matrix4x4::trs(t.transformPoint(decal.localPosition), t.rotation() * decal.localRotation,
                        Vector3::one() * decal.size);
}

void DecalSet::fields(FieldVisitor& v) { v("decals", decals_); }

void DecalSet::onAttach() { gameObject().scene().componentList<DecalSet>().add(this, listSlot_); }
void DecalSet::onDetach() { gameObject().scene().componentList<DecalSet>().remove(listSlot_); }

}  // namespace eng
