/*
 * Holds the mesh, bones and blend-shape weights of a bent body and answers whether and where there
 * is something to draw. Bones and mesh each count on their own in both worldBounds and hasContent.
 * mesh_ is the current mesh: ownMesh swaps a private copy into it, and setSharedMesh puts another
 * in its place.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/math/mathx.h"
#include "engine/render/enum_field.h"
#include "engine/scene/object.h"

namespace eng {
namespace {
constexpr std::pair<SkinQuality, const char*> kQualityNames[] = {
    {SkinQuality::Auto, "Auto"},
    {SkinQuality::Bone1, "Bone1"},
    {SkinQuality::Bone2, "Bone2"},
    {SkinQuality::Bone4, "Bone4"},
};
}  // namespace

Mesh& SkinnedMeshRenderer::ownMesh() {
  // After a first copy, differing handles mean setSharedMesh ran since, so earlier edits stay
  // behind with the old copy.
  if (!ownMesh_ || ownMesh_ != mesh_) {
    ownMesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
    mesh_ = ownMesh_;
  }
  return *ownMesh_;
}

float SkinnedMeshRenderer::blendShapeWeight(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < blendShapeWeights_.size() ? blendShapeWeights_[index] : 0.0f;
}

void SkinnedMeshRenderer::setBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= kMaxBlendShapes) {
    logWarning("blend shape index " + std::to_string(index) + " out of range on " + gameObject().name());
    return;
  }
  // Grows only as far as needed, with zeros in the gap: index 5 on an empty list makes six
  // entries.
  if (blendShapeWeights_.size() <= static_cast<std::size_t>(index)) blendShapeWeights_.resize(index + 1, 0.0f);
  blendShapeWeights_[index] = clamp(weight, 0.0f, 100.0f);
}

Bounds SkinnedMeshRenderer::worldBounds() const {
  bool any = false;
  Bounds box;
  for (const ObjectRef& bone : bones) {
    const SceneObject* b = bone.get();
    if (!b) continue;
    const Vector3 p = b->transform().position();
    if (!any) {
      box = {p, Vector3::zero()};
      any = true;
    } else {
      box.encapsulate(p);
    }
  }
  // Grown before the mesh joins, so the margin widens only the bone box.
  if (any) box.extents += Vector3::one() * kBoneMargin;
  if (mesh_ && !mesh_->empty()) {
    const Bounds placed = mesh_->bounds().transformed(transform().localToWorldMatrix());
    if (any)
      box.encapsulate(placed);
    else
      box = placed;
  }
  return box;
}

bool SkinnedMeshRenderer::hasContent() const {
  if (mesh_ && !mesh_->empty()) return true;
  for (const ObjectRef& bone : bones)
    if (bone) return true;
  return false;
}

void SkinnedMeshRenderer::fields(FieldVisitor& v) {
  Renderer::fields(v);
  std::string name = mesh_ ? mesh_->name : std::string();
  v("mesh", name);
  // A load naming the current mesh keeps the handle, so a private copy of that name survives with
  // its edits.
  if (v.loading() && (!mesh_ || mesh_->name != name)) setSharedMesh(name);
  v("bones", bones);
  v("rootBone", rootBone);
  enumField(v, "quality", quality, kQualityNames);
  v("updateWhenOffscreen", updateWhenOffscreen);
  v("blendShapeWeights", blendShapeWeights_);
  if (v.loading()) {
    // Loading writes the list directly, past setBlendShapeWeight, so its limits are applied here.
    if (blendShapeWeights_.size() > static_cast<std::size_t>(kMaxBlendShapes)) blendShapeWeights_.resize(kMaxBlendShapes);
    for (float& w : blendShapeWeights_) w = clamp(w, 0.0f, 100.0f);
  }
}

}  // namespace eng
