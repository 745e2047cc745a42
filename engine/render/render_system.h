#pragma once
// The render service: visibility every frame, with or without a window, and
// the hand-over of the visible world to the window's RenderBackend.
//
// In the engine's draw phase, in this order:
//   1. particle systems simulate the frame's scaled time; trails take their
//      new points (particle_system.h, trail_renderer.h)
//   2. every enabled camera on an active object is set up (drawing order:
//      increasing depth), at most RenderCamera::kMaxCameras
//   3. every renderer gets its visibility (renderer.h): its world bounds
//      against each camera's frustum and its layer against the culling mask.
//      Mesh renderers keep their bounds until their transform changes and
//      sit in a grid (visibility_grid.h): whole cells outside a view are
//      skipped, so the pass costs what is in view plus the hierarchies that
//      changed, not the whole scene. Bodies, particles, lines and texts are
//      tested one by one. Without a backend only the renderers someone hears
//      or asked about are tested (renderer.h): a headless frame pays for the
//      onWillDraw listeners, not for the world.
//   4. Scene::stepWillDraw with the objects of the visible renderers (each
//      once, in the order their renderers were attached: scene order for
//      loaded data), so onWillDraw runs headless too
//   5. with a backend set: the RenderFrame snapshot (render_frame.h) and
//      backend->drawFrame(frame). Renderers that onWillDraw disabled are left
//      out of the snapshot.
// The backend is not owned; clear it with setBackend(nullptr) before it dies.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/app/service.h"
#include "engine/render/render_frame.h"
#include "engine/render/screen.h"
#include "engine/render/visibility_grid.h"

namespace eng {

class Camera;
class Engine;
class MeshRenderer;
class Renderer;
class Transform;
class Scene;
class SceneObject;

class RenderSystem : public EngineService {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}
  const char* serviceName() const override { return "render"; }
  void draw() override;

  void setBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* backend() const { return backend_; }
  Screen& screen() { return screen_; }

  // Renderers found visible in the last draw phase. Headless, the renderers
  // no frame tested are tested now, and from then on every frame tests all.
  int visibleRendererCount();

  // Engine-internal: the first ask about a renderer no frame tests
  // (Renderer::visibleCameraMask); every frame tests it from now on.
  void answerFirstAsk(Renderer& renderer);

 private:
  // Fills cameras_, renderCameras_ and frusta_ for this frame.
  void setUpCameras();
  // Sets every renderer's camera mask and fills visible_ (attach order).
  void updateVisibility(Scene& scene);
  void rebuildVisibility(Scene& scene);
  // Every frame tests every renderer: something draws, or the count was asked.
  bool testsEverything() const { return backend_ || countAsked_; }
  // Puts a renderer among those every pass tests (the grid or the loose list).
  void track(Renderer& r);
  // Moves the grid entries of mesh renderers whose transforms changed.
  void followMoves();
  static void inAttachOrder(std::vector<Renderer*>& renderers);
  // Refills frame_ from this frame's cameras and visible renderers.
  void buildFrame();

  Engine& engine_;
  // Reused every frame, so that drawing allocates nothing once warm.
  std::vector<Camera*> cameras_;
  std::vector<RenderCamera> renderCameras_;
  std::vector<Frustum> frusta_;
  std::vector<SceneObject*> visibleObjects_;
  RenderFrame frame_;

  // Visibility. Mesh renderers sit in the grid, grouped by the root of their
  // hierarchy so that a pass looks only into hierarchies that changed; the
  // other renderers (bodies, particles, lines, texts) are tested one by one.
  struct Group {
    const Transform* root;
    std::vector<MeshRenderer*> members;
  };
  VisibilityGrid grid_;
  std::vector<Group> groups_;
  std::unordered_map<const Transform*, std::size_t> groupIndex_;
  std::vector<Renderer*> loose_;
  std::vector<Renderer*> visible_;  // seen by some camera in the last pass
  std::vector<Renderer*> willDrawRenderers_;
  // What the grid and groups were built from, and when the last pass ran.
  std::uint64_t sceneSerial_ = 0;
  std::uint64_t listVersion_ = 0;
  std::uint64_t hierarchyStamp_ = 0;
  std::uint64_t filterStamp_ = 0;
  std::uint64_t passStamp_ = 0;
  std::uint64_t listenerStamp_ = 0;  // willDrawHookStamp() at the rebuild
  bool builtForEverything_ = false;  // testsEverything() at the rebuild
  bool countAsked_ = false;
  RenderBackend* backend_ = nullptr;
  Screen screen_;
  int visibleCount_ = 0;
};

// The screen of the render service of the scene's engine; the process-wide
// default screen when that engine has no render service.
Screen& screenFor(const Scene& scene);

}  // namespace eng
