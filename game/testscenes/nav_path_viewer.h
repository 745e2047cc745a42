#pragma once
// `navtest`: shows the navigation path to "GOAL". On pad button 0 it plans a
// path over every area from its own position, draws it with its own line
// renderer half a unit above the corners (red to blue) and moves "NAV1",
// "NAV2" and "NAV3" onto the first three corners, each only when that corner
// exists. Its agent leaves its object's position alone.
#include "engine/nav/nav_mesh.h"
#include "engine/data/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class LineRenderer;
class NavMeshAgent;
}  // namespace eng

namespace game::testscene {

class navtest : public eng::Behaviour {
 public:
  static constexpr float kLineWidth = 0.1f;
  static constexpr float kLineLift = 0.5f;  // units above each corner

  eng::Ref<eng::LineRenderer> LR;
  eng::Ref<eng::NavMeshAgent> agent;
  eng::NavPath path;

  void onStart() override;
  void onFrame() override;
  void LineRender();

 private:
  eng::ObjectRef goal_;
  eng::ObjectRef markers_[3];
};

}  // namespace game::testscene
