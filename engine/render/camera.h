#pragma once
// Camera: a perspective view of the scene drawn into a rectangle of the screen.
//
// The camera looks along its object's forward axis (+z), x right, y up; its
// position and rotation are the object's world ones (scale is ignored).
// fieldOfView is the vertical angle in degrees; clip planes in metres.
// `rect` is the viewport in normalized screen units ((0, 0) lower-left,
// (1, 1) upper-right): split screen gives two cameras rect (0, 0, 0.5, 1) and
// (0.5, 0, 0.5, 1). Cameras draw in increasing `depth`, later ones over
// earlier ones; `cullingMask` has bit n set for each layer n it draws.
//
// Point conversions use the current screen (screen.h: pixels, origin
// lower-left). Screen and viewport points carry in z the distance in metres in
// front of the camera along its forward axis; points behind the camera come
// out with negative z (their x and y are mirrored and should not be used).
//
// Camera::main(): the enabled camera on an active object tagged "MainCamera"
// (the first in scene order), else the first enabled camera, else nullptr.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/render/ray.h"
#include "engine/scene/component.h"
#include "engine/scene/component_list.h"
#include "engine/scene/layers.h"

namespace eng {

class Scene;
class Screen;

enum class CameraClearFlags { Sky, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // Bits of depthTextureMode.
  static constexpr int kDepthTextureDepth = 1;

  bool enabled = true;
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};
  float depth = 0;
  std::uint32_t cullingMask = kAllLayers;
  CameraClearFlags clearFlags = CameraClearFlags::Sky;
  Color backgroundColor{0.2f, 0.3f, 0.45f, 1};
  int depthTextureMode = 0;  // recorded for the window; bits above

  static Camera* main();
  static Camera* main(const Scene& scene);
  // Enabled cameras on active objects of the scene, in scene order.
  static std::vector<Camera*> allCameras(const Scene& scene);

  bool drawable() const;

  // The viewport in pixels of the screen, and its width / height.
  Rect pixelRect() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 worldToScreenPoint(const Vector3& world) const;
  Vector3 screenToWorldPoint(const Vector3& screen) const;
  Vector3 worldToViewportPoint(const Vector3& world) const;
  Vector3 viewportToWorldPoint(const Vector3& viewport) const;
  // From the near plane through the screen point (z ignored).
  Ray screenPointToRay(const Vector3& screen) const;

  void fields(FieldVisitor& v) override;
  void onAttach() override;
  void onDetach() override;

 private:
  Screen& screen() const;
  // Clip values made usable for a projection (positive near, far beyond it).
  float usableNear() const;
  float usableFar() const;
  float usableFieldOfView() const;
  std::size_t listSlot_ = ComponentListBase::kNotListed;
};

}  // namespace eng
