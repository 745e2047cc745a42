/*
 * Plans a path to a goal object on a button press and shows it as a line and as marker positions.
 * onStart looks up the components and scene objects once; onFrame fills path, which LineRender and
 * the marker loop then read. The drawing stays unchanged until the next press.
 */
#include "game/testscenes/nav_path_viewer.h"

#include <string>

#include "engine/app/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace game::testscene {

void navtest::onStart() {
  LR = gameObject().getComponent<eng::LineRenderer>();
  agent = gameObject().getComponent<eng::NavMeshAgent>();
  if (eng::LineRenderer* line = LR.get()) {
    line->enabled = true;
    line->startWidth = kLineWidth;
    line->endWidth = kLineWidth;
  }
  if (eng::NavMeshAgent* a = agent.get()) a->updatePosition = false;
  eng::Scene& scene = gameObject().scene();
  goal_ = scene.find("GOAL");
  if (!goal_) eng::logWarning("navtest: no scene object \"GOAL\"");
  for (int i = 0; i < 3; ++i) markers_[i] = scene.find("NAV" + std::to_string(i + 1));
}

void navtest::onFrame() {
  // Without a goal the press is ignored, so path and line keep their last state.
  if (!eng::input().getButtonDown("joystick button 0") || !goal_) return;
  eng::NavMesh* mesh = eng::Engine::current().service<eng::NavMesh>();
  if (!mesh) return;
  mesh->calculatePath(transform().position(), goal_->transform().position(), eng::kAllNavAreas, path);
  LineRender();
  // A path with two corners moves only the first two markers; the third stays where it was.
  for (std::size_t i = 0; i < 3; ++i)
    if (i < path.corners.size() && markers_[i]) markers_[i]->transform().setPosition(path.corners[i]);
}

void navtest::LineRender() {
  eng::LineRenderer* line = LR.get();
  if (!line) return;
  // The count is set before the positions so that each index written below exists, and points left
  // from a longer path are dropped.
  line->setPositionCount(static_cast<int>(path.corners.size()));
  for (std::size_t i = 0; i < path.corners.size(); ++i)
    line->setPosition(static_cast<int>(i), path.corners[i] + eng::Vector3{0, kLineLift, 0});
  line->startColor = eng::Color::red();
  line->endColor = eng::Color::blue();
}

}  // namespace game::testscene
