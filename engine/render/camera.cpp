/*
 * Picks cameras from a scene's component list and converts points between world, viewport and
 * screen. Projection and point conversions read the usable near, far and angle values instead of
 * the raw fields, so both directions agree even for out-of-range settings. Screen conversions are
 * the viewport ones plus pixelRect(), which follows the screen's current size. No result is cached
 * here, so a changed field or transform counts from the next call.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <string>

#include "engine/math/mathx.h"
#include "engine/app/engine.h"
#include "engine/render/enum_field.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

constexpr std::pair<CameraClearFlags, const char*> kClearNames[] = {
    {CameraClearFlags::Sky, "Sky"},
    {CameraClearFlags::SolidColor, "SolidColor"},
    {CameraClearFlags::Depth, "Depth"},
    {CameraClearFlags::Nothing, "Nothing"},
};

// Gives Rect named data fields without changing Rect itself. It holds a reference, so values read
// on load land directly in the camera's own rect.
struct RectRecord {
  Rect& r;
  void fields(FieldVisitor& v) {
    v("x", r.x);
    v("y", r.y);
    v("width", r.width);
    v("height", r.height);
  }
};

// Keeps a division by a view depth finite for points in the camera's own plane.
float nonZero(float z) { return std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z; }

}  // namespace

Camera* Camera::main() { return Engine::exists() ? main(Engine::current().scene()) : nullptr; }

Camera* Camera::main(const Scene& scene) {
  Camera* first = nullptr;
  for (const auto& e : scene.componentList<Camera>().entries()) {
    Camera* c = e.item;
    // Entries can hold a null item, so the pointer is tested before use.
    if (!c || !c->drawable()) continue;
    if (c->gameObject().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras(const Scene& scene) {
  std::vector<Camera*> out;
  scene.componentList<Camera>().forEach([&](Camera& c) {
    if (c.drawable()) out.push_back(&c);
  });
  return out;
}

bool Camera::drawable() const {
  return enabled && !destroyPending() && gameObject().activeInHierarchy() && !gameObject().destroyPending();
}

Screen& Camera::screen() const { return screenFor(gameObject().scene()); }

Rect Camera::pixelRect() const {
  const Screen& s = screen();
  // Edges are clamped, not the width, so a rect hanging off the screen is cut instead of shifted.
  // With x = -0.25 and width 1 the edges become 0 and 0.75, which is 600 pixels of an 800 pixel
  // screen.
  const float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
  const float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
  const float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  // An empty viewport gives 1, which keeps the divisions by aspect() finite.
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::usableNear() const { return std::fmax(nearClipPlane, 1e-3f); }
// Far always ends up beyond near: near 0.3 with far 0.1 gives about 0.3013, so the projection
// never gets a zero depth range.
float Camera::usableFar() const { return std::fmax(farClipPlane, usableNear() * 1.001f + 1e-3f); }
float Camera::usableFieldOfView() const { return clamp(fieldOfView, 1e-2f, 179.0f); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::worldToCamera(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::perspective(usableFieldOfView(), aspect(), usableNear(), usableFar());
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
  const Vector3 v = worldToCameraMatrix().multiplyPoint3x4(world);
  const float tanHalf = std::tan(usableFieldOfView() * kDeg2Rad * 0.5f);
  const float z = nonZero(v.z);
  // At 90 degrees and aspect 1, tanHalf is 1, so a point 1 m right and 2 m ahead has nx = 0.5 and
  // viewport x = 0.75. The returned z is the unadjusted depth.
  const float nx = v.x / (z * tanHalf * aspect());
  const float ny = v.y / (z * tanHalf);
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

Vector3 Camera::viewportToWorldPoint(const Vector3& viewport) const {
  const float tanHalf = std::tan(usableFieldOfView() * kDeg2Rad * 0.5f);
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
  // Undoes worldToViewportPoint: viewport x 0.75 at depth 2 gives nx = 0.5 and, with the same 90
  // degree square view, 1 m to the right.
  const Vector3 view{nx * viewport.z * tanHalf * aspect(), ny * viewport.z * tanHalf, viewport.z};
  return transform().position() + transform().rotation() * view;
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
  const Vector3 vp = worldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  // A viewport without width or height maps to its middle instead of dividing by zero.
  const float vx = r.width > 0 ? (screen.x - r.x) / r.width : 0.5f;
  const float vy = r.height > 0 ? (screen.y - r.y) / r.height : 0.5f;
  return viewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::screenPointToRay(const Vector3& screen) const {
  // The depth must be above zero, or the point would coincide with the camera and leave the ray
  // without a direction; usableNear() ensures that.
  const Vector3 onNear = screenToWorldPoint({screen.x, screen.y, usableNear()});
  return {onNear, onNear - transform().position()};
}

void Camera::fields(FieldVisitor& v) {
  v("enabled", enabled);
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  RectRecord r{rect};
  v("rect", r);
  v("depth", depth);
  // Stored as a number; -1 (every bit) reads as every layer.
  std::int64_t mask = cullingMask;
  v("cullingMask", mask);
  // Masking keeps the low 32 bits, so -1 becomes 4294967295, which is also the number written when
  // saving.
  if (v.loading()) cullingMask = static_cast<std::uint32_t>(mask & 0xFFFFFFFF);
  enumField(v, "clearFlags", clearFlags, kClearNames);
  v("backgroundColor", backgroundColor);
  v("depthTextureMode", depthTextureMode);
}

void Camera::onAttach() { gameObject().scene().componentList<Camera>().add(this, listSlot_); }
void Camera::onDetach() { gameObject().scene().componentList<Camera>().remove(listSlot_); }

}  // namespace eng
