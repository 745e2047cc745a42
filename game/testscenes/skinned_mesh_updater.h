#pragma once
// `SkinnedMeshUpdater`: on the space key, the first skinned mesh renderer
// under its object takes the mesh of `original` and a bone list matched by
// name in its own hierarchy, so that its own skeleton drives the copied mesh.
// A bone with no namesake here is left as none.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class SkinnedMeshRenderer;
}

namespace game::testscene {

class SkinnedMeshUpdater : public eng::Behaviour {
 public:
  eng::Ref<eng::SkinnedMeshRenderer> original;  // the source of the mesh and the bone names (scene-set)

  void fields(eng::FieldVisitor& v) override;
  void onFrame() override;
  // Without a source or a renderer of its own: one log line and nothing changed.
  void UpdateMeshRenderer(eng::SkinnedMeshRenderer* newMeshRenderer);
};

}  // namespace game::testscene
