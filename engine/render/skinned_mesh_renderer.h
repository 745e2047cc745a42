#pragma once
// SkinnedMeshRenderer: a mesh bent by a list of bone objects (a body).
//
// The mesh is shared by name like a MeshFilter's; setSharedMesh and the
// public bone list may be replaced at any time (a body swaps to a low-detail
// mesh, or takes another skeleton's bones by name). ownMesh() gives this
// renderer a private copy of the mesh to edit (uv remapping) and leaves the
// shared one untouched.
//
// Bounds follow the body: the box around every live bone's world position,
// grown by kBoneMargin, together with the mesh's bounds placed by the object.
// Either one alone is enough to be drawn: the window draws a body without a
// mesh as shapes along its bones.
//
// Blend-shape weights are 0..100 by shape index (values outside are clamped;
// an index outside 0..kMaxBlendShapes-1 is ignored with a log line). `quality`
// (bones per vertex) and `updateWhenOffscreen` are kept for the game to read
// and set; drawing does not depend on them.
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "engine/render/renderer.h"

namespace eng {

enum class SkinQuality { Auto, Bone1, Bone2, Bone4 };

class SkinnedMeshRenderer : public Renderer {
 public:
  static constexpr float kBoneMargin = 0.15f;  // metres
  static constexpr int kMaxBlendShapes = 256;

  std::vector<ObjectRef> bones;
  ObjectRef rootBone;
  SkinQuality quality = SkinQuality::Auto;
  bool updateWhenOffscreen = false;

  const MeshHandle& sharedMesh() const { return mesh_; }
  void setSharedMesh(MeshHandle mesh) { mesh_ = std::move(mesh); }
  void setSharedMesh(std::string_view name) { mesh_ = findMesh(name); }
  // A private copy of the current mesh (an empty one when there is none),
  // made on the first call after each setSharedMesh.
  Mesh& ownMesh();

  float blendShapeWeight(int index) const;
  void setBlendShapeWeight(int index, float weight);
  const std::vector<float>& blendShapeWeights() const { return blendShapeWeights_; }

  Bounds worldBounds() const override;
  bool hasContent() const override;
  void fields(FieldVisitor& v) override;

 private:
  MeshHandle mesh_;
  std::shared_ptr<Mesh> ownMesh_;  // == mesh_ while the renderer holds its own copy
  std::vector<float> blendShapeWeights_;
};

}  // namespace eng
