#pragma once
// DecalSet: marks painted onto an object's meshes (blood on a body).
//
// A decal is a square texture `size` metres wide, projected along its
// forward axis onto the surface at its point. Decals are kept in the object's
// local frame, so they move and turn with the object (and its animated
// body); the window draws them over the object's renderers wherever those
// are visible. There is no limit on the count: clearAll removes them.
// DecalSet::on(object) finds the object's set or adds one.
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/scene/component_list.h"
#include "engine/scene/component.h"

namespace eng {

class SceneObject;

struct Decal {
  std::string texture;
  Vector3 localPosition;
  Quaternion localRotation;
  float size = 1;  // metres

  void fields(FieldVisitor& v);
};

class DecalSet : public Component {
 public:
  static DecalSet& on(SceneObject& object);

  // At a world point with a world rotation (forward: the projection direction).
  void paint(std::string texture, const Vector3& worldPoint, const Quaternion& worldRotation, float size = 1);
  // At a world point on a surface with outward normal `worldNormal`.
  void paint(std::string texture, const Vector3& worldPoint, const Vector3& worldNormal, float size = 1);
  void clearAll() { decals_.clear(); }
  const std::vector<Decal>& decals() const { return decals_; }

  // Where a decal is now: translation, rotation and its size as scale.
  Matrix4x4 decalToWorld(const Decal& decal) const;

  void fields(FieldVisitor& v) override;
  void onAttach() override;
  void onDetach() override;

 private:
  std::vector<Decal> decals_;
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
